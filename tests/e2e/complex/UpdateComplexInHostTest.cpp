// Re-assembling a placed complex element against the stand-in host: the
// complex object rewritten, the copies in its detail drawing matched by
// their links (overwritten and moved, deleted, added), a user's own objects
// there left alone, the drawing found by its reference or made anew, and
// the element's cutting list.
#include "addon/complex/BuildComplex.hpp"
#include "addon/complex/ComplexSteps.hpp"
#include "addon/complex/DetailDrawing.hpp"
#include "addon/complex/UpdateComplex.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/schedule/ReadReinforcement.hpp"
#include "tests/e2e/schedule/InHostFixture.hpp"
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>
#include "tests/support/TestParams.hpp"

namespace {

using TestParams::Numbers;

class UpdateComplexInHostTest : public InHostTest {
protected:
    void SetUp() override
    {
        InHostTest::SetUp();
        // Replaces the point-picking step with a hook that counts every call in clicks. While
        // listClick is true it answers the fixed point (20, 30, 0); with listClick false it
        // answers APIERR_CANCEL, as a cancelled click would. The list tests read both: a new list
        // lands at x 20, and a selected list must cause no click at all.
        CurrentComplexSteps().clickPoint = [this](const char*, PlacementOutline, API_Coord3D& point) {
            ++clicks;
            if (!listClick)
                return APIERR_CANCEL;
            point = {20, 30, 0};
            return NoError;
        };
    }
    // Puts back the default complex steps, so the hook installed in SetUp, which captures this
    // fixture by pointer, is not left in the shared steps once the fixture is done.
    void Release() override { CurrentComplexSteps() = DefaultComplexSteps(); }

    // Places one rf_rebar object at (x, y) with bOnlyOneBar set to 1 and fixed A and B values, and
    // returns its guid; position sets iPosition, 1 unless given.
    API_Guid Bar(double x, double y, double position = 1)
    {
        SimHost::Element& e = Place("rf_rebar", {Number("iPosition", position), Number("bOnlyOneBar", 1),
                                                 Number("A", 1), Number("B", 0.1)});
        e.Object().pos = {x, y};
        return e.guid;
    }
    // Places an rf_stirrup at (x, y) with bOnlyOneBar 0 and four-entry ironType and ironData
    // arrays, iPosition 2 unless given, and returns its guid.
    API_Guid Stirrup(double x, double y, double position = 2)
    {
        SimHost::Element& e =
            Place("rf_stirrup", {Number("iPosition", position), Number("bOnlyOneBar", 0),
                                 Numbers("ironType", 1, 4, {0, 1, 4, 0}), Numbers("ironData", 1, 4, {0.3, 0.4, 0.3, 0.4})});
        e.Object().pos = {x, y};
        return e.guid;
    }

    // Bars 1 to 4 and 6, 7 are rebars, bar 5 a stirrup.
    void PlaceBars()
    {
        // Bar 1 is leftmost at x 3.5, and among bars 1 to 6 the lowest y is 2.0, held by bars 2
        // and 6. The order of this list fixes the numbering BarsOf uses.
        bars = {Bar(3.5, 2.5), Bar(4.0, 2.0), Bar(4.5, 2.5), Bar(5.0, 3.0), Stirrup(6.0, 2.2), Bar(5.5, 2.0),
                Bar(7.0, 2.0)};
    }
    // Turns 1-based bar numbers into the guids PlaceBars stored, keeping the order given, so
    // BarsOf({1, 2}) yields bars[0] and bars[1].
    std::vector<API_Guid> BarsOf(std::initializer_list<size_t> numbers) const
    {
        std::vector<API_Guid> v;
        for (size_t n : numbers)
            v.push_back(bars[n - 1]);
        return v;
    }

