// The geometry library: areas, subtraction (arcs kept where untouched), and
// the conversions between Polygon2DData and CorePolygon2D.
#include "tests/unit/platform/GeometryTestSupport.hpp"
#include "platform/geometry/Polygon2DData.hpp"
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

namespace {

using namespace Geometry;
using namespace GeometryTestSupport;

// One vertex of a test ring: its position and the arc angle of the edge that leaves it. A zero
// angle means a straight edge. In ArchedSquare, the Pi sits on (10, 10), so the edge from (10, 10)
// to (0, 10) is the one that bulges.
struct V {
    double x, y, arc;
};

// Pushes the vertices in the order given, so the caller picks the direction. The first vertex is
// not repeated at the end; Circle's ring has just two vertices.
PolyContour Ring(std::initializer_list<V> vertices)
{
    PolyContour ring;
    for (const V& v : vertices)
        ring.Push({{v.x, v.y}, v.arc});
    return ring;
}

// Circle of radius r about (cx, cy) as two half turns.
PolyContour Circle(double cx, double cy, double r) { return Ring({{cx + r, cy, Pi}, {cx - r, cy, Pi}}); }

// The 10 x 10 square whose top edge bulges up by a half circle of radius 5.
CorePolygon2D ArchedSquare() { return Polygon({Ring({{0, 0, 0}, {10, 0, 0}, {10, 10, Pi}, {0, 10, 0}})}); }
// The square's 100 plus half of a disc of radius 5: 100 + 39.27 = 139.27.
const double ArchedSquareArea = 100 + Pi * 25 / 2;

// The name becomes the test's name through the lambda at the end of the instantiation, so it must
// be usable in a gtest name.
struct AreaCase {
    const char* name;
    CorePolygon2D polygon;
    double area;
};

// Deriving from NoLeakTest makes every area case also check that no memory handles leak.
class AreaTest : public NoLeakTest, public ::testing::WithParamInterface<AreaCase> {};

// The tolerance is an absolute 1e-9 even for the cases near one billion. There, raw coordinate
// products are around 1e18, where doubles step by 128.
TEST_P(AreaTest, Area) { EXPECT_NEAR(GetParam().polygon.CalcArea(), GetParam().area, 1e-9); }

// Area comes out positive whichever way a ring runs (ClockwiseSquare gives 16). Holes subtract in
// either direction: 100 - 1 - 4 = 95. In QuarterDisc, the HalfPi edge spans a chord of 2·sqrt(2),
// so its radius is 2·sqrt(2) / (2·sin(Pi/4)) = 2 about (0, 0), giving a quarter of 4·Pi.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaTest,
    ::testing::Values(AreaCase{"Empty", CorePolygon2D(), 0},
                      AreaCase{"Square", Polygon({Rect(0, 0, 4, 4)}), 16},
                      AreaCase{"ClockwiseSquare", Polygon({Ring({{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}})}), 16},
                      AreaCase{"SquareWithClockwiseAndCounterClockwiseHoles",
                               Polygon({Rect(0, 0, 10, 10), Rect(1, 1, 2, 2), Ring({{5, 5, 0}, {5, 7, 0}, {7, 7, 0}, {7, 5, 0}})}), 95},
                      AreaCase{"OutwardArc", ArchedSquare(), ArchedSquareArea},
                      // The same half circle turning the other way bites into the square.
                      AreaCase{"InwardArc", Polygon({Ring({{0, 0, 0}, {10, 0, 0}, {10, 10, -Pi}, {0, 10, 0}})}), 100 - Pi * 25 / 2},
                      AreaCase{"ClockwiseRingWithArc", Polygon({Ring({{0, 0, 0}, {0, 10, -Pi}, {10, 10, 0}, {10, 0, 0}})}), ArchedSquareArea},
                      AreaCase{"Disc", Polygon({Circle(3, 3, 2)}), Pi * 4},
                      AreaCase{"QuarterDisc", Polygon({Ring({{0, 0, 0}, {2, 0, HalfPi}, {0, 2, 0}})}), Pi},
                      // Far from the origin the area is not lost to rounding.
                      AreaCase{"StripAtOneBillion", Polygon({Rect(1e9, 1e9, 1e9 + 3, 1e9 + 10)}), 30},
                      AreaCase{"ArchedSquareWithHoleAtMinusOneBillion",
                               Polygon({Ring({{-1e9, -1e9, 0}, {-1e9 + 10, -1e9, 0}, {-1e9 + 10, -1e9 + 10, Pi}, {-1e9, -1e9 + 10, 0}}),
                                        Rect(-1e9 + 2, -1e9 + 2, -1e9 + 4, -1e9 + 4)}),
                               ArchedSquareArea - 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The test sorts pieceAreas before comparing, but their count must equal the number of pieces
// returned.
struct SubtractCase {
    const char* name;
    CorePolygon2D polygon;
    CorePolygon2D cut;
    std::vector<double> pieceAreas;  // in any order
    UInt32 arcsLeft;                 // arcs over all pieces
};

class SubstractTest : public NoLeakTest, public ::testing::WithParamInterface<SubtractCase> {};

// Subtracts, then checks the number of pieces, each piece's area in sorted order, and the total
// count of arcs left.
TEST_P(SubstractTest, PiecesAndArcs)
{
    const SubtractCase& c = GetParam();
    CustomMultiPolygon2D pieces = c.polygon.Substract(c.cut);
    // ASSERT ends the test on a count mismatch, so the indexed loop below never reads past either
    // vector.
    ASSERT_EQ(pieces.GetSize(), c.pieceAreas.size());
    std::vector<double> areas;
    UInt32 arcs = 0;
    for (const CorePolygon2D& p : pieces) {
        areas.push_back(p.CalcArea());
        arcs += ArcCount(p);
    }
    // Both lists are sorted so the pieces can come back in any order.
    std::sort(areas.begin(), areas.end());
    std::vector<double> expected = c.pieceAreas;
    std::sort(expected.begin(), expected.end());
    for (USize i = 0; i < areas.size(); ++i)
        EXPECT_NEAR(areas[i], expected[i], 1e-2) << "piece " << i;
    // Arcs are counted over every contour of every piece, holes included.
    EXPECT_EQ(arcs, c.arcsLeft);
}

// Worked values: SplitInTwo removes the strip x = 3..4 and leaves 3·10 = 30 and 6·10 = 60.
// CornerBitten overlaps only 8..10 by 8..10, so 100 - 4 = 96. CutInsideExistingHole lies wholly in
// the 4 x 4 hole, so the area stays 100 - 16 = 84.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubstractTest,
    ::testing::Values(
        SubtractCase{"HoleInside", Polygon({Rect(0, 0, 10, 10)}), Polygon({Rect(2, 2, 4, 4)}), {96}, 0},
        SubtractCase{"CornerBitten", Polygon({Rect(0, 0, 10, 10)}), Polygon({Rect(8, 8, 12, 12)}), {96}, 0},
        SubtractCase{"SplitInTwo", Polygon({Rect(0, 0, 10, 10)}), Polygon({Rect(3, -1, 4, 11)}), {30, 60}, 0},
        SubtractCase{"CoveredWhole", Polygon({Rect(0, 0, 10, 10)}), Polygon({Rect(-1, -1, 11, 11)}), {}, 0},
        SubtractCase{"EmptyCut", Polygon({Rect(0, 0, 10, 10)}), CorePolygon2D(), {100}, 0},
        SubtractCase{"EmptyPolygon", CorePolygon2D(), Polygon({Rect(0, 0, 10, 10)}), {}, 0},
        SubtractCase{"CutInsideExistingHole", Polygon({Rect(0, 0, 10, 10), Rect(2, 2, 6, 6)}), Polygon({Rect(3, 3, 4, 4)}), {84}, 0},
        // The arch is not touched by a hole under it: it stays one arc.
        SubtractCase{"ArcOutlineKeptBesideHole", ArchedSquare(), Polygon({Rect(2, 2, 4, 4)}), {ArchedSquareArea - 4}, 1},
        // A round opening inside comes back as a hole of two arcs.
        SubtractCase{"RoundHoleKeepsArcs", Polygon({Rect(0, 0, 10, 10)}), Polygon({Circle(5, 5, 2)}), {100 - Pi * 4}, 2},
        // Cutting through the arch leaves it a chain of points (whose chords
        // shave a little off the area).
        SubtractCase{"CutArcBecomesChain", ArchedSquare(), Polygon({Rect(4, 8, 6, 20)}), {ArchedSquareArea - 4 - (std::sqrt(24.0) + 25 * std::asin(0.2))}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Used below both as a coordinate and as an arc angle, where they are judged differently.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Polygons the boolean operation cannot work on, and a few it can.
struct ValidityCase {
    const char* name;
    CorePolygon2D polygon;
    // The value IsValid is expected to return.
    bool valid;
};

class ValidityTest : public NoLeakTest, public ::testing::WithParamInterface<ValidityCase> {};

// An invalid polygon never reaches Boost.Geometry, on either side.
TEST_P(ValidityTest, InvalidPolygonIsRefusedBySubstract)
{
    const ValidityCase& c = GetParam();
    // Valid cases end after this check; Substract on them is covered elsewhere.
    EXPECT_EQ(c.polygon.IsValid(), c.valid);
    if (c.valid)
        return;
    // An invalid polygon must throw as the cut, as the polygon cut, and even when the cut is
    // empty. The check must come before any shortcut for an empty operand.
    const CorePolygon2D square = Polygon({Rect(0, 0, 10, 10)});
    EXPECT_THROW(square.Substract(c.polygon), GeometryException);
    EXPECT_THROW(c.polygon.Substract(square), GeometryException);
    EXPECT_THROW(c.polygon.Substract(CorePolygon2D()), GeometryException);
}

// The cases fix the accepted arc angles. NaN is a straight edge, and anything just under a full
// turn is allowed. Exactly ±2·Pi, 3·Pi or infinity are refused. Non-finite coordinates are refused
// in holes as well as in the outline.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidityTest,
    ::testing::Values(ValidityCase{"Empty", CorePolygon2D(), true},
                      ValidityCase{"ArchedSquare", ArchedSquare(), true},
                      // An angle that is not a number is no arc: a straight edge.
                      ValidityCase{"ArcAngleNotANumber", Polygon({Ring({{2, 2, NaN}, {4, 2, 0}, {4, 4, 0}})}), true},
                      ValidityCase{"ArcJustUnderAFullTurn", Polygon({Ring({{2, 2, 2 * Pi - 1e-9}, {4, 2, 0}, {4, 4, 0}})}), true},
                      ValidityCase{"VertexNotANumber", Polygon({Ring({{2, 2, 0}, {NaN, 2, 0}, {4, 4, 0}})}), false},
                      ValidityCase{"VertexInfinite", Polygon({Ring({{2, 2, 0}, {4, Inf, 0}, {4, 4, 0}})}), false},
                      ValidityCase{"HoleVertexMinusInfinite", Polygon({Rect(1, 1, 9, 9), Ring({{2, 2, 0}, {-Inf, 2, 0}, {4, 4, 0}})}), false},
                      ValidityCase{"ArcOfAFullTurn", Polygon({Ring({{2, 2, 2 * Pi}, {4, 2, 0}, {4, 4, 0}})}), false},
                      ValidityCase{"ClockwiseArcOfAFullTurn", Polygon({Ring({{2, 2, 0}, {4, 2, -2 * Pi}, {4, 4, 0}})}), false},
                      ValidityCase{"ArcOfMoreThanAFullTurn", Polygon({Ring({{2, 2, 0}, {4, 2, 0}, {4, 4, 3 * Pi}})}), false},
                      ValidityCase{"ArcAngleInfinite", Polygon({Ring({{2, 2, Inf}, {4, 2, 0}, {4, 4, 0}})}), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid polygons the arithmetic still fails on: each failure comes out as
// the library's own exception.
struct ArithmeticFailureCase {
    const char* name;
    CorePolygon2D polygon;
    CorePolygon2D cut;
};

class ArithmeticFailureTest : public NoLeakTest, public ::testing::WithParamInterface<ArithmeticFailureCase> {};

TEST_P(ArithmeticFailureTest, IsAGeometryException)
{
    // Asserting validity first means the expected throw must come from the arithmetic, not from
    // the validity check.
    ASSERT_TRUE(GetParam().polygon.IsValid());
    EXPECT_THROW(GetParam().polygon.Substract(GetParam().cut), GeometryException);
}

// In the second case the chord is 3e308, so a 3·HalfPi arc has radius 3e308 / (2·sin(3·Pi/4)) ≈
// 2.1e308. That is above the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArithmeticFailureTest,
    ::testing::Values(
        // Boost.Geometry's rescaling overflows on polygons this small
        // (boost::numeric::positive_overflow).
        ArithmeticFailureCase{"OverflowOfTheRescaling", Polygon({Rect(0, 0, 1e-15, 1e-15)}), Polygon({Rect(5e-16, 5e-16, 2e-15, 2e-15)})},
        // Finite ends, but the arc's bulge lies beyond the largest double.
        ArithmeticFailureCase{"ArcBeyondTheRangeOfCoordinates",
                              Polygon({Ring({{-1.5e308, 0, 3 * HalfPi}, {1.5e308, 0, 0}, {0, 1e308, 0}})}),
                              Polygon({Rect(0, 0, 1, 1)})}),
    [](const auto& info) { return std::string(info.param.name); });

// Comparing with == vertex for vertex means the result keeps the clockwise outline, its -Pi arc
// and the hole exactly as they were.
TEST_F(NoLeakTest, SubstractOfDisjointPolygonReturnsItVertexForVertex)
{
    const CorePolygon2D clockwise = Polygon({Ring({{0, 0, 0}, {0, 10, -Pi}, {10, 10, 0}, {10, 0, 0}}), Rect(2, 2, 3, 3)});
    // One cut lies far outside the polygon. The other lies wholly inside the existing hole Rect(2,
    // 2, 3, 3), so neither removes any area.
    for (const CorePolygon2D& cut : {Polygon({Rect(30, 30, 40, 40)}), Polygon({Rect(2.2, 2.2, 2.8, 2.8)})}) {
        CustomMultiPolygon2D pieces = clockwise.Substract(cut);
        ASSERT_EQ(pieces.GetSize(), 1u);
        EXPECT_TRUE(pieces[0] == clockwise);
    }
}

TEST_F(NoLeakTest, RestoredArcKeepsItsEndPointsAndTurnsWithTheRing)
{
    // The hole runs clockwise in the result, so its arcs turn the other way.
    CustomMultiPolygon2D pieces = Polygon({Rect(0, 0, 10, 10)}).Substract(Polygon({Circle(5, 5, 2)}));
    // One piece with an outline and one hole, the hole being the circle's two half turns.
    ASSERT_EQ(pieces.GetSize(), 1u);
    ASSERT_EQ(pieces[0].GetContourCount(), 2u);
    const PolyContour& hole = pieces[0].GetContour(1);
    ASSERT_EQ(hole.GetSize(), 2u);
    for (const PolyVertex& v : hole) {
        // Exact equality is required: the angle comes back as -Pi, not a recomputed approximation.
        EXPECT_EQ(v.arcAngle, -Pi);
        // The ends must be exactly the circle's two original points, unrounded.
        EXPECT_TRUE(v.pos == Coord({7, 5}) || v.pos == Coord({3, 5}));
    }
    // Rules out both vertices landing on the same point.
    EXPECT_NE(hole[0].pos, hole[1].pos);
}

TEST_F(NoLeakTest, ArcGetOrigo)
{
    // With a = (-1, 0), b = (1, 0) and a turn of HalfPi, the radius is 2 / (2·sin(Pi/4)) =
    // sqrt(2). The centre sits 1 from the chord's midpoint on the left of a→b, at (0, 1). A half
    // turn puts it at the midpoint (0, 0).
    Coord a = {-1, 0}, b = {1, 0}, o = {9, 9};
    EXPECT_TRUE(ArcGetOrigo(&a, &b, HalfPi, &o));
    EXPECT_NEAR(o.x, 0, 1e-12);
    EXPECT_NEAR(o.y, 1, 1e-12);
    EXPECT_TRUE(ArcGetOrigo(&a, &b, -Pi, &o));
    EXPECT_NEAR(o.y, 0, 1e-12);
    // Resetting o lets the last line show that none of the three failing calls writes to o.
    o = {9, 9};
    EXPECT_FALSE(ArcGetOrigo(&a, &b, 0.0, &o));
    EXPECT_FALSE(ArcGetOrigo(&a, &a, 1.0, &o));
    EXPECT_FALSE(ArcGetOrigo(&a, &b, std::nan(""), &o));
    EXPECT_EQ(o.x, 9);
}

TEST_F(NoLeakTest, ConversionRoundTripKeepsLayoutAndArcs)
{
    const CorePolygon2D original =
        Polygon({Ring({{0, 0, 0}, {10, 0, 0}, {10, 10, Pi}, {0, 10, 0}}), Ring({{2, 2, 0}, {4, 2, 0.5}, {4, 4, 0}, {2, 4, -0.25}})});
    Polygon2DData data;
    InitPolygon2DData(&data);
    ConvertPolygon2DToPolygon2DData(data, original);
    // Each contour stores its first vertex again at its end: (4 + 1) + (4 + 1) = 10.
    EXPECT_EQ(data.nVertices, 10);
    EXPECT_EQ(data.nContours, 2);
    EXPECT_EQ(data.nArcs, 3);
    // Eleven Coords of 16 bytes each. Index 0 is unused and the vertices occupy 1..10.
    EXPECT_EQ(BMhGetSize(data.vertices), 11 * 16);
    const Int32* ends = reinterpret_cast<const Int32*>(*data.contourEnds);
    // contourEnds starts with 0 and then holds each contour's last vertex index.
    EXPECT_EQ(ends[0], 0);
    EXPECT_EQ(ends[1], 5);
    EXPECT_EQ(ends[2], 10);
    const Coord* v = reinterpret_cast<const Coord*>(*data.vertices);
    EXPECT_EQ(v[5], v[1]);  // each contour closes on its first vertex
    EXPECT_EQ(v[10], v[6]);
    // Arcs are indexed from 1 as well and refer to 1-based vertex indices. arcs[2] is the hole's
    // 0.5 edge, from 7 to 8.
    const PolyArcRec* arcs = reinterpret_cast<const PolyArcRec*>(*data.arcs);
    EXPECT_EQ(arcs[1].begIndex, 3);
    EXPECT_EQ(arcs[1].endIndex, 4);
    EXPECT_EQ(arcs[3].begIndex, 9);  // the hole's closing edge
    EXPECT_EQ(arcs[3].endIndex, 10);
    // The arch reaches y = 15.
    EXPECT_TRUE(data.status & Polygon2DData_BoundBoxValid);
    // The arch's centre is (5, 10) with radius 5, so its top is at 10 + 5 = 15.
    EXPECT_NEAR(data.boundBox.yMax, 15, 1e-12);
    EXPECT_EQ(data.boundBox.xMin, 0);
    EXPECT_EQ(data.boundBox.xMax, 10);

    CustomMultiPolygon2D back;
    // Converting back drops the repeated closing vertices and puts each arc on its starting vertex
    // again, giving a polygon equal to the original.
    ConvertPolygon2DDataToPolygon2D(back, data);
    ASSERT_EQ(back.GetSize(), 1u);
    EXPECT_TRUE(back[0] == original);
    FreePolygon2DData(&data);
    // Freeing clears the handle as well as releasing it.
    EXPECT_EQ(data.vertices, nullptr);
}

// Expected box as xMin, yMin, xMax, yMax.
struct BoxCase {
    const char* name;
    CorePolygon2D polygon;
    Box2DData box;
};

class BoundBoxTest : public NoLeakTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundBoxTest, IncludesTheArcsBulges)
{
    Polygon2DData data;
    InitPolygon2DData(&data);
    ConvertPolygon2DToPolygon2DData(data, GetParam().polygon);
    Box2DData box;
    // The box is read after conversion, so it must include arc bulges, not just vertices.
    GetPolygon2DDataBoundBox(data, &box);
    EXPECT_NEAR(box.xMin, GetParam().box.xMin, 1e-12);
    EXPECT_NEAR(box.yMin, GetParam().box.yMin, 1e-12);
    EXPECT_NEAR(box.xMax, GetParam().box.xMax, 1e-12);
    EXPECT_NEAR(box.yMax, GetParam().box.yMax, 1e-12);
    FreePolygon2DData(&data);
}

// In ArcThroughAngleZero, the Pi arc from (10, 0) to (10, 10) has centre (10, 5) and radius 5, so
// it reaches x = 15. InwardArc bulges into the square, so the box stays 0..10.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundBoxTest,
    ::testing::Values(BoxCase{"CounterClockwiseArc", ArchedSquare(), {0, 0, 10, 15}},
                      BoxCase{"ClockwiseArc", Polygon({Ring({{0, 0, 0}, {0, 10, -Pi}, {10, 10, 0}, {10, 0, 0}})}), {0, 0, 10, 15}},
                      // From -90 to +90 degrees about (10, 5), through 0.
                      BoxCase{"ArcThroughAngleZero", Polygon({Ring({{0, 0, 0}, {10, 0, Pi}, {10, 10, 0}, {0, 10, 0}})}), {0, 0, 15, 10}},
                      BoxCase{"InwardArc", Polygon({Ring({{0, 0, 0}, {10, 0, 0}, {10, 10, -Pi}, {0, 10, 0}})}), {0, 0, 10, 10}},
                      BoxCase{"Empty", CorePolygon2D(), {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoLeakTest, EmptyPolygonConvertsBothWays)
{
    Polygon2DData data;
    InitPolygon2DData(&data);
    CustomMultiPolygon2D multi;
    // Freshly initialised data converts to no polygons at all, not to one empty polygon.
    ConvertPolygon2DDataToPolygon2D(multi, data);
    EXPECT_TRUE(multi.IsEmpty());
    ConvertPolygon2DToPolygon2DData(data, CorePolygon2D());
    EXPECT_EQ(data.nVertices, 0);
    EXPECT_EQ(data.nContours, 0);
    // With no arcs, no arc handle is allocated.
    EXPECT_EQ(data.arcs, nullptr);
    ConvertPolygon2DDataToPolygon2D(multi, data);
    EXPECT_TRUE(multi.IsEmpty());
    FreePolygon2DData(&data);
}

TEST_F(NoLeakTest, FailedAllocationThrowsAndLeavesNothing)
{
    // Each pass first fills data successfully, then makes the nth allocation of a second
    // conversion fail. The conversion must throw, leave data empty, and free the handles it
    // already held; NoLeakTest checks the leak part.
    for (Int64 n = 1; n <= 3; ++n) {
        Polygon2DData data;
        InitPolygon2DData(&data);
        ConvertPolygon2DToPolygon2DData(data, ArchedSquare());
        GS::FailNthAllocation(n);
        EXPECT_THROW(ConvertPolygon2DToPolygon2DData(data, ArchedSquare()), std::bad_alloc) << n;
        // Reset before the checks so that FreePolygon2DData and TearDown can allocate normally.
        GS::FailNthAllocation(0);
        EXPECT_EQ(data.vertices, nullptr);
        EXPECT_EQ(data.nVertices, 0);
        FreePolygon2DData(&data);
    }
}

// Starts from a good square with one arc and breaks one thing.
struct MalformedCase {
    const char* name;
    void (*breakIt)(Polygon2DData&);
};

// These read the handles in place, so a change made through them alters the data the converter
// then reads.
Int32* Ends(Polygon2DData& d) { return reinterpret_cast<Int32*>(*d.contourEnds); }
PolyArcRec* Arcs(Polygon2DData& d) { return reinterpret_cast<PolyArcRec*>(*d.arcs); }

// Each lambda changes one thing in ArchedSquare's data. That data holds 5 vertices, 1 contour,
// contour ends {0, 5}, and one arc at index 1 running from 3 to 4. ArcFromClosingVertex starts at
// closing vertex 5 and ends at 6, past the last vertex. ArcOverTwoEdges spans from 1 to 3.
const MalformedCase malformedCases[] = {
    {"ContourEndBeyondVertices", [](Polygon2DData& d) { Ends(d)[1] = d.nVertices + 5; }},
    {"ContourWithoutVertex", [](Polygon2DData& d) { Ends(d)[1] = 1; }},
    {"MoreVerticesCountedThanHeld", [](Polygon2DData& d) { d.nVertices += 1; }},
    {"MoreContoursCountedThanHeld", [](Polygon2DData& d) { d.nContours = 2; }},
    {"MoreArcsCountedThanHeld", [](Polygon2DData& d) { d.nArcs = 4; }},
    {"NegativeCount", [](Polygon2DData& d) { d.nArcs = -1; }},
    {"ArcFromClosingVertex", [](Polygon2DData& d) { Arcs(d)[1] = {5, 6, 1.0}; }},
    {"ArcOverTwoEdges", [](Polygon2DData& d) { Arcs(d)[1] = {1, 3, 1.0}; }},
};

class MalformedDataTest : public NoLeakTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedDataTest, IsRefused)
{
    Polygon2DData data;
    InitPolygon2DData(&data);
    ConvertPolygon2DToPolygon2DData(data, ArchedSquare());
    GetParam().breakIt(data);
    CustomMultiPolygon2D multi;
    // The output starts non-empty so the test can show that a refused conversion clears it.
    multi.Push(CorePolygon2D());
    EXPECT_THROW(ConvertPolygon2DDataToPolygon2D(multi, data), GeometryException);
    EXPECT_TRUE(multi.IsEmpty());
    FreePolygon2DData(&data);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedDataTest, ::testing::ValuesIn(malformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
