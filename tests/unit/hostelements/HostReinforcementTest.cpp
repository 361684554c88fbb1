// One layer's object on a slab or a plane roof: position, angle, level,
// outline and placement parameters, and the elements that get nothing.
#include "tests/support/FakeHostTable.hpp"
#include "addon/services/GdlParams.hpp"
#include "addon/hostelements/HostReinforcement.hpp"
#include "tests/unit/schedule/ScheduleTestSupport.hpp"
#include "platform/gs/MathConstants.hpp"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace HostReinforcementTests {

// What CreateElement reads back from one created object; -1 stays where ParamValue found no record
// of that name.
struct Placed {
    API_ObjectType object;
    std::vector<double> coords;
    double thickness = -1, angleY = -1, wall = -1;
};

// One plane of a roof of several, as the host hands it to the decomposer.
struct FakePlane {
    // SetUserData records these three words in the order the objects are placed.
    API_ElemPartId id;
    double slope;
    std::vector<API_Coord> outline;
};

// The one element the fake slots answer for, reached through g_host; `log` keeps the slot calls in
// order so tests can compare the whole sequence.
struct ElementHost {
    API_Element element;
    std::vector<FakePlane> planes;
    std::vector<std::vector<Int32>> userData;  // per object, the part id written
    std::vector<API_Coord> outline;  // closed by the host
    // Anything but NoError is answered by GetMemo before any handle is made.
    GSErrCode memoResult = NoError;
    std::vector<Placed> placed;
    std::vector<std::string> log;
    ElementHost() { std::memset(static_cast<void*>(&element), 0, sizeof element); }
};

// Set in SetUp and cleared in TearDown; every slot function dereferences it.
ElementHost* g_host = nullptr;

// The lambda overwrites `v` on each record of the name, so the last one visited wins, and -1 stays
// when there is none.
double ParamValue(API_AddParType** params, const char* name)
{
    double v = -1;
    GdlParams::ForEachNamed(params, name, [&](API_AddParType& r) { v = GdlParams::Number(r); });
    return v;
}

// The ZombieElemID type makes every read fail, as the "unreadable element" case needs.
GSErrCode GetElement(HostToken, API_Element* e)
{
    if (g_host->element.header.typeID == API_ZombieElemID)
        return APIERR_BADID;
    std::memcpy(static_cast<void*>(e), &g_host->element, sizeof *e);
    return NoError;
}

GSErrCode GetMemo(HostToken, API_Guid, API_ElementMemo* memo, UInt64 mask)
{
    // The mask is logged as a decimal number, which is why the tests expect "GetMemo 1".
    g_host->log.push_back("GetMemo " + std::to_string(mask));
    if (g_host->memoResult != NoError)
        return g_host->memoResult;
    const std::vector<API_Coord>& o = g_host->outline;
    const Int64 n = static_cast<Int64>(o.size());
    // n + 2 entries: entry 0 unused, 1..n the points, n + 1 the first point again. A square gives
    // 6 entries and pends[1] = 5.
    memo->coords = reinterpret_cast<API_Coord**>(BMhAllClear((n + 2) * static_cast<Int64>(sizeof(API_Coord))));
    for (Int64 i = 0; i < n; ++i)
        (*memo->coords)[i + 1] = o[static_cast<size_t>(i)];
    if (n > 0)
        (*memo->coords)[n + 1] = o[0];
    // pends[0] stays 0 from the clear; pends[1] is the last coordinate index of the one ring.
    memo->pends = reinterpret_cast<Int32**>(BMhAllClear(2 * static_cast<Int64>(sizeof(Int32))));
    (*memo->pends)[1] = static_cast<Int32>(n + 1);
    return NoError;
}

// Frees the params as well as the three handles and nulls the fields. Both the add-on's memos and
// the memos Decompose builds come through here.
GSErrCode DisposeMemo(API_ElementMemo* memo)
{
    KillParams(memo->params);
    GSHandle h = reinterpret_cast<GSHandle>(memo->coords);
    BMhKill(&h);
    h = reinterpret_cast<GSHandle>(memo->pends);
    BMhKill(&h);
    h = reinterpret_cast<GSHandle>(memo->parcs);
    BMhKill(&h);
    memo->coords = nullptr;
    memo->pends = nullptr;
    memo->parcs = nullptr;
    return NoError;
}

