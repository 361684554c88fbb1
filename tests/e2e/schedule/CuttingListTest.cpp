// The palette's Cutting List in the stand-in host: results written back in
// one undoable step, the known list filled or a new one placed by a click,
// the messages, locked layers, cancels, and a fault sweep over each kind of
// run.
#include "tests/e2e/palette/PaletteFixture.hpp"
#include "tests/e2e/SweepInvariant.hpp"
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdlib.h>
#include <unistd.h>
#include "platform/gs/CH.hpp"
#include "tests/support/TestParams.hpp"

namespace {

using TestParams::Numbers;
using TestParams::Number;

bool Slovenian() { return HOST_VERSION == 25; }

std::string Text(const SimHost::Element& e, const char* name)
{
    const SimHost::GdlParam* p = SimHost::FindParam(e.Object().params, name);
    return p == nullptr ? "(none)" : GS::EncodeText(p->text, CC_UTF8);
}

double Number(const SimHost::Element& e, const char* name)
{
    const SimHost::GdlParam* p = SimHost::FindParam(e.Object().params, name);
    return p == nullptr ? -1 : p->number;
}

const char* Finished() { return Slovenian() ? "Optimizacija končana!" : "Optimalization finished!"; }

// The message of a run that could not read `count` elements.
std::string NotRead(int count)
{
    std::string text = Slovenian() ? "Elementov, ki jih ni bilo mogoče prebrati: %d. Nič ni bilo zapisano: model je "
                                     "ostal takšen, kot je bil."
                                   : "%d element(s) could not be read. Nothing was written: the model was left as it "
                                     "was.";
    text.replace(text.find("%d"), 2, std::to_string(count));
    return text;
}

class CuttingListTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        ASSERT_TRUE(Start());
        OpenFromMenu();
    }

    // A straight bar of two segments; `kind` varies its lengths.
    API_Guid PlaceBar(int kind, Int32 layer = 1, SimHost::GdlParams extra = {})
    {
        SimHost::GdlParams params = {Numbers("ironType", 1, 4, {0, 1, 2, 0}),
                                     Numbers("ironData", 1, 2, {1.0 + kind, 0.5}),
                                     Numbers("ironExtraData", 1, 3, {0, 12, 1})};
        params.insert(params.end(), extra.begin(), extra.end());
        return host->PlaceObject("rf_rebar", params, layer).guid;
    }
    API_Guid PlaceList(Int32 layer = 1) { return host->PlaceObject("rf_list", {}, layer).guid; }

    void RunCuttingList()
    {
        host->user.ChangeSelection({});
        host->recorder.alerts.clear();
        ASSERT_TRUE(host->user.ClickPaletteEntry(CuttingList));
    }
    const SimHost::Element& Get(const API_Guid& guid) { return *host->model.Find(guid); }
};

TEST_F(CuttingListTest, KnownListIsFilledAndTheRunFinishes)
{
    const API_Guid a = PlaceBar(1);
    const API_Guid b = PlaceBar(2);
    const API_Guid a2 = PlaceBar(1);
    const API_Guid list = PlaceList();
    RunCuttingList();
    EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
    EXPECT_EQ(Text(Get(a), "strIronID"), "1");
    EXPECT_EQ(Text(Get(a2), "strIronID"), "1");
    EXPECT_EQ(Text(Get(b), "strIronID"), "2");
    EXPECT_EQ(GS::EncodeText(Get(b).infoString, CC_UTF8), "2");
    EXPECT_EQ(Number(Get(list), "bDataInput"), 1);
    const SimHost::GdlParam* table = SimHost::FindParam(Get(list).Object().params, "tableContentTexts");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->dim1, 4) << "a header, two items and the total";
    EXPECT_EQ(GS::EncodeText(table->texts.at(8), CC_UTF8), "1");
    EXPECT_EQ(GS::EncodeText(table->texts.at(13), CC_UTF8), "2") << "two bars of the first kind";

    ASSERT_EQ(host->recorder.progressWindows.size(), 1u);
    const auto& window = host->recorder.progressWindows[0];
    EXPECT_EQ(window.phaseCount, 10);
    EXPECT_FALSE(window.open);
    ASSERT_EQ(window.phases.size(), 10u);
    EXPECT_EQ(window.phases[9].text, Slovenian() ? "Prepisovanje podatkov" : "Rewriting data");
}

