// The user at the add-on's modal dialogs.
#include "simhost/ui/ModalDialogs.hpp"
#include "simhost/core/SimHost.hpp"
#include "simhost/ui/ScriptedUser.hpp"
#include <algorithm>

namespace SimHost {

namespace {

// Wraps the UTF-8 text in double quotes; quotes inside the text are left as they are.
std::string Quoted(const GS::UniString& text) { return "\"" + text.ToUtf8() + "\""; }

// Puts "; " before every line, so an empty list gives "" and ["a", "b"] gives "; a; b", ready to
// append after a title.
std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "; " + line;
    return out;
}

}  // namespace

// Builds one line per item, numbered from 1, whose content depends on the item type. Pop-ups list
// their entries and the chosen value; check boxes show their text and on or off; user controls
// show their value. List views give each entry, numbered from 1, with its picture size and source
// file, passed through shown when one is given. Hidden and disabled are appended last.
std::vector<std::string> DescribeDialogItems(const DG::ModalDialogState& dialog, const PathShown& shown)
{
    std::vector<std::string> lines;
    for (size_t k = 0; k < dialog.items.size(); ++k) {
        const DG::DialogItemState& item = dialog.items[k];
        std::string line = std::to_string(k + 1) + " " + DG::ItemTypeName(item.type);
        switch (item.type) {
        case DG::ItemType::PopUp: {
            line += " [";
            for (size_t e = 0; e < item.entries.size(); ++e)
                line += (e == 0 ? "" : ", ") + Quoted(item.entries[e]);
            line += "] chosen " + std::to_string(item.value);
            break;
        }
        case DG::ItemType::CheckBox:
            line += " " + Quoted(item.text) + (item.value != 0 ? " on" : " off");
            break;
        case DG::ItemType::UserControl:
            line += " value " + std::to_string(item.value);
            break;
        case DG::ItemType::ListView: {
            line += item.listItems.empty() ? ": no items" : ":";
            for (size_t e = 0; e < item.listItems.size(); ++e) {
                const DG::ListViewItem& entry = item.listItems[e];
                line += (e == 0 ? " " : ", ") + std::to_string(e + 1) + " " + Quoted(entry.text);
                // An entry with an empty image is described as having no picture; for any other
                // image, the size is always given and the source only when it is not empty.
                if (entry.image.IsEmpty()) {
                    line += " no picture";
                } else {
                    const std::string& file = entry.image.GetSource();
                    line += " picture " + std::to_string(entry.image.GetWidth()) + " x " +
                            std::to_string(entry.image.GetHeight()) +
                            (file.empty() ? std::string() : " " + (shown ? shown(file) : file));
                }
                if (entry.selected)
                    line += " selected";
            }
            break;
        }
        default:
            line += " " + Quoted(item.text);
        }
        if (!item.visible)
            line += " hidden";
        if (!item.enabled)
            line += " disabled";
        lines.push_back(line);
    }
    return lines;
}

std::string DescribeDialogAction(const DG::ModalDialogState& dialog, const DG::UserInput::DialogAction& action)
{
    using Kind = DG::UserInput::DialogAction::Kind;
    std::string item = "item " + std::to_string(action.item);
    switch (action.kind) {
    case Kind::Close:
        return "the user closes it";
    case Kind::Click: {
        // Item is reached through a const_cast; the item found is only read. An unknown item
        // leaves out the quoted text.
        const DG::DialogItemState* state = const_cast<DG::ModalDialogState&>(dialog).Item(action.item);
        return "the user clicks " + item + (state != nullptr ? " " + Quoted(state->text) : std::string());
    }
    case Kind::SetText:
        return "the user types " + Quoted(action.text) + " into " + item;
    case Kind::SetValue:
        return "the user sets " + item + " to " + std::to_string(action.value);
    case Kind::Select: {
        // A value of 0 means nothing is selected. List values count from 1, so value 2 names
        // listItems[1], and a value outside the list gives the line without any text.
        if (action.value == 0)
            return "the user selects nothing in " + item;
        const DG::DialogItemState* state = const_cast<DG::ModalDialogState&>(dialog).Item(action.item);
        std::string text;
        if (state != nullptr && action.value >= 1 && static_cast<size_t>(action.value) <= state->listItems.size())
            text = " " + Quoted(state->listItems[static_cast<size_t>(action.value) - 1].text);
        return "the user selects list item " + std::to_string(action.value) + text + " of " + item;
    }
    }
    // Any action kind not handled above is described as an empty string.
    return "";
}

PathShown ScriptedUser::ShownPath()
{
    // The lambda captures this, so the ScriptedUser must outlive the function returned.
    return [this](const std::string& path) { return host.view.temporaryFolder.Shown(path); };
}

