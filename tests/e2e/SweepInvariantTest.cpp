// The sweep's model comparison: elements made during a command compare by
// the order they were made, not by their GUIDs, and any change of what the
// user would see makes two models differ.
#include "tests/e2e/SweepInvariant.hpp"
#include "tests/support/TestParams.hpp"

namespace {

using TestParams::Text;

struct TwoHosts : ::testing::Test {
    SimHost::Host a, b;
    std::set<std::string> knownA, knownB;

    void SetUp() override
    {
        a.PlaceObject("rf_rebar");
        b.PlaceObject("rf_rebar");
        knownA = SweepInvariant::KnownGuids(a);
        knownB = SweepInvariant::KnownGuids(b);
    }
};

TEST_F(TwoHosts, ElementsMadeLaterCompareByOrderNotGuid)
{
    // B used GUIDs in a step it took back, so its new element has another GUID.
    b.model.NewGuid();
    b.model.NewGuid();
    const SimHost::Element& made = a.PlaceObject("rf_list");
    const SimHost::Element& madeB = b.PlaceObject("rf_list");
    a.model.links.Link(a.model.Elements().begin()->guid, made.guid);
    b.model.links.Link(b.model.Elements().begin()->guid, madeB.guid);
    ASSERT_NE(SimHost::GuidText(made.guid), SimHost::GuidText(madeB.guid));
    EXPECT_EQ(SweepInvariant::ModelText(a, &knownA), SweepInvariant::ModelText(b, &knownB));
}

TEST_F(TwoHosts, WhatTheUserWouldSeeMakesModelsDiffer)
{
    const std::string same = SweepInvariant::ModelText(a, &knownA);
    ASSERT_EQ(same, SweepInvariant::ModelText(b, &knownB));
    struct Case {
        const char* what;
        std::function<void(SimHost::Host&)> change;
    } cases[] = {
        {"a text parameter", [](SimHost::Host& h) { h.PlaceObject("rf_rebar", {Text("strIronID", u"A1")}); }},
        {"a layer locked", [](SimHost::Host& h) { h.model.layers[1].locked = true; }},
        {"an element gone", [](SimHost::Host& h) { h.model.Remove(h.model.Elements().begin()->guid); }},
        {"the selection", [](SimHost::Host& h) { h.model.Select({h.model.Elements().begin()->guid}); }},
        {"a second detail drawing, empty", [](SimHost::Host& h) {
             h.model.databases.details.push_back({h.model.NewGuid(), 1, u"B1 beam", u""});
         }},
        {"a copy in a detail drawing", [](SimHost::Host& h) {
             SimHost::DetailDrawing d{h.model.NewGuid(), 1, u"B1 beam", u""};
             h.model.databases.details.push_back(d);
             h.model.currentDatabase = d.id;
             h.PlaceObject("rf_rebar").database = d.id;
             h.model.currentDatabase = API_Guid{};
         }},
        {"the window shown", [](SimHost::Host& h) { h.model.databaseType = APIWind_DetailID; }},
        {"user data written", [](SimHost::Host& h) {
             h.model.Find(h.model.Elements().begin()->guid)->userData = SimHost::ElementUserData{1, 0, {'\x2a'}};
         }},
        {"a number parameter on the object", [](SimHost::Host& h) {
             h.model.Find(h.model.Elements().begin()->guid)->Object().params.push_back(TestParams::Number("bShowSection", 1));
         }},
        {"the element moved into a detail drawing", [](SimHost::Host& h) {
             SimHost::DetailDrawing d{h.model.NewGuid(), 1, u"B1 beam", u""};
             h.model.databases.details.push_back(d);
             h.model.Find(h.model.Elements().begin()->guid)->database = d.id;
         }},
    };
    for (const Case& c : cases) {
        SimHost::Host changed;
        changed.PlaceObject("rf_rebar");
        const std::set<std::string> known = SweepInvariant::KnownGuids(changed);
        c.change(changed);
        EXPECT_NE(SweepInvariant::ModelText(changed, &known), same) << c.what;
    }
}

// Keeping in step: each part of the model as the fault-free run left it or
// as it was, but never a third value and never a part missing that both
// runs kept.
TEST(EachPartOneOrTheOther, TakesEitherSideOfEveryPartButNoThird)
{
    const std::string before = "database x: 2 elements\nelement A\n  at 1\nelement B\n  at 1\nlayer 1 \"a\"\n";
    const std::string clean = "database x: 2 elements\nelement A\n  at 2\nelement B\n  at 2\nlayer 1 \"a\"\n";
    struct Case {
        const char* what;
        std::string after;
        bool holds;
    } cases[] = {
        {"A updated, B left", "element A\n  at 2\nelement B\n  at 1\nlayer 1 \"a\"\n", true},
        {"A a third value", "element A\n  at 3\nelement B\n  at 2\nlayer 1 \"a\"\n", false},
        {"B gone", "element A\n  at 2\nlayer 1 \"a\"\n", false},
        {"an element neither run has", "element A\n  at 2\nelement B\n  at 2\nelement C\nlayer 1 \"a\"\n", false},
        {"a layer changed", "element A\n  at 2\nelement B\n  at 2\nlayer 1 \"b\"\n", false},
    };
    for (const Case& c : cases) {
        std::string which;
        EXPECT_EQ(SweepInvariant::Detail::EachPartOneOrTheOther(clean, before, c.after, which), c.holds)
            << c.what << "\n" << which;
    }
    // The fault-free run deleted B: a run that deleted it too holds.
    std::string which;
    EXPECT_TRUE(SweepInvariant::Detail::EachPartOneOrTheOther("element A\n  at 2\n", before,
                                                              "element A\n  at 1\n", which))
        << which;
}

// The verdict on one run with a failing call. A run that is back to the
// model before holds silently only where the fault-free run changed
// nothing either; where the command would have changed the model, it must
// have told the user.
TEST(Judge, BackToBeforeSilentlyBreaksWhereTheFaultFreeRunChangedTheModel)
{
    using SweepInvariant::Detail::Verdict;
    const std::string before = "element A\n  at 1\n", changed = "element A\n  at 2\n";
    const std::string third = "element A\n  at 3\n";
    const std::vector<std::string> none, once = {"The command could not be completed."},
                                   twice = {"The command could not be completed.", "again"}, done = {"Done."};
    struct Case {
        const char* what;
        std::string cleanAfter, after;
        std::vector<std::string> alerts;
        Verdict verdict;
    } cases[] = {
        {"as fault-free, silent", changed, changed, none, Verdict::AsFaultFree},
        {"back, told once", changed, before, once, Verdict::BackTold},
        {"back, silent, the fault-free run changed the model", changed, before, none, Verdict::Broken},
        {"silent, the fault-free run changed nothing", before, before, none, Verdict::AsFaultFree},
        {"back, told twice", changed, before, twice, Verdict::Broken},
        {"back, the done message", changed, before, done, Verdict::Broken},
        {"a third model, told", changed, third, once, Verdict::Broken},
    };
    SweepInvariant::SweepSetup setup;
    setup.doneTexts = {"Done."};
    for (const Case& c : cases) {
        const SweepInvariant::Detail::Run clean{before, c.cleanAfter, {}, false, "", {}, "", false};
        const SweepInvariant::Detail::Run run{before, c.after, c.alerts, true, "injected failure of X", {}, "", false};
        std::string why;
        EXPECT_EQ(SweepInvariant::Detail::Judge(setup, clean, run, why), c.verdict) << c.what << "\n" << why;
        EXPECT_EQ(why.empty(), c.verdict != Verdict::Broken) << c.what;
    }
}

// The undo steps go with the model, a failed call is never blamed on the
// user, and a changed model is never said to be as it was.
TEST(Judge, UndoStepsBlameAndFalseNewsBreakTheInvariant)
{
    using SweepInvariant::Detail::Verdict;
    const std::string before = "element A\n  at 1\n", changed = "element A\n  at 2\n";
    const std::vector<std::string> step = {"Create Beam"}, none;
    const std::vector<std::string> told = {"The command could not be completed."};
    struct Case {
        const char* what;
        std::string after;
        std::vector<std::string> steps;
        std::string blaming;
        bool saysLeftAsItWas;
        Verdict verdict;
    } cases[] = {
        {"as fault-free with its step", changed, step, "", false, Verdict::AsFaultFree},
        {"as fault-free without the step", changed, none, "", false, Verdict::Broken},
        {"as fault-free, said to be as it was", changed, step, "", true, Verdict::Broken},
        {"back, told, no step", before, none, "", true, Verdict::BackTold},
        {"back, told, yet a step", before, step, "", true, Verdict::Broken},
        {"back, the selection blamed", before, none, "Select a minimum of 4 rebars and one stirrup!", false,
         Verdict::Broken},
    };
    SweepInvariant::SweepSetup setup;
    for (const Case& c : cases) {
        const SweepInvariant::Detail::Run clean{before, changed, {}, false, "", step, "", false};
        const SweepInvariant::Detail::Run run{before, c.after, told, true, "injected failure of X", c.steps, c.blaming, c.saysLeftAsItWas};
        std::string why;
        EXPECT_EQ(SweepInvariant::Detail::Judge(setup, clean, run, why), c.verdict) << c.what << "\n" << why;
    }
}

}  // namespace
