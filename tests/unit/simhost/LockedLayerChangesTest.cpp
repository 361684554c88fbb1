// The user's changes and deletions of elements on a locked layer, and on a
// hidden one (which the user cannot select either): the host leaves such an
// element as it is and tells the add-on nothing; the events say why.
// Elements on other layers in the same action still change.
#include "tests/unit/simhost/HostTestSupport.hpp"
#include "simhost/model/ElementEdit.hpp"
#include <algorithm>

namespace {

using namespace HostTest;
using SimHost::Element;
using SimHost::ElementEdit;

Int32 g_events = 0;
GSErrCode CountingHandler(const API_NotifyElementType*)
{
    ++g_events;
    return NoError;
}

class LockedLayerChangesTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        g_events = 0;
        host->session.elementEventHandler = CountingHandler;
        host->model.layers[3] = SimHost::Layer{"Structure", false, true};
        wall = Observed(host->model.Add(API_WallID, 3));
        Element& s = host->model.Add(API_SlabID, 3);
        s.part = SimHost::SlabPart{0.2, 1.0, 0.0, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}}};
        slab = Observed(s);
        Element& r = host->model.Add(API_RoofID, 3);
        SimHost::RoofPart roof;
        roof.outline.contour = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        roof.pivotEnd = {4, 0};
        r.part = roof;
        this->roof = Observed(r);
        bar = host->PlaceObject("rf_rebar", {}, 3).guid;
        free = Observed(host->model.Add(API_WallID, 1));
    }
    API_Guid Observed(Element& e)
    {
        ++host->model.links.observers[e.guid];
        return e.guid;
    }
    bool Change(const std::vector<API_Guid>& guids, const ElementEdit& edit, std::string& why)
    {
        return host->user.ChangeElements(
            edit.ActionName(), edit.IsShapeEdit() ? APINotifyElement_Edit : APINotifyElement_Change, guids,
            [&](Element& e, std::string& reason) { return SimHost::ApplyEdit(edit, host->model, e, reason); }, why);
    }
    bool EventsHave(const std::string& text) const
    {
        const auto& events = host->recorder.events;
        return std::any_of(events.begin(), events.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }

    API_Guid wall{}, slab{}, roof{}, bar{}, free{};
};

ElementEdit Move() { ElementEdit e; e.move = API_Coord{1, 2}; return e; }
ElementEdit Turn() { ElementEdit e; e.rotate = 0.5; return e; }
ElementEdit Thicker() { ElementEdit e; e.thickness = 0.4; return e; }
ElementEdit Raise() { ElementEdit e; e.level = 2.5; return e; }

