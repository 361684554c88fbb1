// The records' equality rules and the deep copy of an individual record.
#include "tests/unit/schedule/ScheduleTestSupport.hpp"
#include <algorithm>
#include <cmath>
#include <limits>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace IronRecordsTests {

// Both sides given NaN must still compare unequal, in the plain bar rules and in the crowning's
// positions, so a NaN never counts as equal to itself.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// One equality rule: the change turns two identical bars into the pair to compare, and equal is
// what IronPropertiesEqual must answer for key and object in that order.
struct IronCase {
    const char* name;
    std::function<void(IronProperties& key, IronProperties& object)> change;
    bool equal;
};

TEST(IronPropertiesEqualTest, Rules)
{
    const IronCase cases[] = {
        {"identical", [](IronProperties&, IronProperties&) {}, true},
        {"qualities differ only in letter case", [](IronProperties&, IronProperties& o) { o.quality = "b500b"; }, true},
        {"qualities differ", [](IronProperties&, IronProperties& o) { o.quality = "B500A"; }, false},
        {"first extra value differs, no filter", [](IronProperties&, IronProperties& o) { o.ironExtraData = Rows({{7}}); }, true},
        {"first extra value differs, filter on the key",
         [](IronProperties& k, IronProperties& o) {
             // With the filter set on the key, the first extra value takes part, so 7 against the
             // bar's own first value makes the records unequal.
             k.filterLength = true;
             o.ironExtraData = Rows({{7}});
         },
         false},
        {"first extra value differs, filter on the object",
         [](IronProperties&, IronProperties& o) {
             // The filter set on the object alone turns the check on as well, so either side's
             // flag is enough.
             o.filterLength = true;
             o.ironExtraData = Rows({{7}});
         },
         false},
        {"later extra values differ under the filter",
         [](IronProperties& k, IronProperties& o) {
             // Under the filter only the first extra value counts: both rows start with 0, and
             // their second values, 1 and 2, are never compared.
             k.filterLength = true;
             k.ironExtraData = Rows({{0, 1}});
             o.ironExtraData = Rows({{0, 2}});
         },
         true},
        {"data differ beyond the key's count",
         [](IronProperties& k, IronProperties& o) {
             // The third form value, 2 here, is how many data values are compared; the data differ
             // only at index 2 (5 against 9), just past that count, so the records stay equal.
             k.ironType = Rows({{0, 1, 2, 0}});
             o.ironType = Rows({{0, 1, 2, 0}});
             k.ironData = Rows({{12, 1, 5}});
             o.ironData = Rows({{12, 1, 9}});
         },
         true},
        {"data differ within the count", [](IronProperties&, IronProperties& o) { o.ironData = Rows({{12, 2, 1}}); }, false},
        {"fourth form value differs", [](IronProperties&, IronProperties& o) { o.ironType = Rows({{0, 1, 3, 1}}); }, false},
        {"form values beyond the fourth differ", [](IronProperties&, IronProperties& o) { o.ironType = Rows({{0, 1, 3, 0, 5}}); }, true},
        {"more form rows", [](IronProperties&, IronProperties& o) { o.ironType = Rows({{0, 1, 3, 0}, {0, 1, 3, 0}}); }, false},
        {"more data rows", [](IronProperties&, IronProperties& o) { o.ironData = Rows({{12, 1, 1}, {12, 1, 1}}); }, false},
        {"NaN in the data of both", [](IronProperties& k, IronProperties& o) { k.ironData = o.ironData = Rows({{NaN, 1, 1}}); }, false},
        {"0 and -0", [](IronProperties& k, IronProperties& o) {
             // 0.0 == -0.0 holds for doubles, so the rule compares by value rather than by bits,
             // and the hash check below must agree for the pair.
             k.ironData = Rows({{0.0, 1, 1}});
             o.ironData = Rows({{-0.0, 1, 1}});
         },
         true},
        {"kind flags, boxes, listing and mirroring take no part",
         [](IronProperties&, IronProperties& o) {
             // None of these fields take part in the rule: not the kind flags, boxes, position,
             // rotation, mirroring, GUID, listing flag or listing values.
             o.isBar = false;
             o.isConcrete = true;
             o.isListing = false;
             o.symbolBox[0] = 5;
             o.planBox[3] = 5;
             o.position[1] = 5;
             o.rotation = 1;
             o.mirrored = true;
             o.guid = GuidOf(99);
             o.listingColumns = Listing({{9, 9, 9, 9, 9}});
         },
         true},
        // Arrays that hold fewer values than the rules count on.
        {"key lacks the extra row the object has, under the filter",
         [](IronProperties& k, IronProperties& o) {
             // An empty extra array on the key against the object's one row, with the filter on,
             // is unequal rather than read past the end.
             o.filterLength = true;
             k.ironExtraData = Rows({});
         },
         false},
        {"object lacks an extra row the key has, under the filter",
         [](IronProperties& k, IronProperties&) {
             // The key's extra data has two rows and the object's fewer; only the first value is
             // compared, and the key's 0 matches the object's, so they stay equal.
             k.filterLength = true;
             k.ironExtraData = Rows({{0}, {4}});
         },
         true},
        {"data row shorter than the count on one side",
         [](IronProperties&, IronProperties& o) { o.ironData = Rows({{12, 1}}); },
         false},
        {"data rows shorter than the count on both sides",
         [](IronProperties& k, IronProperties& o) { k.ironData = o.ironData = Rows({{12, 1}}); },
         true},
        {"form row without its data count compares whole data rows",
         [](IronProperties& k, IronProperties& o) {
             // Form rows of only two values carry no count at index 2, so the data rows are
             // compared whole: they differ at index 3 (4 against 5).
             k.ironType = o.ironType = Rows({{0, 1}});
             k.ironData = Rows({{12, 1, 1, 4}});
             o.ironData = Rows({{12, 1, 1, 5}});
         },
         false},
        {"form rows of different lengths", [](IronProperties&, IronProperties& o) { o.ironType = Rows({{0, 1, 3}}); }, false},
    };
    // Each case starts from two fresh, identical bars, so no change made by one case carries into
    // the next.
    for (const IronCase& c : cases) {
        IronProperties key = Bar({12, 1, 1});
        IronProperties object = Bar({12, 1, 1});
        c.change(key, object);
        EXPECT_EQ(IronPropertiesEqual(key, object), c.equal) << c.name;
        // Equal records must hash alike; unequal ones may still collide, so the hash is only
        // checked when the rule answers equal.
        if (IronPropertiesEqual(key, object)) {
            EXPECT_EQ(IronPropertiesHash(key), IronPropertiesHash(object)) << c.name << ": equal records hash alike";
        }
    }
}

