// simhost24 / simhost25: runs a scenario against the add-on and prints the
// report. See Usage() below and docs/SCENARIOS.md.
#include "simhost/scenario/Json.hpp"
#include "simhost/scenario/Scenario.hpp"
#include <iostream>

namespace {

// Writes the help text to the given stream: to standard output with exit code 0 for --help, and to
// standard error with exit code 2 when no scenario is given. The program path passes through
// SimHost::Printable, like every user-given text in the messages.
void Usage(std::ostream& out, const char* program)
{
    out << "usage: " << SimHost::Printable(program) << " [--addon PATH] [--out DIR] [--prefs FILE] scenario.json\n"
        << "Plays the scenario against the add-on, prints the report and exits with\n"
        << "0 passed, 1 add-on faults or leaks, 2 scenario or command line refused or a\n"
        << "file not written, 3 add-on missing or refused, 4 an expectation did not hold\n"
        << "or an answer was not used: one for a dialog, alert, file dialog, point input,\n"
        << "object settings dialog or progress window that never came, or a dialog's\n"
        << "actions left when it closed; each is listed under \"-- unused answers\" (only\n"
        << "listed once a planned failure happened: a failCall, failNthCall or failRequest\n"
        << "failed a call, or a cancelProgress cancelled a progress window; a plan that\n"
        << "failed nothing excuses nothing, nor lets a menu item the menus do not show\n"
        << "pass), as is a plan that failed nothing (listed only).\n"
        << "The scenario is a regular file of UTF-8 JSON (a byte-order mark is skipped);\n"
        << "a key given twice, a number out of its field's range, an element name given\n"
        << "twice, a point beyond 1000000 metres, a roof of \"planes\" that gives a\n"
        << "plane's keys itself or lists no plane, a file dialog's answer holding a NUL,\n"
        << "and an input the host could not take are refused with FILE:LINE, and so are\n"
        << "a menu item the add-on's menus do not show and a file dialog's answer that is\n"
        << "a folder or lies in none, when its step runs. A parameter given in \"place\"\n"
        << "or \"settingsDialog\" is one its part declares, of the kind it declares (a\n"
        << "number, a text, a table of numbers or texts), a table at most 10000 rows and\n"
        << "columns and 1000000 cells; another is refused, naming it. A file expectation\n"
        << "names a file: a folder (\".\", \"/\") or a name holding NUL is refused, and its\n"
        << "text or lines hold only for a file the run wrote. A request code the host\n"
        << "does not take is refused in failRequest and in a requests expectation, and so\n"
        << "is a selector that contradicts itself (a part with a type other than object).\n"
        << "dialog and zoom expectations look at what came since the previous one of\n"
        << "their kind (those with no step between them at the same); {\"dialog\": 0}\n"
        << "states that no modal dialog came; lines at the click do not hold without a\n"
        << "point input. A tolerance is a number from 0 to 1, refused where nothing uses\n"
        << "it (a text, a true/false field, a count of lines). Select All takes what the\n"
        << "window shows; the user's selections of elements on a hidden layer, and\n"
        << "changes and deletions of elements on a hidden or locked layer, are refused\n"
        << "as the host refuses them, in the events. Control characters in what the\n"
        << "report and the messages show (the description, names, texts, paths) are\n"
        << "written escaped (\\x1B, \\u009B), as are the zero-width characters,\n"
        << "direction marks, overrides and isolates, U+2028, U+2029 and the byte-order\n"
        << "mark (\\u200B, \\u202E); numbers show as many digits as tell them apart (1,\n"
        << "0.25, 1.0000000000000002). An option given twice is refused, and so is a run\n"
        << "that would write over its own scenario (as plan.svg, in the out folder's\n"
        << "temp/, or as a file chosen in a file dialog).\n"
        << "The format: docs/SCENARIOS.md.\n"
        << "  --addon PATH  the add-on to load (default: the scenario's \"addOn\", else\n"
        << "                Armbrix" << HOST_VERSION << ".so beside this program)\n"
        << "  --out DIR     the folder for the run's files (plan.svg, the files chosen in\n"
        << "                file dialogs, temp/ with the saved pictures); made with its\n"
        << "                parents (default: the current folder; no plan.svg)\n"
        << "  --prefs FILE  keep the add-on's preferences in FILE between runs (default:\n"
        << "                none kept, every run starts without stored preferences); a\n"
        << "                FILE that is not a preferences file (one record a run wrote\n"
        << "                and nothing after it) is refused and left alone\n"
        << "  --help        this text\n";
}

}  // namespace

// Reads the command line from left to right into the run options and a single scenario path. Any
// refusal returns 2 at once; otherwise the exit code is RunScenario's. Options and the scenario
// may come in any order.
int main(int argc, char** argv)
{
    // Prefixes every message, e.g. a HOST_VERSION of 24 gives "simhost24".
    const std::string program = "simhost" + std::to_string(HOST_VERSION);
    SimHost::RunOptions options;
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help wins only from where it stands: "--bogus --help" has already returned 2, while
        // "--help --bogus" returns 0 without looking at the later argument.
        if (a == "--help" || a == "-h") {
            Usage(std::cout, argv[0]);
            return 0;
        }
        if (a == "--addon" || a == "--out" || a == "--prefs") {
            // A missing value (the option is the last argument) and an empty one are both refused.
            // An empty value is refused because an empty field is how the check below tells that
            // an option was not yet given.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << program << ": " << a << " needs a value (see --help)\n";
                return 2;
            }
            // Picks the field this option fills, so the twice-given check and the assignment are
            // shared by all three options.
            std::string& value = a == "--addon" ? options.addOnPath : a == "--out" ? options.outDir : options.preferencesFile;
            // Given twice, one of the two would be dropped unseen.
            if (!value.empty()) {
                std::cerr << program << ": " << a << " is given twice: " << SimHost::Printable(value) << " and "
                          << SimHost::Printable(argv[i + 1]) << " (see --help)\n";
                return 2;
            }
            // The pre-increment consumes the value, so the loop never reads it as an argument of
            // its own: "--out -x" takes "-x" as the folder, not as an option.
            value = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << program << ": unknown option " << SimHost::Printable(a) << " (see --help)\n";
            return 2;
        } else if (!scenario.empty()) {
            std::cerr << program << ": one scenario per run: " << SimHost::Printable(scenario) << " and "
                      << SimHost::Printable(a) << " given\n";
            return 2;
        } else {
            scenario = a;
        }
    }
    // Reached when no scenario argument came, or the only one was empty. The usage text goes to
    // standard error with exit code 2.
    if (scenario.empty()) {
        Usage(std::cerr, argv[0]);
        return 2;
    }
    // The report goes to standard output and the messages to standard error. The result (0 to 4,
    // as the usage text lists) becomes the exit code.
    return SimHost::RunScenario(scenario, options, std::cout, std::cerr);
}
