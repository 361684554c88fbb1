// Steps that build the model: libraries, layers, elements, placed objects
// and the selection.
#include "simhost/scenario/Steps.hpp"

namespace SimHost {

namespace {

// The path is resolved beside the scenario file when the step is parsed, but the library is only
// activated when the step runs; with no "path", the session's default library path is used. A
// failed activation is refused at the line of "path", with the host's error text as the reason.
StepAction ParseLoadLibrary(const JsonObject& step)
{
    step.Only({"do", "path"});
    std::string path = step.Has("path") ? Beside(step.Document().File(), step.String("path")) : "";
    return [=](Host& host, RunContext&) {
        std::string error;
        if (!host.libraries.Activate(IO::Location(path.empty() ? host.session.DefaultLibraryPath() : path), error))
            step.Fail("path", error);
    };
}

StepAction ParseLayer(const JsonObject& step)
{
    // A "layer" step has no "type", so it cannot name an element to place on a layer; it only
    // changes the layer's own settings.
    step.Only({"do", "index", "name", "hidden", "locked"});
    // Without its index the step would change the default layer unasked.
    if (!step.Has("index"))
        step.Fail("do", "'layer' needs \"index\", the layer it defines or changes (1 is the default layer)");
    auto index = static_cast<Int32>(ReadLayer(step, "index"));
    // The has-flags tell an absent key from one given as false or empty, so a step with only
    // "hidden": true leaves the layer's name and lock as they are.
    bool hasName = step.Has("name"), hasHidden = step.Has("hidden"), hasLocked = step.Has("locked");
    std::string name = step.String("name");
    bool hidden = step.Bool("hidden"), locked = step.Bool("locked");
    // The lambda copies the step's JsonObject, which still refers to the parsed document, so that
    // document must outlive the action for step.Fail to report the file and line at run time.
    return [=](Host& host, RunContext&) {
        Layer& layer = host.model.layers[index];
        if (hasName) layer.name = name;
        if (hasHidden) layer.hidden = hidden;
        if (hasLocked) layer.locked = locked;
    };
}

StepAction ParseAddElement(const JsonObject& step)
{
    step.Only({"do", "type", "name", "layer", "connectedTo", "shape"});
    API_ElemTypeID type = ElementType(step, "type");
    auto layer = ReadLayer(step, "layer");
    std::string name = step.String("name"), connectedTo = step.String("connectedTo");
    std::vector<API_Coord> shape;
    // Every point is checked while parsing, so a bad shape is refused before any step runs.
    for (const auto& point : step.Array("shape")) {
        if (!point.is<picojson::array>() || point.get<picojson::array>().size() != 2 ||
            !point.get<picojson::array>()[0].is<double>() || !point.get<picojson::array>()[1].is<double>())
            step.Fail("shape", "'" + step.PathOf("shape") + "' must list points [x, y]");
        shape.push_back({point.get<picojson::array>()[0].get<double>(), point.get<picojson::array>()[1].get<double>()});
        CheckCoordinates(step.Document(), step.PathOf("shape"), {shape.back().x, shape.back().y});
    }
    return [=](Host& host, RunContext& ctx) {
        Element& e = host.model.Add(type, layer);
        // The shape only reaches an element that is an opening; other element types keep none.
        if (OpeningPart* opening = e.As<OpeningPart>())
            opening->shape = shape;
        API_Guid guid = e.guid;
        if (!name.empty())
            ctx.names[name] = guid;
        // The connectedTo name is looked up at run time, so an earlier step must have added that
        // element under that name. The new element's GUID is then appended to that element's
        // connected list.
        if (!connectedTo.empty())
            host.model.Find(NamedElement(step, "connectedTo", ctx, connectedTo))->connected.push_back(guid);
    };
}

StepAction ParsePlace(const JsonObject& step)
{
    step.Only({"do", "part", "name", "layer", "params", "at"});
    std::string part = step.String("part");
    std::string name = step.String("name");
    auto layer = ReadLayer(step, "layer");
    GdlParams params = ReadParams(step, "params");
    // Where the object stands: [x, y] or [x, y, level]; the origin when
    // not given.
    const bool hasAt = step.Has("at");
    const API_Coord3D at = hasAt ? ReadPoint3D(step, step.PathOf("at"), step.Raw().at("at")) : API_Coord3D{0, 0, 0};
    return [=](Host& host, RunContext& ctx) {
        // The part is looked up when the step runs because an earlier loadLibrary step activates
        // the libraries. An index of 0 means the part was not found.
        if (host.libraries.IndexOfPart(part) == 0)
            step.Fail("part", "part '" + part + "' is not in an active library (add a loadLibrary step first)");
        CheckParamsOfPart(step, "params", *host.libraries.PartOfIndex(host.libraries.IndexOfPart(part)), params);
        Element& e = host.PlaceObject(part, params, layer);
        // Without "at", the object keeps the position that PlaceObject gave it.
        if (hasAt) {
            e.Object().pos = {at.x, at.y};
            e.Object().level = at.z;
        }
        if (!name.empty())
            ctx.names[name] = e.guid;
    };
}

StepAction ParseSelect(const JsonObject& step)
{
    step.Only({"do", "names", "all"});
    bool all = step.Bool("all", false);
    const std::vector<std::string> names = ReadNameList(step, "names");
    return [=](Host& host, RunContext& ctx) {
        std::vector<API_Guid> named;
        // Each name must already be bound by an earlier step when the selection runs.
        for (const auto& n : names)
            named.push_back(NamedElement(step, "names", ctx, n));
        host.user.SelectElements(named, all);
    };
}

}  // namespace

void AddModelSteps(StepTable& table)
{
    // Each key is the step's "do" value, and each entry maps it to the parser for that step.
    table["loadLibrary"] = {ParseLoadLibrary};
    table["layer"] = {ParseLayer};
    table["addElement"] = {ParseAddElement};
    table["place"] = {ParsePlace};
    // The add-on hears of the new selection.
    table["select"] = {ParseSelect, Reach::AddOn};
}

}  // namespace SimHost