// A copied record shares nothing with its original: the row arrays, the listing, the quality text
// and the fixed boxes all keep their values after the original is changed.
TEST(IronPropertiesTest, CopyIsDeep)
{
    IronProperties original = Bar({12, 1, 1}, 3.0, "B500B");
    original.guid = GuidOf(7);
    original.symbolBox[5] = 2;
    IronProperties copy = original;
    original.ironData.At(0, 0) = 16;
    original.listingColumns.At(0, 0) = 9;
    original.quality = "X";
    EXPECT_EQ(copy.ironData.Get(0, 0), 12);
    EXPECT_EQ(copy.listingColumns.Get(0, 0), 1);
    EXPECT_EQ(copy.quality, "B500B");
    EXPECT_EQ(copy.guid, GuidOf(7));
    EXPECT_EQ(copy.symbolBox[5], 2);
    // 3.0 is the extra value passed to Bar above, so the copy still holds the extra row as it was
    // made.
    EXPECT_EQ(copy.ironExtraData.Get(0, 0), 3);
}

// Rows of every shape, short enough to stay inside the record or long
// enough for a block, read back whichever way they were made, copied,
// moved and replaced by rows of the other kind.
TEST(RowArrayTest, ShortAndLongRows)
{
    // Each shape is a list of rows, and a row may be empty; the comments mark where the rows stop
    // fitting inside the record and need a block.
    const std::vector<std::vector<Row>> shapes = {
        {},
        {{12, 1}},
        {{0, 1, 2, 0}},
        {{0, 1, 2, 0, 5}},
        {{1, 2, 3, 4, 5, 6}},                // exactly fills the room inside for values
        {{1, 2, 3, 4, 5, 6, 7}},             // one value more
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {{1}, {2, 3}},                       // exactly fills the room inside for rows
        {{1}, {}, {2, 3}},                   // one row more
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
    };
    for (size_t s = 0; s < shapes.size(); ++s) {
        const std::vector<Row>& rows = shapes[s];
        // Rows built by appending one row at a time; every other form below is compared against
        // this one.
        const RowArray appended = Rows(rows);
        ASSERT_EQ(appended.RowCount(), static_cast<Int32>(rows.size())) << s;
        for (size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(appended.RowLength(static_cast<Int32>(r)), static_cast<Int32>(rows[r].size())) << s;
            for (size_t c = 0; c < rows[r].size(); ++c)
                EXPECT_EQ(appended.Get(static_cast<Int32>(r), static_cast<Int32>(c)), rows[r][c]) << s;
            // One past the end of each row must report no value.
            EXPECT_FALSE(appended.Has(static_cast<Int32>(r), static_cast<Int32>(rows[r].size()))) << s;
        }
        // Rows of one length made in one step equal those appended.
        const bool even = !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const Row& row) { return row.size() == rows[0].size(); });
        if (even) {
            Row flat;
            for (const Row& row : rows)
                flat.insert(flat.end(), row.begin(), row.end());
            RowArray assigned;
            // For {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}} this is Assign(3, 3, {1, ..., 9}), which must
            // equal the three rows appended.
            assigned.Assign(static_cast<Int32>(rows.size()), static_cast<Int32>(rows[0].size()), flat.data());
            EXPECT_EQ(assigned, appended) << s;
        }

        // Writing -1 into the original's last row must leave the earlier copy untouched, whether
        // the values sit inside the record or in a block.
        RowArray original = appended;
        const RowArray copy = original;
        if (!rows.empty() && !rows.back().empty())
            original.At(static_cast<Int32>(rows.size() - 1), 0) = -1;
        EXPECT_EQ(copy, appended) << s << ": the copy is its own";
        // After the move the new array holds the same number of rows; the moved-from array is only
        // left to be destroyed.
        RowArray moved = std::move(original);
        EXPECT_EQ(moved.RowCount(), appended.RowCount()) << s;

        // Replaced by each other shape, the rows equal that shape's alone.
        for (const std::vector<Row>& other : shapes) {
            // Assigning every shape over every other covers inside to block, block to inside and
            // like to like, and each result must equal a freshly built array of that shape.
            RowArray replaced = appended;
            replaced = Rows(other);
            EXPECT_EQ(replaced, Rows(other)) << s;
        }
    }
}