TEST_F(LockedLayerChangesTest, TheUsersChangesLeaveLockedElementsAsTheyAre)
{
    struct Case {
        const char* what;
        ElementEdit edit;
        std::vector<API_Guid> elements;
    };
    const Case cases[] = {
        {"move", Move(), {wall, slab, roof, bar}},
        {"turn", Turn(), {wall, slab, roof, bar}},
        {"settings", Thicker(), {wall, slab, roof}},
        {"level", Raise(), {slab, roof, bar}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = ModelSection();
        const USize steps = host->undo.steps.size();
        std::string why;
        EXPECT_TRUE(Change(c.elements, c.edit, why)) << why;
        EXPECT_EQ(ModelSection(), before);
        EXPECT_EQ(g_events, 0);
        EXPECT_EQ(host->undo.steps.size(), steps);
        EXPECT_TRUE(EventsHave("is refused for " + SimHost::GuidText(c.elements[0]) +
                               ": its layer 3 \"Structure\" is locked"));
        EXPECT_TRUE(EventsHave("the user's \"" + c.edit.ActionName() + "\": no element changed, no undo step"));
    }
}

TEST_F(LockedLayerChangesTest, DeletionLeavesLockedElementsInTheModel)
{
    const std::string before = ModelSection();
    std::string why;
    EXPECT_TRUE(host->user.DeleteElements("Delete", {wall, bar}, why)) << why;
    EXPECT_EQ(ModelSection(), before);
    EXPECT_EQ(g_events, 0);
    EXPECT_TRUE(host->undo.steps.empty());
    EXPECT_TRUE(EventsHave("is refused for " + SimHost::GuidText(bar) + ": its layer 3"));
    EXPECT_TRUE(EventsHave("the user's \"Delete\": no element deleted, no undo step"));
}

// In one action with elements on other layers, those change, are announced
// and make the undo step; the locked ones stay.
TEST_F(LockedLayerChangesTest, ElementsOnOpenLayersStillChange)
{
    const double lockedEnd = host->model.Find(wall)->As<SimHost::WallPart>()->record.endC.x;
    std::string why;
    ASSERT_TRUE(Change({wall, free}, Move(), why)) << why;
    EXPECT_DOUBLE_EQ(host->model.Find(wall)->As<SimHost::WallPart>()->record.endC.x, lockedEnd);
    EXPECT_DOUBLE_EQ(host->model.Find(free)->As<SimHost::WallPart>()->record.endC.x, lockedEnd + 1);
    EXPECT_EQ(g_events, 1);
    ASSERT_EQ(host->undo.steps.size(), 1u);
    EXPECT_TRUE(EventsHave("the user's \"Move\": 1 element(s) changed"));

    ASSERT_TRUE(host->user.DeleteElements("Delete", {bar, free}, why)) << why;
    EXPECT_NE(host->model.Find(bar), nullptr);
    EXPECT_EQ(host->model.Find(free), nullptr);
    EXPECT_EQ(g_events, 2);
    EXPECT_EQ(host->undo.steps.size(), 2u);

    // Unlocked, the layer's elements change again.
    host->model.layers[3].locked = false;
    ASSERT_TRUE(Change({wall}, Move(), why)) << why;
    EXPECT_DOUBLE_EQ(host->model.Find(wall)->As<SimHost::WallPart>()->record.endC.x, lockedEnd + 1);
}

// A hidden layer's elements are not shown: the user's tools leave them as
// locked ones, the events naming the layer hidden; Select All leaves them
// out, and selecting only them leaves the selection as it was.
TEST_F(LockedLayerChangesTest, HiddenElementsAreBeyondTheUsersTools)
{
    host->model.layers[3] = SimHost::Layer{"Unseen", true, false};
    const std::string before = ModelSection();
    std::string why;
    EXPECT_TRUE(Change({wall, bar}, Move(), why)) << why;
    EXPECT_TRUE(host->user.DeleteElements("Delete", {slab, roof}, why)) << why;
    EXPECT_EQ(ModelSection(), before);
    EXPECT_EQ(g_events, 0);
    EXPECT_TRUE(host->undo.steps.empty());
    EXPECT_TRUE(EventsHave("\"Move\" is refused for " + SimHost::GuidText(bar) + ": its layer 3 \"Unseen\" is hidden"));
    EXPECT_TRUE(EventsHave("\"Delete\" is refused for " + SimHost::GuidText(roof) + ": its layer 3 \"Unseen\" is hidden"));

    host->user.SelectElements({}, true);
    EXPECT_EQ(host->model.selection, std::vector<API_Guid>{free});
    host->user.SelectElements({wall, bar}, false);
    EXPECT_EQ(host->model.selection, std::vector<API_Guid>{free});
    EXPECT_TRUE(EventsHave("the user's \"Select\": no element selected, the selection stays"));
    host->user.SelectElements({bar, free}, false);
    EXPECT_EQ(host->model.selection, std::vector<API_Guid>{free});
    host->user.SelectElements({}, false);
    EXPECT_TRUE(host->model.selection.empty());
}

// A change that fits no such element is the script's mistake, locked layer
// or not: it is refused as a whole.
TEST_F(LockedLayerChangesTest, AChangeThatDoesNotFitIsRefusedOnALockedLayerToo)
{
    ElementEdit slope;
    slope.slope = 0.3;
    const std::string before = ModelSection();
    std::string why;
    EXPECT_FALSE(Change({wall}, slope, why));
    EXPECT_NE(why.find("a wall takes no 'slope'"), std::string::npos) << why;
    EXPECT_EQ(ModelSection(), before);
    EXPECT_EQ(g_events, 0);
}

}  // namespace
