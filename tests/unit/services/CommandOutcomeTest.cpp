// The one report of how a command ended, against a small fake host table
// that records the alerts and runs the undoable step as the host does.
#include "tests/support/FakeHostTable.hpp"
#include "addon/services/CommandOutcome.hpp"
#include "addon/services/ResStrings.hpp"
#include <gtest/gtest.h>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every text the fake Report receives is kept here in order, so a test can count alerts and
// compare their wording; SetUp empties it.
std::vector<std::string> g_alerts;
GSErrCode g_refuse = NoError;  // the host's answer without running the step
// Holds what the body returned the last time the fake host ran it; SetUp resets it with the other
// globals.
GSErrCode g_bodyResult = NoError;

// Stands in for the host's alert slot: it stores the text, ignores the flag and always answers 0.
Int32 Report(HostToken, const char* text, bool) { g_alerts.emplace_back(text); return 0; }
GSErrCode RunUndoable(HostToken, const GS::UniString*, const UndoableBody* body)
{
    // A set refusal is returned without calling the body, as in the "host refused the step" case,
    // where APIERR_REFUSEDCMD comes back and the body never runs.
    if (g_refuse != NoError)
        return g_refuse;
    g_bodyResult = (*body)();
    return g_bodyResult;
}

class CommandOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_alerts.clear();
        g_refuse = NoError;
        g_bodyResult = NoError;
        // Set returns the table, so both slots chain into one Install; TearDown uninstalls it
        // after each test.
        table.Set<HostSlot::Report>(&Report).Set<HostSlot::RunUndoableCommand>(&RunUndoable).Install();
    }
    void TearDown() override { table.Uninstall(); }
    FakeHostTable table;
};

// Expected alerts are read from the same resource table as the code under test.
std::string Text(RSStringId id) { return GetResString(id); }

TEST_F(CommandOutcomeTest, WholeRunTellsNothing)
{
    CommandOutcome outcome;
    EXPECT_EQ(RunUndoableStep(outcome, [] { return NoError; }), NoError);
    // No failure and no skips: Tell answers true and raises no alert.
    EXPECT_TRUE(outcome.Tell());
    EXPECT_TRUE(g_alerts.empty());
}

TEST_F(CommandOutcomeTest, FailureTakesTheStepBackAndIsToldOnce)
{
    struct Case {
        const char* what;
        UndoableBody body;
        GSErrCode refuse;
        GSErrCode expected;
    };
    // Four ways a step can fail; for "recorded failure" the body returns NoError but a Check
    // recorded APIERR_GENERAL first, and that code is the result.
    const Case cases[] = {
        {"recorded failure", [] { return NoError; }, NoError, APIERR_GENERAL},
        {"body's own code", [] { return APIERR_BADID; }, NoError, APIERR_BADID},
        {"exception", []() -> GSErrCode { throw std::runtime_error("x"); }, NoError, APIERR_GENERAL},
        {"host refused the step", [] { return NoError; }, APIERR_REFUSEDCMD, APIERR_REFUSEDCMD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_alerts.clear();
        g_refuse = c.refuse;
        CommandOutcome outcome;
        // Three skips are recorded before each failure, so the single alert shows that the failure
        // text replaces the skip text.
        outcome.Skip(3);
        const bool recorded = std::string(c.what) == "recorded failure";
        const GSErrCode result = RunUndoableStep(outcome, [&] {
            if (recorded)
                outcome.Check(APIERR_GENERAL);
            return c.body();
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(outcome.Failed());
        EXPECT_FALSE(outcome.Tell(result));
        // A second Tell must add nothing, so the alert count stays at one.
        EXPECT_FALSE(outcome.Tell(result));
        ASSERT_EQ(g_alerts.size(), 1u) << "one alert, the skips not told besides";
        EXPECT_EQ(g_alerts[0], Text(ResStr::Messages::CommandNotCompleted));
    }
}

TEST_F(CommandOutcomeTest, SkipsAreCountedAndToldOnce)
{
    CommandOutcome outcome;
    outcome.Skip();
    outcome.Skip(2);
    EXPECT_EQ(RunUndoableStep(outcome, [] { return NoError; }), NoError) << "a skip keeps the step";
    EXPECT_FALSE(outcome.Tell());
    EXPECT_FALSE(outcome.Tell());
    ASSERT_EQ(g_alerts.size(), 1u);
    // The skips 1 + 2 give 3, which must appear in the alert.
    EXPECT_NE(g_alerts[0].find('3'), std::string::npos) << g_alerts[0];

    // Each kind of skip has its own text, the count in it.
    const struct {
        CommandOutcome::Skips skips;
        RSStringId text;
    } kinds[] = {
        {CommandOutcome::Skips::NotKeptInStep, ResStr::Messages::ObjectsNotKeptInStep},
        {CommandOutcome::Skips::LeftWithoutElement, ResStr::Messages::ObjectsLeftWithoutElement},
    };
    for (const auto& kind : kinds) {
        g_alerts.clear();
        CommandOutcome skipped(kind.skips);
        skipped.Skip(4);
        EXPECT_FALSE(skipped.Tell());
        char expected[512];
        // The resource text is used as a printf format with 4 as its argument.
        std::snprintf(expected, sizeof expected, Text(kind.text).c_str(), 4);
        EXPECT_EQ(g_alerts, std::vector<std::string>{expected});
    }
}

TEST_F(CommandOutcomeTest, FailNeverAnswersNoError)
{
    CommandOutcome outcome;
    EXPECT_TRUE(outcome.Check(NoError));
    EXPECT_FALSE(outcome.Failed());
    // Fail turns NoError into APIERR_GENERAL, so a failure never reads as success.
    EXPECT_EQ(outcome.Fail(NoError), APIERR_GENERAL);
    EXPECT_EQ(outcome.Fail(APIERR_BADID), APIERR_BADID);
    EXPECT_EQ(outcome.BodyResult(), APIERR_GENERAL) << "the first failure is kept";
}

}  // namespace
