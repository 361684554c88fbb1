#include "addon/hostelements/WallFacePolygon.hpp"
#include "addon/geometry/GeometryHelpers.hpp"
#include "addon/hostelements/WallDescription.hpp"
#include "addon/hostelements/WallGeometryJob.hpp"
#include <algorithm>
#include <cmath>

namespace {

using WallJson::ReplyLoop;

// Points n - 1 down to 1, or 0 up to n - 2, of a closed loop of n points.
template <typename F> void Visit(const ReplyLoop& loop, bool downward, F&& f)
{
    const size_t n = loop.size();
    if (downward)
        for (size_t k = n - 1; k >= 1; --k)
            f(loop[k]);
    else
        for (size_t k = 0; k + 2 <= n; ++k)
            f(loop[k]);
}

// The extent of a loop's points but the last, which closes the loop.
struct LoopBounds {
    double minX = 0;
    double minZ = 0;
    double maxX = 0;
    double maxZ = 0;
};

LoopBounds BoundsOf(const ReplyLoop& loop)
{
    LoopBounds b{loop[0].x, loop[0].z, loop[0].x, loop[0].z};
    Visit(loop, false, [&](const WallJson::ReplyPoint& p) {
        b.minX = std::min(b.minX, p.x);
        b.minZ = std::min(b.minZ, p.z);
        b.maxX = std::max(b.maxX, p.x);
        b.maxZ = std::max(b.maxZ, p.z);
    });
    return b;
}

// The polygon's outer loop; none when its index names no loop of two
// points or more.
const ReplyLoop* OuterLoop(const WallJson::ReplyPolygon& polygon)
{
    for (size_t i = 0; i < polygon.loops.size(); ++i)
        if (static_cast<double>(i) == polygon.outerIndex && polygon.loops[i].size() >= 2)
            return &polygon.loops[i];
    return nullptr;
}

// A point of a straight wall's face along the picked side, `length` being
// the wall's.
API_Coord OnStraightWall(const WallFaceFrame& wall, double length, const WallJson::ReplyPoint& p)
{
    const double x = wall.flipped ? p.x : -p.x;
    return wall.sameDirection ? API_Coord{x, p.z} : API_Coord{length - x, p.z};
}

// A curved wall's holes, read as the reply has them, moved into the frame
// of one outer loop (`outer`: its bounds), and mirrored within its x range
// without same direction, as that loop's own points are.
void PlaceCurvedHolesInFrameOf(const LoopBounds& outer, SegmentedPolygon& face, bool sameDirection)
{
    for (UInt32 r = 0; r < face.holes.GetSize(); ++r)
        for (UInt32 c = 0; c < face.GetHoleVertexCount(r); ++c) {
            face.OffsetHoleVertex(r, c, API_Coord{outer.minX, outer.minZ});
            if (!sameDirection)
                face.MirrorHoleVertexX(r, c, API_Coord{outer.maxX, 0}, API_Coord{outer.minX, 0});
        }
}

// The contour's points but those in a line with their neighbours; the
// contour is a cycle, and the survivors come in the order 1, ..., N - 1, 0.
void AppendCorners(const GS::Array<API_Coord>& contour, SegmentedPolygon& out)
{
    const UInt32 n = contour.GetSize();
    for (UInt32 i = 1; i <= n; ++i) {
        const API_Coord& p = contour[i % n];
        const API_Coord& next = contour[(i + 1) % n];
        const API_Coord& prev = contour[i - 1];
        if (std::fabs(Orientation(p, next, prev)) > 1e-4)
            out.contour.Push(p);
    }
}

}  // namespace

WallFaceFrame WallFaceFrameOf(const API_WallType& wall, bool sameDirection)
{
    WallFaceFrame frame;
    frame.sameDirection = sameDirection;
    frame.arcAngle = wall.angle;
    frame.begin = wall.begC;
    frame.end = wall.endC;
    frame.flipped = wall.flipped;
    return frame;
}

