// Steps in which the user changes and deletes elements with the host's own
// tools: `change` (move, rotate, settings, outlines, roof planes) and
// `delete`. Each is one undo step; the add-on hears of observed elements
// through its element-event handler.
#include "simhost/model/ElementEdit.hpp"
#include "simhost/scenario/Steps.hpp"
#include "platform/gs/MathConstants.hpp"
#include <cmath>

namespace SimHost {

namespace {

using GS::Pi;

// Reads "key" as a point [x, y]: both entries must be finite numbers, and the point then goes
// through CheckCoordinates under the key's path before it is returned.
API_Coord ReadVector(const JsonObject& step, const std::string& key)
{
    const picojson::array& p = step.Array(key);
    if (p.size() != 2 || !p[0].is<double>() || !p[1].is<double>() || !std::isfinite(p[0].get<double>()) ||
        !std::isfinite(p[1].get<double>()))
        step.Fail(key, "'" + step.PathOf(key) + "' must be [x, y]");
    CheckCoordinates(step.Document(), step.PathOf(key), {p[0].get<double>(), p[1].get<double>()});
    return {p[0].get<double>(), p[1].get<double>()};
}

// A number read as `read` reads it, when given.
template <typename Read> std::optional<double> WhenGiven(const JsonObject& step, const std::string& key, Read read)
{
    // An absent key gives no value at all; `read` is called only when the key is present.
    if (!step.Has(key))
        return std::nullopt;
    return read(step, key, 0.0);
}

// A number in [low, high], when given.
std::optional<double> ReadBounded(const JsonObject& step, const std::string& key, double low, double high,
                                  const std::string& what)
{
    if (!step.Has(key))
        return std::nullopt;
    return ReadNumberIn(step, key, 0.0, low, high, what);
}

// Reads a whole number held to the inclusive range [low, high]. For example, "slantCode": 3 fails
// with "must be 0 to 2". The cast comes after the range check, so the value always fits Int32.
std::optional<Int32> ReadInteger(const JsonObject& step, const std::string& key, Int32 low, Int32 high)
{
    if (!step.Has(key))
        return std::nullopt;
    const Int64 v = step.Integer(key);
    if (v < low || v > high)
        step.Fail(key, "'" + step.PathOf(key) + "' must be " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<Int32>(v);
}

// Each item of the array is read with ReadRoofPlane, in the order given.
std::vector<RoofPlaneDef> ReadPlanes(const JsonObject& step, const std::string& key)
{
    std::vector<RoofPlaneDef> planes;
    for (USize i = 0; i < step.Array(key).size(); ++i)
        planes.push_back(ReadRoofPlane(step.Item(key, i)));
    return planes;
}

// "element": a name, or "elements": names; at least one.
std::vector<std::string> ReadNames(const JsonObject& step)
{
    std::vector<std::string> names = ReadNameList(step, "elements");
    // A single "element" goes in front of the "elements" names. Both keys may be given together.
    if (step.Has("element"))
        names.insert(names.begin(), step.String("element"));
    if (names.empty())
        step.Fail("do", "'" + step.PathOf("do") + "' needs \"element\" or \"elements\"");
    return names;
}

std::vector<API_Guid> Resolve(const JsonObject& step, const RunContext& ctx, const std::vector<std::string>& names)
{
    std::vector<API_Guid> guids;
    // A name is reported under "element" whenever that key is present, even a name that came from
    // "elements".
    for (const std::string& name : names)
        guids.push_back(NamedElement(step, step.Has("element") ? "element" : "elements", ctx, name));
    return guids;
}

// Each key is optional, and only a key that is given is set on the edit. The checks that tie keys
// together ("about" needs "rotate", "holes" needs "outline") run after both keys are read.
ElementEdit ReadEdit(const JsonObject& step)
{
    // Just short of a full turn, so that the bounds keep arcAngle strictly between -2 pi and 2 pi,
    // as the message says.
    constexpr double AlmostTurn = 2 * Pi - 1e-9;
    ElementEdit edit;
    if (step.Has("move"))
        edit.move = ReadVector(step, "move");
    if (const auto degrees = ReadBounded(step, "rotate", -360, 360, "an angle in degrees, -360 to 360"))
        edit.rotate = *degrees * DegreesToRadians;
    if (step.Has("about"))
        edit.about = ReadVector(step, "about");
    if (edit.about && !edit.rotate)
        step.Fail("about", "'" + step.PathOf("about") + "' is the centre of a rotation: give \"rotate\" too");
    edit.thickness = WhenGiven(step, "thickness", ReadPositive);
    edit.height = WhenGiven(step, "height", ReadPositive);
    edit.bottomOffset = WhenGiven(step, "bottomOffset", ReadLevel);
    edit.arcAngle = ReadBounded(step, "arcAngle", -AlmostTurn, AlmostTurn, "an angle greater than -2 pi and less than 2 pi");
    // The 1e-3 margin keeps a slant angle off 0 and pi.
    edit.slantAlpha = ReadBounded(step, "slantAlpha", 1e-3, Pi - 1e-3, "an angle between 0 and pi");
    edit.slantBeta = ReadBounded(step, "slantBeta", 1e-3, Pi - 1e-3, "an angle between 0 and pi");
    edit.slantCode = ReadInteger(step, "slantCode", 0, 2);
    edit.structure = ReadInteger(step, "structure", 0, 2);
    // A composite is numbered from 1, so 0 is refused here. A structure, by contrast, may be 0.
    edit.composite = ReadInteger(step, "composite", 1, 32767);
    if (step.Has("flipped"))
        edit.flipped = step.Bool("flipped");
    edit.level = WhenGiven(step, "level", ReadLevel);
    edit.offset = WhenGiven(step, "offset", ReadLevel);
    if (step.Has("slope"))
        edit.slope = ReadSlope(step, "slope", 0);
    if (step.Has("outline"))
        edit.outline = ReadRings(step);
    else if (step.Has("holes"))
        step.Fail("holes", "'" + step.PathOf("holes") + "' belongs to an \"outline\"");
    edit.roofClass = ReadInteger(step, "roofClass", 0, 100);
    if (step.Has("planes")) {
        edit.planes = ReadPlanes(step, "planes");
        // A "planes" list replaces the planes, so an empty one is refused. "addPlanes" may be
        // empty or left out.
        if (edit.planes->empty())
            step.Fail("planes", "'" + step.PathOf("planes") + "' must list at least one plane");
    }
    edit.addPlanes = ReadPlanes(step, "addPlanes");
    const picojson::array& removed = step.Array("removePlanes");
    for (USize i = 0; i < removed.size(); ++i)
        edit.removePlanes.push_back(
            ReadPlaneId(step, step.PathOf("removePlanes") + "[" + std::to_string(i) + "]", removed[i]));
    return edit;
}


// The user changes one element or several the same way.
StepAction ParseChange(const JsonObject& step)
{
    step.Only({"do", "element", "elements", "undoName", "move", "rotate", "about", "thickness", "height",
               "bottomOffset", "arcAngle", "slantAlpha", "slantBeta", "slantCode", "structure", "composite",
               "flipped", "level", "offset", "slope", "outline", "holes", "roofClass", "planes", "addPlanes",
               "removePlanes"});
    const std::vector<std::string> names = ReadNames(step);
    const ElementEdit edit = ReadEdit(step);
    if (!edit.move && !edit.rotate && edit.IsShapeEdit() && !edit.outline && !edit.planes && edit.addPlanes.empty() &&
        edit.removePlanes.empty())
        step.Fail("do", "'" + step.PathOf("do") + "' changes nothing: give what the user changes");
    // When "undoName" is given, it takes the place of the name the edit derives for its undo step.
    const std::string action = step.Has("undoName") ? step.String("undoName") : edit.ActionName();
    // A shape edit is announced to the add-on as an Edit event; every other change is announced as
    // a Change event.
    const API_NotifyElementID kind = edit.IsShapeEdit() ? APINotifyElement_Edit : APINotifyElement_Change;
    return [=](Host& host, RunContext& ctx) {
        // The names are resolved when the action runs, not when the step is parsed, so they can
        // refer to elements that earlier steps named.
        const std::vector<API_Guid> guids = Resolve(step, ctx, names);
        std::string why;
        // ApplyEdit runs once for each element that ChangeElements hands it. The reason it fills
        // in comes back through `why`.
        auto change = [&](Element& e, std::string& reason) { return ApplyEdit(edit, host.model, e, reason); };
        // A refusal fails the step with the host's reason, rather than skipping the elements.
        if (!host.user.ChangeElements(action, kind, guids, change, why))
            step.Fail("do", "the user cannot make this change: " + why);
    };
}

// The user deletes elements, in one step.
StepAction ParseDelete(const JsonObject& step)
{
    step.Only({"do", "element", "elements", "undoName"});
    const std::vector<std::string> names = ReadNames(step);
    // "Delete" is the undo name when the step gives none.
    const std::string action = step.Has("undoName") ? step.String("undoName") : "Delete";
    return [=](Host& host, RunContext& ctx) {
        std::string why;
        if (!host.user.DeleteElements(action, Resolve(step, ctx, names), why))
            step.Fail("do", "the user cannot delete: " + why);
    };
}

}  // namespace

void AddChangeSteps(StepTable& table)
{
    // Both steps are registered with the AddOn reach.
    table["change"] = {ParseChange, Reach::AddOn};
    table["delete"] = {ParseDelete, Reach::AddOn};
}

}  // namespace SimHost