TEST_F(CuttingListTest, NewListStandsAtTheClick)
{
    host->model.layers[3] = SimHost::Layer{"bars", false, false};
    const API_Guid bar = PlaceBar(1, 3);
    host->user.pointInputs.Give({{}, false, {10, 5, 0}});
    RunCuttingList();
    EXPECT_TRUE(host->recorder.alerts.empty()) << "no final message after a new list";
    EXPECT_EQ(Text(Get(bar), "strIronID"), "1");
    ASSERT_EQ(host->recorder.createdElements.size(), 1u);
    const SimHost::Element& list = Get(host->recorder.createdElements[0]);
    EXPECT_EQ(list.layer, 3);
    EXPECT_EQ(list.Object().pos.x, 10);
    EXPECT_EQ(list.Object().pos.y, 5);
    EXPECT_EQ(list.Object().angle, 0);
    EXPECT_EQ(Number(list, "bDataInput"), 1);
    const SimHost::GdlParam* table = SimHost::FindParam(list.Object().params, "tableContentTexts");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->dim1, 3);
    // The list's outline followed the cursor to the click.
    const SimHost::PointInputScript& input = host->user.pointInputs;
    ASSERT_EQ(input.lines.size(), 11u);
    EXPECT_EQ(input.lines[1].c2.x, 10.5);
    EXPECT_EQ(input.lines[1].c2.y, 4);
    EXPECT_EQ(input.lines[1].mode, 1);
    ASSERT_EQ(input.shown.size(), 1u);
    EXPECT_TRUE(input.shown[0].withFeedback);
    EXPECT_EQ(input.shown[0].prompt, Slovenian() ? "Kliknite, da postavite objekt seznama!" : "Click to place List object!");
}

TEST_F(CuttingListTest, PlacementCancelledPlacesNothing)
{
    const API_Guid bar = PlaceBar(1);
    RunCuttingList();
    EXPECT_TRUE(host->recorder.alerts.empty());
    EXPECT_TRUE(host->recorder.createdElements.empty());
    EXPECT_EQ(Text(Get(bar), "strIronID"), "1") << "the members stay written";
}

TEST_F(CuttingListTest, SectionWindowRefusesTheRun)
{
    PlaceBar(1);
    host->model.databaseType = APIWind_SectionID;
    RunCuttingList();
    ASSERT_EQ(host->recorder.alerts.size(), 1u);
    EXPECT_EQ(host->recorder.alerts[0],
              Slovenian() ? "Ta funkcija je na voljo samo v tlorisu ali v oknu detajla!"
                          : "This function is only available on floor plan or in detail window!");
    EXPECT_TRUE(host->recorder.changedElements.empty());
}

struct MessageCase {
    const char* name;
    SimHost::GdlParams extra;
    std::vector<std::string> alerts24;
    std::vector<std::string> alerts25;
    bool written;
};

