/*
 * Builds and creates the reinforcement object of one layer for a wall, slab or roof.
 * GenerateHostReinforcement reads the element, copies the object template and picks a step by the
 * element's type. Slabs and plane roofs take their outline from the polygon memo, turn it into the
 * object's frame, write the placement parameters and then create, link and observe the object.
 * Walls compute a start point from the layer and ask the host for a face polygon, and roofs of
 * several planes go through a converter handed to decomposition. A HostFailureWatch over the whole
 * call turns any failed host call into Failed, whatever the step itself returned.
 */
#include "addon/hostelements/HostReinforcement.hpp"
#include "addon/geometry/GeometryHelpers.hpp"
#include "addon/geometry/MemoPolygon.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/HostQueries.hpp"
#include "addon/host/Owners.hpp"
#include "addon/services/GdlParams.hpp"
#include "addon/services/OpeningShapes.hpp"
#include "addon/hostelements/LinkedObjects.hpp"
#include "addon/hostelements/PolyRoofConverter.hpp"
#include "addon/hostelements/WallFacePolygon.hpp"
#include "addon/hostelements/WallLayers.hpp"
#include "platform/gs/MathConstants.hpp"
#include <cmath>
#include <cstring>

namespace {

using Placing::Finite;
using Placing::PolygonFinite;

using GS::Pi;

// The first vertex of the memo's outline (entry 1; entry 0 is unused).
bool FirstVertex(const API_ElementMemo& memo, API_Coord& vertex)
{
    // Entry 0 is skipped, so the handle must hold at least two coordinates; a memo holding only
    // the unused slot gives no vertex.
    if (memo.coords == nullptr || BMhGetSize(reinterpret_cast<GSConstHandle>(memo.coords)) < 2 * static_cast<Int64>(sizeof(API_Coord)))
        return false;
    vertex = (*memo.coords)[1];
    return true;
}

PlacingResult Failed() { return PlacingResult::Failed; }

// The observer is attached only after the object was created and linked; a failed creation or link
// returns Failed before any observer is attached.
PlacingResult CreateAndObserve(const API_Guid& hostElement, Int16 story, API_Element& object, API_AddParType** params,
                               const SegmentedPolygon& polygon, const GS::Array<double>& status)
{
    if (CreateLinkedObject(hostElement, story, object, params, polygon, {0, 0, 0}, status) != NoError ||
        HostAttachElementObserver(hostElement, 0) != NoError)
        return Failed();
    return PlacingResult::Done;
}

// The object sits at the outline's first vertex, turned by the picked edge, at the slab's level
// plus offset, with the slab thickness as et_thickness. A missing or unusable outline returns
// NoOutline before CreateAndObserve, so the slab gets no observer, unlike the wall.
PlacingResult ReinforceSlab(const API_Element& slab, API_Element& object, API_AddParType** params, const API_Sector& sector)
{
    MemoOwner memo;
    if (HostGetMemo(slab.header.guid, &memo.Get(), APIMemoMask_Polygon) != NoError)
        return Failed();
    SlabPlacement placement;
    if (!PlaceOnSlab(memo.Get(), &sector, placement) || !Placing::UsableOutline(placement.polygon))
        return PlacingResult::NoOutline;
    object.object.pos = placement.position;
    object.object.angle = placement.angle;
    object.object.level = SlabPlacementLevel(slab.slab);
    // PlaceOnSlab checks the position, angle and polygon but not this level, so it is checked
    // here.
    if (!std::isfinite(object.object.level))
        return PlacingResult::NoOutline;

    PlacementParams values;
    values.thickness = slab.slab.thickness;
    // The values go into the caller's handle before creation because CreateLinkedObject creates
    // the object with that same handle.
    WritePlacementParams(params, values);
    return CreateAndObserve(slab.header.guid, slab.header.floorInd, object, params, placement.polygon, placement.status);
}

PlacingResult ReinforceWall(const API_Element& wall, API_Element& object, API_AddParType** params, const API_Sector& sector)
{
    const API_WallType& w = wall.wall;
    // The picked side's direction decides the frame. Wall (0,0) to (5,0) gives 0; a side picked
    // from (5,0.3) to (0,0.3) gives π, so sameDirection is false and the object takes the side's
    // angle π.
    const double sideAngle = Placing::Direction(sector.c1, sector.c2);
    const double wallAngle = Placing::Direction(w.begC, w.endC);
    const bool sameDirection = Placing::SameDirection(wallAngle, sideAngle);
    object.object.angle = sameDirection ? wallAngle : sideAngle;
    object.object.level = w.bottomOffset;

    const double layerPos = Placing::LayerPosition(params);
    double coreThickness = 0.0;
    // LocateLayerStartPoint also fills coreThickness, which is written as et_thickness below.
    const API_Coord start = LocateLayerStartPoint(sameDirection, wall, layerPos, coreThickness);
    object.object.pos = start;

    PlacementParams values;
    values.thickness = coreThickness;
    values.wallReinforcement = true;
    values.angleY = Placing::IronAngleY(sameDirection, w.flipped, w.slantAlpha);
    WritePlacementParams(params, values);
    GdlParams::WriteNumber(params, "et_curveangle",
                           Placing::CurveAngleParam(ReadWallCurveAngle(wall.header.guid), sameDirection));
    GdlParams::WriteNumber(params, "et_bSameDirection", sameDirection ? 1.0 : 0.0);
    // Only a wall with a nonzero arc angle gets a radius; a straight wall keeps whatever
    // et_curveradius the handle holds.
    if (w.angle != 0)
        GdlParams::WriteNumber(params, "et_curveradius",
                               ReadWallCurveRadius(wall.header.guid, sameDirection, layerPos, w.flipped));

    // This check comes after the parameters are written, so a non-finite start leaves the handle
    // changed and returns without attaching an observer.
    if (!Finite(start))
        return PlacingResult::NoOutline;
    const double startDepth = LocateCoreOffset(sameDirection, wall, layerPos);
    // For example, startDepth 0.3 gives 0.8 on a side running the wall's way and 2·0.3 + 0.8 = 1.4
    // on a side against it.
    const double endDepth = Placing::FaceEndDepth(startDepth, sameDirection, Placing::PlacingBackDepth);
    const WallFaceFrame frame = WallFaceFrameOf(w, sameDirection);
    SegmentedPolygon polygon;
    // A reply that is no face, or a face without an area, is no outline:
    // the wall gets no object (its observer is still attached, as for a
    // request that does not parse).
    const bool usable = RequestWallFacePolygon(wall.header.guid, startDepth, endDepth, frame, polygon) &&
                        std::isfinite(object.object.level) && std::isfinite(object.object.angle) &&
                        Placing::UsableOutline(polygon);
    // Creation is skipped for an unusable outline, while the observer below is attached in both
    // cases.
    if (usable && CreateLinkedObject(wall.header.guid, wall.header.floorInd, object, params, polygon, {0, 0, 0}, {}) != NoError)
        return Failed();
    if (HostAttachElementObserver(wall.header.guid, 0) != NoError)
        return Failed();
    return usable ? PlacingResult::Done : PlacingResult::NoOutline;
}

PlacingResult ReinforceMultiPlaneRoof(const API_Element& roof, const API_Element& object, API_AddParType** params)
{
    // The roof's openings are read into the converter before the roof is decomposed through it,
    // and the list is cleared only once decomposition has returned.
    PolyRoofConverter1 converter(params, object);
    if (HostGetConnectedElements(roof.header.guid, API_OpeningID, &converter.openings) != NoError ||
        HostDecomposeElement(roof.header.guid, &converter) != NoError || converter.Failed())
        return Failed();
    converter.openings.Clear();
    if (HostAttachElementObserver(roof.header.guid, 0) != NoError)
        return Failed();
    // One plane without a usable outline makes the whole roof NoOutline, even when other planes
    // got their objects.
    return converter.PlanesWithoutOutline() > 0 ? PlacingResult::NoOutline : PlacingResult::Done;
}

// The memo's outline has the roof's openings cut out before the plane steps. Unlike the slab, the
// object's level and ironAngleY come from the roof's level, slope and pivot line.
PlacingResult ReinforcePlaneRoof(const API_Element& roof, API_Element& object, API_AddParType** params)
{
    MemoOwner memo;
    if (HostGetMemo(roof.header.guid, &memo.Get(), APIMemoMask_Polygon) != NoError)
        return Failed();
    if (CutRoofOpenings(roof, memo.Get()) != NoError)
        return Failed();
    PlanePlacement placement;
    if (!PlaceOnRoofPlane(RoofPlaneOf(roof), memo.Get(), placement) || !Placing::UsableOutline(placement.polygon))
        return PlacingResult::NoOutline;
    object.object.pos = placement.position;
    object.object.angle = placement.angle;
    object.object.level = placement.level;
    WritePlacementParams(params, placement.params);
    return CreateAndObserve(roof.header.guid, roof.header.floorInd, object, params, placement.polygon, placement.status);
}

// Polygon data freed on every path.
class PolygonDataOwner {
public:
    // Init in the constructor and Free in the destructor pair up, so the early returns of the
    // callers free the polygon data.
    PolygonDataOwner() { Geometry::InitPolygon2DData(&pd); }
    ~PolygonDataOwner() { Geometry::FreePolygon2DData(&pd); }
    PolygonDataOwner(const PolygonDataOwner&) = delete;
    PolygonDataOwner& operator=(const PolygonDataOwner&) = delete;
    Geometry::Polygon2DData pd;
};

}  // namespace

