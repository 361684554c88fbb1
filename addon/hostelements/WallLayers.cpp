#include "addon/hostelements/WallLayers.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/hostelements/WallDescription.hpp"
#include "addon/hostelements/WallGeometryJob.hpp"
#include "addon/hostelements/WallJson.hpp"
#include "platform/gs/MathConstants.hpp"
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using GS::HalfPi;
const double NaN = std::numeric_limits<double>::quiet_NaN();

using WallJson::WallDescriptionValues;
using WallJson::WallSkin;

// The skins before the core (S) and the core's thickness (C) in a walk.
struct CoreWalk {
    double before = 0;
    double core = 0;
};

std::optional<CoreWalk> WalkToCore(const std::vector<WallSkin>& skins, bool forward)
{
    CoreWalk walk;
    const size_t n = skins.size();
    for (size_t k = 0; k < n; ++k) {
        const WallSkin& skin = skins[forward ? k : n - 1 - k];
        if (skin.core == 1) {
            walk.core = skin.thickness;
            return walk;
        }
        walk.before += skin.thickness;
    }
    return std::nullopt;
}

// The plan point where the layer begins on a curved wall: along the end of
// the wall the picked side starts from, from the corner on the walk's first
// face toward the corner on the other, S + L from the first. The slant is not
// used. The corner itself when the walk finds no core.
API_Coord CurvedLayerStartPoint(bool sameDir, bool flipped, const WallDescriptionValues& values, double layerPos,
                                double& coreThickness)
{
    namespace Plan = WallJson::PlanPolygon;
    const API_Coord failed{NaN, NaN};
    const std::vector<double>& plan = values.polygon2d;
    if (plan.size() < Plan::CurvedWallSize)
        return failed;
    auto corner = [&](size_t at) { return API_Coord{plan[at + Plan::XAt], plan[at + Plan::YAt]}; };
    // With the same direction the layer starts at the wall's begin (corner
    // 4 toward corner 1), otherwise at its end (corner 2 toward corner 3).
    const API_Coord from = corner(sameDir ? Plan::CurvedCorner4At : Plan::CurvedCorner2At);
    const API_Coord to = corner(sameDir ? Plan::CurvedCorner1At : Plan::CurvedCorner3At);
    const bool forward = sameDir ? !flipped : flipped;
    const std::optional<CoreWalk> walk = WalkToCore(values.composites, forward);
    if (!walk)
        return from;
    coreThickness = walk->core;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double len = std::hypot(dx, dy);
    if (!(len > 0))
        return failed;
    const double along = walk->before + layerPos;
    return {from.x + along * dx / len, from.y + along * dy / len};
}

// The plan point where the layer begins on a straight wall: the end of the
// reference line the picked side starts from, moved across the wall by the
// layer's distance from the reference line where the location code puts
// it. `fallback` when the walk finds no core.
API_Coord StraightLayerStartPoint(bool sameDir, const API_WallType& w, const std::vector<WallSkin>& skins,
                                  double layerPos, const API_Coord& fallback, double& coreThickness)
{
    const API_Coord failed{NaN, NaN};
    if (w.referenceLineLocation < 0 || w.referenceLineLocation >= API_WallRefLineCount)
        return failed;
    const API_WallRefLine location = static_cast<API_WallRefLine>(w.referenceLineLocation);
    const API_Coord b = sameDir ? w.begC : w.endC;
    const API_Coord other = sameDir ? w.endC : w.begC;
    const double len = std::hypot(other.x - b.x, other.y - b.y);
    if (!(len > 0))
        return failed;
    const API_Coord u{(other.x - b.x) / len, (other.y - b.y) / len};
    const API_Coord n{-u.y, u.x};
    // A reference line measured from the outside face walks the skins from
    // it; every other walks them from the inside face.
    const bool fromOutside = location == API_WallRefLine::OutsideFace || location == API_WallRefLine::OffsetFromOutside;
    const std::optional<CoreWalk> walk = WalkToCore(skins, fromOutside);
    if (!walk)
        return fallback;
    coreThickness = walk->core;
    // Across a slanted wall every thickness is longer by 1 / sin(slant);
    // the offset from the outside face is not.
    double s = walk->before, c = walk->core, l = layerPos;
    if (std::fabs(w.slantAlpha - HalfPi) >= 1e-5) {
        const double sine = std::sin(w.slantAlpha);
        s /= sine;
        c /= sine;
        l /= sine;
    }
    const double off = w.offsetFromOutside;
    const bool agree = sameDir == w.flipped;
    // The layer's distance from the reference line along n.
    double d = 0;
    switch (location) {
        case API_WallRefLine::OutsideFace: d = agree ? s + c - l : -(s + l); break;
        case API_WallRefLine::OffsetFromOutside: d = agree ? s + c - l - off : -(s + l - off); break;
        case API_WallRefLine::InsideFace: d = agree ? -(s + l) : s + c - l; break;
        case API_WallRefLine::CoreOutsideFace: d = agree ? c - l : -l; break;
        case API_WallRefLine::CoreCentre: d = c / 2 - l; break;
        case API_WallRefLine::CoreInsideFace: d = agree ? -l : c - l; break;
    }
    return {b.x + d * n.x, b.y + d * n.y};
}