class CuttingListMessageTest : public CuttingListTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(CuttingListMessageTest, ListMessages)
{
    const API_Guid bar = PlaceBar(1, 1, GetParam().extra);
    const API_Guid list = PlaceList();
    RunCuttingList();
    EXPECT_EQ(host->recorder.alerts, Slovenian() ? GetParam().alerts25 : GetParam().alerts24);
    EXPECT_EQ(Text(Get(bar), "strIronID"), "1") << "the members are written in every case";
    EXPECT_EQ(Number(Get(list), "bDataInput"), GetParam().written ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CuttingListMessageTest,
    ::testing::Values(
        MessageCase{"OnlyUnlistedObjects", {Number("bIsListing", 0)},
                    {"All visible (or chosen) elements are non-listable elements!"},
                    {"Vsi vidni (ali izbrani) elementi so elementi, ki jih ni mogoče uvrstiti v seznam!"}, false},
        MessageCase{"NoDataValues", {Numbers("ironType", 1, 4, {0, 1, 0, 0})},
                    // The list is not filled: the run is not called done.
                    {"Invalid rebar data!"}, {"Neveljavni podatki o palici!"}, false}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// The only bar cannot be read: the run says so once; it is not called
// non-listable, and the list is not filled.
TEST_F(CuttingListTest, OnlyBarUnreadableIsToldOnce)
{
    const API_Guid bar = PlaceBar(1);
    const API_Guid list = PlaceList();
    host->faultPlan.FailSlot(HostSlot::GetElement, APIERR_GENERAL, 1);
    RunCuttingList();
    EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{NotRead(1)});
    EXPECT_EQ(Text(Get(bar), "strIronID"), "");
    EXPECT_EQ(Number(Get(list), "bDataInput"), 0);
}

// A steel list short of a bar is a wrong order on site. A run that could
// not read every element it lists writes neither IDs nor a list: the model
// stays as the last run left it (its list's totals included), no step is
// recorded, and one message says how many elements could not be read.
TEST_F(CuttingListTest, UnreadableElementsLeaveTheModelAsItWas)
{
    struct Case {
        const char* name;
        HostSlot slot;
        Int32 times;
        int unread;  // 0: the run could not be done for another cause
    };
    const Case cases[] = {
        {"a bar the collection cannot read", HostSlot::GetElement, 1, 1},
        {"two bars", HostSlot::GetElement, 2, 2},
        {"a bar's memo", HostSlot::GetMemo, 1, 1},
        {"a bar's part", HostSlot::GetLibraryPart, 1, 1},
        {"the listing of the objects", HostSlot::ListElementsByType, 1, 0},
    };
    std::vector<API_Guid> bars;
    for (int i = 0; i < 8; ++i)
        bars.push_back(PlaceBar(i % 2));
    const API_Guid list = PlaceList();
    RunCuttingList();
    ASSERT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
    // Two bars more of the first kind since: their list would count 6.
    bars.push_back(PlaceBar(0));
    bars.push_back(PlaceBar(0));
    const std::string before = SweepInvariant::ModelText(*host, nullptr);
    const size_t steps = host->undo.steps.size();
    for (const Case& c : cases) {
        host->faultPlan.FailSlot(c.slot, static_cast<GSErrCode>(0x81060310), c.times);
        RunCuttingList();
        EXPECT_EQ(host->recorder.alerts,
                  std::vector<std::string>{c.unread > 0 ? NotRead(c.unread) : host->session.AddOnString(130, 74)})
            << c.name;
        EXPECT_EQ(SweepInvariant::ModelText(*host, nullptr), before) << c.name;
        EXPECT_EQ(Text(Get(bars.back()), "strIronID"), "") << c.name;
        EXPECT_EQ(host->undo.steps.size(), steps) << c.name;
    }
    EXPECT_EQ(Number(Get(list), "bDataInput"), 1);
}

// The list part looked up after everything was read: when the host cannot
// give it, the bars are not numbered over a list that would keep its old
// table (bars and list would disagree); the model stays as the last run
// left it, with one message for what went wrong: a part that is not there,
// or a host that could not look (the library is not to blame then).
struct LateLookupCase {
    const char* name;
    std::function<void(SimHost::Host&)> atLastObject;
    Int16 alert;  // of string list 130
};

class ListPartLookupTest : public CuttingListTest, public ::testing::WithParamInterface<LateLookupCase> {};

TEST_P(ListPartLookupTest, FailingLateWritesNothing)
{
    std::vector<API_Guid> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(PlaceBar(i % 2));
    PlaceList();
    // A beam read last: the host's recompute of it is the moment.
    host->PlaceObject("rf_beam", {});
    RunCuttingList();
    ASSERT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
    // A bar longer since: the list's totals would change.
    SimHost::FindParam(host->model.Find(bars[0])->Object().params, "ironData")->numbers[0] = 7;
    const std::string before = SweepInvariant::ModelText(*host, nullptr);
    const size_t steps = host->undo.steps.size();
    const auto recompute = host->libraries.behaviours["rf_beam"];
    host->libraries.behaviours["rf_beam"] = [&](SimHost::Host& h, SimHost::Element& e) {
        recompute(h, e);
        GetParam().atLastObject(h);
    };
    RunCuttingList();
    EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{host->session.AddOnString(130, GetParam().alert)});
    EXPECT_EQ(SweepInvariant::ModelText(*host, nullptr), before);
    EXPECT_EQ(host->undo.steps.size(), steps);
    EXPECT_TRUE(host->recorder.createdElements.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListPartLookupTest,
    ::testing::Values(
        LateLookupCase{"HostCannotLook",
                       [](SimHost::Host& h) {
                           h.faultPlan.FailSlot(HostSlot::SearchLibraryPart, static_cast<GSErrCode>(0x81060310), 1);
                       },
                       74},
        LateLookupCase{"PartIsGone", [](SimHost::Host& h) { h.libraries.active.clear(); }, 4}),
    [](const ::testing::TestParamInfo<LateLookupCase>& info) { return std::string(info.param.name); });

// IDs with letters the host's code page lacks (Č in host 24, Ø in host 25)
// sort by their letters among the others, alike in both hosts, and keep
// their groups: no ID is renumbered and every bar keeps its own.
TEST_F(CuttingListTest, IdsWithLettersOutsideTheCodePageSortByTheirLetters)
{
    const std::vector<std::u16string> ids = {u"Z1", u"A\u010C1", u"B1", u"A\u00D81", u"A1"};
    std::vector<API_Guid> bars;
    for (size_t i = 0; i < ids.size(); ++i)
        bars.push_back(PlaceBar(static_cast<int>(i), 1, {TestParams::Text("strIronID", ids[i])}));
    const API_Guid list = PlaceList();
    RunCuttingList();
    EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Text(Get(bars[i]), "strIronID"), GS::UniString(ids[i].c_str()).ToUtf8());
    const SimHost::GdlParam* strings = SimHost::FindParam(Get(list).Object().params, "ironStringData");
    ASSERT_NE(strings, nullptr);
    std::vector<std::string> order;
    for (size_t r = 0; r < strings->texts.size(); r += 2)
        order.push_back(GS::UniString(strings->texts[r].c_str()).ToUtf8());
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "A\u010C1", "A\u00D81", "B1", "Z1"}));
}

