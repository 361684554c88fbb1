// The user changes and deletes an element the add-on reinforced: the host
// sends the add-on's own element-event handler the event for the observed
// element, within the user's undo step, and none for elements without an
// observer; the reinforcement follows the change.
#include "tests/e2e/palette/PaletteFixture.hpp"
#include "simhost/model/ElementEdit.hpp"
#include "tests/support/Shapes.hpp"
#include <algorithm>
#include <cmath>

namespace {

using TestShapes::Rectangle;

class ElementEventsTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        ASSERT_TRUE(Start());
        OpenFromMenu();
        SimHost::Element& e = host->model.Add(API_RoofID);
        SimHost::RoofPart part;
        part.level = 2.0;
        part.angle = 0.5;
        part.outline = Rectangle(0, 0, 10, 5);
        part.pivotBegin = {0, 0};
        part.pivotEnd = {10, 0};
        e.part = part;
        roof = e.guid;
        bare = host->model.Add(API_WallID).guid;
        // The user reinforces the roof through the palette.
        host->user.ChangeSelection({roof});
        SimHost::SettingsDialogAnswer answer;
        answer.part = "rf_mesh";
        SimHost::GdlParam position;
        position.name = "iPosition";
        position.number = 0;
        answer.params.push_back(position);
        host->user.settingsDialogs.push_back(answer);
        ASSERT_TRUE(host->user.ClickPaletteEntry(Roof));
        ASSERT_EQ(host->model.links.ObserverCount(roof), 1) << host->recorder.CallLogText();
        ASSERT_EQ(host->undo.steps.size(), 1u);
    }

    bool Change(const std::vector<API_Guid>& guids, const SimHost::ElementEdit& edit, API_NotifyElementID kind)
    {
        std::string why;
        const bool done = host->user.ChangeElements(
            edit.ActionName(), kind, guids,
            [&](SimHost::Element& e, std::string& reason) { return SimHost::ApplyEdit(edit, host->model, e, reason); },
            why);
        EXPECT_TRUE(done) << why;
        return done;
    }

    // The one reinforcement object on the roof.
    const SimHost::Element& Mesh()
    {
        const std::vector<API_Guid>* linked = host->model.links.LinkedTo(roof);
        EXPECT_TRUE(linked != nullptr && linked->size() == 1);
        return *host->model.Find(linked->at(0));
    }
    static double Param(const SimHost::Element& e, const char* name)
    {
        const SimHost::GdlParam* p = SimHost::FindParam(e.Object().params, name);
        return p == nullptr ? std::nan("") : p->number;
    }
    // Where the mesh stands and how it lies: its start point, level, slope
    // and the depth of its outline up the slope.
    void ExpectMesh(API_Coord start, double level, double slope, double depth)
    {
        const SimHost::Element& mesh = Mesh();
        EXPECT_NEAR(mesh.Object().pos.x, start.x, 1e-9);
        EXPECT_NEAR(mesh.Object().pos.y, start.y, 1e-9);
        EXPECT_NEAR(mesh.Object().angle, 0, 1e-12);
        EXPECT_NEAR(mesh.Object().level, level, 1e-9);
        EXPECT_NEAR(Param(mesh, "ironAngleY"), slope, 1e-12);
        EXPECT_NEAR(Param(mesh, "et_thickness"), 0.2, 1e-12);
        const SimHost::GdlParam* coords = SimHost::FindParam(mesh.Object().params, "et_coords");
        ASSERT_NE(coords, nullptr);
        double top = -HUGE_VAL;
        for (size_t i = 2; i < coords->numbers.size(); i += 3)
            top = std::max(top, coords->numbers[i]);
        EXPECT_NEAR(top, depth, 1e-9);
    }

    API_Guid roof{}, bare{};
};