GSErrCode CutRoofOpenings(const API_Element& roof, API_ElementMemo& memo)
{
    GS::Array<API_Guid> openings;
    const GSErrCode err = HostGetConnectedElements(roof.header.guid, API_OpeningID, &openings);
    if (err != NoError)
        return err;
    PolygonDataOwner data;
    if (MemoToPolygonData(memo, data.pd) == NoError) {
        CutOpeningsFromPolygon(data.pd, openings);
        // A copy of the roof's counts is handed on, so the roof record, taken as const, is not
        // written.
        API_Polygon counts = roof.roof.poly;
        PolygonDataToMemo(data.pd, counts, memo);
    }
    return NoError;
}

bool PlaceOnCutRoofPlane(const API_Element& plane, const API_ElementMemo& outline, const GS::Array<API_Guid>& openings,
                         PlanePlacement& placement)
{
    PolygonDataOwner data;
    if (MemoToPolygonData(outline, data.pd) != NoError)
        return false;
    CutOpeningsFromPolygon(data.pd, openings);
    MemoOwner cut;
    // The counts start zeroed because the cut outline goes into a fresh memo.
    API_Polygon counts{};
    if (PolygonDataToMemo(data.pd, counts, cut.Get()) != NoError)
        return false;
    return PlaceOnRoofPlane(RoofPlaneOf(plane), cut.Get(), placement);
}