// Logs only the requested type, as its number, and finds no elements.
GSErrCode Connected(HostToken, API_Guid, API_ElemTypeID type, GS::Array<API_Guid>*)
{
    g_host->log.push_back("GetConnectedElements " + std::to_string(type));
    return NoError;
}

// Reads et_coords row by row, three columns per row (i / 3 the row, i % 3 the column), so 15
// values give 5 rows.
GSErrCode CreateElement(HostToken, API_Element* e, API_ElementMemo* memo)
{
    Placed p;
    p.object = e->object;
    GdlParams::ForEachNamed(memo->params, "et_coords", [&](API_AddParType& r) {
        for (Int32 i = 0; i < r.dim1 * r.dim2; ++i)
            p.coords.push_back(GdlParams::ArrayNumber(r, i / 3, i % 3));
    });
    p.thickness = ParamValue(memo->params, "et_thickness");
    p.angleY = ParamValue(memo->params, "ironAngleY");
    p.wall = ParamValue(memo->params, "wall_reinforcement");
    g_host->placed.push_back(p);
    g_host->log.push_back("CreateElement");
    // Only the first word of the created object's GUID is set; the rest stays as the add-on passed
    // it.
    e->header.guid.time_low = 99;
    return NoError;
}

// The memo of a closed ring (entry 0 unused), as the host lays one out.
void FillMemo(const std::vector<API_Coord>& o, API_ElementMemo* memo)
{
    const Int64 n = static_cast<Int64>(o.size());
    memo->coords = reinterpret_cast<API_Coord**>(BMhAllClear((n + 2) * static_cast<Int64>(sizeof(API_Coord))));
    for (Int64 i = 0; i < n; ++i)
        (*memo->coords)[i + 1] = o[static_cast<size_t>(i)];
    if (n > 0)
        (*memo->coords)[n + 1] = o[0];
    memo->pends = reinterpret_cast<Int32**>(BMhAllClear(2 * static_cast<Int64>(sizeof(Int32))));
    (*memo->pends)[1] = static_cast<Int32>(n + 1);
}

// For each fake plane, builds a zeroed roof with fixed level 1, thickness 0.2, floor 2 and posSign
// true, plus the plane's slope, and hands it to ConvertPlane. The pivot line is the outline's
// first two points, so each outline needs at least two. Objects are thus created inside this call,
// after "DecomposeElement" is logged.
GSErrCode Decompose(HostToken, API_Guid roof, API_ElementDecomposerInterface* decomposer)
{
    g_host->log.push_back("DecomposeElement");
    for (const FakePlane& fp : g_host->planes) {
        API_Element plane;
        std::memset(static_cast<void*>(&plane), 0, sizeof plane);
        plane.header.typeID = API_RoofID;
        plane.header.floorInd = 2;
        plane.roof.level = 1.0;
        plane.roof.thickness = 0.2;
        plane.roof.angle = fp.slope;
        plane.roof.pivotBegin = fp.outline[0];
        plane.roof.pivotEnd = fp.outline[1];
        plane.roof.posSign = true;
        API_ElementMemo memo;
        std::memset(static_cast<void*>(&memo), 0, sizeof memo);
        FillMemo(fp.outline, &memo);
        EXPECT_EQ(decomposer->ConvertPlane(roof, fp.id, plane, memo), NoError);
        // Each plane's memo is freed right after its conversion, so the leak check in TearDown
        // covers it.
        DisposeMemo(&memo);
    }
    return NoError;
}

GSErrCode SetUserData(HostToken, API_Elem_Head*, const API_ElementUserData* data)
{
    // The part id is the first 12 bytes of the handle, read as three Int32.
    std::vector<Int32> id(3);
    std::memcpy(id.data(), *data->dataHdl, 12);
    EXPECT_EQ(data->dataVersion, 1);
    EXPECT_EQ(data->platformSign, 0x5757);
    g_host->userData.push_back(id);
    return NoError;
}

// Serves LinkElements: every link succeeds.
GSErrCode Succeed(HostToken, API_Guid, API_Guid, Int32) { return NoError; }
GSErrCode Observe(HostToken, API_Guid, UInt32)
{
    g_host->log.push_back("AttachElementObserver");
    return NoError;
}
GSErrCode Utility(HostToken, API_RequestCode, void*, void*, void*) { return NoError; }
// Logs the text and answers 1.
Int32 Report(HostToken, const char* text, bool)
{
    g_host->log.push_back(std::string("Report ") + text);
    return 1;
}

class HostReinforcementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The live handle count is taken before anything is made, for the leak check in TearDown.
        before = GS::LiveMemoryHandleCount();
        g_host = &host;
        table.Set<HostSlot::GetElement>(&GetElement)
            .Set<HostSlot::GetMemo>(&GetMemo)
            .Set<HostSlot::DisposeMemo>(&DisposeMemo)
            .Set<HostSlot::GetConnectedElements>(&Connected)
            .Set<HostSlot::CreateElement>(&CreateElement)
            .Set<HostSlot::LinkElements>(&Succeed)
            .Set<HostSlot::AttachElementObserver>(&Observe)
            .Set<HostSlot::Utility>(&Utility)
            .Set<HostSlot::Report>(&Report)
            .Set<HostSlot::DecomposeElement>(&Decompose)
            .Set<HostSlot::SetUserData>(&SetUserData)
            .Install();
        // A zeroed object template for every test.
        std::memset(static_cast<void*>(&objectTemplate), 0, sizeof objectTemplate);
    }
    void TearDown() override
    {
        table.Uninstall();
        g_host = nullptr;
        EXPECT_EQ(GS::LiveMemoryHandleCount(), before) << "a memory handle leaked";
    }
    FakeHostTable table;
    // Gives every placement parameter -1 and et_thickness twice, calls the placer, then reads the
    // list again: both thickness records must hold the thickness of the last object placed. The
    // default zero sector stands for a layer of the complex object.
    PlacingResult Run(const API_Sector& sector = {{0, 0}, {0, 0}})
    {
        ParamsBuilder b;
        b.Numbers("et_coords", 1, 3, {0, 0, 0}).Number("et_thickness", -1).Number("et_thickness", -1).Number("ironAngleY", -1)
            .Number("wall_reinforcement", -1);
        API_AddParType** params = b.Build();
        const PlacingResult result = GenerateHostReinforcement(host.element.header.guid, objectTemplate, params, sector);
        // Both et_thickness records hold the value.
        std::vector<double> thickness;
        GdlParams::ForEachNamed(params, "et_thickness", [&](API_AddParType& r) { thickness.push_back(GdlParams::Number(r)); });
        // Only checked when an object was placed.
        if (!host.placed.empty()) {
            EXPECT_EQ(thickness, (std::vector<double>(2, host.placed.back().thickness)));
        }
        KillParams(params);
        return result;
    }

    ElementHost host;
    API_Element objectTemplate;
    Int64 before = 0;
};

