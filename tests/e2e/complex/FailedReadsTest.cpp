// Create and edit of complex elements when the host fails a read: every run
// ends either as the run without the failure, or with the model exactly as
// it was (every database, detail drawings and their copies included), one
// alert saying that the command could not be completed, and no undo step.
// A failed host call never shows a message that blames the selection or the
// library. Layers keep their full index through create and edit.
#include "tests/e2e/ModelText.hpp"
#include "tests/e2e/complex/BeamSetup.hpp"
#include "platform/dg/DGUserInput.hpp"
#include "platform/gs/Memory.hpp"
#include "tests/support/TestParams.hpp"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace FailedReadsTests {

using TestParams::Number;
using TestParams::Numbers;
using Action = DG::UserInput::DialogAction;

using BeamSetup::BeamEntry;
using BeamSetup::CreateItem;
using BeamSetup::EditItem;
using BeamSetup::FirstListedWithoutList;
using BeamSetup::OpenPalette;

bool Slovenian() { return HOST_VERSION == 25; }

std::string NotCompleted()
{
    return Slovenian() ? "Ukaza ni bilo mogoče dokončati. Model je ostal takšen, kot je bil."
                       : "The command could not be completed. The model was left as it was.";
}

// The one message of a run that changed nothing: the command could not be
// completed, or (when the reading found elements it could not read) how
// many could not be read and that nothing was written.
bool TellsNothingChanged(const std::string& alert)
{
    if (alert == NotCompleted())
        return true;
    for (int count = 1; count < 10; ++count) {
        const std::string n = std::to_string(count);
        const std::string notRead =
            Slovenian() ? "Elementov, ki jih ni bilo mogoče prebrati: " + n +
                              ". Nič ni bilo zapisano: model je ostal takšen, kot je bil."
                        : n + " element(s) could not be read. Nothing was written: the model was left as it was.";
        if (alert == notRead)
            return true;
    }
    return false;
}

// Messages of the command's own that a failed host call must never show.
std::vector<std::string> BlamingMessages()
{
    if (Slovenian())
        return {"Izberite najmanj 4 palice in eno streme!",
                "Za izdelavo sestavljenih elementov je mogoče uporabiti samo posamične palice!",
                "Na vidnih slojih ni mogoče najti objekta nosilca!", "ni mogoče najti! Knjižnica"};
    return {"Select a minimum of 4 rebars and one stirrup!", "Only singular Rebars can be used",
            "Cannot find beam object on visible layers!", "The library is not loaded or the product library"};
}

SimHost::DialogAnswer IdAnswer(const char* id, Int32 layer, bool withList)
{
    return {32511,
            {{Action::Kind::SetText, 4, GS::UniString(id), 0},
             {Action::Kind::SetValue, 6, {}, layer},
             {Action::Kind::SetValue, 7, {}, withList ? 1 : 0},
             {Action::Kind::Click, 1, {}, 0}}};
}

API_Guid Rebar(SimHost::Host& host, double x, Int32 layer = 1)
{
    SimHost::Element& e = host.PlaceObject("rf_rebar", {Number("iPosition", 1), Number("bOnlyOneBar", 1)}, layer);
    e.Object().pos = {x, 2.0};
    return e.guid;
}

// Four singular rebars and a stirrup of four legs.
std::vector<API_Guid> BeamBars(SimHost::Host& host, Int32 layer = 1)
{
    std::vector<API_Guid> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(Rebar(host, 3.5 + 0.3 * i, layer));
    SimHost::Element& s = host.PlaceObject("rf_stirrup",
                                           {Number("iPosition", 2), Numbers("ironType", 1, 4, {0, 1, 4, 0}),
                                            Numbers("ironData", 1, 4, {0.3, 0.4, 0.3, 0.4})},
                                           layer);
    s.Object().pos = {3.6, 2.1};
    bars.push_back(s.guid);
    return bars;
}

// Beam B1 made from four bars and a stirrup, with its detail drawing of
// five copies; then a fifth bar beside them and all six selected, the beam
// itself not: the edit takes the road through the edit list.
void PrepareB1WithAFifthBar(SimHost::Host& host)
{
    OpenPalette(host);
    std::vector<API_Guid> bars = BeamBars(host);
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(IdAnswer("B1", 1, false));
    host.user.pointInputs.Give({{}, false, {10, 5, 0}});
    host.user.ChoosePaletteItem(BeamEntry, CreateItem);
    bars.push_back(Rebar(host, 4.7));
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(FirstListedWithoutList());
}