bool PlaceOnSlab(const API_ElementMemo& outline, const API_Sector* pickedEdge, SlabPlacement& placement)
{
    placement.polygon.BuildSegmentedPolygon(outline.coords, outline.pends, outline.parcs, placement.status);
    if (placement.polygon.contour.IsEmpty() || !FirstVertex(outline, placement.position))
        return false;
    if (pickedEdge != nullptr) {
        placement.angle = Placing::Direction(pickedEdge->c1, pickedEdge->c2);
    } else {
        // The polygon starts at the origin: its second vertex is the first
        // edge's direction (0 for an outline of one vertex).
        const API_Coord second = placement.polygon.contour.GetSize() > 1 ? placement.polygon.contour[1] : API_Coord{};
        placement.angle = std::atan2(second.y, second.x);
    }
    // Turning by the negated angle lays the chosen edge along +x: an edge at 90° turns the outline
    // by −90°.
    placement.polygon.RotateSegmentedPolygon(-placement.angle);
    return Finite(placement.position) && std::isfinite(placement.angle) && PolygonFinite(placement.polygon);
}

double SlabPlacementLevel(const API_SlabType& slab) { return slab.level + slab.offset; }

namespace Placing {

bool Finite(const API_Coord& c) { return std::isfinite(c.x) && std::isfinite(c.y); }

bool UsableOutline(const SegmentedPolygon& polygon)
{
    if (!PolygonFinite(polygon))
        return false;
    const GS::Array<API_Coord>& ring = polygon.contour;
    const UInt32 n = ring.GetSize();
    UInt32 distinct = 0;
    // Counting stops at three distinct points, so the quadratic search for duplicates stays short
    // on large rings.
    for (UInt32 i = 0; i < n && distinct < 3; ++i) {
        bool seen = false;
        for (UInt32 k = 0; k < i && !seen; ++k)
            seen = ring[k].x == ring[i].x && ring[k].y == ring[i].y;
        if (!seen)
            ++distinct;
    }
    if (distinct < 3)
        return false;
    // Twice the signed area, about the first vertex so that far-off
    // outlines keep their precision.
    double twice = 0;
    // A fan of triangles from ring[0]; holes are not subtracted. Square (0,0),(1,0),(1,1),(0,1):
    // i=1 adds 1·1 − 0·1 = 1, i=2 adds 1·1 − 1·0 = 1, twice = 2, area 1, above MinOutlineArea.
    for (UInt32 i = 1; i + 1 < n; ++i) {
        const double ax = ring[i].x - ring[0].x, ay = ring[i].y - ring[0].y;
        const double bx = ring[i + 1].x - ring[0].x, by = ring[i + 1].y - ring[0].y;
        twice += ax * by - ay * bx;
    }
    return std::isfinite(twice) && std::fabs(twice) / 2 > MinOutlineArea;
}

bool PolygonFinite(const SegmentedPolygon& polygon)
{
    for (UInt32 i = 0; i < polygon.contour.GetSize(); ++i)
        if (!Finite(polygon.contour[i]))
            return false;
    for (UInt32 h = 0; h < polygon.holes.GetSize(); ++h)
        for (UInt32 i = 0; i < polygon.holes[h].GetSize(); ++i)
            if (!Finite(polygon.holes[h][i]))
                return false;
    return true;
}

constexpr double SameDirectionTolerance = 0.002;

bool SameDirection(double wallAngle, double sideAngle) { return std::fabs(wallAngle - sideAngle) < SameDirectionTolerance; }

double Direction(const API_Coord& begin, const API_Coord& end) { return std::atan2(end.y - begin.y, end.x - begin.x); }

double FaceEndDepth(double startDepth, bool sameDirection, double backDepth)
{
    return sameDirection ? startDepth + 0.5 : 2 * startDepth + backDepth;
}

double IronAngleY(bool sameDirection, bool flipped, double slant) { return sameDirection != flipped ? slant : Pi - slant; }

double CurveAngleParam(double curveAngle, bool sameDirection) { return sameDirection ? -curveAngle : curveAngle; }

double LayerPosition(API_AddParType** params)
{
    double layerPos = 0.0;
    GdlParams::ForEachNamed(params, "LayerPosY", [&](API_AddParType& r) { layerPos = GdlParams::Number(r); });
    return layerPos;
}

}  // namespace Placing