// The four callbacks share runningDialogs as a stack whose back is the innermost open dialog, so
// nested dialogs each keep their own answer. shown pushes an entry, closed pops it, and next and
// played use the back.
DG::UserInput::ModalDialogPlayer ScriptedUser::ModalDialogPlayer()
{
    using DG::UserInput::DialogAction;
    DG::UserInput::ModalDialogPlayer player;
    player.shown = [this](const DG::ModalDialogState& dialog) {
        ShownModalDialog shown;
        shown.resourceId = dialog.resourceId;
        shown.title = dialog.title.ToUtf8();
        shown.itemsShown = DescribeDialogItems(dialog, ShownPath());
        shown.items = dialog.items;
        modalDialogs.push_back(shown);
        // The answer scripted for this dialog, if the next one is for it;
        // else the old way: the buttons of dialogButtons.
        RunningDialog running;
        running.record = modalDialogs.size() - 1;
        // Only the front answer is considered. Dialog 0 matches any dialog; an answer meant for
        // another resource stays queued, and this dialog falls back to dialogButtons.
        if (!dialogAnswers.empty() &&
            (dialogAnswers.front().dialog == 0 || dialogAnswers.front().dialog == dialog.resourceId)) {
            running.answer = dialogAnswers.front();
            running.scripted = true;
            // answerNumber is the answer's position among all answers taken so far;
            // unplayedActions uses it to say which answer was cut short.
            running.answerNumber = dialogAnswersTaken++;
            dialogAnswers.pop_front();
        }
        runningDialogs.push_back(running);
        host.recorder.events.push_back("modal dialog " + std::to_string(dialog.resourceId) + " shown: " +
                                       Quoted(dialog.title) + Join(shown.itemsShown));
    };
    // Asked for action n, this returns a default-constructed action when n is past the script's
    // end or, without a script, when no button is left.
    player.next = [this](const DG::ModalDialogState&, Int32 n) {
        DialogAction action;
        if (runningDialogs.empty())
            return action;
        RunningDialog& running = runningDialogs.back();
        if (running.scripted) {
            if (static_cast<size_t>(n) < running.answer.actions.size()) {
                action = running.answer.actions[static_cast<size_t>(n)];
                // asked keeps the highest n + 1 requested, so closed knows which scripted actions
                // were never asked for.
                running.asked = std::max(running.asked, static_cast<size_t>(n) + 1);
            }
        } else if (!dialogButtons.empty()) {
            action.kind = DialogAction::Kind::Click;
            action.item = dialogButtons.front();
            dialogButtons.pop_front();
        }
        return action;
    };
    player.played = [this](const DG::ModalDialogState& dialog, const DialogAction& action,
                           DG::UserInput::ActionOutcome outcome, Int16) {
        std::string line = DescribeDialogAction(dialog, action);
        if (outcome == DG::UserInput::ActionOutcome::NotDelivered)
            line += ": not delivered";
        if (!runningDialogs.empty())
            modalDialogs[runningDialogs.back().record].actions.push_back(line);
        host.recorder.events.push_back("modal dialog " + std::to_string(dialog.resourceId) + ": " + line);
    };
    player.closed = [this](const DG::ModalDialogState& dialog, Int16 result) {
        std::vector<std::string> items = DescribeDialogItems(dialog, ShownPath());
        std::string changed;
        if (!runningDialogs.empty()) {
            ShownModalDialog& record = modalDialogs[runningDialogs.back().record];
            record.itemsAtClose = items;
            record.items = dialog.items;
            record.result = result;
            record.closed = true;
            if (items != record.itemsShown)
                changed = " with" + Join(items).substr(1);
            const RunningDialog& running = runningDialogs.back();
            // Actions the dialog closed before asking for are saved, described against the dialog
            // as it closed, along with the answer's number, the dialog's resource id and its
            // result.
            if (running.scripted && running.asked < running.answer.actions.size()) {
                UnplayedActions left{running.answerNumber, dialog.resourceId, result, {}};
                for (size_t k = running.asked; k < running.answer.actions.size(); ++k)
                    left.actions.push_back(DescribeDialogAction(dialog, running.answer.actions[k]));
                unplayedActions.push_back(left);
            }
            runningDialogs.pop_back();
        }
        host.recorder.events.push_back("modal dialog " + std::to_string(dialog.resourceId) + " closed: " +
                                       (result != 0 ? "result " + std::to_string(result) : std::string("the user closes it")) +
                                       changed);
    };
    return player;
}

// Each alert takes the next button from alertButtons and presses button 1 when the queue is empty.
// The alert is recorded in alertsShown and its number is returned.
DG::UserInput::AlertAnswer ScriptedUser::AlertAnswer()
{
    return [this](const DG::AlertResource& alert) -> Int16 {
        ShownAlert shown;
        shown.resourceId = alert.id;
        shown.title = alert.title.ToUtf8();
        shown.text = alert.text.ToUtf8();
        shown.detail = alert.detail.ToUtf8();
        for (const GS::UniString& button : alert.buttons)
            shown.buttons.push_back(button.ToUtf8());
        Int16 pressed = 1;
        if (!alertButtons.empty()) {
            pressed = alertButtons.front();
            alertButtons.pop_front();
        }
        // A button the alert does not have is the default one.
        if (pressed < 1 || static_cast<size_t>(pressed) > shown.buttons.size())
            pressed = 1;
        shown.result = pressed;
        std::string line = "alert " + std::to_string(alert.id) + " shown: " + Quoted(alert.title) + ": " +
                           Quoted(alert.text) + " " + Quoted(alert.detail);
        for (size_t b = 0; b < shown.buttons.size(); ++b)
            line += ", " + std::to_string(b + 1) + " button \"" + shown.buttons[b] + "\"";
        line += "; the user presses " + std::to_string(pressed) + " \"" + shown.buttons[static_cast<size_t>(pressed) - 1] + "\"";
        host.recorder.events.push_back(line);
        alertsShown.push_back(shown);
        return pressed;
    };
}

}  // namespace SimHost
