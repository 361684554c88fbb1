/*
 * Reads the host's recorded state for scenario checks. Debug lines are parsed into command runs,
 * and the recorder, fault plan, model, undo history, palette, point inputs and view are handed out
 * as references or as fresh copies. The functions that return references point straight into the
 * host's containers, so those references last only as long as the host does and show any later
 * changes. Parsing keeps no state from one line to the next, so CommandsRun can reuse one
 * CommandRun for every line.
 */
#include "simhost/scenario/StateQueries.hpp"
#include "simhost/ui/PaletteView.hpp"
#include "platform/dg/DG.hpp"
#include <cerrno>
#include <cstdlib>

namespace SimHost {
namespace Queries {

bool ParseCommandLine(const std::string& line, CommandRun& command)
{
    // Only lines that begin with exactly this prefix count; a shorter or different line compares
    // unequal and is skipped.
    static const std::string prefix = "[zolva] command ";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string rest = line.substr(prefix.size());
    // find gives npos when nothing follows the name, and substr(0, npos) then takes the whole rest
    // as the name.
    size_t space = rest.find(' ');
    // Resetting clears any argument left from an earlier line, because CommandsRun passes the same
    // object for every line.
    command = CommandRun();
    command.name = rest.substr(0, space);
    if (command.name.empty())
        return false;
    if (space == std::string::npos)
        return true;  // announced without its argument: shown so, never equal to one
    // For "[zolva] command Move 12" the name is "Move" and the argument text is "12".
    std::string argument = rest.substr(space + 1);
    char* end = nullptr;
    // strtoll only sets errno on failure, so it is cleared first to tell an overflow from a stale
    // error.
    errno = 0;
    long long value = std::strtoll(argument.c_str(), &end, 10);
    // The argument counts only when the whole text is a base-10 number within long long. "12x"
    // leaves end on 'x', an overflowing value sets errno, and an empty argument (a trailing space)
    // is refused; each such command is still returned, with hasArgument false. strtoll skips
    // leading whitespace, so "Move  12" still gives 12.
    if (!argument.empty() && end != nullptr && *end == '\0' && errno == 0) {
        command.hasArgument = true;
        command.argument = value;
    }
    return true;
}

std::vector<CommandRun> CommandsRun(const Host& host)
{
    std::vector<CommandRun> commands;
    CommandRun command;
    for (const auto& line : host.recorder.debugLines)
        if (ParseCommandLine(line, command))
            commands.push_back(command);
    return commands;
}

std::string CommandText(const CommandRun& command)
{
    // Gives "Move 12", or "Move (no argument)" when no argument was parsed.
    return command.name + (command.hasArgument ? " " + std::to_string(command.argument) : " (no argument)");
}

const std::vector<std::string>& Alerts(const Host& host) { return host.recorder.alerts; }
const std::vector<std::string_view>& Calls(const Host& host) { return host.recorder.callLog; }
const std::vector<std::string>& Requests(const Host& host) { return host.recorder.requestLog; }
Int64 FailableCallCount(const Host& host) { return host.faultPlan.FailableCallCount(); }
bool PlannedFailureHappened(const Host& host) { return host.faultPlan.NthCallFailed(); }

Model::ElementRange Elements(const Host& host) { return host.model.Elements(); }
const Element* FindElement(const Host& host, const API_Guid& guid) { return host.model.Find(guid); }

std::string PartName(const Host& host, const Element& element)
{
    // As<ObjectPart> yields null for elements that are not objects, and those get an empty name.
    // So does an object whose libInd matches no library part.
    const ObjectPart* object = element.As<ObjectPart>();
    if (object == nullptr)
        return "";
    const LibraryPartDef* part = host.libraries.PartOfIndex(object->libInd);
    return part != nullptr ? part->name : "";
}

const GdlParams* Parameters(const Element& element)
{
    const ObjectPart* object = element.As<ObjectPart>();
    // The pointer points into the element itself, so it stays valid only while that element
    // exists.
    return object != nullptr ? &object->params : nullptr;
}

std::optional<std::vector<API_Guid>> LinkedObjects(const Host& host, const API_Guid& element)
{
    std::vector<API_Guid> objects;
    // Only linked guids that resolve to an element that is an object are kept. Unknown guids and
    // other element kinds are dropped, and an element without links yields an empty list.
    if (const std::vector<API_Guid>* linked = host.model.links.LinkedTo(element))
        for (const API_Guid& g : *linked)
            if (const Element* e = host.model.Find(g); e != nullptr && e->As<ObjectPart>() != nullptr)
                objects.push_back(g);
    return objects;
}

std::optional<std::string> LastUndoStepName(const Host& host)
{
    const std::string* name = host.undo.LastStepName();
    // The name is copied out, so the caller holds no pointer into the undo history.
    return name != nullptr ? std::optional<std::string>(*name) : std::nullopt;
}

std::vector<std::string> UndoStepNames(const Host& host)
{
    std::vector<std::string> names;
    // Names follow the order of host.undo.steps.
    for (const UndoStep& step : host.undo.steps)
        names.push_back(step.name);
    return names;
}

std::optional<PaletteState> Palette(const Host& host)
{
    const DG::Palette* palette = host.user.AddOnPalette();
    if (palette == nullptr)
        return std::nullopt;
    PaletteState state;
    state.title = palette->GetTitle().ToUtf8();
    state.visible = palette->IsVisible();
    state.width = palette->GetClientWidth();
    state.height = palette->GetClientHeight();
    return state;
}

std::optional<EntryState> PaletteEntry(const Host& host, USize entry)
{
    const DG::Palette* palette = host.user.AddOnPalette();
    if (palette == nullptr)
        return std::nullopt;
    // Entries are numbered as PaletteEntries lists them; an index past the end gives nothing.
    std::vector<PaletteEntryView> entries = PaletteEntries(*palette);
    if (entry >= entries.size())
        return std::nullopt;
    const PaletteEntryView& view = entries[entry];
    EntryState state;
    state.label = view.Label();
    state.enabled = view.control->IsEnabled();
    state.visible = view.control->IsVisible();
    state.pushMenu = view.pushMenu != nullptr;
    // checked and item keep their defaults of false and 0 for entries without a push menu.
    if (view.pushMenu != nullptr) {
        state.checked = view.pushMenu->IsChecked();
        state.item = view.pushMenu->GetSelectedItem();
    }
    return state;
}

const std::vector<DrawnLine>& RubberLines(const Host& host) { return host.user.pointInputs.lines; }

std::optional<std::vector<DrawnLine>> LinesAtLastClick(const Host& host)
{
    const std::vector<ShownPointInput>& shown = host.user.pointInputs.shown;
    if (shown.empty())
        return std::nullopt;
    // A last point input with no stops, or whose last stop was not a click, gives an empty list
    // rather than nothing.
    if (shown.back().stops.empty() || !shown.back().stops.back().click)
        return std::vector<DrawnLine>{};
    return shown.back().stops.back().lines;
}

std::vector<API_Guid> Highlighted(const Host& host)
{
    std::vector<API_Guid> guids;
    // Only the guid of each highlight pair is kept, in the container's own iteration order.
    for (const auto& item : host.view.highlight)
        guids.push_back(item.first);
    return guids;
}

const std::vector<API_Box>& Zooms(const Host& host) { return host.view.zooms; }

const std::vector<ShownModalDialog>& ModalDialogs(const Host& host) { return host.user.modalDialogs; }

const std::vector<ElementEventSent>& ElementEvents(const Host& host) { return host.recorder.elementEvents; }

}  // namespace Queries
}  // namespace SimHost