// Rows that find no memory for their values stay as they were.
TEST(RowArrayTest, NoMemoryLeavesTheRows)
{
    // Ten values are more than the six that fit inside, so each change below has to ask for a
    // block.
    const Row ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::function<void(RowArray&)> changes[] = {
        [&](RowArray& a) { a.AppendRow(ten.data(), 10); },
        [&](RowArray& a) { a.Assign(2, 5, ten.data()); },
    };
    for (const std::vector<Row>& shape : {std::vector<Row>{}, {{1, 2}}, {{1, 2, 3, 4, 5, 6, 7}}})
        for (const auto& change : changes) {
            RowArray rows = Rows(shape);
            const Int64 blocks = GS::LiveMemoryBlockCount();
            // The first allocation from here on fails; 0 turns the failure off again before the
            // result is checked.
            GS::FailNthAllocation(1);
            EXPECT_THROW(change(rows), std::bad_alloc);
            GS::FailNthAllocation(0);
            // A failed change leaves the rows exactly as before and holds no new block, for an
            // empty array, one held inside and one already in a block.
            EXPECT_EQ(rows, Rows(shape));
            EXPECT_EQ(GS::LiveMemoryBlockCount(), blocks);
        }
}

TEST(ListingColumnsTest, GrowsAndShrinksWithZeros)
{
    ListingColumns listing;
    // Each listing row holds ColumnCount values, five here, so one row fits inside the record and
    // three rows need a block.
    listing.Resize(1);  // five values inside the record
    listing.At(0, 4) = 2;
    ListingColumns longer = listing;
    // The resize clears every value, even the 2 the copy carried at (0, 4), as the loop below
    // checks for all three rows.
    longer.Resize(3);   // fifteen in a block
    for (Int32 r = 0; r < 3; ++r)
        for (Int32 c = 0; c < ListingColumns::ColumnCount; ++c)
            EXPECT_EQ(longer.Get(r, c), 0.0) << r << "," << c;
    longer.At(2, 3) = 7;
    ListingColumns copy = longer;
    // Shrinking back to one row also clears its values, so the result equals a fresh one-row
    // listing, while the copy and the first listing keep their own values.
    longer.Resize(1);
    EXPECT_EQ(longer.RowCount(), 1);
    EXPECT_EQ(longer.Get(0, 4), 0.0);
    EXPECT_EQ(copy.Get(2, 3), 7.0);
    EXPECT_EQ(listing.Get(0, 4), 2.0);
    ListingColumns fresh;
    fresh.Resize(1);
    EXPECT_EQ(longer, fresh);
    // Adding the listing to itself doubles each value: 7 at (2, 3) becomes 14.
    copy.AddSums(copy);
    EXPECT_EQ(copy.Get(2, 3), 14.0);
}

