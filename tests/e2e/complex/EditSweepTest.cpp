// The edit commands played through the palette once for every host call
// they make, that call failing, each run held to the sweep invariant: both
// roads of Edit Beam with a list (the beam selected with its bars, and the
// beam chosen in the edit list), Edit Beam of a beam made by the create
// command with its detail drawing, a fifth bar added and the beam chosen in
// the edit list, and Edit Crowning, with the locked layer
// locked again and every beam's "bShowSection" as it was. Then elements the
// create command made with their drawings and edited again: a column and a
// crowning chosen in the edit list (with and without a new list), a beam
// of one bar fewer, a selected beam given another ID; and an edit whose
// undo step is undone and redone after it.
#include "tests/e2e/SweepInvariant.hpp"
#include "tests/e2e/complex/BeamSetup.hpp"
#include "platform/dg/DGUserInput.hpp"
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "tests/support/TestParams.hpp"

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace EditSweepTests {

using TestParams::Number;
using TestParams::Text;
using BeamSetup::BeamBars;
using BeamSetup::BeamEntry;
using BeamSetup::CreateItem;
using BeamSetup::CrowningEntry;
using BeamSetup::EditItem;
using BeamSetup::FirstListedWithoutList;
using BeamSetup::OpenPalette;

using Action = DG::UserInput::DialogAction;

void AnswerId(SimHost::Host& host, const char* id)
{
    host.user.dialogAnswers.push_back(
        {32511, {{Action::Kind::SetText, 4, GS::UniString(id), 0}, {Action::Kind::Click, 1, {}, 0}}});
}

// A beam selected with its bars and a list on a locked layer, which the
// user agrees to change.
void PrepareSelectedBeam(SimHost::Host& host)
{
    OpenPalette(host);
    host.model.layers[3] = SimHost::Layer{"locked", false, true};
    std::vector<API_Guid> selection = BeamBars(host);
    selection.push_back(host.PlaceObject("rf_beam", {Text("strIronID", u"B1"), Number("bShowSection", 0.05)}).guid);
    selection.push_back(host.PlaceObject("rf_list", {}, 3).guid);
    host.user.ChangeSelection(selection);
    host.user.dialogAnswers.push_back({32510, {{Action::Kind::Click, 1, {}, 0}}});
    AnswerId(host, "B2");
}

// Bars alone: the beam to edit, B2 on the locked layer, is chosen from the
// list of placed beams (each entry drawn as a preview picture).
void PrepareListedBeam(SimHost::Host& host)
{
    OpenPalette(host);
    host.model.layers[3] = SimHost::Layer{"locked", false, true};
    host.PlaceObject("rf_beam", {Text("strIronID", u"B1"), Number("bShowSection", 3)});
    host.PlaceObject("rf_beam", {Text("strIronID", u"B2"), Number("bShowSection", 0.05)}, 3);
    host.user.ChangeSelection(BeamBars(host));
    host.user.dialogAnswers.push_back(
        {32512, {{Action::Kind::Select, 4, {}, 2}, {Action::Kind::Click, 1, {}, 0}}});
}

// Beam B1 made by the create command from four bars and a stirrup, its
// detail drawing holding their five copies; then a fifth bar beside them
// and the six selected without the beam: B1 is chosen in the edit list,
// without a new list.
void PrepareB1WithAFifthBar(SimHost::Host& host)
{
    OpenPalette(host);
    std::vector<API_Guid> bars = BeamBars(host);
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(
        {32511, {{Action::Kind::SetText, 4, GS::UniString("B1"), 0}, {Action::Kind::SetValue, 7, {}, 0},
                 {Action::Kind::Click, 1, {}, 0}}});
    host.user.pointInputs.Give({{}, false, {10, 5, 0}});
    host.user.ChoosePaletteItem(BeamEntry, CreateItem);
    SimHost::Element& fifth = host.PlaceObject("rf_rebar", {Number("iPosition", 1), Number("bOnlyOneBar", 1)});
    fifth.Object().pos = {4, 0};
    bars.push_back(fifth.guid);
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(FirstListedWithoutList());
}

void PrepareCrowning(SimHost::Host& host)
{
    OpenPalette(host);
    std::vector<API_Guid> selection;
    for (int i = 0; i < 2; ++i)
        selection.push_back(host.PlaceObject("rf_rebar", {Number("iPosition", 2), Number("bOnlyOneBar", 1)}).guid);
    selection.push_back(host.PlaceObject("rf_crowning", {Text("strIronID", u"K1"), Number("bShowSection", 1)}).guid);
    host.user.ChangeSelection(selection);
    AnswerId(host, "K2");
}

// Whether each complex object's section was shown (bShowSection above
// 0.1) when the run began, by GUID.
std::map<std::string, bool>& ShownBefore()
{
    static std::map<std::string, bool> shown;
    return shown;
}

void NoteSections(SimHost::Host& host)
{
    ShownBefore().clear();
    for (const SimHost::Element& e : host.model.Elements())
        if (e.type == API_ObjectID)
            if (const SimHost::GdlParam* show = SimHost::FindParam(e.Object().params, "bShowSection"))
                ShownBefore()[SimHost::GuidText(e.guid)] = show->number > 0.1;
}

// What every run must leave, whatever failed.
void CheckLeftAsItWas(SimHost::Host& host)
{
    if (host.model.layers.count(3) != 0) {
        EXPECT_TRUE(host.model.layers[3].locked) << "the locked layer is locked again\n"
                                                 << host.recorder.CallLogText();
    }
    for (const SimHost::Element& e : host.model.Elements()) {
        const auto before = ShownBefore().find(SimHost::GuidText(e.guid));
        if (before == ShownBefore().end())
            continue;
        const SimHost::GdlParam* show = SimHost::FindParam(e.Object().params, "bShowSection");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->number > 0.1, before->second) << "bShowSection " << show->number;
    }
}