RoofPlane RoofPlaneOf(const API_Element& roof)
{
    RoofPlane plane;
    plane.level = roof.roof.level;
    plane.thickness = roof.roof.thickness;
    plane.slope = roof.roof.angle;
    plane.pivotBegin = roof.roof.pivotBegin;
    plane.pivotEnd = roof.roof.pivotEnd;
    plane.posSign = roof.roof.posSign;
    return plane;
}

void WritePlacementParams(API_AddParType** params, const PlacementParams& values)
{
    // bIronPlacedManual and ironAngleX are reset to 0 on every placement, whatever the handle
    // held.
    GdlParams::WriteNumber(params, "bIronPlacedManual", 0.0);
    GdlParams::WriteNumber(params, "et_thickness", values.thickness);
    GdlParams::WriteNumber(params, "wall_reinforcement", values.wallReinforcement ? 1.0 : 0.0);
    GdlParams::WriteNumber(params, "ironAngleX", 0.0);
    GdlParams::WriteNumber(params, "ironAngleY", values.angleY);
}

bool PlaceOnRoofPlane(const RoofPlane& plane, const API_ElementMemo& cutOutline, PlanePlacement& placement)
{
    const double cosine = std::cos(plane.slope);
    if (!std::isfinite(cosine) || std::fabs(cosine) < 1e-9)
        return false;
    placement.polygon.BuildSegmentedPolygon(cutOutline.coords, cutOutline.pends, cutOutline.parcs, placement.status);
    if (placement.polygon.contour.IsEmpty() || !FirstVertex(cutOutline, placement.position))
        return false;
    const double side = plane.posSign ? 1.0 : -1.0;
    // The outline is turned so that the pivot line runs along x before the stretch across it.
    placement.angle = std::atan2(plane.pivotEnd.y - plane.pivotBegin.y, plane.pivotEnd.x - plane.pivotBegin.x);
    placement.polygon.RotateSegmentedPolygon(-placement.angle);
    // Stretching y by 1/cos turns plan depth across the pivot into length along the slope: at
    // slope 30° (cos ≈ 0.866) a plan depth of 2 becomes about 2.309.
    placement.polygon.ScaleSegmentedPolygon(1.0, 1.0 / cosine);
    const double d = SignedLineDistance(plane.pivotBegin.x, plane.pivotBegin.y, plane.pivotEnd.x, plane.pivotEnd.y,
                                        placement.position.x, placement.position.y);
    // d is the first vertex's signed distance from the pivot line. Level 3, d 2, slope 45°, side
    // +1, thickness 0.2: 3 − 2·1 + 0.2/0.7071 ≈ 1.283.
    placement.level = plane.level - d * std::tan(plane.slope) * side + plane.thickness / cosine;
    placement.params.thickness = plane.thickness;
    // The side sign also sets the sign of ironAngleY, so the two sides of the pivot get opposite
    // tilts.
    placement.params.angleY = plane.slope * side;
    return Finite(placement.position) && std::isfinite(placement.angle) && std::isfinite(placement.level) &&
           PolygonFinite(placement.polygon);
}