// Bars for a new beam B1, and the drawing of another element that the ID
// is checked against.
void PrepareNewBeam(SimHost::Host& host)
{
    OpenPalette(host);
    SimHost::DetailDrawing other;
    std::memset(static_cast<void*>(&other.id), 0x42, sizeof other.id);
    other.number = 1;
    other.name = u"A1 beam";
    other.ref = u"A1";
    host.model.databases.details.push_back(other);
    host.user.ChangeSelection(BeamBars(host));
    host.user.dialogAnswers.push_back(IdAnswer("B1", 1, false));
    host.user.pointInputs.Give({{}, false, {10, 5, 0}});
}

void EditBeam(SimHost::Host& host) { host.user.ChoosePaletteItem(BeamEntry, EditItem); }
void CreateBeam(SimHost::Host& host) { host.user.ChoosePaletteItem(BeamEntry, CreateItem); }

// Rebars and stirrups per database, and the detail drawings by name.
std::string Tally(const SimHost::Host& host)
{
    std::map<std::string, std::pair<int, int>> perDatabase;
    const Int32 rebar = host.libraries.IndexOfPart("rf_rebar");
    const Int32 stirrup = host.libraries.IndexOfPart("rf_stirrup");
    for (const SimHost::Element& e : host.model.Elements()) {
        if (e.As<SimHost::ObjectPart>() == nullptr)
            continue;
        std::pair<int, int>& counts = perDatabase[SimHost::GuidText(e.database)];
        counts.first += e.Object().libInd == rebar ? 1 : 0;
        counts.second += e.Object().libInd == stirrup ? 1 : 0;
    }
    std::string text;
    for (const auto& d : perDatabase)
        text += d.first + ": " + std::to_string(d.second.first) + " rebars " + std::to_string(d.second.second) +
                " stirrups\n";
    for (const SimHost::DetailDrawing& d : host.model.databases.details)
        text += "detail \"" + GS::UniString(d.name.c_str()).ToUtf8() + "\"\n";
    return text;
}

struct CommandRun {
    std::string before, after;  // model texts
    std::string tallyBefore, tallyAfter;
    std::vector<std::string> alerts;  // during the command
    size_t stepsBefore = 0, stepsAfter = 0;
    std::string injected;  // the failure the plan made, as the host logged it
    bool leaked = false;
};

// One run in a fresh host, the n-th failable call of the command failing
// (0: none).
CommandRun Play(const std::function<void(SimHost::Host&)>& prepare, const std::function<void(SimHost::Host&)>& command,
         Int64 n)
{
    CommandRun run;
    const Int64 handles = GS::LiveMemoryHandleCount();
    {
        SimHost::Host host;
        std::string error;
        EXPECT_TRUE(host.session.LoadAddOn(ADDON_PATH, error)) << error;
        prepare(host);
        const std::set<std::string> known = SweepInvariant::KnownGuids(host);
        run.before = SweepInvariant::ModelText(host, &known);
        run.tallyBefore = Tally(host);
        run.stepsBefore = host.undo.steps.size();
        const size_t alertsBefore = host.recorder.alerts.size();
        if (n > 0)
            host.faultPlan.FailNthCall(n, APIERR_REFUSEDCMD);
        command(host);
        run.after = SweepInvariant::ModelText(host, &known);
        run.tallyAfter = Tally(host);
        run.stepsAfter = host.undo.steps.size();
        run.alerts.assign(host.recorder.alerts.begin() + static_cast<std::ptrdiff_t>(alertsBefore),
                          host.recorder.alerts.end());
        for (const std::string& e : host.recorder.events)
            if (e.find("injected failure of ") != std::string::npos)
                run.injected = e;
        EXPECT_EQ(host.model.currentDatabase, APINULLGuid) << "the window is back on the floor plan";
        for (const auto& f : host.recorder.faults)
            ADD_FAILURE() << "add-on fault: " << f.what;
        host.session.UnloadAddOn(true);
    }
    run.leaked = GS::LiveMemoryHandleCount() != handles;
    return run;
}