    // The element built from bars 1 to 6 as the create command builds it.
    API_Guid BuildB1(ComplexElementKind kind = BeamKind, Int16 layer = 1)
    {
        // Selects bars 1 to 6, leaving bar 7 outside, then builds element B1 on the given layer
        // with its insertion point at (10, 5, 0); the build must succeed.
        host->model.Select(BarsOf({1, 2, 3, 4, 5, 6}));
        EXPECT_TRUE(BuildComplexElement(ObjectCreator(kind), "B1", layer, false, {10, 5, 0}));
        // Any kind other than BeamKind is looked up as rf_crowning.
        return Newest(kind == BeamKind ? "rf_beam" : "rf_crowning");
    }
    // Scans every element and keeps the last object whose library index is that of the named part.
    // The result is the latest match in the model's element order, or APINULLGuid when there is
    // none.
    API_Guid Newest(const std::string& part) const
    {
        API_Guid found = APINULLGuid;
        for (const SimHost::Element& e : host->model.Elements())
            if (e.type == API_ObjectID && e.Object().libInd == host->libraries.IndexOfPart(part))
                found = e.guid;
        return found;
    }

    // Reads the selection into numbered groups as an edit run does, and
    // updates the objects inside an undoable step.
    bool Update(ComplexElementKind kind, const std::vector<API_Guid>& selection, const std::vector<API_Guid>& objects,
                bool withList = false, const API_Guid& list = APINULLGuid)
    {
        host->model.Select(selection);
        PlacementManager manager;
        RunGroups run;
        GS::VAArray<API_Guid> selected{50};
        API_Guid listGuid = APINULLGuid;
        // A selection that cannot be read into numbered groups ends the helper with false before
        // anything is changed.
        if (!ReadNumberedSelection(kind, manager, run, &selected, &listGuid))
            return false;
        // Positions are normalized after reading and before updating, in the same order the edit
        // run follows.
        NormalizeBarPositions(ObjectCreator(kind), run.groups);
        GS::VAArray<API_Guid> targets{50};
        for (const API_Guid& g : objects)
            targets.Push(g);
        bool result = false;
        const GS::UniString name("update");
        // The body runs inside the host's undoable command and stores whether UpdateComplexElement
        // succeeded, because the command's own return code is checked separately.
        const UndoableBody body = [&]() -> GSErrCode {
            // Targets are the objects to rewrite. list names a selected list to fill, and withList
            // asks for a list at all, so APINULLGuid with withList true makes a new list through
            // the click hook.
            const GSErrCode err = UpdateComplexElement(ObjectModifier(kind), run.groups, targets, "B1", list, withList);
            result = err == NoError;
            return err;
        };
        // The undoable command must report success exactly when the body did, so an update error
        // reaches the caller instead of being swallowed.
        EXPECT_EQ(HostRunUndoableCommand(&name, &body) == NoError, result);
        return result;
    }

    // Uses at(), so asking for a drawing that does not exist throws instead of reading past the
    // end.
    const SimHost::DetailDrawing& Detail(size_t i = 0) const { return host->model.databases.details.at(i); }
    // Every element of any type whose database is the given one, in model order.
    std::vector<const SimHost::Element*> In(const API_Guid& database) const
    {
        std::vector<const SimHost::Element*> v;
        for (const SimHost::Element& e : host->model.Elements())
            if (e.database == database)
                v.push_back(&e);
        return v;
    }
    // Reads the bar link from the start of the element's user data. Without user data, or with
    // fewer bytes than the record needs, it returns a zero-filled record instead of reading
    // partial data.
    static BarLinkRecord LinkOf(const SimHost::Element& e)
    {
        BarLinkRecord link;
        std::memset(static_cast<void*>(&link), 0, sizeof link);
        if (e.userData && e.userData->bytes.size() >= sizeof link)
            std::memcpy(&link, e.userData->bytes.data(), sizeof link);
        return link;
    }
    // The copy of each bar in the drawing, by the bar its link names.
    std::map<std::string, std::vector<const SimHost::Element*>> CopiesByBar(const API_Guid& database) const
    {
        std::map<std::string, std::vector<const SimHost::Element*>> copies;
        // Elements without user data and rf_list objects are left out, so a user's own objects
        // never count as copies. Each bar keys a vector, so a duplicate copy shows up as a second
        // entry instead of replacing the first.
        for (const SimHost::Element* e : In(database))
            if (e->userData && e->Object().libInd != host->libraries.IndexOfPart("rf_list"))
                copies[SimHost::GuidText(LinkOf(*e).barGuid)].push_back(e);
        return copies;
    }
    // Null when the object has no parameter of that name; the element itself must exist.
    const SimHost::GdlParam* Param(const API_Guid& guid, const char* name) const
    {
        return SimHost::FindParam(host->model.Find(guid)->Object().params, name);
    }
    std::string TextOf(const API_Guid& guid, const char* name) const
    {
        const SimHost::GdlParam* p = Param(guid, name);
        // A missing parameter reads as an empty string, so comparing two missing texts passes.
        return p != nullptr ? std::string(p->text.begin(), p->text.end()) : "";
    }

