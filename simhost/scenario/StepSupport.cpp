/*
 * Shared helpers that let scenario steps read and check their JSON. They resolve file paths, host
 * call and request names, element types and named elements, and they read bounded numbers, points,
 * plane ids and GDL parameter values. Each reader reports a bad value through the Fail of its JSON
 * object or document, with the path of the key, so the message points at the bad entry. Parameters
 * are read in a fixed order: ReadParams reads each value with ReadParamValue and then checks its
 * table size and its count columns. CheckParamsOfPart then compares the result with a library
 * part's declared defaults.
 */
#include "simhost/scenario/Steps.hpp"
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace SimHost {

std::string Beside(const std::string& scenarioPath, const std::string& path)
{
    // Empty and absolute paths are returned as they are. A relative path is taken beside the
    // scenario file, so "dir/s.json" with "p.gdl" gives "dir/p.gdl".
    if (path.empty() || path[0] == '/')
        return path;
    size_t slash = scenarioPath.find_last_of('/');
    // A scenario path without a slash lies in the current directory, so the path stays unchanged.
    return slash == std::string::npos ? path : scenarioPath.substr(0, slash + 1) + path;
}

HostSlot SlotByName(const JsonObject& where, const std::string& key, const std::string& name)
{
    // A slot may be named as it is or with "Host" in front, so "GetElement" and "HostGetElement"
    // name the same slot. Only slots below NamedHostSlotCount can be named.
    for (UInt32 i = 0; i < NamedHostSlotCount; ++i)
        if (name == HostSlotName(i) || name == std::string("Host") + HostSlotName(i))
            return static_cast<HostSlot>(i);
    where.Fail(key, "unknown host call '" + name + "'");
}

std::string RequestByName(const JsonObject& where, const std::string& key, const std::string& name)
{
    // Each HOST_REQUEST entry in HostRequests.def adds its code as a string, so the list follows
    // that file's order.
    static const std::vector<std::string> known = {
#define HOST_REQUEST(Code, Slot, Params, Args) #Code,
#include "platform/api/HostRequests.def"
    };
    if (std::find(known.begin(), known.end(), name) != known.end())
        return name;
    // The error message lists every known code, separated by commas.
    std::string list;
    for (const std::string& k : known)
        list += (list.empty() ? "" : ", ") + k;
    where.Fail(key, "unknown request '" + name + "': the host takes " + list);
}

bool PlannedFailureHappened(const Host& host, const RunContext& ctx)
{
    // A failure counts as happened when the record of any planned failure shows one. Failing that,
    // it counts when any progress window was cancelled.
    for (const RunContext::Given::Failure& plan : ctx.given.failures)
        if (host.faultPlan.Record(plan.record).failed > 0)
            return true;
    return std::any_of(host.recorder.progressWindows.begin(), host.recorder.progressWindows.end(),
                       [](const ProgressWindow& w) { return w.cancelled; });
}

Int32 ReadLayer(const JsonObject& step, const std::string& key)
{
    // The default is 1, and the range is 1 to the largest Int32, so the cast keeps the value.
    return static_cast<Int32>(step.IntegerIn(key, 1, 1, 2147483647));
}

Int16 ReadStory(const JsonObject& step, const std::string& key)
{
    // The default is 0, and the bounds are Int16's own, so the cast cannot wrap.
    return static_cast<Int16>(step.IntegerIn(key, 0, -32768, 32767));
}

double ReadNumberIn(const JsonObject& step, const std::string& key, double fallback, double low, double high,
                    const std::string& what)
{
    const double v = step.Number(key, fallback);
    // The test is negated so that NaN, which fails every comparison, is refused as well.
    if (!(v >= low && v <= high))
        step.Fail(key, "'" + step.PathOf(key) + "' must be " + what);
    return v;
}

void CheckCoordinates(const JsonDocument& doc, const std::string& path, std::initializer_list<double> values)
{
    for (double v : values)
        if (!(std::fabs(v) <= MaxLength))
            doc.Fail(path, "'" + path + "' lies beyond 1000000 metres: coordinates are from -1000000 to 1000000");
}

double ReadPositive(const JsonObject& step, const std::string& key, double fallback)
{
    // The lower bound of 1e-9 refuses 0 and negatives but keeps any tiny positive length.
    return ReadNumberIn(step, key, fallback, 1e-9, MaxLength, "a number greater than 0, at most 1000000");
}

double ReadLevel(const JsonObject& step, const std::string& key, double fallback)
{
    return ReadNumberIn(step, key, fallback, -MaxLength, MaxLength, "a number from -1000000 to 1000000");
}

double ReadSlope(const JsonObject& step, const std::string& key, double fallbackDegrees)
{
    // The bounds and the fallback are in degrees, and the result is in radians.
    return ReadNumberIn(step, key, fallbackDegrees, -89, 89, "a slope in degrees, -89 to 89") * DegreesToRadians;
}

namespace {
const std::map<std::string, API_ElemTypeID>& ElementTypes()
{
    static const std::map<std::string, API_ElemTypeID> types = {
        {"wall", API_WallID}, {"column", API_ColumnID}, {"beam", API_BeamID}, {"window", API_WindowID},
        {"door", API_DoorID}, {"object", API_ObjectID}, {"slab", API_SlabID}, {"roof", API_RoofID},
        {"mesh", API_MeshID}, {"opening", API_OpeningID}};
    return types;
}
}  // namespace

API_ElemTypeID ElementType(const JsonObject& step, const std::string& key)
{
    std::string name = step.String(key);
    auto it = ElementTypes().find(name);
    if (it == ElementTypes().end())
        step.Fail(key, "unknown element type '" + name + "'");
    return it->second;
}

const char* ElementTypeName(API_ElemTypeID type)
{
    // Reverse lookup by a linear scan; a type missing from the table is called "element".
    for (const auto& kv : ElementTypes())
        if (kv.second == type)
            return kv.first.c_str();
    return "element";
}

GdlParam ReadParamValue(const JsonObject& parent, const std::string& key, bool allowBool)
{
    GdlParam p;
    p.name = key;
    const picojson::value& v = parent.Raw().at(key);
    // Numbers are tested before bools, so a bool becomes 1 or 0 only when allowBool is set.
    // Otherwise a bool reaches the error at the end.
    if (v.is<double>()) {
        p.kind = GdlParam::Kind::Number;
        p.number = v.get<double>();
    } else if (allowBool && v.is<bool>()) {
        p.kind = GdlParam::Kind::Number;
        p.number = v.get<bool>() ? 1.0 : 0.0;
    } else if (v.is<std::string>()) {
        p.kind = GdlParam::Kind::Text;
        p.text = GS::DecodeText(v.get<std::string>(), CC_UTF8);
    } else if (v.is<picojson::object>()) {
        JsonObject arr = parent.Object(key);
        // Only the three table keys are allowed.
        arr.Only({"rows", "cols", "values"});
        // Large enough for any table a part holds; the bound keeps
        // rows x cols a count.
        p.dim1 = static_cast<Int32>(arr.IntegerIn("rows", 1, 1, 100000));
        p.dim2 = static_cast<Int32>(arr.IntegerIn("cols", 1, 1, 100000));
        const picojson::array& values = arr.Array("values");
        // rows 2 and cols 3 need exactly 6 values. Bounds of 100000 each keep the product at most
        // 10^10.
        size_t n = static_cast<size_t>(p.dim1) * static_cast<size_t>(p.dim2);
        if (values.size() != n)
            arr.Fail("values", "'" + arr.PathOf("values") + "' must hold rows x cols = " + std::to_string(n) + " values");
        // The first value decides the kind. values cannot be empty here, because rows and cols are
        // at least 1 and the count has matched.
        bool texts = !values.empty() && values[0].is<std::string>();
        p.kind = texts ? GdlParam::Kind::Texts : GdlParam::Kind::Numbers;
        for (const auto& item : values) {
            // A text among numbers, a number among texts, or any other value such as true or null
            // in a numbers table fails.
            if (texts != item.is<std::string>() || (!texts && !item.is<double>()))
                arr.Fail("values", "'" + arr.PathOf("values") + "' must be all numbers or all texts");
            if (texts)
                p.texts.push_back(GS::DecodeText(item.get<std::string>(), CC_UTF8));
            else
                p.numbers.push_back(item.get<double>());
        }
    } else {
        parent.Fail(key, "'" + parent.PathOf(key) + "' must be a number, a text or {\"rows\", \"cols\", \"values\"}" +
                             (allowBool ? " or true or false" : ""));
    }
    return p;
}

namespace {

// The parameter values the host counts with as whole numbers: a bar's
// segment count (ironType's third column, each row).
struct CountColumn {
    const char* param;
    Int32 column;
    const char* what;
};
// The column is zero-based, so 2 is the third column.
constexpr CountColumn CountColumns[] = {{"ironType", 2, "segment count"}};

// A count given in a scenario lies within the whole numbers the host turns
// it into (32 bits); one beyond them (2^31, 1e308) means nothing a part
// can hold and is refused. A fraction is a real the part may hold.
void CheckCounts(const JsonObject& params, const GdlParam& p)
{
    for (const CountColumn& c : CountColumns) {
        if (p.name != c.param || p.kind != GdlParam::Kind::Numbers)
            continue;
        // A table with no more columns than the index skips the loop. Cells are row-major: row 1,
        // column 2 of a 4-column table sits at 1*4+2 = 6.
        for (Int32 r = 0; r < p.dim1 && c.column < p.dim2; ++r) {
            const double v = p.numbers[static_cast<size_t>(r) * static_cast<size_t>(p.dim2) + static_cast<size_t>(c.column)];
            // The bounds lie one beyond Int32 and are exclusive, so 2147483648 fails while a
            // fraction such as -2147483648.5 passes. NaN is refused too.
            if (!(v > -2147483649.0 && v < 2147483648.0)) {
                std::ostringstream value;
                // Fifteen significant digits keep a large value such as 1e308 exact enough to
                // recognise in the message.
                value << std::setprecision(15) << v;
                params.Fail(p.name, "'" + params.PathOf(p.name) + "' row " + std::to_string(r + 1) + ": the " + c.what + " " +
                                        value.str() + " is beyond the whole numbers the host counts with (-2147483648 to 2147483647)");
            }
        }
    }
}

// A table given for a part is no larger than one a part can declare, so
// that what the add-on lists and writes of it stays of a part's size.
void CheckTableSize(const JsonObject& params, const GdlParam& p)
{
    if (p.kind != GdlParam::Kind::Numbers && p.kind != GdlParam::Kind::Texts)
        return;
    // The product is taken in Int64, so 100000 x 100000 cannot overflow before the comparison.
    if (p.dim1 > MaxArrayDimension || p.dim2 > MaxArrayDimension ||
        static_cast<Int64>(p.dim1) * p.dim2 > MaxArrayCells)
        params.Fail(p.name, "'" + params.PathOf(p.name) + "' is a table of " + std::to_string(p.dim1) + " rows and " +
                                std::to_string(p.dim2) + " columns: a part's table has at most " +
                                std::to_string(MaxArrayDimension) + " rows and columns and " +
                                std::to_string(MaxArrayCells) + " cells");
}

const char* KindName(GdlParam::Kind kind)
{
    switch (kind) {
    case GdlParam::Kind::Number: return "a number";
    case GdlParam::Kind::Text: return "a text";
    case GdlParam::Kind::Numbers: return "a table of numbers";
    case GdlParam::Kind::Texts: return "a table of texts";
    }
    // Reached only for a value outside the four enumerators.
    return "a value";
}

}  // namespace

GdlParams ReadParams(const JsonObject& step, const std::string& key)
{
    GdlParams out;
    // A missing key gives an empty list, meaning no parameters are given.
    if (!step.Has(key))
        return out;
    JsonObject params = step.Object(key);
    for (const auto& kv : params.Raw()) {
        out.push_back(ReadParamValue(params, kv.first));
        // Each value is size-checked right after reading, before its count columns are scanned.
        CheckTableSize(params, out.back());
        CheckCounts(params, out.back());
    }
    return out;
}

void CheckParamsOfPart(const JsonObject& step, const std::string& key, const LibraryPartDef& part,
                       const GdlParams& params)
{
    // Returning early means that a step without parameters needs no object under key.
    if (params.empty())
        return;
    const JsonObject given = step.Object(key);
    for (const GdlParam& p : params) {
        // Each given parameter must be declared in the part's defaults with the same kind. A text
        // given for a numbers table fails and names both kinds.
        const GdlParam* declared = FindParam(part.defaults, p.name);
        if (declared == nullptr)
            given.Fail(p.name, "'" + given.PathOf(p.name) + "': part '" + part.name + "' has no parameter '" + p.name + "'");
        if (declared->kind != p.kind)
            given.Fail(p.name, "'" + given.PathOf(p.name) + "' is " + KindName(p.kind) + ": part '" + part.name +
                                   "' declares '" + p.name + "' " + KindName(declared->kind));
    }
}

std::string ReadHostText(const JsonObject& parent, const std::string& path, const picojson::value& value)
{
    // A plain text serves every host.
    if (value.is<std::string>())
        return value.get<std::string>();
    if (value.is<picojson::object>()) {
        JsonObject texts(parent.Document(), value, path);
        texts.Only({"24", "25"});
        // HOST_VERSION picks which key's text is returned.
        std::string host = std::to_string(HOST_VERSION);
        if (!texts.Has(host))
            texts.Fail(host, "'" + path + "' gives no text for host " + host);
        // The other host's text is read too: a scenario malformed there is
        // malformed here, so that it does not pass in one host only.
        texts.String(host == "24" ? "25" : "24");
        return texts.String(host);
    }
    // Any other JSON type, such as a number or an array, is refused.
    parent.Document().Fail(path, "'" + path + "' must be a text, or texts by host: {\"24\": \"...\", \"25\": \"...\"}");
}

std::string ReadHostText(const JsonObject& parent, const std::string& key)
{
    auto it = parent.Raw().find(key);
    if (it == parent.Raw().end())
        parent.Fail(key, "'" + parent.PathOf(key) + "' is missing");
    return ReadHostText(parent, parent.PathOf(key), it->second);
}

EntryRef ReadEntry(const JsonObject& step)
{
    EntryRef ref;
    auto it = step.Raw().find("entry");
    if (it == step.Raw().end())
        step.Fail("entry", "'" + step.PathOf("entry") + "' is missing: a number or a label");
    // A string or a by-host object is read as a label; anything else must be an index.
    if (it->second.is<std::string>() || it->second.is<picojson::object>())
        ref.label = ReadHostText(step, "entry");
    else if (step.Integer("entry") < 0)
        step.Fail("entry", "'" + step.PathOf("entry") + "' counts entries from 0");
    else
        ref.index = static_cast<USize>(step.IntegerIn("entry", 0, 0, PaletteEntryCount - 1));
    return ref;
}

Int64 FindEntry(const Host& host, const EntryRef& ref)
{
    // An empty label means the reference is by index.
    if (ref.label.empty())
        return static_cast<Int64>(ref.index);
    return host.user.PaletteEntryByLabel(ref.label);
}

std::vector<std::string> ReadNameList(const JsonObject& step, const std::string& key)
{
    std::vector<std::string> names;
    for (USize i = 0; i < step.Array(key).size(); ++i) {
        names.push_back(step.ItemString(key, i));
        // The search covers every earlier name but not the one just added. ["a", "b", "a"] fails
        // at the third item.
        if (std::find(names.begin(), names.end() - 1, names.back()) != names.end() - 1)
            step.Fail(key, "'" + step.PathOf(key) + "' names '" + names.back() + "' twice");
    }
    return names;
}

API_Guid NamedElement(const JsonObject& step, const std::string& key, const RunContext& ctx, const std::string& name)
{
    // ctx.names maps the names a scenario gave to the guids of their elements.
    auto it = ctx.names.find(name);
    if (it == ctx.names.end())
        step.Fail(key, "no element is named '" + name + "'");
    return it->second;
}

API_ElemPartId ReadPlaneId(const JsonObject& parent, const std::string& path, const picojson::value& value)
{
    const picojson::array* a = value.is<picojson::array>() ? &value.get<picojson::array>() : nullptr;
    bool ok = a != nullptr && a->size() == 3;
    for (USize i = 0; ok && i < 3; ++i) {
        // An item that is not a number becomes 0.5, which fails the whole-number test, so one
        // check refuses both cases.
        const double d = (*a)[i].is<double>() ? (*a)[i].get<double>() : 0.5;
        // Values must be whole and within Int32, so the casts below are exact.
        ok = d >= -2147483648.0 && d <= 2147483647.0 && std::floor(d) == d;
    }
    if (!ok)
        parent.Document().Fail(path, "'" + path + "' must be a plane id [a, b, c] of three whole numbers");
    // The items are read only after all three have passed the check.
    return {static_cast<Int32>((*a)[0].get<double>()), static_cast<Int32>((*a)[1].get<double>()),
            static_cast<Int32>((*a)[2].get<double>())};
}

API_Coord3D ReadPoint3D(const JsonObject& parent, const std::string& path, const picojson::value& value, bool* hasZ)
{
    bool ok = value.is<picojson::array>();
    const picojson::array* items = ok ? &value.get<picojson::array>() : nullptr;
    // A point must hold two or three items, and every item must be a number.
    ok = ok && (items->size() == 2 || items->size() == 3);
    for (USize i = 0; ok && i < items->size(); ++i)
        ok = (*items)[i].is<double>();
    if (!ok)
        parent.Document().Fail(path, "'" + path + "' is a point [x, y] or [x, y, z]");
    // z is 0 when left out, and it is still range-checked with x and y.
    API_Coord3D p = {(*items)[0].get<double>(), (*items)[1].get<double>(), 0.0};
    if (items->size() == 3)
        p.z = (*items)[2].get<double>();
    CheckCoordinates(parent.Document(), path, {p.x, p.y, p.z});
    // hasZ is optional and tells the caller whether z was given.
    if (hasZ != nullptr)
        *hasZ = items->size() == 3;
    return p;
}

}  // namespace SimHost
