// The user's and the host's actions on the add-on's interface: menu
// commands, the host's palette messages and the user's palette input.
#include "simhost/scenario/Steps.hpp"
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace SimHost {

namespace {

// Turns a palette entry reference into its number when the step is played, against the palette the
// host shows at that moment; a label no entry shows refuses the scenario at "entry" instead of
// clicking anything.
USize ResolveEntry(const Host& host, const JsonObject& step, const EntryRef& ref)
{
    Int64 index = FindEntry(host, ref);
    if (index < 0)
        step.Fail("entry", "the palette shows no entry labelled '" + ref.label + "'");
    return static_cast<USize>(index);
}

// The upper and lower bounds that the integer reads below check against, so each static_cast to
// Int16 or Int32 keeps the value it was given.
constexpr Int64 Int16Max = 32767;
constexpr Int64 Int32Min = -2147483647 - 1;
constexpr Int64 Int32Max = 2147483647;

// The menu defaults to resource id 32510 and the item to 1. Both are range-checked while parsing,
// but whether the add-on shows the item is only known when the step is played.
StepAction ParseMenu(const JsonObject& step)
{
    step.Only({"do", "menu", "item"});
    auto menu = static_cast<Int16>(step.IntegerIn("menu", 32510, 1, Int16Max));
    auto item = static_cast<Int32>(step.IntegerIn("item", 1, 1, Int32Max));
    // The user chooses only an item the add-on's menus show. Once a
    // planned failure has happened the add-on may have registered fewer:
    // then the events say so and nothing runs.
    return [=](Host& host, RunContext& ctx) {
        const std::vector<MenuRegistration>& menus = host.session.menus;
        // An item is shown when some registration has this menu's resource id and at least `item`
        // items. For example, item 3 of a menu that registered 2 items is not shown.
        const bool shown = std::any_of(menus.begin(), menus.end(), [&](const MenuRegistration& m) {
            return m.menuStrResID == menu && item <= m.ItemCount();
        });
        const std::string what = "menu " + std::to_string(menu) + " item " + std::to_string(item);
        // There are three outcomes: the command runs; it is recorded as an event because the run
        // may have taken another way after a planned failure; or the scenario is refused.
        if (shown)
            host.user.RunMenuCommand(menu, item);
        else if (PlannedFailureHappened(host, ctx))
            host.recorder.events.push_back(what + ": the add-on's menus show no such item; the user cannot choose it");
        else
            step.Fail("menu", what + ": the add-on's menus show no such item");
    };
}

StepAction ParsePaletteMessage(const JsonObject& step)
{
    step.Only({"do", "message"});
    const double given = step.Number("message", 0);
    // The message must be a whole number from 1 to 7. For example, 2.5 fails because its floor 2
    // differs from it, and NaN fails the range test because every comparison with it is false.
    if (!(given >= 1 && given <= 7) || std::floor(given) != given)
        step.Fail("message", "the host's palette messages are 1 to 7");
    auto message = static_cast<Int32>(given);
    return [=](Host& host, RunContext&) {
        // The visibility query goes through its own user call rather than the generic message
        // send.
        if (message == APIPalMsg_IsPaletteVisible)
            host.user.AskPaletteVisible();
        else
            host.user.SendPaletteMessage(message);
    };
}

// Only the reference is kept at parse time. The step is captured by value so that ResolveEntry can
// refuse it when it is played.
StepAction ParseClickEntry(const JsonObject& step)
{
    step.Only({"do", "entry"});
    EntryRef entry = ReadEntry(step);
    return [=](Host& host, RunContext&) { host.user.ClickPaletteEntry(ResolveEntry(host, step, entry)); };
}

StepAction ParseChooseItem(const JsonObject& step)
{
    step.Only({"do", "entry", "item"});
    EntryRef entry = ReadEntry(step);
    // The item chosen in the entry's list is 1 by default, and up to 32767.
    auto item = static_cast<Int16>(step.IntegerIn("item", 1, 1, Int16Max));
    return [=](Host& host, RunContext&) { host.user.ChoosePaletteItem(ResolveEntry(host, step, entry), item); };
}

StepAction ParseHover(const JsonObject& step)
{
    step.Only({"do", "entry", "on"});
    EntryRef entry = ReadEntry(step);
    static const std::map<std::string, EntryPart> parts = {
        {"icon", EntryPart::Control}, {"labelBeside", EntryPart::LabelBeside}, {"labelBelow", EntryPart::LabelBelow}};
    // A missing "on" means the icon, which maps to EntryPart::Control.
    auto part = parts.find(step.String("on", "icon"));
    if (part == parts.end())
        step.Fail("on", "'on' is \"icon\", \"labelBeside\" or \"labelBelow\"");
    EntryPart on = part->second;
    return [=](Host& host, RunContext& ctx) {
        // HoverPaletteEntry tells whether a tooltip was delivered. When none was, the text is
        // cleared, so a later expectation never sees the tooltip of an earlier hover.
        ctx.toolTipShown = host.user.HoverPaletteEntry(ResolveEntry(host, step, entry), on, &ctx.toolTip);
        if (!ctx.toolTipShown)
            ctx.toolTip.clear();
    };
}

StepAction ParseClosePalette(const JsonObject& step)
{
    step.Only({"do"});
    return [](Host& host, RunContext&) { host.user.ClosePalette(); };
}

// One action of a dialog's answer: a click, a text, a value, a list
// view's choice, or closing the dialog.
DG::UserInput::DialogAction ReadDialogAction(const JsonObject& a)
{
    using Kind = DG::UserInput::DialogAction::Kind;
    a.Only({"click", "item", "text", "value", "select", "close"});
    DG::UserInput::DialogAction action;
    // Exactly one of the five forms must be present, and "item" must appear exactly when the form
    // is text, value or select. For example, {"click": 2, "item": 3} has one form but an item it
    // does not need, so it is refused.
    const int forms = (a.Has("click") ? 1 : 0) + (a.Has("text") ? 1 : 0) + (a.Has("value") ? 1 : 0) +
                      (a.Has("select") ? 1 : 0) + (a.Has("close") ? 1 : 0);
    const bool needsItem = a.Has("text") || a.Has("value") || a.Has("select");
    if (forms != 1 || a.Has("item") != needsItem)
        a.Fail("click", "an action is {\"click\": n}, {\"item\": n, \"text\": ...}, "
                        "{\"item\": n, \"value\": v}, {\"item\": n, \"select\": m} or {\"close\": true}");
    if (a.Has("close")) {
        // "close" only takes true; {"close": false} is refused rather than ignored.
        if (!a.Bool("close"))
            a.Fail("close", "\"close\" is true");
        action.kind = Kind::Close;
        return action;
    }
    // A click carries its item number in "click" itself; the other forms carry it in "item".
    const std::string itemKey = a.Has("click") ? "click" : "item";
    const Int64 item = a.Integer(itemKey);
    if (item < 1 || item > Int16Max)
        a.Fail(itemKey, "items are numbered from 1 (to 32767)");
    action.item = static_cast<Int16>(item);
    if (a.Has("click")) {
        action.kind = Kind::Click;
    } else if (a.Has("select")) {
        action.kind = Kind::Select;
        const Int64 listItem = a.Integer("select");
        // Unlike dialog items, a list view's choice may be 0, which selects nothing.
        if (listItem < 0 || listItem > Int16Max)
            a.Fail("select", "a list view's items are numbered from 1 (0 selects none)");
        action.value = static_cast<Int32>(listItem);
    } else if (a.Has("text")) {
        action.kind = Kind::SetText;
        action.text = GS::UniString(ReadHostText(a, "text").c_str(), CC_UTF8);
    } else {
        action.kind = Kind::SetValue;
        // A boolean value becomes 1 or 0. Any other value must be an integer in the Int32 range;
        // its fallback 0 is never used because the key is known to be present.
        action.value = a.Raw().at("value").is<bool>() ? (a.Bool("value") ? 1 : 0)
                                                      : static_cast<Int32>(a.IntegerIn("value", 0, Int32Min, Int32Max));
    }
    return action;
}

StepAction ParseDialog(const JsonObject& step)
{
    step.Only({"do", "dialog", "actions"});
    DialogAnswer answer;
    // A dialog of 0 answers whichever dialog comes next; otherwise it is a resource id.
    const Int64 dialog = step.Integer("dialog", 0);
    if (dialog < 0 || dialog > Int16Max)
        step.Fail("dialog", "a dialog is a resource id, 1 to 32767 (or 0 for whichever comes next)");
    answer.dialog = static_cast<Int16>(dialog);
    for (USize k = 0; k < step.Array("actions").size(); ++k)
        answer.actions.push_back(ReadDialogAction(step.Item("actions", k)));
    const int line = LineOfStep(step);
    // This message is listed if no dialog takes the answer. For example, dialog 0 with two actions
    // gives "the answer to the next dialog (2 actions): no dialog came".
    const std::string what = "the answer to " +
                             (answer.dialog == 0 ? std::string("the next dialog") : "dialog " + std::to_string(answer.dialog)) +
                             " (" + std::to_string(answer.actions.size()) + (answer.actions.size() == 1 ? " action): " : " actions): ") +
                             (answer.dialog == 0 ? "no dialog came" : "no such dialog came");
    return [=](Host& host, RunContext& ctx) {
        // The answer goes to the host's queue and a matching record goes to ctx.given.dialogs.
        // Both are taken first come first served, so an answer still waiting at the end is among
        // the last of its list.
        host.user.dialogAnswers.push_back(answer);
        ctx.given.dialogs.push_back({ctx.step, line, what});
    };
}

StepAction ParseAlert(const JsonObject& step)
{
    step.Only({"do", "button", "buttons"});
    // Exactly one of "button" and "buttons" is given; both or neither are refused.
    if (step.Has("button") == step.Has("buttons"))
        step.Fail("button", "an alert is answered with \"button\": n or \"buttons\": [n, ...]");
    const std::string key = step.Has("button") ? "button" : "buttons";
    std::vector<double> given;
    if (step.Has("button")) {
        given.push_back(step.Number("button"));
    } else {
        for (const picojson::value& b : step.Array("buttons")) {
            if (!b.is<double>())
                step.Fail("buttons", "buttons are numbers");
            given.push_back(b.get<double>());
        }
    }
    std::vector<Int16> buttons;
    for (double b : given) {
        // Only 1, 2 or 3 are accepted, compared exactly, so 1.5 is refused.
        if (!(b == 1 || b == 2 || b == 3))
            step.Fail(key, "an alert's buttons are 1 to 3");
        buttons.push_back(static_cast<Int16>(b));
    }
    const int line = LineOfStep(step);
    return [=](Host& host, RunContext& ctx) {
        // Each button is a separate answer to a separate alert, with its own record, so [1, 2]
        // answers the next two alerts.
        for (Int16 b : buttons) {
            host.user.alertButtons.push_back(b);
            ctx.given.alerts.push_back({ctx.step, line, "button " + std::to_string(b) + " for an alert: no alert came"});
        }
    };
}

StepAction ParseFileDialog(const JsonObject& step)
{
    step.Only({"do", "file", "cancel"});
    std::string file = step.String("file");
    bool cancel = step.Bool("cancel", false);
    // The answer is refused when "file" is empty and cancel is false, and when "file" is given
    // together with cancel true.
    if (file.empty() == !cancel)
        step.Fail(cancel ? "cancel" : "file", "a file dialog is answered with either 'file' or \"cancel\": true");
    // The file system ends a name at a NUL: the file written would not be
    // the one the events name.
    if (file.find('\0') != std::string::npos)
        step.Fail("file", "'" + step.PathOf("file") + "' holds a NUL character (\\u0000), which no file name holds");
    const int line = LineOfStep(step);
    const std::string what = (cancel ? std::string("the cancel") : "the choice of " + file) +
                             " for a file dialog: no file dialog came";
    return [=](Host& host, RunContext& ctx) {
        if (cancel) {
            host.user.fileDialogs.Cancel();
        } else {
            // A file dialog chooses a file in a folder that is there, not
            // a folder.
            const std::filesystem::path chosen(file[0] == '/' ? file : ctx.outDir + "/" + file);
            std::error_code error;
            const std::string name = chosen.filename().string();
            // Names like "out/", "." or "..", or a folder that exists when the step is played, are
            // refused. The error_code overloads return false on a failed query instead of
            // throwing.
            if (name.empty() || name == "." || name == ".." || std::filesystem::is_directory(chosen, error))
                step.Fail("file", "a file dialog cannot choose " + chosen.string() + ": it is a folder");
            // The folder that holds the file must already exist when the step is played.
            if (!std::filesystem::is_directory(chosen.parent_path(), error))
                step.Fail("file", "a file dialog cannot choose " + chosen.string() + ": there is no folder " +
                                      chosen.parent_path().string());
            host.user.fileDialogs.Choose(chosen.string());
        }
        // A record is kept for a cancel as well as for a choice, so an unused cancel is listed
        // too.
        ctx.given.fileDialogs.push_back({ctx.step, line, what});
    };
}

StepAction ParsePointInput(const JsonObject& step)
{
    step.Only({"do", "path", "click", "cancel"});
    PointAnswer answer;
    const picojson::array& path = step.Array("path");
    // Each point of the path is read with its own document path, such as "...path[2]", so a bad
    // point is reported where it lies.
    for (USize i = 0; i < path.size(); ++i)
        answer.path.push_back(ReadPoint3D(step, step.PathOf("path") + "[" + std::to_string(i) + "]", path[i]));
    answer.cancel = step.Bool("cancel", false);
    // "click" must be present exactly when the answer is not a cancel. For example, a cancel that
    // also gives a click is refused at "cancel".
    if (step.Has("click") == answer.cancel)
        step.Fail(answer.cancel ? "cancel" : "click", "a point input is answered with either 'click' or \"cancel\": true");
    if (!answer.cancel)
        answer.click = ReadPoint3D(step, step.PathOf("click"), step.Raw().at("click"));
    const int line = LineOfStep(step);
    const std::string what =
        std::string(answer.cancel ? "the cancel" : "the click") + " for a point input: no point input came";
    return [=](Host& host, RunContext& ctx) {
        host.user.pointInputs.Give(answer);
        ctx.given.pointInputs.push_back({ctx.step, line, what});
    };
}

StepAction ParseResizePalette(const JsonObject& step)
{
    step.Only({"do", "width", "height"});
    // The defaults are a width of 111 and a height of 350; both must be from 1 to 32767.
    auto width = static_cast<Int16>(step.IntegerIn("width", 111, 1, Int16Max));
    auto height = static_cast<Int16>(step.IntegerIn("height", 350, 1, Int16Max));
    return [=](Host& host, RunContext&) { host.user.ResizePalette(width, height); };
}

}  // namespace

void AddUserSteps(StepTable& table)
{
    // These steps call into the add-on when played, so they are marked AddOn and cannot follow its
    // unloading.
    table["menu"] = {ParseMenu, Reach::AddOn};
    table["paletteMessage"] = {ParsePaletteMessage, Reach::AddOn};
    table["clickEntry"] = {ParseClickEntry, Reach::AddOn};
    table["chooseItem"] = {ParseChooseItem, Reach::AddOn};
    table["hover"] = {ParseHover, Reach::AddOn};
    table["closePalette"] = {ParseClosePalette, Reach::AddOn};
    table["resizePalette"] = {ParseResizePalette, Reach::AddOn};
    // The user's answers wait for the dialog, alert or point input the
    // add-on opens.
    table["dialog"] = {ParseDialog};
    table["alert"] = {ParseAlert};
    table["fileDialog"] = {ParseFileDialog};
    table["pointInput"] = {ParsePointInput};
}

}  // namespace SimHost
