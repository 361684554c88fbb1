// Edit Beam through the palette with only bars selected: the user chooses
// the beam from the list of placed beams, each shown with its preview
// picture. A picture file the save left cut short (closed with the JPEG end
// marker, so that it looks whole) is shown as no picture, never as a grey
// one; the list and the edit go on as without pictures.
#include "tests/e2e/palette/PaletteFixture.hpp"
#include "tests/e2e/complex/BeamSetup.hpp"
#include "tests/support/TestParams.hpp"

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace DamagedPreviewTests {

using Action = DG::UserInput::DialogAction;
using TestParams::Number;
using TestParams::Text;

class DamagedPreviewTest : public PaletteTest {};

TEST_F(DamagedPreviewTest, APictureCutShortIsShownAsNone)
{
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "pictures cut short" : "whole pictures");
        host.reset();
        host = std::make_unique<SimHost::Host>();
        ASSERT_TRUE(Start());
        OpenFromMenu();
        host->view.cutPicturesShort = cut;
        host->PlaceObject("rf_beam", {Text("strIronID", u"B1"), Number("bShowSection", 3)});
        const std::vector<API_Guid> bars = BeamSetup::BeamBars(*host);
        host->user.ChangeSelection(bars);
        host->user.dialogAnswers.push_back({32512, {{Action::Kind::Select, 4, {}, 1}, {Action::Kind::Click, 1, {}, 0}}});
        const size_t steps = host->undo.steps.size();
        ASSERT_TRUE(host->user.ChoosePaletteItem(Beam, 2));

        ASSERT_EQ(host->view.pictures.size(), 1u) << "one picture saved for B1";
        ASSERT_EQ(host->user.modalDialogs.size(), 1u);
        const SimHost::ShownModalDialog& list = host->user.modalDialogs[0];
        EXPECT_EQ(list.resourceId, 32512);
        ASSERT_GE(list.items.size(), 4u);
        const DG::DialogItemState& view = list.items[3];
        ASSERT_EQ(view.listItems.size(), 1u);
        EXPECT_EQ(view.listItems[0].image.IsEmpty(), cut);
        // The beam is edited either way: one step, nothing to tell.
        EXPECT_EQ(host->undo.steps.size(), steps + 1);
        EXPECT_TRUE(host->recorder.alerts.empty());
        host->session.UnloadAddOn(true);
    }
}

}  // namespace DamagedPreviewTests