// Plays the command with each of its failable calls failing in turn and
// holds every run whose failure `chosen` picks to the rule: the fault-free
// result, or the model as before with exactly the one failure message and
// no undo step. Answers how many runs were chosen.
int FailEachChosenCall(const std::function<void(SimHost::Host&)>& prepare,
                       const std::function<void(SimHost::Host&)>& command,
                       const std::function<bool(const std::string&)>& chosen, const std::string& faultFreeTally)
{
    const CommandRun clean = Play(prepare, command, 0);
    EXPECT_TRUE(clean.alerts.empty()) << clean.alerts.front();
    EXPECT_EQ(clean.tallyAfter, faultFreeTally);
    EXPECT_EQ(clean.stepsAfter, clean.stepsBefore + 1);
    int picked = 0;
    for (Int64 n = 1; n < 3000; ++n) {
        const CommandRun run = Play(prepare, command, n);
        if (run.injected.empty())
            return picked;
        EXPECT_FALSE(run.leaked) << run.injected;
        if (!chosen(run.injected))
            continue;
        ++picked;
        SCOPED_TRACE("call " + std::to_string(n) + ": " + run.injected);
        for (const std::string& alert : run.alerts)
            for (const std::string& blaming : BlamingMessages())
                EXPECT_EQ(alert.find(blaming), std::string::npos) << alert;
        if (run.after == clean.after) {
            EXPECT_TRUE(run.alerts.empty());
            continue;
        }
        EXPECT_EQ(run.tallyAfter, run.tallyBefore);
        EXPECT_TRUE(run.after == run.before) << SweepInvariant::FirstDifference(run.before, run.after);
        EXPECT_EQ(run.stepsAfter, run.stepsBefore);
        EXPECT_EQ(run.alerts.size(), 1u);
        if (!run.alerts.empty()) {
            EXPECT_TRUE(TellsNothingChanged(run.alerts[0])) << run.alerts[0];
        }
    }
    ADD_FAILURE() << "the command makes too many host calls";
    return picked;
}

bool Names(const std::string& injected, std::initializer_list<const char*> calls)
{
    for (const char* c : calls)
        if (injected.find(std::string("injected failure of ") + c) != std::string::npos)
            return true;
    return false;
}

// The beam B1's detail drawing keeps its five copies and gets the sixth,
// or stays as it was: never a second drawing, never a second copy of a bar.
TEST(FailedReadsTest, EditThroughTheListMatchingTheDrawingsCopies)
{
    const std::string plan = "00000000-0000-0000-0000-000000000000";
    const std::string name = Slovenian() ? "B1 nosilec" : "B1 beam";
    int picked = 0;
    // What the fault-free edit leaves: five rebars and the stirrup in the
    // plan, and a copy of each in the one drawing.
    const CommandRun clean = Play(PrepareB1WithAFifthBar, EditBeam, 0);
    ASSERT_EQ(clean.tallyBefore.find(plan + ": 5 rebars 1 stirrups"), 0u) << clean.tallyBefore;
    EXPECT_NE(clean.tallyBefore.find(": 4 rebars 1 stirrups"), std::string::npos) << clean.tallyBefore;
    picked = FailEachChosenCall(
        PrepareB1WithAFifthBar, EditBeam,
        [](const std::string& injected) {
            return Names(injected, {"GetElement", "GetLibraryPart", "GetUserData", "Database 'GDDI'",
                                    "Database 'GDBI'", "ListElementsByType"});
        },
        clean.tallyAfter);
    EXPECT_GT(picked, 10);
    EXPECT_EQ(clean.tallyAfter.find(plan + ": 5 rebars 1 stirrups"), 0u) << clean.tallyAfter;
    EXPECT_NE(clean.tallyAfter.find(": 5 rebars 1 stirrups\ndetail \"" + name + "\"\n"), std::string::npos)
        << clean.tallyAfter;
}

// A selected element that cannot be typed or read while the selection is
// checked or read into groups: never a beam of fewer bars, never an edit
// that leaves a bar without its ID. Nor does a new beam take an ID whose
// clash with a placed object or a detail drawing could not be looked for.
TEST(FailedReadsTest, UnreadableSelectedElementFailsCreateAndEdit)
{
    const auto selectionReads = [](const std::string& injected) {
        return Names(injected, {"Utility 'NTOE'", "GetElement", "GetMemo"});
    };
    const CommandRun created = Play(PrepareNewBeam, CreateBeam, 0);
    EXPECT_GT(FailEachChosenCall(
                  PrepareNewBeam, CreateBeam,
                  [&](const std::string& injected) {
                      return selectionReads(injected) ||
                             Names(injected, {"Database 'GDDI'", "Database 'GDBI'", "ListElementsByType"});
                  },
                  created.tallyAfter),
              10);
    const CommandRun edited = Play(PrepareB1WithAFifthBar, EditBeam, 0);
    EXPECT_GT(FailEachChosenCall(PrepareB1WithAFifthBar, EditBeam, selectionReads, edited.tallyAfter), 10);
}