TEST_F(HostReinforcementTest, SlabObjectAlongThePickedEdge)
{
    host.element.header.typeID = API_SlabID;
    host.element.slab = {0.2, 1.0, 0.5, {}, 0};
    host.outline = {{10, 20}, {14, 20}, {14, 23}, {10, 23}};
    struct Case {
        API_Sector edge;
        double angle;
        std::vector<double> coords;
    };
    const double q = GS::HalfPi;
    // The edge runs from (14,20) to (14,23), straight up, so angle π/2. Offsets from the first
    // vertex (10,20) turn by -90°: (4,0) becomes (0,-4), (4,3) becomes (3,-4), (0,3) becomes
    // (3,0). With the zero sector the offsets stay as they are: (4,0), (4,3), (0,3).
    const Case cases[] = {
        {{{14, 20}, {14, 23}}, q, {0, 0, 0, 0, 0, -4, 0, 3, -4, 0, 3, 0, -1, 0, 0}},
        // A zero sector (a layer of the complex object) gives angle 0.
        {{{0, 0}, {0, 0}}, 0.0, {0, 0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 3, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        host.placed.clear();
        host.log.clear();
        Run(c.edge);
        ASSERT_EQ(host.placed.size(), 1u);
        const Placed& p = host.placed[0];
        EXPECT_DOUBLE_EQ(p.object.angle, c.angle);
        EXPECT_DOUBLE_EQ(p.object.level, 1.5);
        EXPECT_DOUBLE_EQ(p.object.pos.x, 10);
        EXPECT_DOUBLE_EQ(p.object.pos.y, 20);
        ASSERT_EQ(p.coords.size(), c.coords.size());
        for (size_t i = 0; i < c.coords.size(); ++i)
            EXPECT_NEAR(p.coords[i], c.coords[i], 1e-12) << i;
        EXPECT_DOUBLE_EQ(p.thickness, 0.2);
        EXPECT_EQ(p.angleY, 0.0);
        EXPECT_EQ(p.wall, 0.0);
        // A slab reads its outline with mask 1, with no connected-elements query.
        EXPECT_EQ(host.log, (std::vector<std::string>{"GetMemo 1", "CreateElement", "AttachElementObserver"}));
    }
}

TEST_F(HostReinforcementTest, PlaneRoofBySideFlag)
{
    // tan a ≈ 0.5774 and cos a ≈ 0.8660, so the level below is about 3 + 1.1547 + 0.2887 = 4.4434
    // when the roof rises and about 2.1340 when it falls.
    const double a = GS::Pi / 6;  // 30 degrees
    host.element.header.typeID = API_RoofID;
    host.element.roof.level = 3.0;
    host.element.roof.thickness = 0.25;
    host.element.roof.angle = a;
    host.element.roof.pivotBegin = {0, 0};
    host.element.roof.pivotEnd = {10, 0};
    host.outline = {{0, 2}, {10, 2}, {10, 6}, {0, 6}};
    for (bool rises : {true, false}) {
        host.placed.clear();
        host.element.roof.posSign = rises;
        Run();
        ASSERT_EQ(host.placed.size(), 1u);
        const Placed& p = host.placed[0];
        const double s = rises ? 1.0 : -1.0;
        EXPECT_DOUBLE_EQ(p.angleY, a * s);
        // The first vertex lies 2 to the left of the pivot line.
        EXPECT_NEAR(p.object.level, 3.0 + 2 * std::tan(a) * s + 0.25 / std::cos(a), 1e-12);
        EXPECT_DOUBLE_EQ(p.object.angle, 0.0);
        // Across the pivot line at true length along the slope; every row 0.
        ASSERT_EQ(p.coords.size(), 15u);
        // The outline runs 4 across the pivot line (y from 2 to 6); along the slope that is 4 /
        // cos 30° ≈ 4.6188.
        EXPECT_NEAR(p.coords[3 * 2 + 2], 4 / std::cos(a), 1e-12);
        for (size_t r = 0; r < 4; ++r)
            EXPECT_EQ(p.coords[3 * r], 0.0);
        EXPECT_DOUBLE_EQ(p.thickness, 0.25);
    }
    // The log is not cleared between the two runs; only the first run's opening entries are
    // checked.
    EXPECT_EQ(host.log.front(), "GetMemo 1");
    EXPECT_EQ(host.log[1], "GetConnectedElements 44");
}

TEST_F(HostReinforcementTest, RoofOfSeveralPlanesGetsOneObjectPerPlaneWithItsPartId)
{
    const double a = GS::Pi / 6;
    host.element.header.typeID = API_RoofID;
    host.element.roof.roofClass = 1;
    // Plane ids are three words; the upright plane with id {0,0,2} gets no object.
    host.planes = {
        {{0, 0, 1}, a, {{0, 0}, {10, 0}, {10, 4}, {0, 4}}},
        // An upright plane has no true length across its pivot line.
        {{0, 0, 2}, GS::HalfPi, {{0, 4}, {10, 4}, {10, 8}, {0, 8}}},
        {{3, 0, 7}, a, {{10, 0}, {10, 4}, {12, 4}}},
    };
    Run();
    ASSERT_EQ(host.placed.size(), 2u);
    // Only the two sloped planes are placed, and each gets its own part id.
    EXPECT_EQ(host.userData, (std::vector<std::vector<Int32>>{{0, 0, 1}, {3, 0, 7}}));
    const Placed& second = host.placed[1];
    // The third plane pivots from (10,0) to (10,4), straight up, hence π/2; its three points give
    // 4 rows, 12 values.
    EXPECT_DOUBLE_EQ(second.object.angle, GS::HalfPi);
    EXPECT_DOUBLE_EQ(second.angleY, a);
    EXPECT_DOUBLE_EQ(second.thickness, 0.2);
    EXPECT_EQ(second.coords.size(), 12u);
    // The roof itself gets no object and its observer once, after the planes.
    EXPECT_EQ(host.log, (std::vector<std::string>{"GetConnectedElements 44", "DecomposeElement", "CreateElement",
                                                  "CreateElement", "AttachElementObserver"}));
}

TEST_F(HostReinforcementTest, ElementsThatGetNothing)
{
    // A failed read fails the element (its step is taken back); an outline
    // without an area or with a value that is no number is no outline.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        API_ElemTypeID type;
        double slope;
        std::vector<API_Coord> outline;
        GSErrCode memoResult;
        std::vector<std::string> log;
        PlacingResult result;
    };
    const std::vector<API_Coord> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const PlacingResult none = PlacingResult::NoOutline, failed = PlacingResult::Failed;
    const Case cases[] = {
        {"unreadable element", API_ZombieElemID, 0, square, NoError, {}, failed},
        {"another type", API_ColumnID, 0, square, NoError, {"Report error: bad ac elem type"}, PlacingResult::Done},
        {"unreadable slab outline", API_SlabID, 0, square, APIERR_MEMFULL, {"GetMemo 1"}, failed},
        {"slab without outline", API_SlabID, 0, {}, NoError, {"GetMemo 1"}, none},
        {"slab of NaN", API_SlabID, 0, {{0, 0}, {nan, 0}, {1, 1}}, NoError, {"GetMemo 1"}, none},
        {"slab of huge values", API_SlabID, 0, {{0, 0}, {1e308, 0}, {1e308, 1e308}, {-1e308, 1e308}}, NoError,
         {"GetMemo 1"}, none},
        {"collinear slab", API_SlabID, 0, {{0, 0}, {1, 0}, {2, 0}}, NoError, {"GetMemo 1"}, none},
        {"slab of two distinct points", API_SlabID, 0, {{0, 0}, {1, 0}, {0, 0}, {1, 0}}, NoError, {"GetMemo 1"}, none},
        {"upright roof", API_RoofID, GS::HalfPi, square, NoError, {"GetMemo 1", "GetConnectedElements 44"}, none},
        {"unreadable roof outline", API_RoofID, 0, square, APIERR_MEMFULL, {"GetMemo 1"}, failed},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh host, so no log or outline carries over.
        host = ElementHost();
        host.element.header.typeID = c.type;
        host.element.roof.angle = c.slope;
        host.element.roof.pivotEnd = {1, 0};
        host.outline = c.outline;
        host.memoResult = c.memoResult;
        // Only slab cases set the slab fields, after the roof lines.
        if (c.type == API_SlabID)
            host.element.slab = {0.2, 0, 0, {}, 0};
        // Run uses its default zero sector.
        EXPECT_EQ(Run(), c.result) << c.name;
        EXPECT_EQ(host.log, c.log) << c.name;
    }
}

// Whether a wall object's side runs the wall's way decides its angle, its
// start point, its face request and `et_bSameDirection`: the two
// directions must differ by strictly less than 0.002, compared as they
// are, not reduced modulo a full turn.
TEST(SameDirectionTest, DirectionsWithinStrictlyLessThanTwoThousandthsRadian)
{
    const double degree = GS::Pi / 180;
    // A direction of `degrees`, as the side or the wall's reference line
    // from the origin gives it.
    auto along = [&](double degrees) {
        // Direction of the line from the origin to the unit point at that angle; ±179.9° come back
        // as they are, so 359.8° apart.
        return Placing::Direction({0, 0}, {std::cos(degrees * degree), std::sin(degrees * degree)});
    };
    struct Case {
        const char* what;
        double wall, side;
        bool same;
    };
    // A strict bound: 0.0019 apart passes, exactly 0.002 fails in either order. along(179.95)
    // against along(-179.95) differ by about 6.2814 as numbers, though only about 0.0017 round the
    // half turn.
    const Case cases[] = {
        {"equal", 0.7, 0.7, true},
        {"0.001 apart", 0, 0.001, true},
        {"0.001 apart the other way", 0.001, 0, true},
        {"0.0019 apart", -1.0, -1.0019, true},
        {"exactly 0.002 apart", 0, 0.002, false},
        {"exactly 0.002 apart the other way", 0.002, 0, false},
        {"0.002 apart across zero", 0.001, -0.001, false},
        {"0.0021 apart", 0, 0.0021, false},
        {"0.01 apart", 2.0, 2.01, false},
        {"opposite", 0, GS::Pi, false},
        {"179.9 against -179.9 degrees", along(-179.9), along(179.9), false},
        {"-179.9 against 179.9 degrees", along(179.9), along(-179.9), false},
        // Only 0.1 degree apart round the half turn, yet not the same.
        {"179.95 against -179.95 degrees", along(-179.95), along(179.95), false},
        {"179.9 against 179.95 degrees", along(179.9), along(179.95), true},
    };
    // The wall direction goes first, the side second.
    for (const Case& c : cases)
        EXPECT_EQ(Placing::SameDirection(c.wall, c.side), c.same)
            << c.what << ": wall " << c.wall << ", side " << c.side;
}

}  // namespace HostReinforcementTests