// A crowning of two sub-bars, every array present.
HostObject<ComplexIronProperties> Crowning()
{
    // Two sub-bars with arrays sized per bar: four form values, three data values, ten extra
    // values, three position values, one mirror flag, one rotation, one ID and one quality each.
    auto c = MakeHostObject<ComplexIronProperties>();
    c->count = 2;
    c->ironType.Set({0, 1, 3, 0, 0, 1, 2, 0});
    c->ironData.Set({12, 1, 1, 16, 2, 0});
    c->ironExtraData.Set(std::vector<double>(20, 0.5));
    c->ironPos.Set({0, 0, 0, 1, 1, 1});
    c->mirroredFlags.Set({0, 0});
    c->ironRotate.Set({0, 90});
    c->listingRows = 2;
    c->listingColumns = Listing({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}});
    c->ironIds.Set({"1", "2"});
    c->qualityTexts.Set({"B500B", "B500B"});
    return c;
}

// As IronCase, for crownings: the change is applied to two fresh crownings, and equal is the
// answer expected from ComplexIronPropertiesEqual.
struct ComplexCase {
    const char* name;
    std::function<void(ComplexIronProperties& key, ComplexIronProperties& object)> change;
    bool equal;
};

TEST(ComplexIronPropertiesEqualTest, Rules)
{
    const ComplexCase cases[] = {
        {"identical", [](ComplexIronProperties&, ComplexIronProperties&) {}, true},
        {"position off by 0.00001", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironPos.values[0] = 0.00001; }, true},
        {"position off by 0.00002", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironPos.values[0] = 0.00002; }, false},
        {"last form value of the last row", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironType.values[7] = 1; }, false},
        {"qualities absent on one side", [](ComplexIronProperties&, ComplexIronProperties& o) { o.qualityTexts = {}; }, false},
        {"qualities absent on both sides",
         [](ComplexIronProperties& k, ComplexIronProperties& o) { k.qualityTexts = o.qualityTexts = {}; }, true},
        {"qualities differ in letter case", [](ComplexIronProperties&, ComplexIronProperties& o) { o.qualityTexts.values[1] = "b500b"; },
         false},
        {"sub-bar IDs and listing values", [](ComplexIronProperties&, ComplexIronProperties& o) {
             // Sub-bar IDs, listing values, the listing flag and the GUID take no part in the
             // rule, unlike the qualities, which must match even in letter case.
             o.ironIds.values[0] = "X";
             o.listingColumns.At(0, 0) = 9;
             o.isListing = true;
             o.guid = GuidOf(5);
         },
         true},
        {"counts differ", [](ComplexIronProperties&, ComplexIronProperties& o) { o.count = 1; }, false},
        {"mirrored flag", [](ComplexIronProperties&, ComplexIronProperties& o) { o.mirroredFlags.values[1] = 1; }, false},
        {"rotation", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironRotate.values[1] = 91; }, false},
        {"data within the largest count", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironData.values[5] = 1; }, false},
        {"extra value", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironExtraData.values[19] = 0; }, false},
        {"NaN position on both sides",
         [](ComplexIronProperties& k, ComplexIronProperties& o) { k.ironPos.values[0] = o.ironPos.values[0] = NaN; }, false},
        // Arrays that hold fewer values than the count implies.
        {"positions shorter on one side", [](ComplexIronProperties&, ComplexIronProperties& o) { o.ironPos.values.resize(3); }, false},
        {"positions equally short", [](ComplexIronProperties& k, ComplexIronProperties& o) {
             // Positions cut short to the same three values on both sides compare equal, while a
             // cut on one side only does not.
             k.ironPos.values.resize(3);
             o.ironPos.values.resize(3);
         },
         true},
        {"huge data count", [](ComplexIronProperties& k, ComplexIronProperties& o) { k.ironType.values[2] = o.ironType.values[2] = 1e300; },
         true},
    };
    for (const ComplexCase& c : cases) {
        // Fresh crownings for each case, so one case's changes never reach the next.
        auto key = Crowning();
        auto object = Crowning();
        c.change(*key, *object);
        EXPECT_EQ(ComplexIronPropertiesEqual(*key, *object), c.equal) << c.name;
        // As for single bars, the hash is checked only where the rule answers equal.
        if (ComplexIronPropertiesEqual(*key, *object)) {
            EXPECT_EQ(ComplexIronPropertiesHash(*key), ComplexIronPropertiesHash(*object)) << c.name;
        }
    }
}

}  // namespace IronRecordsTests
