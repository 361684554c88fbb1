// The rows a run gives the cutting-list object and the width of its data.
#include "addon/schedule/ListObject.hpp"
#include "tests/unit/schedule/ScheduleTestSupport.hpp"
#include <algorithm>
#include <cmath>

namespace {

// Builds a Bar of three data values and marks it a stirrup instead of a bar. The test on
// individual groups expects its row to read type 0, 1, 3, 0 and data 1, 2, 3, the same as a plain
// Bar({1, 2, 3}).
IronProperties Stirrup()
{
    IronProperties p = Bar({1, 2, 3});
    p.isBar = false;
    p.isStirrup = true;
    return p;
}

// A complex key of sub-bars: ID (nullptr: absent), form, data count.
struct SubBar {
    const char* id;
    double form;
    double count;
};

// Builds one complex record with one listing row per sub-bar and wraps it in a new complex group
// whose key and only member are that record. The pointer is returned so a test can shorten the
// record's arrays afterwards.
ComplexIronProperties* AddComplex(RunGroups& run, const std::vector<SubBar>& bars, const std::string& groupId = "1")
{
    auto record = MakeHostObject<ComplexIronProperties>();
    record->isListing = true;
    record->listingRows = static_cast<Int32>(bars.size());
    record->count = record->listingRows;
    std::vector<double> type, data, extra;
    std::vector<std::string> ids, qualities;
    bool allPresent = true;
    record->listingColumns.Resize(record->listingRows);
    for (size_t i = 0; i < bars.size(); ++i) {
        // Four type values per sub-bar: the form goes first and the declared data count third, the
        // positions the runs below treat as form and count.
        type.insert(type.end(), {bars[i].form, 1, bars[i].count, 0});
        allPresent = allPresent && bars[i].id != nullptr;
        ids.push_back(bars[i].id != nullptr ? bars[i].id : "");
        qualities.push_back("Q" + std::to_string(i));
        // Ten extra values per sub-bar: sub-bar i holds 100i to 100i + 9, so sub-bar 2 starts at
        // 200.
        for (int c = 0; c < 10; ++c)
            extra.push_back(100.0 * static_cast<double>(i) + c);
        // Five listing columns per sub-bar: sub-bar 0 gets 10 to 14 and sub-bar 1 gets 20 to 24.
        for (int c = 0; c < 5; ++c)
            record->listingColumns.At(static_cast<Int32>(i), c) = 10.0 * static_cast<double>(i + 1) + c;
    }
    // Every sub-bar has the widest row's values: row i holds 10i + 1, 10i + 2, ...
    Int32 m = 0;
    // The width goes through DataValueCount, so a fractional, negative or NaN count is measured
    // the same way as in the code under test.
    for (const SubBar& b : bars)
        m = std::max(m, DataValueCount(b.count));
    for (size_t i = 0; i < bars.size(); ++i)
        for (Int32 d = 0; d < m; ++d)
            data.push_back(10.0 * static_cast<double>(i) + d + 1);
    record->ironType.Set(type);
    record->ironData.Set(data);
    record->ironExtraData.Set(extra);
    // An absent ID is one the record's list does not reach: only a trailing
    // sub-bar can be without one here.
    if (!allPresent)
        ids.resize(static_cast<size_t>(std::find_if(bars.begin(), bars.end(), [](const SubBar& b) { return b.id == nullptr; }) - bars.begin()));
    record->ironIds.Set(ids);
    record->qualityTexts.Set(qualities);
    // Keep takes over the record. Push's result is then used as the index to fetch the new group.
    ComplexIronProperties* kept = run.Keep(std::move(record));
    ComplexIronArrayByProperty* group = run.complexGroups[run.complexGroups.Push(MakeHostObject<ComplexIronArrayByProperty>())];
    group->key = kept;
    group->id = groupId;
    group->members.Push(kept);
    return kept;
}

// ListRows.strings holds two entries per row, the ID and then the quality, as in {"A", "Q0", "B",
// "Q2"}. Every even entry is therefore a row's ID.
std::vector<std::string> RowIds(const ListRows& rows)
{
    std::vector<std::string> ids;
    for (size_t i = 0; i < rows.strings.size(); i += 2)
        ids.push_back(rows.strings[i]);
    return ids;
}

// Only listed bars and stirrups give rows. Group A's three listing rows give three rows, stirrup C
// gives one, and unlisted B and concrete D give none: 4 in all.
TEST(ListRowsTest, IndividualGroupsGiveRowsByKind)
{
    RunGroups run;
    IronProperties listed = Bar({1, 2, 3});
    listed.ironType = Rows({{0, 1, 3, 0}, {0, 2, 3, 0}, {0, 3, 3, 0}});
    listed.ironData = Rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The first row has a full ten extra values, and the other two have only one each.
    listed.ironExtraData = Rows({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11}, {21}});
    listed.listingColumns = Listing({{1, 0.012, 2, 2, 0.1}, {2, 0.012, 3, 6, 0.2}, {3, 0.012, 4, 12, 0.3}});
    AddGroup(run, listed, 1, "A");
    IronProperties unlisted = Bar({1});
    unlisted.isListing = false;
    AddGroup(run, unlisted, 2, "B");
    AddGroup(run, Stirrup(), 3, "C");
    IronProperties concrete = Bar({1});
    concrete.isBar = false;
    concrete.isConcrete = true;
    AddGroup(run, concrete, 4, "D");