// One set of IDs gives one list whatever order its bars were placed in:
// letters without case, marked letters beside their base letter (č7 and
// Č12 are one run of numbers), the same letters by value.
TEST_F(CuttingListTest, IdsSortIntoOneListWhateverThePlacingOrder)
{
    const std::vector<std::u16string> ids = {u"A10", u"a3", u"A9", u"\u010C12", u"\u010D7", u"B1", u"b0", u"9", u"10",
                                             u"A2", u"\u00D82", u"\u00F81"};
    const std::vector<std::string> expected = {"9", "10", "A2", "a3", "A9", "A10", "b0", "B1", "\u010D7", "\u010C12",
                                               "\u00F81", "\u00D82"};
    const std::vector<std::vector<size_t>> placings = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {2, 0, 1, 4, 3, 6, 5, 8, 7, 10, 9, 11},
        {5, 11, 3, 9, 1, 7, 0, 6, 2, 8, 4, 10}};
    Int16 story = 0;
    for (const std::vector<size_t>& placing : placings) {
        SCOPED_TRACE(::testing::PrintToString(placing));
        // Each order on a story of its own, so that every run reads only
        // its own bars and list.
        host->model.ReachStory(++story);
        host->model.currentStory = story;
        for (size_t at : placing)
            host->model.Find(PlaceBar(static_cast<int>(at), 1, {TestParams::Text("strIronID", ids[at])}))->story = story;
        const API_Guid list = PlaceList();
        host->model.Find(list)->story = story;
        RunCuttingList();
        EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
        const SimHost::GdlParam* strings = SimHost::FindParam(Get(list).Object().params, "ironStringData");
        ASSERT_NE(strings, nullptr);
        std::vector<std::string> order;
        for (size_t r = 0; r < strings->texts.size(); r += 2)
            order.push_back(GS::UniString(strings->texts[r].c_str()).ToUtf8());
        EXPECT_EQ(order, expected);
    }
}