PlacingResult GenerateHostReinforcement(const API_Guid& hostElement, const API_Element& objectTemplate,
                                        API_AddParType** params, const API_Sector& sector)
{
    // Every host call made for the element counts: the wall's description,
    // layers and curve values rest on reads that fall back on failure
    // values, and an object computed from those is not the element's.
    const HostFailureWatch watch;
    // The element is zeroed and only its GUID set before the read, so nothing of a former element
    // is left in it.
    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    element.header.guid = hostElement;
    if (HostGetElement(&element) != NoError)
        return Failed();
    API_Element object;
    // Each step gets its own copy of the template, so the caller's template stays as it was.
    std::memcpy(static_cast<void*>(&object), &objectTemplate, sizeof object);
    PlacingResult result = PlacingResult::Done;
    switch (element.header.typeID) {
        case API_SlabID:
            result = ReinforceSlab(element, object, params, sector);
            break;
        case API_RoofID:
            // Class 0 is a roof of one plane; any other class is decomposed plane by plane.
            result = element.roof.roofClass == 0 ? ReinforcePlaneRoof(element, object, params)
                                                 : ReinforceMultiPlaneRoof(element, object, params);
            break;
        case API_WallID:
            result = ReinforceWall(element, object, params, sector);
            break;
        default:
            // Told at once; nothing of it is left to do.
            HostReport("error: bad ac elem type", true);
            return PlacingResult::Done;
    }
    // A host failure seen anywhere during the call overrides Done and NoOutline alike.
    return watch.Seen() ? Failed() : result;
}