TEST_F(ElementEventsTest, ChangesOfTheReinforcedRoofReachTheAddOnsHandler)
{
    // The mesh covers the roof from its first corner (0, 0), along the
    // pivot line (turned 0), sloping as the roof, 0.5: it lies on the roof's
    // top, the roof's 0.2 measured square to the slope above the pivot's
    // level 2, that is 2 + 0.2 / cos 0.5 = 2.227901; the 5 of the plan up
    // the slope are 5 / cos 0.5 = 5.697467 on the plane.
    ExpectMesh({0, 0}, 2 + 0.2 / std::cos(0.5), 0.5, 5 / std::cos(0.5));

    SimHost::ElementEdit move;
    move.move = API_Coord{3, 0};
    ASSERT_TRUE(Change({roof, bare}, move, APINotifyElement_Edit));
    // Moved 3 along x with the roof, at the same level and slope.
    ExpectMesh({3, 0}, 2 + 0.2 / std::cos(0.5), 0.5, 5 / std::cos(0.5));
    SimHost::ElementEdit steeper;
    steeper.slope = 0.6;
    ASSERT_TRUE(Change({roof}, steeper, APINotifyElement_Change));
    // Steeper: 2 + 0.2 / cos 0.6 = 2.242326 high, 5 / cos 0.6 = 6.058134 deep.
    ExpectMesh({3, 0}, 2 + 0.2 / std::cos(0.6), 0.6, 5 / std::cos(0.6));

    const auto& sent = host->recorder.elementEvents;
    ASSERT_EQ(sent.size(), 2u) << "the wall without an observer is not announced";
    for (const SimHost::ElementEventSent& event : sent) {
        EXPECT_EQ(event.guid, roof);
        EXPECT_TRUE(event.delivered);
        EXPECT_EQ(event.result, NoError);
    }
    EXPECT_EQ(sent[0].kind, APINotifyElement_Edit);
    EXPECT_EQ(sent[1].kind, APINotifyElement_Change);
    // Whatever the add-on did inside the notifications belongs to the
    // user's steps: the placing and the two changes.
    ASSERT_EQ(host->undo.steps.size(), 3u);
    EXPECT_EQ(host->undo.steps[1].name, "Move");
    EXPECT_EQ(host->undo.steps[2].name, "Element Settings");

    ASSERT_TRUE(host->UndoLastStep());
    ASSERT_TRUE(host->UndoLastStep());
    EXPECT_DOUBLE_EQ(host->model.Find(roof)->As<SimHost::RoofPart>()->outline.contour[0].x, 0.0);
    EXPECT_EQ(host->model.links.LinkedTo(roof)->size(), 1u);
    // The mesh's changes were part of the steps taken back.
    ExpectMesh({0, 0}, 2 + 0.2 / std::cos(0.5), 0.5, 5 / std::cos(0.5));
}

TEST_F(ElementEventsTest, DeletingTheReinforcedRoofIsAnnouncedOnce)
{
    const API_Guid mesh = Mesh().guid;
    std::string why;
    ASSERT_TRUE(host->user.DeleteElements("Delete", {roof, bare}, why)) << why;
    ASSERT_EQ(host->recorder.elementEvents.size(), 1u);
    EXPECT_EQ(host->recorder.elementEvents[0].kind, APINotifyElement_Delete);
    EXPECT_EQ(host->recorder.elementEvents[0].result, NoError);
    EXPECT_EQ(host->model.Find(roof), nullptr);
    EXPECT_EQ(host->model.Find(bare), nullptr);
    // The mesh goes with its roof, in the user's step.
    EXPECT_EQ(host->model.Find(mesh), nullptr);
    ASSERT_EQ(host->undo.steps.size(), 2u);
    ASSERT_TRUE(host->UndoLastStep());
    EXPECT_NE(host->model.Find(roof), nullptr);
    // Taken back together: the mesh on the roof as it was placed.
    EXPECT_EQ(Mesh().guid, mesh);
    ExpectMesh({0, 0}, 2 + 0.2 / std::cos(0.5), 0.5, 5 / std::cos(0.5));
}

}  // namespace