TEST_F(CuttingListTest, LockedLayerAnsweredYesIsLockedAgain)
{
    host->model.layers[2] = SimHost::Layer{"locked", false, true};
    const API_Guid bar = PlaceBar(1, 2);
    const API_Guid list = PlaceList(2);
    host->user.dialogButtons.push_back(1);
    RunCuttingList();
    EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
    EXPECT_EQ(Text(Get(bar), "strIronID"), "1");
    EXPECT_EQ(Number(Get(list), "bDataInput"), 1);
    EXPECT_TRUE(host->model.layers[2].locked);
}

// Locked layers whose indices 16 bits do not hold, answered Yes: the bar
// and the list on that layer are written, the layer is opened and locked
// again, and no other layer is touched, the one its low 16 bits name
// (65541 -> 5) included.
TEST_F(CuttingListTest, LockedLayerAbove32767IsOpenedAndLockedAgainWhole)
{
    for (const Int32 high : {40000, 65541}) {
        SCOPED_TRACE(high);
        host->model.layers[5] = SimHost::Layer{"low", false, true};
        host->model.layers[high] = SimHost::Layer{"high", false, true};
        const API_Guid bar = PlaceBar(1, high);
        const API_Guid list = PlaceList(high);
        host->user.dialogButtons.push_back(1);
        const size_t events = host->recorder.events.size();
        RunCuttingList();
        EXPECT_EQ(host->recorder.alerts, std::vector<std::string>{Finished()});
        EXPECT_EQ(Text(Get(bar), "strIronID"), "1");
        EXPECT_EQ(Number(Get(list), "bDataInput"), 1);
        std::vector<std::string> layerChanges;
        for (size_t i = events; i < host->recorder.events.size(); ++i)
            if (host->recorder.events[i].rfind("layer ", 0) == 0)
                layerChanges.push_back(host->recorder.events[i]);
        // Opened for each write (the bar's, the list's) and locked after it.
        const std::string name = "layer " + std::to_string(high) + " changed: shown, ";
        ASSERT_FALSE(layerChanges.empty());
        ASSERT_EQ(layerChanges.size() % 2, 0u);
        for (size_t i = 0; i < layerChanges.size(); ++i)
            EXPECT_EQ(layerChanges[i], name + (i % 2 == 0 ? "unlocked" : "locked"));
        EXPECT_TRUE(host->model.layers[high].locked);
        EXPECT_TRUE(host->model.layers[5].locked);
        // The next case lists its own bar alone.
        host->model.layers[high].locked = false;
        std::string why;
        ASSERT_TRUE(host->user.DeleteElements("Delete", {bar, list}, why)) << why;
    }
}

TEST_F(CuttingListTest, LockedLayerAnsweredNoChangesNothing)
{
    host->model.layers[2] = SimHost::Layer{"locked", false, true};
    const API_Guid bar = PlaceBar(1, 2);
    PlaceList(2);
    host->user.dialogButtons.push_back(2);
    RunCuttingList();
    EXPECT_TRUE(host->recorder.alerts.empty());
    EXPECT_EQ(Text(Get(bar), "strIronID"), "");
    EXPECT_TRUE(host->model.layers[2].locked);
}

// ------------------------------------------------------------ the sweeps
// Every host call of a run failing in turn: the model ends as the
// fault-free run leaves it or as it was (SweepChecked), and a message the
// user reads never blames the library, the selection or the data for a
// host call that failed: the fault-free run has none of those causes.

SimHost::GdlParams SweepBar(double length)
{
    return {Numbers("ironType", 1, 4, {0, 1, 2, 0}), Numbers("ironData", 1, 2, {length, 2})};
}

void StartWithPalette(SimHost::Host& host)
{
    host.session.StartAddOn();
    host.user.RunMenuCommand(32510, 1);
}