    std::vector<API_Guid> bars;
    // A test clears this to make the click hook cancel.
    bool listClick = true;
    // Counts the hook's calls for the whole test, across updates.
    Int32 clicks = 0;
};

TEST_F(UpdateComplexInHostTest, CopiesFollowTheNewSelection)
{
    PlaceBars();
    const API_Guid beam = BuildB1();
    ASSERT_NE(beam, APINULLGuid);
    // BuildB1 made the only drawing, so index 0 is the element's detail drawing.
    const API_Guid detail = Detail().id;
    std::map<std::string, std::vector<const SimHost::Element*>> before = CopiesByBar(detail);
    // Six copies, one for each of bars 1 to 6, the stirrup included.
    ASSERT_EQ(before.size(), 6u);
    const API_Guid copyOf1 = before[SimHost::GuidText(bars[0])][0]->guid;
    const API_Guid copyOf6 = before[SimHost::GuidText(bars[5])][0]->guid;
    // A second copy of bar 1, and the user's own objects in the drawing: one
    // without user data, one of another part carrying a link.
    SimHost::Element second = *host->model.Find(copyOf1);
    second.guid = host->model.NewGuid();
    const API_Guid secondCopy = host->model.Add(second)->guid;
    SimHost::Element own = *host->model.Find(copyOf1);
    own.guid = host->model.NewGuid();
    // With no user data this object cannot be taken for a copy; the update must keep it, and keep
    // it at (50, 50).
    own.userData.reset();
    own.Object().pos = {50, 50};
    const API_Guid ownGuid = host->model.Add(own)->guid;
    SimHost::Element foreign = *host->model.Find(copyOf1);
    foreign.guid = host->model.NewGuid();
    // Same link but another part: a link on an rf_list object does not make it a copy.
    foreign.Object().libInd = host->libraries.IndexOfPart("rf_list");
    const API_Guid foreignGuid = host->model.Add(foreign)->guid;
    // Bar 2 moves; the element now starts at bar 1 as before.
    host->model.Find(bars[1])->Object().pos.y = 2.25;

    // Bar 6 leaves the selection and bar 7 joins; the beam itself is selected too, as in an edit
    // run.
    std::vector<API_Guid> selection = BarsOf({1, 2, 3, 4, 5, 7});
    selection.push_back(beam);
    ASSERT_TRUE(Update(BeamKind, selection, {beam}));

    EXPECT_EQ(host->model.databases.details.size(), 1u) << "the drawing is found by its reference";
    // The update returns to the null current database instead of staying in the drawing.
    EXPECT_EQ(host->model.currentDatabase, APINULLGuid);
    const std::map<std::string, std::vector<const SimHost::Element*>> after = CopiesByBar(detail);
    for (size_t n : {1, 2, 3, 4, 5}) {
        const auto found = after.find(SimHost::GuidText(bars[n - 1]));
        ASSERT_NE(found, after.end()) << "bar " << n;
        ASSERT_EQ(found->second.size(), 1u) << "bar " << n;
        const SimHost::Element& copy = *found->second[0];
        // Kept bars keep their copy's guid: the copy is rewritten in place, not deleted and placed
        // again.
        EXPECT_EQ(copy.guid, before[SimHost::GuidText(bars[n - 1])][0]->guid) << "bar " << n << " overwritten";
        const API_Coord barPos = host->model.Find(bars[n - 1])->Object().pos;
        // The expected position is the bar's position less (3.5, 2.0): bar 1's x, and the lowest y
        // of the new selection, held by bar 7. Bar 2, moved to (4.0, 2.25), therefore expects its
        // copy at (0.5, 0.25).
        EXPECT_NEAR(copy.Object().pos.x, barPos.x - 3.5, 1e-9) << "bar " << n;
        EXPECT_NEAR(copy.Object().pos.y, barPos.y - 2.0, 1e-9) << "bar " << n;
        // Each copy takes the strIronID text of its bar.
        EXPECT_EQ(TextOf(copy.guid, "strIronID"), TextOf(bars[n - 1], "strIronID"));
    }
    EXPECT_EQ(host->model.Find(copyOf6), nullptr) << "the copy of bar 6 goes";
    // Only one copy per bar survives, so the extra copy of bar 1 is deleted.
    EXPECT_EQ(host->model.Find(secondCopy), nullptr) << "the second copy of bar 1 goes";
    ASSERT_NE(host->model.Find(ownGuid), nullptr);
    EXPECT_EQ(host->model.Find(ownGuid)->Object().pos.x, 50);
    EXPECT_NE(host->model.Find(foreignGuid), nullptr);
    const auto seven = after.find(SimHost::GuidText(bars[6]));
    ASSERT_NE(seven, after.end()) << "bar 7 gets a copy";
    ASSERT_EQ(seven->second.size(), 1u);
    // The new copy's link names the copy itself and the drawing, and carries the link version and
    // platform sign. The copy is also placed outside any group.
    const BarLinkRecord link = LinkOf(*seven->second[0]);
    EXPECT_EQ(link.copyGuid, seven->second[0]->guid);
    EXPECT_EQ(link.detailDatabaseId, detail);
    EXPECT_EQ(seven->second[0]->userData->version, BarLinkVersion);
    EXPECT_EQ(seven->second[0]->userData->platformSign, BarLinkPlatformSign);
    EXPECT_EQ(seven->second[0]->groupGuid, APINULLGuid);

    // The beam: one row per sub-bar of the new selection, the ID kept.
    EXPECT_EQ(TextOf(beam, "strIronID"), "B1");
    ASSERT_NE(Param(beam, "ironID"), nullptr);
    // Six selected bars, the stirrup included, give six rows in both ironID and ironPos.
    EXPECT_EQ(Param(beam, "ironID")->dim1, 6);
    EXPECT_EQ(Param(beam, "ironPos")->dim1, 6);
    // The element's info string follows its ID.
    EXPECT_EQ(host->model.Find(beam)->infoString, u"B1");
}

TEST_F(UpdateComplexInHostTest, DetailDrawingByItsReference)
{
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string ref;
        size_t drawings;
    };
    // With its reference still B1, the renamed drawing is found and reused, leaving one drawing.
    // With its reference changed to B9 it is not found, so a new drawing named from B1 is made,
    // giving two.
    const std::vector<Case> cases = {
        {"renamed by the user", u"My beam", u"B1", 1},
        {"another reference", u"B1 beam", u"B9", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawings are cleared so each case counts from zero. Elements from an earlier case stay,
        // and PlaceBars places a fresh set.
        host->model.databases.details.clear();
        PlaceBars();
        const API_Guid beam = BuildB1();
        // The drawing BuildB1 just made is the last one.
        const size_t first = host->model.databases.details.size() - 1;
        host->model.databases.details[first].name = c.name;
        host->model.databases.details[first].ref = c.ref;
        std::vector<API_Guid> selection = BarsOf({1, 2, 3, 4, 5, 6});
        selection.push_back(beam);
        ASSERT_TRUE(Update(BeamKind, selection, {beam}));
        ASSERT_EQ(host->model.databases.details.size(), c.drawings);
        // Whether reused or new, the updated drawing is last in the list.
        const SimHost::DetailDrawing& updated = host->model.databases.details.back();
        EXPECT_EQ(updated.ref, u"B1");
        // All six copies are in the updated drawing, also when that drawing is new.
        EXPECT_EQ(CopiesByBar(updated.id).size(), 6u);
        if (c.drawings == 2) {
            EXPECT_EQ(updated.name.substr(0, 3), u"B1 ");
        }
    }
}

TEST_F(UpdateComplexInHostTest, CrowningKeepsItsListingData)
{
    // Two rebars at position 2 and a stirrup at position 1, so the numbering differs from the beam
    // tests.
    bars = {Bar(0, 0, 2), Bar(1, 0, 2), Stirrup(0.5, 0.5, 1)};
    host->model.Select(bars);
    ASSERT_TRUE(BuildComplexElement(ObjectCreator(CrowningKind), "B1", 1, false, {10, 5, 0}));
    const API_Guid crowning = Newest("rf_crowning");
    ASSERT_NE(crowning, APINULLGuid);
    const SimHost::GdlParam* listing = Param(crowning, "ironListingData");
    ASSERT_NE(listing, nullptr);
    // Copied by value, so the checks below compare against the values from before the update.
    const SimHost::GdlParam before = *listing;
    std::vector<API_Guid> selection = {bars[0], bars[2], crowning};
    // The update drops bar 2 and asks for a list. ironListingData must come through unchanged
    // while ironPos shrinks to the two selected parts.
    ASSERT_TRUE(Update(CrowningKind, selection, {crowning}, true));
    EXPECT_EQ(Param(crowning, "ironListingData")->numbers, before.numbers);
    EXPECT_EQ(Param(crowning, "ironListingData")->dim1, before.dim1);
    EXPECT_EQ(Param(crowning, "ironPos")->dim1, 2);
}

TEST_F(UpdateComplexInHostTest, SelectedListIsFilled)
{
    PlaceBars();
    const API_Guid beam = BuildB1();
    // Layer 4 is locked when the list is placed on it; the update has to write into that list and
    // still leave the layer locked.
    Layer(4, false, true);
    const API_Guid list = Place("rf_list", {}, 4).guid;
    std::vector<API_Guid> selection = BarsOf({1, 2, 3, 4, 5});
    selection.push_back(beam);
    ASSERT_TRUE(Update(BeamKind, selection, {beam}, true, list));
    EXPECT_EQ(clicks, 0) << "a selected list is no new one";
    EXPECT_EQ(TextOf(list, "ironListName"), "B1");
    EXPECT_EQ(Param(list, "ironListType")->number, 12);
    EXPECT_EQ(Param(list, "bDataInput")->number, 1);
    EXPECT_EQ(Param(list, "ironStringData")->dim1, 2) << "bars and stirrups: two groups";
    EXPECT_EQ(host->model.Find(list)->layer, 4);
    EXPECT_TRUE(host->model.layers[4].locked) << "its layer locked again";
}

TEST_F(UpdateComplexInHostTest, NewListOnTheLayerOfTheLastBeam)
{
    PlaceBars();
    // The first beam lies on layer 1. The second, an rf_beam with the same ID placed directly,
    // lies on layer 3, which is locked afterwards.
    const API_Guid first = BuildB1(BeamKind, 1);
    Layer(3, false, false);
    const API_Guid second = Place("rf_beam", {Text("strIronID", "B1")}, 3).guid;
    Layer(3, false, true);
    std::vector<API_Guid> selection = BarsOf({1, 2, 3, 4, 5});
    // Both beams are updated with no selected list, so a new list is placed: one click, at the
    // hook's x of 20, on layer 3, the layer of the last target.
    ASSERT_TRUE(Update(BeamKind, selection, {first, second}, true));
    EXPECT_EQ(clicks, 1);
    const API_Guid list = Newest("rf_list");
    ASSERT_NE(list, APINULLGuid);
    EXPECT_EQ(host->model.Find(list)->layer, 3);
    EXPECT_EQ(host->model.Find(list)->Object().pos.x, 20);
    EXPECT_EQ(TextOf(list, "ironListName"), "B1");
    EXPECT_TRUE(host->model.layers[3].locked);

    // No click: no list, and the update still ran to its end.
    listClick = false;
    // With the click cancelled no list is placed, yet the update still reports success, and the
    // newest list is still the one from the first update.
    ASSERT_TRUE(Update(BeamKind, selection, {first}, true));
    EXPECT_EQ(Newest("rf_list"), list);
}

}  // namespace
