// Reading placed objects into records, on parameter handles the tests build
// and a fake host that answers the recompute, the memo and the bounding box.
#include "addon/schedule/ReadIronParams.hpp"
#include "addon/services/ResStrings.hpp"
#include "tests/unit/schedule/ScheduleTestSupport.hpp"

namespace {

// Each Read wraps the built handles in a memo and reads them for one object element. The first
// test checks that element's guid index 3, position 10, 20, 1.5, rotation 0.25 and mirroring. id,
// record and readError keep the results.
class ReadIronParamsTest : public FakeHostTest {
protected:
    // A bar's parameters as its object holds them.
    static void BarParams(ParamsBuilder& p, double placedManual = 1.0)
    {
        // symbPos holds three points, one per row: (1,5,0), (-1,2,3) and (4,0,-2). bIsListing
        // 0.00001 sits exactly at the 1e-5 limit.
        p.Number("dummy", 0)
            .Numbers("ironType", 1, 4, {0, 1, 5, 0})
            .Numbers("ironData", 1, 6, {12, 3, 4, 5, 6, 7})
            .Numbers("ironExtraData", 1, 2, {2.5, 9})
            .Numbers("ironListingData", 2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            .Text("strIronID", "A7")
            .Text("strIronQuality", "B500B")
            .Number("bFilterLength", 1)
            .Number("bIsListing", 0.00001)
            .Numbers("symbPos", 3, 3, {1, 5, 0, -1, 2, 3, 4, 0, -2})
            .Number("bIronPlacedManual", placedManual);
    }

    // `kind`: the complex element read for, none in the cutting list.
    bool Read(API_AddParType** params, std::optional<ComplexElementKind> kind, bool isBar = true,
              bool isStirrup = false, bool isConcrete = false)
    {
        ParamsMemo memo(params);
        const API_Element element = ObjectElement(3, 10, 20, 1.5, 0.25, true);
        IronReadOptions options;
        options.isBar = isBar;
        options.isStirrup = isStirrup;
        options.isConcrete = isConcrete;
        options.editedKind = kind;
        // Reset before each read so that a case sees only its own error code.
        readError = NoError;
        return ReadIronParams(element, memo.memo, options, id, record, &readError);
    }

    std::string id;
    IronProperties record;
    GSErrCode readError = NoError;
};

TEST_F(ReadIronParamsTest, CuttingListReadsEveryParameterAndOnlySetsDummy)
{
    ParamsBuilder p;
    BarParams(p, 0.0);  // not placed by hand: no matter in the cutting list
    ASSERT_TRUE(Read(p.Build(), std::nullopt));
    // With no complex element, the read writes dummy 1 and asks for the bounding box, with no
    // recompute and no second memo read.
    EXPECT_EQ(host.log, (std::vector<std::string>{"CHNG dummy=1", "CABO"}));

    EXPECT_EQ(id, "A7");
    EXPECT_EQ(record.quality, "B500B");
    EXPECT_TRUE(record.isBar);
    EXPECT_FALSE(record.isStirrup || record.isConcrete);
    EXPECT_TRUE(record.filterLength);
    EXPECT_FALSE(record.isListing) << "a flag is set above 1e-5 only";
    EXPECT_EQ(record.guid, GuidOf(3));
    EXPECT_TRUE(record.mirrored);
    EXPECT_EQ(record.rotation, 0.25);
    EXPECT_EQ((std::vector<double>(record.position, record.position + 3)), (std::vector<double>{10, 20, 1.5}));
    EXPECT_EQ(record.ironType, Rows({{0, 1, 5, 0}}));
    EXPECT_EQ(record.ironData, Rows({{12, 3, 4, 5, 6, 7}}));
    EXPECT_EQ(record.ironExtraData, Rows({{2.5, 9}}));
    EXPECT_EQ(record.listingColumns, Listing({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}));
    // The symbol box is the points' minimum, then maximum, per axis: x from -1 to 4, y from 0 to
    // 5, z from -2 to 3.
    EXPECT_EQ((std::vector<double>(record.symbolBox, record.symbolBox + 6)), (std::vector<double>{-1, 0, -2, 4, 5, 3}));
    // The plan box 1, 2, 4, 5 is not the points' x-y extent (-1, 0, 4, 5), so it does not come
    // from symbPos.
    EXPECT_EQ((std::vector<double>(record.planBox, record.planBox + 4)), (std::vector<double>{1, 2, 4, 5}));
}

TEST_F(ReadIronParamsTest, ComplexElementReadsRecomputedParameters)
{
    ParamsBuilder before;
    BarParams(before);
    host.recomputedParams = [] {
        ParamsBuilder after;
        BarParams(after);
        after.Text("strIronID", "recomputed");
        return after.Build();
    };
    ASSERT_TRUE(Read(before.Build(), BeamKind));
    // For a complex element the order is: dummy 1, recompute, dummy back to 0, the memo read
    // again, then the box.
    EXPECT_EQ(host.log, (std::vector<std::string>{"CHNG dummy=1", "RPAS", "CHNG dummy=0", "MEMO", "CABO"}));
    // The handles first given hold the ID "A7", so "recomputed" can only come from the memo read
    // after the recompute.
    EXPECT_EQ(id, "recomputed") << "the memo read again is the one read";
    EXPECT_EQ(record.ironData, Rows({{12, 3, 4, 5, 6, 7}})) << "a beam's bars keep their data";
}

struct PlacedCase {
    const char* name;
    bool isBar;
    std::optional<ComplexElementKind> kind;
    double placedManual;
    // Whether Read is expected to return true for the case.
    bool accepted;
};

TEST_F(ReadIronParamsTest, OnlyBarsPlacedByHandGoIntoComplexElements)
{
    // A bar needs a placedManual value somewhere between 0.85 and 0.95 to enter a complex element.
    // Stirrups and the cutting list accept even 0.
    const PlacedCase cases[] = {
        {"generated bar for a crowning", true, CrowningKind, 0.0, false},
        {"0.85 for a column", true, ColumnKind, 0.85, false},
        {"0.95 for a column", true, ColumnKind, 0.95, true},
        {"1.05 for a beam", true, BeamKind, 1.05, true},
        {"generated stirrup for a beam", false, BeamKind, 0.0, true},
        {"generated bar in the cutting list", true, std::nullopt, 0.0, true},
    };
    for (const PlacedCase& c : cases) {
        host.log.clear();
        // The recompute gives the same placedManual as the first read, so each case tests one
        // value. c is captured by reference and outlives the read.
        host.recomputedParams = [&] {
            ParamsBuilder p;
            BarParams(p, c.placedManual);
            return p.Build();
        };
        ParamsBuilder p;
        BarParams(p, c.placedManual);
        record = IronProperties();
        // A non-bar case is passed as a stirrup, so the generated stirrup has isStirrup set and
        // isBar cleared.
        EXPECT_EQ(Read(p.Build(), c.kind, c.isBar, !c.isBar), c.accepted) << c.name;
        // A refusal reports message 8 of resource 130 once and returns false while readError stays
        // NoError.
        EXPECT_EQ(host.Count(std::string("REPORT ") + GetResString(130, 8)), c.accepted ? 0 : 1) << c.name;
        EXPECT_EQ(readError, NoError) << c.name << ": a refusal is no failed read";
    }
}

struct CrowningCase {
    const char* name;
    bool isBar, isStirrup, isConcrete;
    bool reduced;
};

TEST_F(ReadIronParamsTest, CrowningBarsAreReducedToTheirPlacementPoint)
{
    const CrowningCase cases[] = {
        {"bar", true, false, false, true},
        {"stirrup", false, true, false, false},
        {"concrete block", false, false, true, false},
    };
    for (const CrowningCase& c : cases) {
        host.recomputedParams = [] {
            ParamsBuilder p;
            BarParams(p);
            return p.Build();
        };
        ParamsBuilder p;
        BarParams(p);
        record = IronProperties();
        ASSERT_TRUE(Read(p.Build(), CrowningKind, c.isBar, c.isStirrup, c.isConcrete)) << c.name;
        if (c.reduced) {
            // Value 0 kept, 1 and 2 become 1, 3 and 4 (below the count 5) 0.
            EXPECT_EQ(record.ironData, Rows({{12, 1, 1, 0, 0, 7}})) << c.name;
            // A reduced bar's symbol box collapses to the element's position 10, 20, 1.5, and its
            // plan box collapses to that point's x and y.
            EXPECT_EQ((std::vector<double>(record.symbolBox, record.symbolBox + 6)), (std::vector<double>{10, 20, 1.5, 10, 20, 1.5}));
            EXPECT_EQ((std::vector<double>(record.planBox, record.planBox + 4)), (std::vector<double>{10, 20, 10, 20}));
        } else {
            EXPECT_EQ(record.ironData, Rows({{12, 3, 4, 5, 6, 7}})) << c.name;
            // Stirrups and concrete keep the symbol box from symbPos (min x -1) and the plan box
            // as read.
            EXPECT_EQ(record.symbolBox[0], -1) << c.name;
            EXPECT_EQ(record.planBox[2], 4) << c.name;
        }
    }
}

// The host's code comes out, so that the run can tell an object it could
// not read from one that refuses the run; nothing is said here.
TEST_F(ReadIronParamsTest, FailingHostCallsEndTheReading)
{
    {
        // Each block makes one host call fail and checks that its code reaches readError with no
        // report. It then clears the failure for the blocks after it.
        host.rpasResult = APIERR_BADID;
        ParamsBuilder p;
        BarParams(p);
        // A failed recompute stops before the memo is read again.
        EXPECT_FALSE(Read(p.Build(), CrowningKind));
        EXPECT_EQ(readError, APIERR_BADID);
        EXPECT_EQ(host.Count("REPORT"), 0);
        EXPECT_EQ(host.Count("MEMO"), 0);
        host.rpasResult = NoError;
    }
    {
        host.caboResult = APIERR_BADID;
        ParamsBuilder p;
        BarParams(p);
        // In the cutting list the log shows only the dummy write and the box, so here the failing
        // box is what ends the read.
        EXPECT_FALSE(Read(p.Build(), std::nullopt));
        EXPECT_EQ(readError, APIERR_BADID);
        EXPECT_EQ(host.Count("REPORT"), 0);
        host.caboResult = NoError;
    }
    {
        // The memo cannot be read again: the one from before the recompute
        // holds stale values, and is not read.
        host.memoResult = APIERR_BADID;
        ParamsBuilder p;
        BarParams(p);
        id.clear();
        EXPECT_FALSE(Read(p.Build(), BeamKind));
        EXPECT_EQ(readError, APIERR_BADID);
        // Nothing from the stale memo reaches the ID.
        EXPECT_EQ(id, "");
        host.memoResult = NoError;
    }
}

TEST_F(ReadIronParamsTest, ArraysThatDoNotFitTheReading)
{
    ParamsBuilder p;
    p.Numbers("ironListingData", 2, 3, {1, 2, 3, 4, 5, 6})  // three columns: the others stay 0
        .Numbers("symbPos", 2, 2, {1, 5, 3, -1})  // no z: it counts as 0
        .Numbers("ironType", 1, 4, {0, 1, 2, 0})  // fewer rows than the data
        .Numbers("ironData", 3, 2, {1, 2, 3, 4, 5, 6}, 3);  // the handle holds one whole row
    // Listing rows are padded to five columns with zeros. The two symbol points (1,5) and (3,-1)
    // give x 1 to 3, y -1 to 5 and z 0.
    ASSERT_TRUE(Read(p.Build(), std::nullopt));
    EXPECT_EQ(record.listingColumns, Listing({{1, 2, 3, 0, 0}, {4, 5, 6, 0, 0}}));
    EXPECT_EQ((std::vector<double>(record.symbolBox, record.symbolBox + 6)), (std::vector<double>{1, -1, 0, 3, 5, 0}));
    // ironData announces 3 rows of 2 columns but the handle holds 3 values, so only one complete
    // row, 1 and 2, is kept.
    EXPECT_EQ(record.ironData, Rows({{1, 2}}));
    EXPECT_EQ(record.ironType, Rows({{0, 1, 2, 0}}));
}

TEST_F(ReadIronParamsTest, NoSymbolPointsLeaveTheBoxZero)
{
    ParamsBuilder p;
    // bIsListing 1 is above 1e-5. Every other parameter is missing, so the box stays zero and
    // ironType and the ID stay empty.
    p.Number("bIsListing", 1).Number("symbpos", 1);  // another letter case is another parameter
    ASSERT_TRUE(Read(p.Build(), std::nullopt));
    EXPECT_TRUE(record.isListing);
    EXPECT_EQ((std::vector<double>(record.symbolBox, record.symbolBox + 6)), (std::vector<double>(6, 0.0)));
    EXPECT_TRUE(record.ironType.IsEmpty());
    EXPECT_TRUE(id.empty());
}

TEST_F(ReadIronParamsTest, TextsAreConvertedToTheHostCodePage)
{
    ParamsBuilder p;
    const std::string longId(255, 'x');
    // The 255 characters come back whole. The quality, given as UTF-8, ends up in the host's
    // default code page.
    p.Text("strIronID", longId).Text("strIronQuality", "\xC5\xA0" "500");  // Š: in both code pages
    ASSERT_TRUE(Read(p.Build(), std::nullopt));
    EXPECT_EQ(id, longId);
    EXPECT_EQ(record.quality, GS::EncodeText(u"\u0160" u"500", CC_Default));
}

// --------------------------------------------------------------- complex

class ReadComplexIronParamsTest : public FakeHostTest {
protected:
    static void CrowningParams(ParamsBuilder& p)
    {
        // Each array has two rows except ironMirrored, which has three. IronQualityData's second
        // column is dropped by the read.
        p.Text("strIronID", "K1")
            .Numbers("ironType", 2, 4, {0, 1, 2, 0, 90, 1, 3, 0})
            .Numbers("ironData", 2, 3, {12, 1, 0, 16, 2, 1})
            .Numbers("ironExtraData", 2, 10, std::vector<double>(20, 0.5))
            .Numbers("ironPos", 2, 3, {0, 0, 0, 1, 2, 3})
            .Numbers("ironRotate", 2, 1, {0, 90})
            .Numbers("ironMirrored", 3, 1, {-1, 1, 0.000001})
            .Numbers("ironListingData", 2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            .Texts("ironID", 2, 1, {"A", "B"})
            .Texts("IronQualityData", 2, 2, {"B500B", "x", "B500A", "y"})
            .Number("bIsListing", 1);
    }

    bool Read(API_AddParType** params)
    {
        ParamsMemo memo(params);
        readError = NoError;
        // The complex read takes no options, and its element has guid index 4.
        return ReadComplexIronParams(ObjectElement(4), memo.memo, id, record, &readError);
    }

    std::string id;
    ComplexIronProperties record;
    GSErrCode readError = NoError;
};

TEST_F(ReadComplexIronParamsTest, ReadsTheRecomputedObject)
{
    host.recomputedParams = [] {
        ParamsBuilder p;
        CrowningParams(p);
        return p.Build();
    };
    ParamsBuilder stale;
    stale.Text("strIronID", "stale");
    // The handles given hold only a stale ID, so every checked value comes from the recomputed
    // parameters.
    ASSERT_TRUE(Read(stale.Build()));
    // Here the recompute comes first, dummy is set to -1, and the memo is read again; no box is
    // asked for.
    EXPECT_EQ(host.log, (std::vector<std::string>{"RPAS", "CHNG dummy=-1", "MEMO"}));
    EXPECT_EQ(id, "K1");
    EXPECT_EQ(record.guid, GuidOf(4));
    EXPECT_EQ(record.count, 3) << "the last array read sets the count";
    EXPECT_EQ(record.ironType.values, (std::vector<double>{0, 1, 2, 0, 90, 1, 3, 0}));
    EXPECT_EQ(record.ironPos.values.size(), 6u);
    EXPECT_EQ(record.mirroredFlags.values, (std::vector<UInt8>{0, 0, 1})) << "-1 and 1 are not mirrored flags";
    EXPECT_EQ(record.listingRows, 2);
    EXPECT_EQ(record.listingColumns, Listing({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}));
    EXPECT_EQ(record.ironIds.values, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(record.qualityTexts.values, (std::vector<std::string>{"B500B", "B500A"})) << "each row's first column";
    EXPECT_TRUE(record.isListing);
    EXPECT_FALSE(record.ironData.values.empty());
}

TEST_F(ReadComplexIronParamsTest, MissingParametersStayAbsent)
{
    host.recomputedParams = [] {
        ParamsBuilder p;
        p.Numbers("ironType", 1, 4, {0, 1, 1, 0});
        return p.Build();
    };
    ParamsBuilder p;
    ASSERT_TRUE(Read(p.Build()));
    // A parameter the object lacks leaves its array marked not present, rather than present and
    // empty.
    EXPECT_TRUE(record.ironType.present);
    EXPECT_FALSE(record.ironData.present || record.qualityTexts.present || record.mirroredFlags.present);
}

TEST_F(ReadComplexIronParamsTest, TextArraysEndWithTheirHandle)
{
    host.recomputedParams = [] {
        ParamsBuilder p;
        p.Texts("ironID", 3, 1, {"A", "B"});  // three rows announced, two held
        return p.Build();
    };
    ParamsBuilder p;
    ASSERT_TRUE(Read(p.Build()));
    // listingRows takes the three rows the ironID array announces, while the values stop at the
    // two the handle holds.
    EXPECT_EQ(record.listingRows, 3);
    EXPECT_EQ(record.ironIds.values, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ReadComplexIronParamsTest, RecomputeFailureEndsTheReading)
{
    host.rpasResult = APIERR_BADID;
    ParamsBuilder p;
    CrowningParams(p);
    EXPECT_FALSE(Read(p.Build()));
    EXPECT_EQ(readError, APIERR_BADID);
    // A failed recompute ends the read before any dummy write or memo read.
    EXPECT_EQ(host.log, (std::vector<std::string>{"RPAS"}));
}

// The memo from before the recompute holds stale values: not read.
TEST_F(ReadComplexIronParamsTest, MemoNotGivenAgainEndsTheReading)
{
    host.memoResult = APIERR_BADID;
    ParamsBuilder p;
    CrowningParams(p);
    EXPECT_FALSE(Read(p.Build()));
    EXPECT_EQ(readError, APIERR_BADID);
    // No value is taken from the memo read before the recompute.
    EXPECT_EQ(id, "");
}

}  // namespace