void AppendWallFace(const std::vector<WallJson::ReplyPolygon>& reply, const WallFaceFrame& wall, SegmentedPolygon& out)
{
    const bool straight = wall.arcAngle == 0;
    const bool same = wall.sameDirection;
    const double length = PointDistance(wall.begin, wall.end);

    SegmentedPolygon t;
    GS::Array<API_Coord> hole;
    // A curved wall's outer loops are each placed in their own frame, its
    // holes all in the frame of the last outer loop read, whichever polygon
    // they belong to: they are placed once every polygon is read. With no
    // outer loop at all the frame is at 0 and of no width.
    LoopBounds lastOuter;
    for (const WallJson::ReplyPolygon& polygon : reply) {
        const ReplyLoop* outer = OuterLoop(polygon);
        if (outer != nullptr)
            lastOuter = BoundsOf(*outer);
        for (const ReplyLoop& loop : polygon.loops) {
            if (loop.size() < 2)
                continue;
            if (&loop == outer) {
                const LoopBounds& b = lastOuter;  // this loop's own, just read
                // Same direction keeps the loop's sense and walks it backward;
                // the other side walks it forward, mirrored.
                Visit(loop, same, [&](const WallJson::ReplyPoint& p) {
                    if (straight)
                        t.contour.Push(OnStraightWall(wall, length, p));
                    else if (same)
                        t.contour.Push(API_Coord{p.x - b.minX, p.z - b.minZ});
                    else
                        t.contour.Push(API_Coord{b.maxX - p.x, p.z - b.minZ});
                });
            } else {
                // Holes run the other way round; a curved wall's are placed
                // below.
                Visit(loop, !same, [&](const WallJson::ReplyPoint& p) {
                    hole.Push(straight ? OnStraightWall(wall, length, p) : API_Coord{p.x, p.z});
                });
                t.PushHoleFromContour(hole);
            }
        }
    }

    if (straight) {
        for (UInt32 i = 0; i < t.contour.GetSize(); ++i)
            out.contour.Push(t.contour[i]);
    } else {
        PlaceCurvedHolesInFrameOf(lastOuter, t, same);
        AppendCorners(t.contour, out);
    }
    for (UInt32 r = 0; r < t.holes.GetSize(); ++r) {
        GS::Array<API_Coord> copy = t.holes[r];
        out.PushHoleFromContour(copy);
    }
}

void GetWallFacePolygon(const std::string& request, bool sameDirection, SegmentedPolygon& out, int job, double arcAngle,
                        const API_Coord& begin, const API_Coord& end, bool flipped)
{
    const std::optional<std::string> text = FetchWallPolygonReply(job, request);
    if (!text || text->empty())
        return;
    const std::optional<std::vector<WallJson::ReplyPolygon>> reply = WallJson::ReadWallFaceReply(*text);
    if (!reply)
        return;
    // Built aside first: `out` changes only when the whole face is read.
    SegmentedPolygon face;
    AppendWallFace(*reply, WallFaceFrame{sameDirection, arcAngle, begin, end, flipped}, face);
    for (UInt32 i = 0; i < face.contour.GetSize(); ++i)
        out.contour.Push(face.contour[i]);
    for (UInt32 r = 0; r < face.holes.GetSize(); ++r)
        out.PushHoleFromContour(face.holes[r]);
}

bool RequestWallFacePolygon(API_Guid wall, double startdepth, double enddepth, const WallFaceFrame& frame,
                            SegmentedPolygon& out)
{
    return RequestWallFacePolygon(wall, startdepth, enddepth, frame, out, [](const std::string&) { return true; }) !=
           WallFaceRequest::NotSent;
}

WallFaceRequest RequestWallFacePolygon(API_Guid wall, double startdepth, double enddepth, const WallFaceFrame& frame,
                                       SegmentedPolygon& out,
                                       const std::function<bool(const std::string& request)>& beforeFetch)
{
    const int job = BeginWallGeometryJob();
    std::optional<std::string> request;
    bool fetch = false;
    try {
        request = WallJson::MarkRequestInternal(BuildWallDescriptionJson(startdepth, enddepth, wall));
        fetch = request && beforeFetch(*request);
    } catch (...) {
        EndWallGeometryJob(job);
        throw;
    }
    if (!fetch) {
        EndWallGeometryJob(job);
        return request ? WallFaceRequest::Stopped : WallFaceRequest::NotSent;
    }
    GetWallFacePolygon(*request, frame.sameDirection, out, job, frame.arcAngle, frame.begin, frame.end, frame.flipped);
    return WallFaceRequest::Fetched;
}