void EditBeam(SimHost::Host& host)
{
    NoteSections(host);
    host.user.ChoosePaletteItem(BeamEntry, EditItem);
    CheckLeftAsItWas(host);
}

void EditCrowning(SimHost::Host& host)
{
    NoteSections(host);
    host.user.ChoosePaletteItem(CrowningEntry, EditItem);
    CheckLeftAsItWas(host);
}

using SweepInvariant::SweepChecked;

TEST(EditSweepTest, SelectedBeamWithItsList) { SweepChecked("edit, selected beam", PrepareSelectedBeam, EditBeam, 3000); }
TEST(EditSweepTest, BeamChosenInTheList) { SweepChecked("edit via the list, beam", PrepareListedBeam, EditBeam, 3000); }
TEST(EditSweepTest, BeamWithItsDrawingAndAFifthBarChosenInTheList)
{
    SweepChecked("edit via the list, B1 with its drawing and a fifth bar", PrepareB1WithAFifthBar, EditBeam, 3000);
}
TEST(EditSweepTest, Crowning) { SweepChecked("edit, crowning", PrepareCrowning, EditCrowning, 3000); }

// ------------------------------------------- elements made by the create command

constexpr USize ColumnEntry = 2;

void EditColumn(SimHost::Host& host)
{
    NoteSections(host);
    host.user.ChoosePaletteItem(ColumnEntry, EditItem);
    CheckLeftAsItWas(host);
}

void Click(SimHost::Host& host, double x, double y) { host.user.pointInputs.Give({{}, false, {x, y, 0}}); }

// The ID dialog of the create command: `id`, with or without a list.
SimHost::DialogAnswer CreateAnswer(const char* id, bool withList)
{
    return {32511,
            {{Action::Kind::SetText, 4, GS::UniString(id), 0}, {Action::Kind::SetValue, 7, {}, withList ? 1 : 0},
             {Action::Kind::Click, 1, {}, 0}}};
}

// The first entry of the edit list chosen, with a new list or without.
SimHost::DialogAnswer FirstListed(bool withList)
{
    return {32512, {{Action::Kind::Select, 4, {}, 1}, {Action::Kind::SetValue, 5, {}, withList ? 1 : 0},
                    {Action::Kind::Click, 1, {}, 0}}};
}

SimHost::Element& Bar(SimHost::Host& host, double position, double x, double y)
{
    SimHost::Element& bar = host.PlaceObject("rf_rebar", {Number("iPosition", position), Number("bOnlyOneBar", 1)});
    bar.Object().pos = {x, y};
    return bar;
}

API_Guid Stirrup(SimHost::Host& host, double position)
{
    return host.PlaceObject("rf_stirrup", {Number("iPosition", position), Number("bOnlyOneBar", 0),
                                           TestParams::Numbers("ironType", 1, 4, {0, 1, 4, 0}),
                                           TestParams::Numbers("ironData", 1, 4, {0.3, 0.4, 0.3, 0.4})})
        .guid;
}

// Column C1 made with its list and drawing from four vertical bars and a
// stirrup; a fifth bar beside them, the bars selected without the column.
std::vector<API_Guid> MadeColumn(SimHost::Host& host)
{
    OpenPalette(host);
    std::vector<API_Guid> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(Bar(host, 2, 0.3 * (i % 2), 0.3 * (i / 2)).guid);
    bars.push_back(Stirrup(host, 1));
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(CreateAnswer("C1", true));
    Click(host, 4, 4);
    Click(host, 8, 4);
    host.user.ChoosePaletteItem(ColumnEntry, CreateItem);
    bars.push_back(Bar(host, 2, 0.15, 0.15).guid);
    host.user.ChangeSelection(bars);
    return bars;
}