// No message of the command names a cause in the library, the selection
// or the objects' data. Only a run that reached the command is looked at:
// the pre-command check before it has messages of its own.
// `click` plays the command.
void ExpectNoBlame(SimHost::Host& host, const std::function<void()>& click)
{
    const size_t lines = host.recorder.debugLines.size();
    const size_t alerts = host.recorder.alerts.size();
    click();
    static const Int16 blaming[] = {2, 3, 4, 17, 42, 53, 55};
    bool reached = false;
    for (size_t i = lines; i < host.recorder.debugLines.size(); ++i)
        reached = reached || host.recorder.debugLines[i].find("[zolva] command ") != std::string::npos;
    if (!reached)
        return;
    for (size_t i = alerts; i < host.recorder.alerts.size(); ++i)
        for (Int16 index : blaming)
            EXPECT_NE(host.recorder.alerts[i], host.session.AddOnString(130, index))
                << "a failed host call blamed on another cause";
}

void ClickCuttingList(SimHost::Host& host)
{
    ExpectNoBlame(host, [&] { host.user.ClickPaletteEntry(CuttingList); });
    EXPECT_TRUE(host.model.layers.count(2) == 0 || host.model.layers[2].locked)
        << "the locked layer is locked again\n" << host.recorder.CallLogText();
}

// A list the user placed and no run has filled yet.
void PrepareNewList(SimHost::Host& host)
{
    StartWithPalette(host);
    host.PlaceObject("rf_rebar", SweepBar(1));
    host.PlaceObject("rf_rebar", SweepBar(3));
    host.PlaceObject("rf_list", {});
    host.user.ChangeSelection({});
}

// A list an earlier run filled; since then a bar was added and a beam
// placed, so that the run renumbers, rewrites sub-bar IDs and changes the
// list's table.
void PrepareKnownList(SimHost::Host& host)
{
    PrepareNewList(host);
    host.user.ClickPaletteEntry(CuttingList);
    host.PlaceObject("rf_rebar", SweepBar(2));
    host.PlaceObject("rf_beam", {});
    host.user.ChangeSelection({});
}

void PrepareLockedLayer(SimHost::Host& host)
{
    StartWithPalette(host);
    host.model.layers[2] = SimHost::Layer{"locked", false, true};
    host.PlaceObject("rf_rebar", SweepBar(1), 2);
    host.PlaceObject("rf_list", {}, 2);
    host.user.ChangeSelection({});
    host.user.dialogButtons.push_back(1);
}

// No list: the run places one where the user clicks.
void PreparePlacedByTheRun(SimHost::Host& host)
{
    StartWithPalette(host);
    host.PlaceObject("rf_rebar", SweepBar(1));
    host.PlaceObject("rf_rebar", SweepBar(3));
    host.user.ChangeSelection({});
    host.user.pointInputs.Give({{}, false, {1, 2, 0}});
}

using SweepInvariant::SweepChecked;

const std::vector<std::string> FinishedTexts = {"Optimalization finished!", "Optimizacija končana!"};

TEST(CuttingListSweepTest, NewList)
{
    SweepChecked("Cutting List, new list", PrepareNewList, ClickCuttingList, 2000, FinishedTexts);
}
TEST(CuttingListSweepTest, KnownList)
{
    SweepChecked("Cutting List, known list", PrepareKnownList, ClickCuttingList, 2000, FinishedTexts);
}
TEST(CuttingListSweepTest, KnownListUndoneAndRedone)
{
    SweepChecked("Cutting List, known list, undone and redone", PrepareKnownList,
                 SweepInvariant::ThenUndoAndRedo(ClickCuttingList), 2000, FinishedTexts);
}
TEST(CuttingListSweepTest, LockedLayerAnsweredYes)
{
    SweepChecked("Cutting List, locked layer answered Yes", PrepareLockedLayer, ClickCuttingList, 2000, FinishedTexts);
}
TEST(CuttingListSweepTest, ListPlacedByTheRun)
{
    SweepChecked("Cutting List, list placed by the run", PreparePlacedByTheRun, ClickCuttingList, 2000, FinishedTexts);
}

