// Steps for placing reinforcement into host elements: slabs and roofs with
// their outlines (a roof of several planes with its planes), and the
// user's answers to the object settings dialog.
#include "simhost/scenario/Steps.hpp"
#include "platform/gs/MathConstants.hpp"

namespace SimHost {

namespace {

API_Coord ReadPoint(const JsonObject& step, const std::string& key, const picojson::value& point)
{
    if (!point.is<picojson::array>() || point.get<picojson::array>().size() != 2 ||
        !point.get<picojson::array>()[0].is<double>() || !point.get<picojson::array>()[1].is<double>())
        step.Fail(key, "'" + step.PathOf(key) + "' must list points [x, y]");
    const API_Coord c{point.get<picojson::array>()[0].get<double>(), point.get<picojson::array>()[1].get<double>()};
    CheckCoordinates(step.Document(), step.PathOf(key), {c.x, c.y});
    return c;
}

std::vector<API_Coord> ReadRing(const JsonObject& step, const std::string& key, const picojson::array& points)
{
    std::vector<API_Coord> ring;
    for (const auto& p : points)
        ring.push_back(ReadPoint(step, key, p));
    return ring;
}

}  // namespace

// "outline": [[x, y], ...], "holes": [[[x, y], ...], ...]
PolygonRings ReadRings(const JsonObject& step)
{
    PolygonRings rings;
    rings.contour = ReadRing(step, "outline", step.Array("outline"));
    if (rings.contour.size() < 3)
        step.Fail("outline", "'" + step.PathOf("outline") + "' needs at least three points");
    for (const auto& hole : step.Array("holes")) {
        if (!hole.is<picojson::array>())
            step.Fail("holes", "'" + step.PathOf("holes") + "' must list rings of points");
        rings.holes.push_back(ReadRing(step, "holes", hole.get<picojson::array>()));
        if (rings.holes.back().size() < 3)
            step.Fail("holes", "'" + step.PathOf("holes") + "[" + std::to_string(rings.holes.size() - 1) +
                                   "]' needs at least three points");
    }
    return rings;
}

namespace {

// "pivot": [[x, y], [x, y]]
void ReadPivot(const JsonObject& step, API_Coord& begin, API_Coord& end)
{
    const picojson::array& pivot = step.Array("pivot");
    if (pivot.size() != 2)
        step.Fail("pivot", "'" + step.PathOf("pivot") + "' must be two points");
    begin = ReadPoint(step, "pivot", pivot[0]);
    end = ReadPoint(step, "pivot", pivot[1]);
}

// The keys that a plane roof and each plane of a roof of several planes
// share: thickness, level, slope in degrees, pivot line, side, outline.
template <typename Plane> void ReadPlaneKeys(const JsonObject& step, Plane& plane)
{
    plane.thickness = ReadPositive(step, "thickness", 0.2);
    plane.level = ReadLevel(step, "level", 0.0);
    plane.angle = ReadSlope(step, "slope", 30.0);
    ReadPivot(step, plane.pivotBegin, plane.pivotEnd);
    plane.posSign = step.Bool("risesLeft", true);
    plane.outline = ReadRings(step);
}

// Where a step puts the element it adds, and the name it keeps it under.
struct ElementPlace {
    std::string name;
    Int32 layer = 1;
    Int16 story = 0;
};

ElementPlace ReadElementPlace(const JsonObject& step)
{
    ElementPlace place;
    place.name = step.String("name");
    place.layer = ReadLayer(step, "layer");
    place.story = ReadStory(step, "story");
    return place;
}

template <typename Part> StepAction AddElement(API_ElemTypeID type, const Part& part, const ElementPlace& place)
{
    return [=](Host& host, RunContext& ctx) {
        Element& e = host.model.Add(type, place.layer);
        host.model.ReachStory(place.story);
        e.story = place.story;
        e.part = part;
        if (!place.name.empty())
            ctx.names[place.name] = e.guid;
    };
}

StepAction ParseSlab(const JsonObject& step)
{
    step.Only({"do", "name", "layer", "story", "thickness", "level", "offset", "outline", "holes"});
    SlabPart slab;
    slab.thickness = ReadPositive(step, "thickness", 0.2);
    slab.level = ReadLevel(step, "level", 0.0);
    slab.offset = ReadLevel(step, "offset", 0.0);
    slab.outline = ReadRings(step);
    return AddElement(API_SlabID, slab, ReadElementPlace(step));
}

// A plane roof (its outline, pivot line, slope in degrees, side), or a
// roof of several planes ("planes": each with the same keys and its
// part id "id": [a, b, c]).
StepAction ParseRoof(const JsonObject& step)
{
    step.Only({"do", "name", "layer", "story", "thickness", "level", "slope", "pivot", "risesLeft", "outline", "holes",
               "planes"});
    RoofPart roof;
    const ElementPlace place = ReadElementPlace(step);
    if (step.Has("planes")) {
        // Each plane gives its own; the roof's would be dropped unseen.
        for (const char* key : {"thickness", "level", "slope", "pivot", "risesLeft", "outline", "holes"})
            if (step.Has(key))
                step.Fail(key, "'" + step.PathOf(key) + "' is a plane's: a roof of \"planes\" takes it from each plane");
        if (step.Array("planes").empty())
            step.Fail("planes", "'" + step.PathOf("planes") + "' must list at least one plane");
        roof.roofClass = 1;
        for (USize i = 0; i < step.Array("planes").size(); ++i) {
            roof.planes.push_back(ReadRoofPlane(step.Item("planes", i)));
            // A plane is known by its id: two alike could not be told apart.
            const API_ElemPartId& id = roof.planes.back().partId;
            for (USize j = 0; j < i; ++j)
                if (roof.planes[j].partId.main == id.main && roof.planes[j].partId.sub == id.sub &&
                    roof.planes[j].partId.floor == id.floor)
                    step.Item("planes", i).Fail("id", "'" + step.PathOf("planes") + "[" + std::to_string(i) +
                                                          "].id' is the id of plane " + std::to_string(j) +
                                                          " too: each plane has its own");
        }
    } else {
        ReadPlaneKeys(step, roof);
    }
    return AddElement(API_RoofID, roof, place);
}

// The user's answer to the next object settings dialog: the part and the
// values typed, or a cancel.
StepAction ParseSettingsDialog(const JsonObject& step)
{
    step.Only({"do", "part", "params", "cancel"});
    SettingsDialogAnswer answer;
    answer.cancel = step.Bool("cancel", false);
    answer.part = step.String("part");
    answer.params = ReadParams(step, "params");
    // The values typed are checked against the part they are typed for.
    if (step.Has("params") && answer.part.empty())
        step.Fail("params", "'" + step.PathOf("params") + "' needs \"part\", the part whose parameters they are");
    const int line = LineOfStep(step);
    const std::string what = (answer.cancel ? std::string("the cancel")
                                            : "the answer" + (answer.part.empty() ? std::string() : " (" + answer.part + ")")) +
                             " for an object settings dialog: no settings dialog came";
    return [=](Host& host, RunContext& ctx) {
        if (!answer.params.empty()) {
            const LibraryPartDef* part = host.libraries.PartOfIndex(host.libraries.IndexOfPart(answer.part));
            if (part == nullptr)
                step.Fail("part", "part '" + answer.part + "' is not in an active library, so its parameters cannot be "
                                  "typed (add a loadLibrary step first)");
            CheckParamsOfPart(step, "params", *part, answer.params);
        }
        host.user.settingsDialogs.push_back(answer);
        ctx.given.settingsDialogs.push_back({ctx.step, line, what});
    };
}

}  // namespace

RoofPlaneDef ReadRoofPlane(const JsonObject& p)
{
    p.Only({"id", "thickness", "level", "slope", "pivot", "risesLeft", "outline", "holes"});
    RoofPlaneDef plane;
    if (!p.Has("id"))
        p.Fail("id", "'" + p.PathOf("id") + "' is missing: a plane's id, three whole numbers");
    plane.partId = ReadPlaneId(p, p.PathOf("id"), p.Raw().at("id"));
    ReadPlaneKeys(p, plane);
    return plane;
}

void AddPlacingSteps(StepTable& table)
{
    table["slab"] = {ParseSlab};
    table["roof"] = {ParseRoof};
    table["settingsDialog"] = {ParseSettingsDialog};
}

}  // namespace SimHost
