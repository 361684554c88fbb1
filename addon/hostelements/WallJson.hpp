// Reading the wall-geometry library's reply and the wall description.
//
// Both texts come from outside the add-on's control (the reply from a
// separate library), so nothing here trusts them: a text nested deeper than
// any of the formats, text after the JSON value, a number beyond the double
// range, a value of another type than the format gives or a missing key
// makes the whole text unusable. Nothing throws.
//
// Pure: no host call, no platform type, so that the fuzz target builds these
// readers on their own.
#pragma once
#include <cstddef>
#include <optional>
#include <picojson.h>
#include <string>
#include <vector>

namespace WallJson {

// Parses one JSON value filling the whole text (white space around it
// allowed); false for anything else.
bool ParseJsonText(const std::string& text, picojson::value& out);

struct ReplyPoint {
    double x = 0;
    double z = 0;
};
using ReplyLoop = std::vector<ReplyPoint>;
struct ReplyPolygon {
    std::vector<ReplyLoop> loops;
    double outerIndex = 0;
};

// The reply's polygons, or nothing when the reply is not usable.
std::optional<std::vector<ReplyPolygon>> ReadWallFaceReply(const std::string& text);

struct WallSkin {
    double thickness = 0;
    double core = 0;
};
// The wall description's "polygon2d": the wall's plan polygon flattened,
// one record per vertex, each starting with its kind. A vertex followed by
// a straight edge is (kind, x, y); one where an arc begins is (kind, x, y,
// centre x, centre y, radius, arc angle).
namespace PlanPolygon {
constexpr double StraightVertex = 0;
constexpr double ArcVertex = 1;
constexpr size_t StraightRecordSize = 3;
constexpr size_t ArcRecordSize = 7;
// Positions within a record.
constexpr size_t XAt = 1;
constexpr size_t YAt = 2;
constexpr size_t RadiusAt = 5;

// A curved wall's plan: four corners, the first and the third starting the
// arcs of its faces. Corners 4 and 1 close the wall at its begin point,
// corners 2 and 3 at its end point.
constexpr size_t CurvedCorner1At = 0;
constexpr size_t CurvedCorner2At = CurvedCorner1At + ArcRecordSize;
constexpr size_t CurvedCorner3At = CurvedCorner2At + StraightRecordSize;
constexpr size_t CurvedCorner4At = CurvedCorner3At + ArcRecordSize;
constexpr size_t CurvedWallSize = CurvedCorner4At + StraightRecordSize;
}  // namespace PlanPolygon

// What the layer readers take from a wall description.
struct WallDescriptionValues {
    double angle = 0;
    std::vector<WallSkin> composites;
    std::vector<double> polygon2d;
};

// Nothing for "{}" (no readable wall) or a description of other types.
std::optional<WallDescriptionValues> ReadWallDescriptionValues(const std::string& text);

// The largest arc radius of a flattened plan polygon, stepping over a
// record by its kind (read as a whole number) and 1 number after anything
// else; `start` when there is no arc.
double LargestArcRadius(const std::vector<double>& polygon2d, double start);
// The smallest, stepping the same way; `start` when there is no arc.
double SmallestArcRadius(const std::vector<double>& polygon2d, double start);

// The description with "internal": false added (or replacing what was
// there), serialised compactly; nothing when it is not a JSON object.
std::optional<std::string> MarkRequestInternal(const std::string& description);

// The request's "slantalpha" (the wall's slant angle); nothing when the
// text is no JSON object or the member is missing or not a number.
std::optional<double> ReadSlantAlpha(const std::string& request);

}  // namespace WallJson