// A run over less than every bar or outside the plan's one story: a
// selection of two bars and the list, bars on two stories, bars on a
// hidden layer, and a detail drawing's window with its own bars and list;
// and a run the user calls off by keeping a layer locked.
TEST(CuttingListSweepTest, SelectionStoriesHiddenLayersAndADetailWindow)
{
    struct Case {
        const char* what;
        std::function<void(SimHost::Host&)> prepare;
        // The fault-free run leaves the model as it was, by design.
        bool changesNothing = false;
    };
    const Case cases[] = {
        {"Cutting List, two bars and the list selected",
         [](SimHost::Host& host) {
             StartWithPalette(host);
             const API_Guid a = host.PlaceObject("rf_rebar", SweepBar(1)).guid;
             host.PlaceObject("rf_rebar", SweepBar(2));
             const API_Guid b = host.PlaceObject("rf_rebar", SweepBar(3)).guid;
             const API_Guid list = host.PlaceObject("rf_list", {}).guid;
             host.user.ChangeSelection({a, b, list});
         }},
        {"Cutting List, bars on two stories",
         [](SimHost::Host& host) {
             StartWithPalette(host);
             host.model.ReachStory(1);
             host.PlaceObject("rf_rebar", SweepBar(1));
             host.PlaceObject("rf_rebar", SweepBar(3)).story = 1;
             host.PlaceObject("rf_rebar", SweepBar(1)).story = 1;
             host.PlaceObject("rf_list", {});
             host.user.ChangeSelection({});
         }},
        {"Cutting List, bars on a hidden layer",
         [](SimHost::Host& host) {
             StartWithPalette(host);
             host.model.layers[3] = SimHost::Layer{"hidden", true, false};
             host.PlaceObject("rf_rebar", SweepBar(1));
             host.PlaceObject("rf_rebar", SweepBar(3), 3);
             host.PlaceObject("rf_list", {});
             host.user.ChangeSelection({});
         }},
        {"Cutting List, in a detail drawing's window",
         [](SimHost::Host& host) {
             StartWithPalette(host);
             host.PlaceObject("rf_rebar", SweepBar(2));
             SimHost::DetailDrawing detail;
             detail.id = host.model.NewGuid();
             detail.number = 1;
             detail.name = u"Details";
             detail.ref = u"D1";
             host.model.databases.details.push_back(detail);
             host.model.currentDatabase = detail.id;
             host.model.databaseType = APIWind_DetailID;
             for (double length : {1.0, 3.0, 1.0})
                 host.PlaceObject("rf_rebar", SweepBar(length)).database = detail.id;
             host.PlaceObject("rf_list", {}).database = detail.id;
             host.user.ChangeSelection({});
         }},
        {"Cutting List, locked layer answered No",
         [](SimHost::Host& host) {
             PrepareLockedLayer(host);
             host.user.dialogButtons.back() = 2;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SweepInvariant::SweepSetup setup = SweepInvariant::BlamelessSetup(c.prepare, ClickCuttingList, 2000, FinishedTexts);
        setup.declined = c.changesNothing;
        SweepChecked(c.what, setup);
    }
}

// Export changes no model; the file it writes is held to the same rule:
// the sweep sees it as a part of the model (a layer named after the file's
// bytes, there only when the file is), so that a run ends either as the
// fault-free one, the whole table written, or as before, no file.
TEST(CuttingListSweepTest, Export)
{
    char pattern[] = "/tmp/armbrix-export-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string path = folder + "/list.txt";
    SweepInvariant::SweepSetup setup;
    setup.prepare = [&](SimHost::Host& host) {
        StartWithPalette(host);
        const API_Guid list =
            host.PlaceObject("rf_list", {TestParams::Texts("tableContentTexts", 1, 2, {u"1", u"2"})}).guid;
        host.user.ChangeSelection({list});
        host.user.fileDialogs.Choose(path);
    };
    setup.command = [&](SimHost::Host& host) {
        ExpectNoBlame(host, [&] { host.user.ClickPaletteEntry(Export); });
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string bytes;
            for (char c; in.get(c);)
                bytes += c == '\t' ? std::string("\\t") : c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
            host.model.layers[999] = SimHost::Layer{"file " + bytes, false, false};
        }
        ::unlink(path.c_str());
    };
    setup.limit = 400;
    setup.blaming = SweepInvariant::BlamingMessages();
    SweepChecked("Export", setup);
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