    EXPECT_EQ(CountListRows(run.groups, &run.complexGroups), 4);
    const ListRows rows = BuildListRows(run.groups, &run.complexGroups);
    ASSERT_EQ(rows.rows, 4);
    EXPECT_EQ(RowIds(rows), (std::vector<std::string>{"A", "A", "A", "C"}));
    // The first row's quality.
    EXPECT_EQ(rows.strings[1], "B500B");
    // The width is the widest declared data count, 3 here.
    EXPECT_EQ(rows.width, 3);
    // The type has four values per row, so 4 rows give 16.
    EXPECT_EQ(rows.type, (std::vector<double>{0, 1, 3, 0, 0, 2, 3, 0, 0, 3, 3, 0, 0, 1, 3, 0}));
    EXPECT_EQ(rows.data, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}));
    // Extra data has ten slots per row: 4 rows times 10 gives 40.
    ASSERT_EQ(rows.extra.size(), 40u);
    EXPECT_EQ(std::vector<double>(rows.extra.begin(), rows.extra.begin() + 10), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A row of fewer than ten extra values is padded, never read past.
    EXPECT_EQ(std::vector<double>(rows.extra.begin() + 10, rows.extra.begin() + 20), (std::vector<double>{11, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Listing has five values per row, so this slice is A's second row.
    EXPECT_EQ(std::vector<double>(rows.listing.begin() + 5, rows.listing.begin() + 10), (std::vector<double>{2, 0.012, 3, 6, 0.2}));
}

// Passing nullptr for the complex groups is allowed. With no listed bar or stirrup, the count and
// the width are both zero.
TEST(ListRowsTest, ConcreteAndUnlistedGroupsGiveNone)
{
    RunGroups run;
    IronProperties concrete = Bar({1});
    concrete.isBar = false;
    concrete.isConcrete = true;
    AddGroup(run, concrete, 1, "1");
    IronProperties unlisted = Bar({1});
    unlisted.isListing = false;
    AddGroup(run, unlisted, 2, "2");
    EXPECT_EQ(CountListRows(run.groups, nullptr), 0);
    EXPECT_EQ(BuildListRows(run.groups, nullptr).width, 0);
}

// One case: a label used as the test name, the sub-bars in order, and the row IDs expected in
// order.
struct RunCase {
    const char* name;
    std::vector<SubBar> bars;
    std::vector<std::string> rowIds;
};

class ComplexRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(ComplexRunsTest, SubBarsFallIntoRuns)
{
    RunGroups run;
    AddComplex(run, GetParam().bars);
    EXPECT_EQ(CountListRows(run.groups, &run.complexGroups), static_cast<Int32>(GetParam().rowIds.size()));
    EXPECT_EQ(RowIds(BuildListRows(run.groups, &run.complexGroups)), GetParam().rowIds);
}

// Consecutive sub-bars with equal IDs form one run, which gives one row. A run whose first sub-bar
// has form 90 gives none, even when a later sub-bar has form 0. A form of 90.000001 still counts
// as 90, but 90.1 does not. A trailing sub-bar without an ID still gives a row, with an empty ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComplexRunsTest,
    ::testing::Values(RunCase{"PairsOfEqualIds", {{"A", 0, 2}, {"A", 0, 2}, {"B", 0, 2}, {"B", 0, 2}}, {"A", "B"}},
                      RunCase{"RunBegunByAnUnlistedSubBar", {{"A", 90, 2}, {"A", 0, 2}, {"B", 0, 2}}, {"B"}},
                      RunCase{"UnlistedSubBarBeginsItsRun", {{"A", 0, 2}, {"B", 90, 2}, {"B", 0, 2}, {"C", 0, 2}}, {"A", "C"}},
                      RunCase{"FormNear90IsUnlisted", {{"A", 90.000001, 2}, {"B", 90.1, 2}}, {"B"}},
                      RunCase{"AbsentIdsShowEmpty", {{"A", 0, 2}, {nullptr, 0, 2}}, {"A", ""}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(ListRowsTest, ARunSumsItsListedSubBars)
{
    RunGroups run;
    AddComplex(run, {{"A", 0, 2}, {"A", 0, 2}, {"B", 0, 2}, {"B", 0, 2}});
    const ListRows rows = BuildListRows(run.groups, &run.complexGroups);
    ASSERT_EQ(rows.rows, 2);
    // Listing rows of the sub-bars: 10+i*10 + column; columns 0, 3, 4 summed,
    // 1 and 2 from the run's last listed sub-bar.
    EXPECT_EQ(std::vector<double>(rows.listing.begin(), rows.listing.begin() + 5), (std::vector<double>{30, 21, 22, 36, 38}));
    // Run B: 30 + 40 = 70, 41 and 42 from sub-bar 3, 33 + 43 = 76, and 34 + 44 = 78.
    EXPECT_EQ(std::vector<double>(rows.listing.begin() + 5, rows.listing.end()), (std::vector<double>{70, 41, 42, 76, 78}));
    // The row's other values are its first sub-bar's.
    EXPECT_EQ(rows.strings, (std::vector<std::string>{"A", "Q0", "B", "Q2"}));
    // The second row's first extra value comes from sub-bar 2: 100 × 2 + 0 = 200.
    EXPECT_EQ(rows.extra[10], 200);
    // The width is 2, so the second row's data is sub-bar 2's 10 × 2 + 1 and 10 × 2 + 2.
    EXPECT_EQ(std::vector<double>(rows.data.begin() + 2, rows.data.end()), (std::vector<double>{21, 22}));

    // An unlisted sub-bar in a run adds nothing.
    RunGroups other;
    AddComplex(other, {{"A", 0, 2}, {"A", 90, 2}});
    const ListRows one = BuildListRows(other.groups, &other.complexGroups);
    // Only sub-bar 0's listing 10 to 14 remains, because the form-90 sub-bar is not added.
    EXPECT_EQ(one.listing, (std::vector<double>{10, 10 + 1, 10 + 2, 13, 14}));
}

// Declared counts of 3, 5 and 4 give width 5. Shorter rows are filled with zeros up to that width.
TEST(ListRowsTest, WidestRowDecidesAndShortRowsArePadded)
{
    RunGroups run;
    AddGroup(run, Bar({1, 2, 3}), 1, "1");
    AddGroup(run, Bar({1, 2, 3, 4, 5}), 2, "2");
    AddComplex(run, {{"K", 0, 4}});
    const ListRows rows = BuildListRows(run.groups, &run.complexGroups);
    ASSERT_EQ(rows.width, 5);
    EXPECT_EQ(rows.data, (std::vector<double>{1, 2, 3, 0, 0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 0}));
}

// DataValueCount cuts toward zero. Zero, negative and NaN counts give 0, and a huge count is
// capped at MaxListDataValues.
TEST(ListRowsTest, DeclaredCountsThatAreNoCountGiveNoWidth)
{
    struct Case {
        double declared;
        Int32 count;
    } cases[] = {{0, 0}, {-3, 0}, {0.9, 0}, {2.9, 2}, {std::nan(""), 0}, {1e300, MaxListDataValues}};
    for (const Case& c : cases)
        EXPECT_EQ(DataValueCount(c.declared), c.count) << c.declared;

    // Every listed object declaring 0 values: rows, but no data width.
    RunGroups run;
    IronProperties empty = Bar({});
    AddGroup(run, empty, 1, "1");
    const ListRows rows = BuildListRows(run.groups, nullptr);
    EXPECT_EQ(rows.rows, 1);
    EXPECT_EQ(rows.width, 0);
}

// The bar has two listing rows but only one data row, so its second row reads zeros. The complex
// data is cut to 4 values, so sub-bar 1 keeps only its 11 and reads zeros after it. Cleared extra
// data gives 40 zeros, and the type is padded to 4 rows × 4.
TEST(ListRowsTest, KeyArraysShorterThanTheirRowsReadAsZero)
{
    RunGroups run;
    IronProperties bar = Bar({1, 2});
    bar.listingColumns = Listing({{1, 0.012, 2, 2, 0.1}, {2, 0.012, 3, 6, 0.2}});  // two rows, one of everything else
    AddGroup(run, bar, 1, "1");
    ComplexIronProperties* k = AddComplex(run, {{"A", 0, 3}, {"B", 0, 3}});
    k->ironData.values.resize(4);  // short of the second sub-bar's row
    k->ironExtraData.values.clear();
    const ListRows rows = BuildListRows(run.groups, &run.complexGroups);
    ASSERT_EQ(rows.rows, 4);
    ASSERT_EQ(rows.width, 3);
    EXPECT_EQ(rows.data, (std::vector<double>{1, 2, 0, 0, 0, 0, 1, 2, 3, 11, 0, 0}));
    EXPECT_EQ(rows.type.size(), 16u);
    EXPECT_EQ(rows.extra, std::vector<double>(40, 0.0));
}

}  // namespace
