/*
 * Plays the user's side of a file dialog the add-on shows. Each call builds one event line from
 * the dialog's type and filters, then takes the next scripted answer from the front of the queue,
 * or cancels when none is left. It adds the first filter's extension to a bare file name and
 * refuses an answer that resolves to the guarded file. Every dialog, whether answered, cancelled
 * or refused, is appended to shown.
 */
#include "simhost/ui/FileDialogs.hpp"
#include <filesystem>

namespace SimHost {

bool FileDialogScript::Answer(const DG::FileDialog& dialog, IO::Location* chosen, std::string* event)
{
    ShownFileDialog record;
    record.type = dialog.GetType();
    std::string line = std::string("file dialog (") + (record.type == DG::FileDialog::Save ? "save" : "type " + std::to_string(record.type));
    for (const DG::FileDialog::Filter& f : dialog.GetFilters()) {
        std::string filter = "\"" + f.text.ToUtf8() + "\" (" + f.extension.ToUtf8() +
                             (f.option == DG::FileDialog::AppendExtension ? ", extension added" : "") + ")";
        record.filters.push_back(filter);
        record.filterTypes.push_back(f.type);
        line += ", filter " + filter;
    }
    line += "): ";
    // A scripted cancel still counts as answered and increments taken, so the event line can tell
    // it apart from a dialog that had no answer left.
    bool answered = !answers.empty();
    if (answered) {
        record.chosen = answers.front();
        answers.pop_front();
        ++taken;
    }
    // The dialog adds the first filter's extension to a name without one:
    // the line names the file the add-on gets.
    std::string savedAs;
    if (!record.chosen.empty()) {
        const auto& filters = dialog.GetFilters();
        // Only the last path segment decides whether the name already has an extension, so a dot
        // in a folder name does not count: "/a.b/report" becomes "/a.b/report.txt" when the first
        // filter appends txt.
        const size_t slash = record.chosen.find_last_of('/');
        const std::string last = slash == std::string::npos ? record.chosen : record.chosen.substr(slash + 1);
        if (!filters.empty() && filters.front().option == DG::FileDialog::AppendExtension &&
            !filters.front().extension.IsEmpty() && last.find('.') == std::string::npos)
            savedAs = record.chosen + "." + filters.front().extension.ToUtf8();
        const std::string saved = savedAs.empty() ? record.chosen : savedAs;
        std::error_code ec;
        // Called with an error_code, equivalent reports failure instead of throwing. A failure,
        // for example a path that does not exist yet, counts as a different file.
        if (!guarded.empty() && std::filesystem::equivalent(saved, guarded, ec) && !ec) {
            refusal = "the file dialog's answer " + saved + " is the scenario itself: the add-on would write over it";
            line += "refused: " + refusal;
            // A refused answer is recorded as a cancel, and refusal keeps the reason until the
            // next refusal replaces it.
            record.chosen.clear();
            shown.push_back(record);
            if (event != nullptr)
                *event = line;
            return false;
        }
    }
    if (record.chosen.empty()) {
        line += answered ? "cancelled" : "cancelled (no answer scripted)";
    } else {
        *chosen = IO::Location(record.chosen);
        line += "chose " + record.chosen;
        if (!savedAs.empty())
            line += " (saved as " + savedAs + ")";
    }
    shown.push_back(record);
    if (event != nullptr)
        *event = line;
    return !record.chosen.empty();
}

}  // namespace SimHost