// A part lookup the host fails is no missing part, and a cancelled
// collection of the placed beams no missing beam: the first tells the
// failure, the second nothing.
TEST(FailedReadsTest, HostFailuresAndCancelsAreNotBlamedOnTheUser)
{
    struct Case {
        const char* what;
        std::function<void(SimHost::Host&)> fail;
        bool told;
    };
    const Case cases[] = {
        {"part lookups fail", [](SimHost::Host& h) { h.faultPlan.FailSlot(HostSlot::SearchLibraryPart, APIERR_REFUSEDCMD); },
         true},
        {"the edit list's collection is cancelled",
         [](SimHost::Host& h) {
             h.user.cancelAtCheck = h.recorder.cancelChecks + static_cast<Int32>(h.model.selection.size()) + 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandRun run = Play(PrepareB1WithAFifthBar,
                             [&](SimHost::Host& host) {
                                 c.fail(host);
                                 EditBeam(host);
                             },
                             0);
        EXPECT_TRUE(run.after == run.before) << SweepInvariant::FirstDifference(run.before, run.after);
        EXPECT_EQ(run.stepsAfter, run.stepsBefore);
        EXPECT_FALSE(run.leaked);
        if (c.told) {
            ASSERT_EQ(run.alerts.size(), 1u);
            EXPECT_TRUE(TellsNothingChanged(run.alerts[0])) << run.alerts[0];
        } else {
            EXPECT_TRUE(run.alerts.empty()) << run.alerts.front();
        }
    }
}

// Layers 40000 (locked) and 40001, beyond what 16 bits hold: a beam
// created on the locked one with its list stands there, the layer locked
// again; moved to 40001 and edited with that list selected, the list is
// filled on its locked layer and the beam rewritten where it stands. No
// layer 40000 - 65536 is ever asked for.
TEST(FailedReadsTest, LayerIndicesAbove32767AreKeptWhole)
{
    constexpr Int32 high = 40000;
    SimHost::Host host;
    std::string error;
    ASSERT_TRUE(host.session.LoadAddOn(ADDON_PATH, error)) << error;
    OpenPalette(host);
    host.model.layers[high] = SimHost::Layer{"high", false, true};
    host.model.layers[high + 1] = SimHost::Layer{"higher", false, false};
    const std::vector<API_Guid> bars = BeamBars(host);
    host.user.ChangeSelection(bars);
    host.user.dialogAnswers.push_back(IdAnswer("H1", high, true));
    host.user.pointInputs.Give({{}, false, {10, 5, 0}});
    host.user.pointInputs.Give({{}, false, {14, 6, 0}});
    host.user.ChoosePaletteItem(BeamEntry, CreateItem);
    EXPECT_TRUE(host.recorder.alerts.empty()) << host.recorder.alerts.front();
    const auto ofPart = [&](const char* part) {
        std::vector<SimHost::Element*> found;
        for (const SimHost::Element& e : host.model.Elements())
            if (e.As<SimHost::ObjectPart>() != nullptr && e.Object().libInd == host.libraries.IndexOfPart(part))
                found.push_back(host.model.Find(e.guid));
        return found;
    };
    ASSERT_EQ(ofPart("rf_beam").size(), 1u);
    EXPECT_EQ(ofPart("rf_beam")[0]->layer, high);
    ASSERT_EQ(ofPart("rf_list").size(), 1u);
    EXPECT_EQ(ofPart("rf_list")[0]->layer, high);
    EXPECT_TRUE(host.model.layers[high].locked);
    const API_Guid beam = ofPart("rf_beam")[0]->guid;
    const API_Guid list = ofPart("rf_list")[0]->guid;

    host.model.Find(beam)->layer = high + 1;
    std::vector<API_Guid> selection = bars;
    selection.push_back(beam);
    selection.push_back(list);
    host.user.ChangeSelection(selection);
    host.user.dialogAnswers.push_back({32510, {{Action::Kind::Click, 1, {}, 0}}});
    host.user.dialogAnswers.push_back(IdAnswer("H2", 1, true));
    const size_t steps = host.undo.steps.size();
    host.user.ChoosePaletteItem(BeamEntry, EditItem);
    EXPECT_TRUE(host.recorder.alerts.empty()) << host.recorder.alerts.front();
    EXPECT_EQ(host.undo.steps.size(), steps + 1);
    const auto text = [&](const API_Guid& guid, const char* name) {
        const SimHost::GdlParam* p = SimHost::FindParam(host.model.Find(guid)->Object().params, name);
        return p == nullptr ? std::string("(none)") : GS::UniString(p->text.c_str()).ToUtf8();
    };
    EXPECT_EQ(text(beam, "strIronID"), "H2");
    EXPECT_EQ(text(list, "ironListName"), "H2");
    EXPECT_EQ(host.model.Find(beam)->layer, high + 1);
    EXPECT_EQ(host.model.Find(list)->layer, high);
    EXPECT_EQ(ofPart("rf_list").size(), 1u);
    EXPECT_TRUE(host.model.layers[high].locked);
    EXPECT_FALSE(host.model.layers[high + 1].locked);
    EXPECT_EQ(host.model.layers.count(high - 65536), 0u);
    EXPECT_EQ(host.model.layers.count(high + 1 - 65536), 0u);
    host.session.UnloadAddOn(true);
}

}  // namespace FailedReadsTests
