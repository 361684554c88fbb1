// Steps that add and shape walls: the wall with its reference line, sizes,
// slants, arc and openings, the composite structures walls are built from,
// and the database's location offset.
#include "platform/gs/MathConstants.hpp"
#include "simhost/scenario/Steps.hpp"
#include <algorithm>
#include <cmath>
#include <sstream>

namespace SimHost {

namespace {

using GS::HalfPi;
using GS::Pi;

// Reads an optional point stored as [x, y]. An absent key gives the fallback; anything other than
// two numbers fails the step; the point then goes through CheckCoordinates before it is returned.
API_Coord ReadPoint(const JsonObject& step, const std::string& key, API_Coord fallback)
{
    if (!step.Has(key))
        return fallback;
    const picojson::array& p = step.Array(key);
    if (p.size() != 2 || !p[0].is<double>() || !p[1].is<double>())
        step.Fail(key, "'" + step.PathOf(key) + "' must be a point [x, y]");
    CheckCoordinates(step.Document(), step.PathOf(key), {p[0].get<double>(), p[1].get<double>()});
    return {p[0].get<double>(), p[1].get<double>()};
}

// A length as a message shows it.
std::string Number(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// An opening is read with along and sill defaulting to 0 and kept within 0..MaxLength, and width
// and height defaulting to 1 and read through ReadPositive.
WallOpening ReadOpening(const JsonObject& o)
{
    o.Only({"along", "sill", "width", "height"});
    WallOpening opening;
    opening.along = ReadNumberIn(o, "along", 0, 0, MaxLength, "0 or more, at most 1000000");
    opening.sill = ReadNumberIn(o, "sill", 0, 0, MaxLength, "0 or more, at most 1000000");
    opening.width = ReadPositive(o, "width", 1);
    opening.height = ReadPositive(o, "height", 1);
    return opening;
}

// Every field, and the fit of each opening in its wall, is checked here at parse time. The
// returned action only checks that the composite exists and adds the wall, so a composite step has
// to run before this action does, not before this step is parsed.
StepAction ParseAddWall(const JsonObject& step)
{
    step.Only({"do", "name", "layer", "begin", "end", "thickness", "height", "bottomOffset", "flipped",
               "arcAngle", "slantAlpha", "slantBeta", "slantCode", "structure", "composite",
               "referenceLine", "offsetFromOutside", "bodies", "openings"});
    const std::string name = step.String("name");
    const Int32 layer = ReadLayer(step, "layer");
    WallPart wall;
    API_WallType& w = wall.record;
    w.begC = ReadPoint(step, "begin", {0, 0});
    // Without an end, the wall runs one unit along +x from its begin point; begin [2, 3] gives end
    // [3, 3].
    w.endC = ReadPoint(step, "end", {w.begC.x + 1, w.begC.y});
    // A zero-length wall has no direction, so begin and end must differ by more than 1e-9.
    if (std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y) < 1e-9)
        step.Fail("end", "'" + step.PathOf("end") + "' must differ from the begin point");
    // Thickness and height fall back to the values the record already holds.
    w.thickness = ReadPositive(step, "thickness", w.thickness);
    w.height = ReadPositive(step, "height", w.height);
    w.bottomOffset = ReadLevel(step, "bottomOffset", 0);
    w.flipped = step.Bool("flipped", false);
    // Less than a full turn either way; 0 is a straight wall.
    w.angle = ReadNumberIn(step, "arcAngle", 0, -2 * Pi + 1e-9, 2 * Pi - 1e-9,
                          "an angle greater than -2 pi and less than 2 pi");
    // The slants default to pi/2 and are kept 1e-3 inside (0, pi), so a slanted face can never lie
    // flat.
    w.slantAlpha = ReadNumberIn(step, "slantAlpha", HalfPi, 1e-3, Pi - 1e-3, "an angle between 0 and pi");
    w.slantBeta = ReadNumberIn(step, "slantBeta", HalfPi, 1e-3, Pi - 1e-3, "an angle between 0 and pi");
    w.slantCode = static_cast<Int32>(step.IntegerIn("slantCode", 0, 0, 2));
    w.structureKind = static_cast<Int32>(step.IntegerIn("structure", 0, 0, 2));
    w.compositeIndex = static_cast<Int32>(step.IntegerIn("composite", 0, 1, 32767));
    // Naming a composite without a structure implies structure kind 1, which is the kind the
    // action checks against the defined composites.
    if (step.Has("composite") && !step.Has("structure"))
        w.structureKind = 1;
    w.referenceLineLocation = static_cast<Int32>(step.IntegerIn("referenceLine", 0, 0, API_WallRefLineCount - 1));
    w.offsetFromOutside = ReadLevel(step, "offsetFromOutside", 0);
    wall.bodies = static_cast<Int32>(step.IntegerIn("bodies", 1, 1, 100));
    // An opening lies within its wall: along the reference line (an arc's
    // length on a curved wall) and between the wall's base and its top.
    const double chord = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
    // On an arc, the radius is chord / (2 sin(|angle|/2)), and the arc length is that radius times
    // |angle|. A chord of 2 with angle pi gives radius 1 and length pi, about 3.14. Below 1e-5 the
    // wall counts as straight, which avoids dividing by a sine near zero.
    const double length =
        std::fabs(w.angle) >= 1e-5 ? chord / (2 * std::sin(std::fabs(w.angle) / 2)) * std::fabs(w.angle) : chord;
    if (length > MaxLength)
        step.Fail("end", "the wall is " + Number(length) + " long: at most 1000000");
    for (USize i = 0; i < step.Array("openings").size(); ++i) {
        const JsonObject o = step.Item("openings", i);
        const WallOpening opening = ReadOpening(o);
        // The 1e-9 tolerance lets an opening end exactly at the wall's end: along 3 with width 1
        // passes on a wall 4 long.
        if (opening.along + opening.width > length + 1e-9)
            o.Fail("along", "'" + o.Path() + "' lies outside its wall: it reaches " +
                                Number(opening.along + opening.width) + " along a wall of " + Number(length));
        // The top of the opening is compared with the wall's own height; bottomOffset plays no
        // part.
        if (opening.sill + opening.height > w.height + 1e-9)
            o.Fail("sill", "'" + o.Path() + "' lies outside its wall: it reaches " +
                               Number(opening.sill + opening.height) + " up a wall of height " + Number(w.height));
        wall.openings.push_back(opening);
    }
    // The action captures copies of the wall, name, layer and step. The composite can only be
    // checked at run time, because composites are defined by earlier steps' actions. Reusing a
    // name replaces the guid stored under it.
    return [=](Host& host, RunContext& ctx) {
        if (w.structureKind == 1 && host.model.composites.count(w.compositeIndex) == 0)
            step.Fail("composite", "composite " + std::to_string(w.compositeIndex) +
                                       " is not defined (add a composite step first)");
        Element& e = host.model.Add(API_WallID, layer);
        *e.As<WallPart>() = wall;
        if (!name.empty())
            ctx.names[name] = e.guid;
    };
}

// The index defaults to 1. Each skin's thickness defaults to 0.1, and its flags are read as
// 0..65535.
StepAction ParseComposite(const JsonObject& step)
{
    step.Only({"do", "index", "skins"});
    const auto index = static_cast<Int32>(step.IntegerIn("index", 1, 1, 32767));
    WallComposite composite;
    for (USize i = 0; i < step.Array("skins").size(); ++i) {
        const JsonObject s = step.Item("skins", i);
        s.Only({"thickness", "flags"});
        API_CWallComponent skin{};
        skin.fillThick = ReadPositive(s, "thickness", 0.1);
        skin.flagBits = static_cast<Int16>(s.IntegerIn("flags", 0, 0, 65535));
        composite.skins.push_back(skin);
    }
    if (composite.skins.empty())
        step.Fail("skins", "'" + step.PathOf("skins") + "' must list at least one skin");
    // Running the action replaces any composite already stored under the same index.
    return [=](Host& host, RunContext&) { host.model.composites[index] = composite; };
}

// Each coordinate of the offset defaults to 0 and must lie within ±1e9; running the action
// overwrites the previous offset.
StepAction ParseLocationOffset(const JsonObject& step)
{
    step.Only({"do", "x", "y"});
    const API_Coord offset{ReadNumberIn(step, "x", 0, -1e9, 1e9, "a number from -1e9 to 1e9"),
                           ReadNumberIn(step, "y", 0, -1e9, 1e9, "a number from -1e9 to 1e9")};
    return [=](Host& host, RunContext&) { host.model.locationOffset = offset; };
}

// Why two walls do not meet at a corner the host could join them at (empty
// when they do): both straight, not parallel, not joined yet, and an end of
// each near an end of the other, within their thicknesses together.
std::string WhyNoCorner(const WallPart& wall, const API_Guid& otherGuid, const API_WallType& o)
{
    const API_WallType& w = wall.record;
    // This uses the same 1e-5 straightness threshold that ParseAddWall uses for arc length.
    if (std::fabs(w.angle) >= 1e-5 || std::fabs(o.angle) >= 1e-5)
        return "the host joins straight walls only";
    // Only this wall's list is searched; ParseJoinWalls records each join on both walls, so the
    // two lists stay in step.
    if (std::find(wall.joinedWith.begin(), wall.joinedWith.end(), otherGuid) != wall.joinedWith.end())
        return "they are joined already";
    const double wx = w.endC.x - w.begC.x, wy = w.endC.y - w.begC.y, ox = o.endC.x - o.begC.x, oy = o.endC.y - o.begC.y;
    // The cross product is compared against the product of the two lengths, so the test bounds the
    // sine of the angle between the walls, whatever their lengths. Walls running in opposite
    // directions also count as parallel.
    if (std::fabs(wx * oy - wy * ox) <= 1e-9 * std::hypot(wx, wy) * std::hypot(ox, oy))
        return "they are parallel and meet at no corner";
    double nearest = HUGE_VAL;
    for (const API_Coord& p : {w.begC, w.endC})
        for (const API_Coord& q : {o.begC, o.endC})
            nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
    if (nearest > w.thickness + o.thickness)
        return "their nearest ends lie " + Number(nearest) + " apart: they meet at no corner";
    return "";
}

// Two walls joined at a corner: the outline the host gives for each
// then reaches across the corner (five corners, six for a wall joined
// at both ends).
StepAction ParseJoinWalls(const JsonObject& step)
{
    step.Only({"do", "walls"});
    const picojson::array& walls = step.Array("walls");
    if (walls.size() != 2 || !walls[0].is<std::string>() || !walls[1].is<std::string>() ||
        walls[0].get<std::string>() == walls[1].get<std::string>())
        step.Fail("walls", "'" + step.PathOf("walls") + "' must name two different walls");
    const std::string first = walls[0].get<std::string>(), second = walls[1].get<std::string>();
    // The names are resolved only when the action runs, because the walls get their names from
    // earlier steps' actions.
    return [=](Host& host, RunContext& ctx) {
        const API_Guid a = NamedElement(step, "walls", ctx, first), b = NamedElement(step, "walls", ctx, second);
        Element* wa = host.model.Find(a);
        Element* wb = host.model.Find(b);
        // Find gives null for an unknown guid, and As<WallPart> gives null for an element that is
        // not a wall.
        if (wa == nullptr || wb == nullptr || wa->As<WallPart>() == nullptr || wb->As<WallPart>() == nullptr)
            step.Fail("walls", "'" + step.PathOf("walls") + "' must name two walls of the model");
        const std::string why = WhyNoCorner(*wa->As<WallPart>(), b, wb->As<WallPart>()->record);
        if (!why.empty())
            step.Fail("walls", "'" + step.PathOf("walls") + "' cannot be joined: " + why);
        // The join is stored on both walls, so WhyNoCorner reports it whichever order the pair is
        // named in next time.
        wa->As<WallPart>()->joinedWith.push_back(b);
        wb->As<WallPart>()->joinedWith.push_back(a);
    };
}

}  // namespace

// Registers the four wall-related step names with their parsers.
void AddWallSteps(StepTable& table)
{
    table["addWall"] = {ParseAddWall};
    table["composite"] = {ParseComposite};
    table["locationOffset"] = {ParseLocationOffset};
    table["joinWalls"] = {ParseJoinWalls};
}

}  // namespace SimHost
