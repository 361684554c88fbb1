// Reals the host turns into whole numbers: a bar's segment count however
// large or strange, a library container's array sizes and part type, a
// parameter handle's dimensions and a curved wall's arc. None of them may
// make the host's own code undefined (the sanitizer build checks that), and
// each gives what the host's documentation says.
#include "tests/unit/simhost/HostTestSupport.hpp"
#include "simhost/library/BarBehaviour.hpp"
#include "simhost/library/LibraryContainer.hpp"
#include "simhost/model/WholeNumbers.hpp"
#include "simhost/view/PlanPicture.hpp"
#include "simhost/scenario/Scenario.hpp"
#include "platform/api/HostRequests.hpp"
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace {

using namespace HostTest;
using SimHost::GdlParam;

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(WholeNumbersTest, ConversionsStayWithinTheRange)
{
    struct Case {
        double value;
        std::optional<Int32> within;  // within [-5, 7]
        Int32 held;                   // held to [-5, 7]
    };
    const Case cases[] = {
        {3, 3, 3},          {3.9, 3, 3},         {-3.9, -3, -3},      {7.99, 7, 7},     {-5.99, -5, -5},
        {8, std::nullopt, 7}, {-6, std::nullopt, -5}, {2147483648.0, std::nullopt, 7},
        {9.3e18, std::nullopt, 7}, {1e308, std::nullopt, 7}, {-1e308, std::nullopt, -5},
        {Inf, std::nullopt, 7}, {-Inf, std::nullopt, -5}, {NaN, std::nullopt, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SimHost::WholeNumberWithin(c.value, -5, 7), c.within);
        EXPECT_EQ(SimHost::WholeNumberHeldTo(c.value, -5, 7), c.held);
    }
    // The ends of Int32 itself.
    const Int32 lowest = std::numeric_limits<Int32>::min(), highest = std::numeric_limits<Int32>::max();
    EXPECT_EQ(SimHost::WholeNumberWithin(2147483647.5, lowest, highest), highest);
    EXPECT_EQ(SimHost::WholeNumberWithin(-2147483648.5, lowest, highest), lowest);
    EXPECT_EQ(SimHost::WholeNumberWithin(2147483648.0, lowest, highest), std::nullopt);
    EXPECT_EQ(SimHost::WholeNumberWithin(-2147483649.0, lowest, highest), std::nullopt);
}

// A bar of three segments (1, 2 and 3 m): the count says how many its
// script sums; the script never reads past the row.
TEST(WholeNumbersTest, BarSegmentCountIsHeldToItsRow)
{
    struct Case {
        double count;
        double length;
    };
    const Case cases[] = {
        {2, 3},   {2.7, 3},   {3, 6},    {4, 6},        {1e9, 6},  {2147483648.0, 6}, {9223372036854775808.0, 6},
        {1e308, 6}, {Inf, 6}, {0, 0},    {-1, 0},       {-2147483649.0, 0}, {-1e308, 0}, {-Inf, 0}, {NaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SimHost::ObjectPart bar;
        bar.params = {Numbers("ironType", 1, 4, {0, 1, c.count, 0}), Numbers("ironData", 1, 3, {1, 2, 3}),
                      Numbers("ironExtraData", 1, 3, {0, 10, 2})};
        SimHost::ComputeBarListing(bar);
        const GdlParam* extra = SimHost::FindParam(bar.params, "ironExtraData");
        const GdlParam* listing = SimHost::FindParam(bar.params, "ironListingData");
        ASSERT_NE(extra, nullptr);
        ASSERT_NE(listing, nullptr);
        EXPECT_EQ(extra->numbers, (std::vector<double>{c.length, 10, 2}));
        ASSERT_EQ(listing->numbers.size(), 5u);
        EXPECT_DOUBLE_EQ(listing->numbers[3], 2 * c.length);
    }
}

// Placed in a host, such a bar is computed again on 'RPAS' and reported.
class PlacedBarCountTest : public HostFixture {};

TEST_F(PlacedBarCountTest, AbsurdCountsAreComputedAndReported)
{
    for (double count : {2147483648.0, 1e308, -1e308, NaN}) {
        SCOPED_TRACE(count);
        SimHost::Element& bar = host->PlaceObject(
            "rf_rebar", {Numbers("ironType", 1, 4, {0, 1, count, 0}), Numbers("ironData", 1, 2, {1.5, 2})});
        API_Element record = Zeroed<API_Element>();
        record.header.guid = bar.guid;
        ASSERT_EQ(Slot<HostSlot::Utility>(*host)(nullptr, RequestCode("RPAS"), &record, nullptr, nullptr), NoError);
        const GdlParam* extra = SimHost::FindParam(bar.Object().params, "ironExtraData");
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(extra->numbers[0], count > 0 ? 3.5 : 0.0);
    }
    std::ostringstream report;
    SimHost::WriteReport(*host, report);
    EXPECT_NE(report.str().find("ironType 1x4: 0 1 2147483648 0"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("ironType 1x4: 0 1 -1e+308 0"), std::string::npos) << report.str();
    EXPECT_EQ(host->recorder.faults.size(), 0u);
}

std::string WriteContainer(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name + ".lcf";
    std::ofstream(path) << text;
    return path;
}

TEST(WholeNumbersTest, ContainerSizesAndPartTypesAreWholeNumbersInRange)
{
    struct Case {
        const char* name;
        const char* entry;  // the line in the part
        const char* partType;
        const char* reason;  // empty: read
    };
    const Case cases[] = {
        {"rows_huge", "numbers a 2147483648 1 : 0", "4", "needs rows and columns from 0 to 10000"},
        {"cols_infinite", "numbers a 1 1e400 : 0", "4", "needs rows and columns from 0 to 10000"},
        {"rows_fraction", "numbers a 1.5 2 : 0", "4", "needs rows and columns from 0 to 10000"},
        {"rows_negative", "texts a -1 2 : \"x\"", "4", "needs rows and columns from 0 to 10000"},
        {"cells_many", "numbers a 10000 10000 : 0", "4", "has more than 1000000 cells"},
        {"type_huge", "number a 1", "1e308", "needs a whole number as its part type"},
        {"type_fraction", "number a 1", "4.5", "needs a whole number as its part type"},
        {"largest", "numbers a 100 10000 : 1 2", "-7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteContainer(
            c.name, std::string("part p \"{A}-{B}\" ") + c.partType + "\n  " + c.entry + "\nend\n");
        SimHost::LibraryContainer lib;
        std::string error;
        const bool read = SimHost::ReadLibraryContainer(path, lib, error);
        std::remove(path.c_str());
        if (*c.reason == '\0') {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(lib.parts.at(0).partType, -7);
            EXPECT_EQ(lib.parts.at(0).defaults.at(0).numbers.size(), 1000000u);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// A handle whose array has a negative dimension is the add-on's fault: a
// cell count that would wrap to a small or a huge one never reads memory.
class ParamHandleDimensionsTest : public HostFixture {};

TEST_F(ParamHandleDimensionsTest, NegativeDimensionsAreRefused)
{
    const std::pair<Int32, Int32> dimensions[] = {{-1, 1}, {1, -1}, {std::numeric_limits<Int32>::min(), 1 << 30}};
    for (const auto& [dim1, dim2] : dimensions) {
        SCOPED_TRACE(std::to_string(dim1) + " x " + std::to_string(dim2));
        API_AddParType** handle = SimHost::BuildParamHandle({Numbers("ironData", 1, 1, {2})});
        (*handle)[0].dim1 = dim1;
        (*handle)[0].dim2 = dim2;
        SimHost::GdlParams read;
        std::string fault;
        EXPECT_FALSE(SimHost::ReadParamHandle(handle, read, fault));
        EXPECT_NE(fault.find("parameter 'ironData' has the dimensions"), std::string::npos) << fault;
        (*handle)[0].dim1 = 1;
        (*handle)[0].dim2 = 1;
        SimHost::KillParamHandle(&handle);
    }
}

// A curved wall whose arc angle the add-on wrote out of all range still has
// a body and a plan: at most a turn's facets.
TEST(WholeNumbersTest, ArcAnglesOutOfRangeGiveABoundedBody)
{
    SimHost::WallPart almostRound;
    almostRound.record.angle = 6.28;
    const USize most = SimHost::BuildWallBody(almostRound).polygons.size();
    for (double angle : {1e308, -1e308, 2147483648.0 * 0.2, Inf, NaN}) {
        SCOPED_TRACE(angle);
        SimHost::WallPart wall;
        wall.record.angle = angle;
        EXPECT_LE(SimHost::BuildWallBody(wall).polygons.size(), most);
        SimHost::BuildWallPlanPolygon(wall);
    }
}

// A section box, or an outline, far beside the picture or across the whole
// range of the doubles draws nothing there and touches no pixel it has not.
TEST(WholeNumbersTest, PicturesOfOutlinesAtTheEndsOfTheRangeStayInside)
{
    using SimHost::PlanShape;
    const std::vector<std::vector<API_Coord>> rings = {
        {{1e300, 0}, {2e300, 0}, {2e300, 1}, {1e300, 1}},
        {{-1e300, -1e300}, {-2e300, -1e300}, {-2e300, -2e300}},
        {{-1.7e308, 0}, {1.7e308, 0}, {1.7e308, 1}},
        {{0, -1.7e308}, {1, 1.7e308}, {-1, 1.7e308}},
    };
    for (const auto& ring : rings)
        for (PlanShape::Kind kind : {PlanShape::Kind::Section, PlanShape::Kind::Wall}) {
            PlanShape shape;
            shape.kind = kind;
            shape.rings = {ring};
            // The second box maps a model unit to about a pixel.
            for (const API_Box& box :
                 {API_Box{-1, -1, 1, 1}, API_Box{-13.8, -13.8, 13.8, 13.8}, API_Box{-1e308, -1e308, 1e308, 1e308}}) {
                const GX::Jpeg::Pixels pixels = SimHost::DrawPlan({shape}, box, 40, 30, false);
                EXPECT_EQ(pixels.rgb.size(), 40u * 30 * 3);
            }
        }
}

}  // namespace