// Crowning K1 made with its drawing from two bars and a stirrup; a third
// bar beside them, the bars selected without the crowning.
void MadeCrowning(SimHost::Host& host)
{
    OpenPalette(host);
    std::vector<API_Guid> bars = {Bar(host, 2, 0, 0).guid, Bar(host, 2, 0.3, 0).guid, Stirrup(host, 1)};
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(CreateAnswer("K1", false));
    Click(host, 1, 2);
    host.user.ChoosePaletteItem(CrowningEntry, CreateItem);
    bars.push_back(Bar(host, 2, 0.6, 0).guid);
    host.user.ChangeSelection(bars);
}

// Beam B1 made with its drawing from five bars and a stirrup.
std::vector<API_Guid> MadeBeamOfFiveBars(SimHost::Host& host)
{
    OpenPalette(host);
    std::vector<API_Guid> bars = BeamBars(host);
    bars.push_back(Bar(host, 1, 4, 0).guid);
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(CreateAnswer("B1", false));
    Click(host, 10, 5);
    host.user.ChoosePaletteItem(BeamEntry, CreateItem);
    return bars;
}

// The beam on the plan, the one the create command made.
API_Guid PlacedBeam(SimHost::Host& host)
{
    const Int32 beam = host.libraries.IndexOfPart("rf_beam");
    for (const SimHost::Element& e : host.model.Elements())
        if (e.database == APINULLGuid && e.As<SimHost::ObjectPart>() != nullptr && e.Object().libInd == beam)
            return e.guid;
    return APINULLGuid;
}

TEST(EditSweepTest, ElementsMadeByTheCreateCommand)
{
    struct Case {
        const char* what;
        std::function<void(SimHost::Host&)> prepare;
        std::function<void(SimHost::Host&)> command;
        // The fault-free run leaves the model as it was, by design.
        bool changesNothing = false;
    };
    const Case cases[] = {
        {"edit via the list, column C1 with its drawing and a fifth bar, a new list",
         [](SimHost::Host& host) {
             MadeColumn(host);
             host.user.dialogAnswers.push_back(FirstListed(true));
             Click(host, 12, 4);
         },
         EditColumn},
        {"edit via the list, column C1 with its drawing and a fifth bar, no list",
         [](SimHost::Host& host) {
             MadeColumn(host);
             host.user.dialogAnswers.push_back(FirstListed(false));
         },
         EditColumn},
        {"edit via the list, crowning K1 with its drawing and a third bar",
         [](SimHost::Host& host) {
             MadeCrowning(host);
             host.user.dialogAnswers.push_back(FirstListed(false));
         },
         EditCrowning},
        {"edit via the list, beam B1 with its drawing and a bar fewer",
         [](SimHost::Host& host) {
             std::vector<API_Guid> bars = MadeBeamOfFiveBars(host);
             bars.erase(bars.begin() + 1);
             host.user.ChangeSelection(bars);
             host.user.dialogAnswers.push_back(FirstListed(false));
         },
         EditBeam},
        {"edit, beam B1 with its drawing selected and renamed B3",
         [](SimHost::Host& host) {
             std::vector<API_Guid> selection = MadeBeamOfFiveBars(host);
             selection.push_back(PlacedBeam(host));
             host.user.ChangeSelection(selection);
             AnswerId(host, "B3");
         },
         EditBeam},
        {"edit via the list, B1 with its drawing and a fifth bar, undone and redone", PrepareB1WithAFifthBar,
         SweepInvariant::ThenUndoAndRedo(EditBeam)},
        // The beam on a locked layer is left alone, without a word.
        {"edit, selected beam on a locked layer",
         [](SimHost::Host& host) {
             OpenPalette(host);
             host.model.layers[3] = SimHost::Layer{"locked", false, true};
             std::vector<API_Guid> selection = BeamBars(host);
             selection.push_back(
                 host.PlaceObject("rf_beam", {Text("strIronID", u"B1"), Number("bShowSection", 0.05)}, 3).guid);
             host.user.ChangeSelection(selection);
             host.user.dialogAnswers.push_back({32510, {{Action::Kind::Click, 1, {}, 0}}});
             AnswerId(host, "B2");
         },
         EditBeam, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SweepInvariant::SweepSetup setup = SweepInvariant::BlamelessSetup(c.prepare, c.command, 3000);
        setup.declined = c.changesNothing;
        SweepChecked(c.what, setup);
    }
}

}  // namespace EditSweepTests
