/*
 * Reads and rewrites the JSON texts that pass between the add-on and the wall-geometry library.
 * ParseJsonText is the one gate for every reader here: it refuses text nested too deep, text that
 * does not parse and text with anything but whitespace after the value. Built on it,
 * ReadWallFaceReply and ReadWallDescriptionValues read the two formats into plain structures, all
 * or nothing. MarkRequestInternal and ReadSlantAlpha rewrite or probe a request, and
 * LargestArcRadius and SmallestArcRadius walk a flattened plan polygon.
 */
#include "addon/hostelements/WallJson.hpp"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace WallJson {
namespace {

// Deeper than either format nests (the reply nests six levels); refused
// before the parser sees it, since the parser recurses once per level.
constexpr int MaxNesting = 32;

bool TooDeep(const std::string& text)
{
    int depth = 0;
    bool inString = false;
    // Brackets are counted only outside strings, and a backslash skips the next character, so an
    // escaped quote does not end a string. Example: 33 '[' in a row return true at the 33rd. Extra
    // closing brackets may drive depth below 0; the parser then rejects the text.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > MaxNesting)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

const picojson::value* Member(const picojson::value& v, const char* key)
{
    // Null for a value that is no object or that lacks the key; every member reader below builds
    // on this.
    if (!v.is<picojson::object>())
        return nullptr;
    const picojson::object& o = v.get<picojson::object>();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

const picojson::array* ArrayMember(const picojson::value& v, const char* key)
{
    const picojson::value* m = Member(v, key);
    return m != nullptr && m->is<picojson::array>() ? &m->get<picojson::array>() : nullptr;
}

bool NumberMember(const picojson::value& v, const char* key, double& out)
{
    const picojson::value* m = Member(v, key);
    // `out` is left untouched unless the member is a number.
    if (m == nullptr || !m->is<double>())
        return false;
    out = m->get<double>();
    return true;
}

std::optional<ReplyPolygon> ReadPolygon(const picojson::value& v)
{
    ReplyPolygon polygon;
    const picojson::array* loops = ArrayMember(v, "loops");
    // A polygon needs a loops array and a numeric outerIndex; one bad loop or point rejects the
    // whole polygon, while extra keys and empty loops pass.
    if (loops == nullptr || !NumberMember(v, "outerIndex", polygon.outerIndex))
        return std::nullopt;
    for (const picojson::value& loopValue : *loops) {
        if (!loopValue.is<picojson::array>())
            return std::nullopt;
        ReplyLoop loop;
        for (const picojson::value& p : loopValue.get<picojson::array>()) {
            ReplyPoint point;
            if (!NumberMember(p, "x", point.x) || !NumberMember(p, "z", point.z))
                return std::nullopt;
            loop.push_back(point);
        }
        polygon.loops.push_back(std::move(loop));
    }
    return polygon;
}

}  // namespace

bool ParseJsonText(const std::string& text, picojson::value& out)
{
    if (TooDeep(text))
        return false;
    try {
        picojson::value v;
        std::string err;
        auto last = picojson::parse(v, text.begin(), text.end(), &err);
        if (!err.empty())
            return false;
        // picojson::parse returns the position where the value ended; anything but whitespace
        // after it, such as a second value, fails the whole text.
        if (std::any_of(last, text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }))
            return false;
        // `out` changes only on success.
        out = std::move(v);
        return true;
    } catch (const std::exception&) {
        // A number beyond the double range.
        return false;
    }
}

std::optional<std::vector<ReplyPolygon>> ReadWallFaceReply(const std::string& text)
{
    picojson::value root;
    if (!ParseJsonText(text, root))
        return std::nullopt;
    const picojson::array* polygons = ArrayMember(root, "polygons");
    if (polygons == nullptr)
        return std::nullopt;
    std::vector<ReplyPolygon> result;
    for (const picojson::value& p : *polygons) {
        std::optional<ReplyPolygon> polygon = ReadPolygon(p);
        // One unreadable polygon rejects the whole reply; an empty polygons array gives an empty
        // list, not nothing.
        if (!polygon)
            return std::nullopt;
        result.push_back(std::move(*polygon));
    }
    return result;
}

std::optional<WallDescriptionValues> ReadWallDescriptionValues(const std::string& text)
{
    picojson::value root;
    if (!ParseJsonText(text, root))
        return std::nullopt;
    WallDescriptionValues values;
    const picojson::array* composites = ArrayMember(root, "composites");
    const picojson::array* polygon2d = ArrayMember(root, "polygon2d");
    if (composites == nullptr || polygon2d == nullptr || !NumberMember(root, "angle", values.angle))
        return std::nullopt;
    for (const picojson::value& c : *composites) {
        WallSkin skin;
        // Each skin needs a numeric thickness and core, and every polygon2d entry must be a
        // number; any miss rejects the whole description.
        if (!NumberMember(c, "thickness", skin.thickness) || !NumberMember(c, "core", skin.core))
            return std::nullopt;
        values.composites.push_back(skin);
    }
    for (const picojson::value& n : *polygon2d) {
        if (!n.is<double>())
            return std::nullopt;
        values.polygon2d.push_back(n.get<double>());
    }
    return values;
}

namespace {

// Every arc radius of a flattened plan polygon, in order.
template <typename Visit>
void ForEachArcRadius(const std::vector<double>& p, Visit visit)
{
    for (size_t i = 0; i < p.size();) {
        // The kind is truncated, so 1.5 reads as an arc. A value of no known kind advances one
        // place, picking up again at the next number, and an arc record cut short at the end
        // yields no radius.
        const double kind = std::trunc(p[i]);
        if (kind == PlanPolygon::StraightVertex) {
            i += PlanPolygon::StraightRecordSize;
        } else if (kind == PlanPolygon::ArcVertex) {
            if (i + PlanPolygon::RadiusAt < p.size())
                visit(p[i + PlanPolygon::RadiusAt]);
            i += PlanPolygon::ArcRecordSize;
        } else {
            i += 1;
        }
    }
}

}  // namespace

double LargestArcRadius(const std::vector<double>& p, double start)
{
    // `start` comes back when the list holds no arc. Example: start 0 with radii 2 and 5 gives 5.
    double r = start;
    ForEachArcRadius(p, [&](double radius) { r = std::max(r, radius); });
    return r;
}

double SmallestArcRadius(const std::vector<double>& p, double start)
{
    double r = start;
    ForEachArcRadius(p, [&](double radius) { r = std::min(r, radius); });
    return r;
}

std::optional<std::string> MarkRequestInternal(const std::string& description)
{
    picojson::value root;
    if (!ParseJsonText(description, root) || !root.is<picojson::object>())
        return std::nullopt;
    // Any existing "internal" key is overwritten, and the text is serialized anew, so "{}" becomes
    // {"internal":false}.
    root.get<picojson::object>()["internal"] = picojson::value(false);
    return root.serialize();
}

std::optional<double> ReadSlantAlpha(const std::string& request)
{
    picojson::value root;
    double slant = 0;
    // Only a number at the top level counts; a string such as "0.5" gives nothing.
    if (!ParseJsonText(request, root) || !root.is<picojson::object>() || !NumberMember(root, "slantalpha", slant))
        return std::nullopt;
    return slant;
}

}  // namespace WallJson