// Begin a job, describe the wall, end the job; no polygon is asked for.
std::optional<WallDescriptionValues> DescribeInJob(API_Guid wall)
{
    WallGeometryJobScope job;
    const std::string text = BuildWallDescriptionJson(-1, -1, wall);
    job.End();
    return WallJson::ReadWallDescriptionValues(text);
}

}  // namespace

double LocateCoreOffset(bool sameDir, API_Element wall, double layerPos)
{
    const std::optional<WallDescriptionValues> values = DescribeInJob(wall.header.guid);
    if (!values)
        return -1;
    const bool flipped = wall.wall.flipped;
    const bool curved = wall.wall.angle != 0;
    const std::optional<CoreWalk> walk = WalkToCore(values->composites, curved ? flipped : true);
    if (!walk)
        return -1;
    const bool far = curved ? sameDir : sameDir == flipped;
    return far ? walk->before + walk->core - layerPos : walk->before + layerPos;
}

API_Coord LocateLayerStartPoint(bool sameDir, API_Element wall, double layerPos, double& coreThickness)
{
    const API_Coord failed{NaN, NaN};
    const std::optional<WallDescriptionValues> values = DescribeInJob(wall.header.guid);
    if (!values)
        return failed;
    API_Element current;
    std::memset(static_cast<void*>(&current), 0, sizeof current);
    current.header.guid = wall.header.guid;
    if (HostGetElement(&current) != NoError)
        return failed;
    const API_WallType& w = current.wall;
    if (w.angle != 0)
        return CurvedLayerStartPoint(sameDir, w.flipped, *values, layerPos, coreThickness);
    return StraightLayerStartPoint(sameDir, w, values->composites, layerPos, wall.wall.begC, coreThickness);
}

double ReadWallCurveAngle(API_Guid wall)
{
    const std::string text = BuildWallDescriptionJson(-1, -1, wall);
    if (text.size() < 4)
        return -1.0;
    const std::optional<WallDescriptionValues> values = WallJson::ReadWallDescriptionValues(text);
    return values ? values->angle : -1.0;
}

double ReadWallCurveRadius(API_Guid wall, bool sameDir, double layerPos, bool flipped)
{
    double r = std::numeric_limits<double>::lowest();
    double s = 0;
    bool clockwise = false;
    const std::optional<WallDescriptionValues> values =
        WallJson::ReadWallDescriptionValues(BuildWallDescriptionJson(-1, -1, wall));
    if (values) {
        r = WallJson::LargestArcRadius(values->polygon2d, r);
        const std::optional<CoreWalk> walk = WalkToCore(values->composites, flipped);
        if (walk) {
            s = walk->before + (sameDir ? walk->core : 0);
        } else {
            for (const WallSkin& skin : values->composites)
                s += skin.thickness;
        }
        clockwise = values->angle < 0;
    }
    // The walk runs from the wall's right-hand face (looking from the
    // reference line's begin to its end), and the layer lies `depth` inside
    // it. That face is the outer one, of the largest radius, on a
    // counter-clockwise arc; on a clockwise arc it is the inner one, and the
    // layer lies that far outside the smallest radius.
    const double depth = sameDir ? s - layerPos : s + layerPos;
    if (clockwise) {
        const double inner = WallJson::SmallestArcRadius(values->polygon2d, std::numeric_limits<double>::max());
        return inner + depth;
    }
    return r - depth;
}
