// A fault sweep that checks what the model holds after every failing call.
//
// "No crash, no leak" lets a zeroed write or a half-done command through,
// so every run of the sweep is held to one invariant: after the command,
// the model, every database of it, is either what the fault-free run left,
// or exactly what it was before the command. A run whose model differs from
// the fault-free one must not show the command's done message and must
// tell the user no more than once. A run that left the model as it was,
// where the fault-free run changed it, must have told the user: a command
// that does nothing and says nothing hides its failure. Models are
// compared as ModelText gives them. The undo steps go with the model: a
// run as the fault-free one made the same steps, a run back at the model
// before made none. No run blames its failed call on the user's selection,
// data or library, and none that changed the model says it was left as it
// was. A run in which a request that only shows the user something fails
// (OnlyShowingRequests) ends exactly as the fault-free run: same model,
// undo steps and alerts. Each sweep is played once per error code of the
// failing call.
//
// Keeping reinforcement in step is the one exception to all or nothing:
// the user's own change stands whatever the add-on does with it, and each
// object the add-on keeps in step is updated or left alone on its own. A
// sweep of such a change sets `eachElement`: every element (and every
// link, layer, detail drawing and the selection) must then be as the
// fault-free run left it or as it was before, and a run that left any of
// them as before must have told the user.
#pragma once
#include "tests/e2e/ModelText.hpp"
#include "platform/gs/Memory.hpp"
#include <gtest/gtest.h>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace SweepInvariant {

struct SweepSetup {
    // Sets up a freshly loaded host and add-on (the model, the user's answers).
    std::function<void(SimHost::Host&)> prepare;
    // Plays the command (a palette click, a menu, a user's change).
    std::function<void(SimHost::Host&)> command;
    // Texts of which any one in an alert tells the user the command is done;
    // a run whose model differs from the fault-free run must show none.
    std::vector<std::string> doneTexts;
    // Resource ids of the alerts that are the command's own questions (the
    // walls' "a further layer?" 32520): shown on every run, they do not
    // count as telling the user. Dialogs never count as telling.
    std::vector<Int16> questions;
    // Each element as the fault-free run left it or as it was, instead of
    // the whole model one or the other (see above).
    bool eachElement = false;
    Int64 limit = 1000;
    // The codes the failing call answers with, each swept in turn: the
    // host refusing the call and its general error. Codes with a meaning of
    // their own (nothing selected, not found, cancelled) are not failures.
    std::vector<GSErrCode> codes = {APIERR_REFUSEDCMD, APIERR_GENERAL};
    // Messages of string list 130 that no run with a failing call may show
    // (BlamingMessages for a command whose fault-free run has none of their
    // causes).
    std::vector<Int16> blaming;
    // Whether SweepChecked also cancels the command's progress windows at
    // each of their cancel checks in turn (CancelSweep).
    bool cancels = false;
    // The fault-free run changes nothing and says nothing by design (the
    // user answers No to the command's question, the element lies on a
    // locked layer): every run must leave the model as it was.
    bool declined = false;
};

// Messages of string list 130 that name a cause in the user's selection,
// data, settings or library. Where a sweep's fault-free run has none of
// these causes, a run that shows one blames a failed host call on the
// user; the message that the command could not be completed is the true one.
inline const std::vector<Int16>& BlamingMessages()
{
    static const std::vector<Int16> ids = {2,  3,  4,  8,  9,  10, 12, 13, 17, 18, 19, 20, 21, 27, 28, 31, 32,
                                           33, 34, 35, 36, 37, 41, 42, 49, 50, 51, 53, 54, 55, 56, 57, 62, 63,
                                           64, 65, 66, 67, 69, 70, 72};
    return ids;
}

// Messages of string list 130 that say the model was left as it was (the
// text after a count): a run that changed the model must not show them.
inline const std::vector<Int16>& LeftAsItWasMessages()
{
    static const std::vector<Int16> ids = {74, 81};
    return ids;
}

// The requests that only show the user something: the highlight, the
// zoom, the rubber line, the view's zoom reset and rebuild. Nothing the
// command reads or writes rests on them, so a run in which one of them
// fails must end as the fault-free run did: the same model, undo steps and
// alerts.
inline const std::vector<std::string>& OnlyShowingRequests()
{
    static const std::vector<std::string> codes = {"HGEL", "ZOOM", "DRLI", "RZOM", "RBLD"};
    return codes;
}

struct Counts {
    Int64 runs = 0;          // runs with a call failing
    Int64 asFaultFree = 0;   // model as the fault-free run left it
    Int64 backTold = 0;      // model as before, the user told
    Int64 backSilent = 0;    // model as before, nothing said, where the fault-free run changes nothing either
    Int64 mixedTold = 0;     // each element as fault-free or as before, the user told (eachElement only)
    Int64 broken = 0;        // runs that broke the invariant

    std::string Text() const
    {
        return std::to_string(runs) + " runs: " + std::to_string(asFaultFree) + " as fault-free, " +
               std::to_string(backTold) + " back to before and told, " + std::to_string(backSilent) +
               " back to before silently, " + std::to_string(mixedTold) + " each element one or the other and told, " +
               std::to_string(broken) + " broken";
    }
};

namespace Detail {
inline bool ShowsDone(const std::vector<std::string>& alerts, size_t from, const std::vector<std::string>& doneTexts)
{
    for (size_t i = from; i < alerts.size(); ++i)
        for (const std::string& done : doneTexts)
            if (!done.empty() && alerts[i].find(done) != std::string::npos)
                return true;
    return false;
}

// A model text cut into its parts, keyed by what each part is about: an
// element's block (its line and the indented lines under it), a link or
// observer line by its element, a layer line by its index, a detail
// drawing by its ID, and the selection and the current window as one part
// each. The database counts are left out: they follow from the elements.
inline std::map<std::string, std::string> PartsOf(const std::string& text)
{
    std::map<std::string, std::string> parts;
    std::istringstream in(text);
    std::string line, key;
    while (std::getline(in, line)) {
        if (line.rfind("  ", 0) == 0) {
            if (!key.empty())
                parts[key] += line + "\n";
            continue;
        }
        const size_t word = line.find(' ');
        const std::string kind = line.substr(0, word);
        if (kind == "database") {
            key.clear();
            continue;
        }
        if (kind == "selected" || kind == "current")
            key = kind;
        else
            key = line.substr(0, line.find_first_of(" :", word == std::string::npos ? line.size() : word + 1));
        parts[key] += line + "\n";
    }
    return parts;
}

// Whether every part of `after` is as in `clean` or as in `before` (a part
// missing counts as a value of its own); the first part that is neither
// goes to `which`.
inline bool EachPartOneOrTheOther(const std::string& clean, const std::string& before, const std::string& after,
                                  std::string& which)
{
    const auto c = PartsOf(clean), b = PartsOf(before), a = PartsOf(after);
    std::set<std::string> keys;
    for (const auto* m : {&c, &b, &a})
        for (const auto& part : *m)
            keys.insert(part.first);
    auto value = [](const std::map<std::string, std::string>& m, const std::string& key) {
        const auto at = m.find(key);
        return at == m.end() ? std::string("<none>\n") : at->second;
    };
    for (const std::string& key : keys) {
        const std::string got = value(a, key);
        if (got != value(c, key) && got != value(b, key)) {
            which = "  " + key + ": fault-free\n" + value(c, key) + "  before\n" + value(b, key) + "  got\n" + got;
            return false;
        }
    }
    return true;
}

struct Run {
    std::string before, after;
    std::vector<std::string> alerts;  // during the command
    bool failed = false;
    std::string failedCall;  // the host's record of the call made to fail
    std::vector<std::string> steps;  // the undo steps the command made, by name
    std::string blaming;             // an alert that blames the user (BlamingMessages), if any
    bool saysLeftAsItWas = false;    // an alert says the model was left as it was
    Int32 cancelChecks = 0;          // the progress windows' cancel checks the command made
};

// What one run with a failing call left, against the fault-free run.
enum class Verdict {
    AsFaultFree,  // the model as the fault-free run left it
    BackTold,     // the model as before, the user told
    BackSilent,   // the model as before, nothing said, and the fault-free run changed nothing either
    MixedTold,    // each part as fault-free or as before, the user told (eachElement only)
    Broken,       // the invariant does not hold; `why` says how
};

inline void Count(Counts& counts, Verdict verdict)
{
    switch (verdict) {
    case Verdict::AsFaultFree: ++counts.asFaultFree; break;
    case Verdict::BackTold: ++counts.backTold; break;
    case Verdict::BackSilent: ++counts.backSilent; break;
    case Verdict::MixedTold: ++counts.mixedTold; break;
    case Verdict::Broken: ++counts.broken; break;
    }
}

// The alerts of a run, one indented line each, for a failing run's message.
inline std::string AlertLines(const std::vector<std::string>& alerts)
{
    std::string lines;
    for (const std::string& a : alerts)
        lines += "  alert: " + a + "\n";
    return lines;
}

// Whether the host's record of the failed call names one of
// OnlyShowingRequests.
inline bool OnlyShows(const std::string& failedCall)
{
    for (const std::string& code : OnlyShowingRequests())
        if (failedCall.find("'" + code + "'") != std::string::npos)
            return true;
    return false;
}

inline Verdict Judge(const SweepSetup& setup, const Run& clean, const Run& run, std::string& why)
{
    const bool told = !run.alerts.empty();
    const std::string alerts = AlertLines(run.alerts);
    std::string steps;
    for (const std::string& s : run.steps)
        steps += " \"" + s + "\"";
    if (!run.blaming.empty()) {
        why = "a failed host call is blamed on the user: " + run.blaming + "\n";
        return Verdict::Broken;
    }
    if (OnlyShows(run.failedCall)) {
        if (run.after != clean.after || run.steps != clean.steps || run.alerts != clean.alerts) {
            why = "a request that only shows something failed, yet the run did not end as the fault-free one" +
                  std::string(run.steps != clean.steps ? "; undo steps:" + steps : "") + "\n" + alerts +
                  "  fault-free run's alerts:\n" + AlertLines(clean.alerts) + FirstDifference(clean.after, run.after);
            return Verdict::Broken;
        }
        return Verdict::AsFaultFree;
    }
    if (run.after == clean.after) {
        if (run.steps != clean.steps) {
            why = "the model is as the fault-free run left it, but the undo steps are not:" + steps + "\n";
            return Verdict::Broken;
        }
        if (run.saysLeftAsItWas && run.after != run.before) {
            why = "the command changed the model, yet the user reads that it was left as it was\n" + alerts;
            return Verdict::Broken;
        }
        return Verdict::AsFaultFree;
    }
    if (ShowsDone(run.alerts, 0, setup.doneTexts)) {
        why = "the model differs from the fault-free run, yet the done message shows\n" + alerts +
              FirstDifference(clean.after, run.after);
        return Verdict::Broken;
    }
    // A command that could not do all of it says so once, at its end.
    if (run.alerts.size() > 1) {
        why = "the user was told " + std::to_string(run.alerts.size()) + " times\n" + alerts;
        return Verdict::Broken;
    }
    if (run.after == run.before) {
        if (!run.steps.empty() && !(clean.after == clean.before && run.steps == clean.steps)) {
            why = "the model was left as it was, yet an undo step was made:" + steps + "\n" + alerts;
            return Verdict::Broken;
        }
        if (told)
            return Verdict::BackTold;
        // A command that would have changed the model and did nothing must
        // say so: a click with no effect and no word is a failure hidden.
        if (clean.after != clean.before) {
            why = "the model was left as it was while the fault-free run changed it, and the user was told "
                  "nothing\n  the fault-free run against the model before:\n" +
                  FirstDifference(clean.before, clean.after);
            return Verdict::Broken;
        }
        return Verdict::BackSilent;
    }
    if (setup.eachElement) {
        std::string which;
        if (!EachPartOneOrTheOther(clean.after, run.before, run.after, which)) {
            why = "a part of the model is neither as the fault-free run left it nor as it was\n" + alerts + which;
            return Verdict::Broken;
        }
        if (!told) {
            why = "some of the model was left as it was, and the user was told nothing\n" +
                  FirstDifference(clean.after, run.after);
            return Verdict::Broken;
        }
        if (run.steps != clean.steps) {
            why = "the undo steps are not the fault-free run's:" + steps + "\n";
            return Verdict::Broken;
        }
        return Verdict::MixedTold;
    }
    // A message does not make a half-done command whole: the model must
    // be one or the other.
    why = std::string("the model is neither the fault-free result nor as it was") +
          (told ? "" : ", and the user was told nothing") + "\n" + alerts + "  against the fault-free run:\n" +
          FirstDifference(clean.after, run.after) + "  against the model before:\n" +
          FirstDifference(run.before, run.after);
    return Verdict::Broken;
}

// An error code as the host's record writes it.
inline std::string CodeText(GSErrCode code)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(code));
    return hex;
}

// The first alert that holds one of the texts of string list 130 at `ids`
// (a count's "%d" cut away: the text after it), or empty.
inline std::string AlertHolding(const SimHost::Host& host, const std::vector<std::string>& alerts,
                                const std::vector<Int16>& ids)
{
    for (Int16 id : ids) {
        std::string text = host.session.AddOnString(130, id);
        const size_t count = text.find("%d");
        if (count != std::string::npos)
            text = text.substr(count + 2);
        for (const std::string& alert : alerts)
            if (!text.empty() && alert.find(text) != std::string::npos)
                return alert;
    }
    return {};
}

// What a run that the user cancelled left. The user's own cancel is no
// failure: the command stops without blaming anyone, says at most one
// thing, and leaves the model as it was with no undo step, or finishes as
// the fault-free run; a cancel while the edit list fills offers the
// entries gathered so far, so the scripted choice may edit another
// element (Other).
enum class CancelVerdict { AsFaultFree, Back, Other, Broken };

inline CancelVerdict JudgeCancel(const Run& clean, const Run& run, std::string& why)
{
    const std::string alerts = AlertLines(run.alerts);
    if (!run.blaming.empty()) {
        why = "the user's cancel shows a message that blames the user: " + run.blaming + "\n";
        return CancelVerdict::Broken;
    }
    if (run.alerts.size() > 1) {
        why = "the user was told " + std::to_string(run.alerts.size()) + " times\n" + alerts;
        return CancelVerdict::Broken;
    }
    if (run.after == clean.after && run.steps == clean.steps)
        return CancelVerdict::AsFaultFree;
    if (run.after == run.before) {
        if (!run.steps.empty()) {
            why = "the model was left as it was, yet an undo step was made\n";
            return CancelVerdict::Broken;
        }
        return CancelVerdict::Back;
    }
    if (run.saysLeftAsItWas) {
        why = "the command changed the model, yet the user reads that it was left as it was\n" + alerts;
        return CancelVerdict::Broken;
    }
    return CancelVerdict::Other;
}

// One run in a fresh host: the failAt-th failable call of the command
// failing with `code`, or (cancelAt above 0) the user cancelling the
// progress window at the command's cancelAt-th cancel check; neither when
// both are 0. `failed` says whether the failure or the cancel happened.
inline bool Play(const SweepSetup& setup, Int64 failAt, Run& run, const std::string& label,
                 GSErrCode code = APIERR_REFUSEDCMD, Int32 cancelAt = 0)
{
    SimHost::Host host;
    std::string error;
    if (!host.session.LoadAddOn(ADDON_PATH, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    setup.prepare(host);
    const std::set<std::string> known = KnownGuids(host);
    run.before = ModelText(host, &known);
    const std::vector<std::string> alertsBefore = AlertsSeen(host, setup.questions);
    const size_t stepsBefore = host.undo.steps.size();
    if (failAt > 0)
        host.faultPlan.FailNthCall(failAt, code);
    if (cancelAt > 0)
        host.user.cancelAtCheck = host.recorder.cancelChecks + cancelAt;
    const Int32 checksBefore = host.recorder.cancelChecks;
    setup.command(host);
    run.cancelChecks = host.recorder.cancelChecks - checksBefore;
    run.after = ModelText(host, &known);
    const std::vector<std::string> alertsAfter = AlertsSeen(host, setup.questions);
    run.alerts.assign(alertsAfter.begin() + static_cast<std::ptrdiff_t>(std::min(alertsBefore.size(), alertsAfter.size())),
                      alertsAfter.end());
    for (size_t i = stepsBefore; i < host.undo.steps.size(); ++i)
        run.steps.push_back(host.undo.steps[i].name);
    run.blaming = AlertHolding(host, run.alerts, setup.blaming);
    run.saysLeftAsItWas = !AlertHolding(host, run.alerts, LeftAsItWasMessages()).empty();
    run.failed = failAt > 0 && host.faultPlan.NthCallFailed();
    if (cancelAt > 0)
        for (const SimHost::ProgressWindow& w : host.recorder.progressWindows)
            run.failed = run.failed || w.cancelled;
    for (const std::string& event : host.recorder.events)
        if (event.rfind("injected failure of ", 0) == 0)
            run.failedCall = event;
    host.session.UnloadAddOn(true);
    for (const auto& f : host.recorder.faults)
        ADD_FAILURE() << label << ": add-on fault: " << f.what;
    return true;
}
}  // namespace Detail

// Plays the command once without a fault, then once for every host call it
// makes with that call failing (from the first call after `prepare`), each
// run in a fresh host, and checks every run against the invariant, for
// leaks and for add-on faults. Answers the counts, for the sweep's report.
inline Counts SweepWithInvariant(const SweepSetup& setup, GSErrCode code)
{
    Counts counts;
    Detail::Run clean;
    const Int64 handles = GS::LiveMemoryHandleCount();
    if (!Detail::Play(setup, 0, clean, "fault-free run"))
        return counts;
    EXPECT_EQ(GS::LiveMemoryHandleCount(), handles) << "the fault-free run leaked";
    if (setup.declined)
        EXPECT_TRUE(clean.before == clean.after && clean.steps.empty())
            << "the declined fault-free run changed the model\n" << FirstDifference(clean.before, clean.after);
    else
        EXPECT_TRUE(clean.before != clean.after || !setup.doneTexts.empty())
            << "the fault-free run changed nothing; the sweep would prove nothing";
    EXPECT_EQ(clean.blaming, "") << "the fault-free run blames the user; the sweep's set-up is wrong";

    for (Int64 n = 1; n <= setup.limit; ++n) {
        const Int64 before = GS::LiveMemoryHandleCount();
        Detail::Run run;
        const std::string label = "call " + std::to_string(n) + " failing with " + Detail::CodeText(code);
        if (!Detail::Play(setup, n, run, label, code))
            return counts;
        EXPECT_EQ(GS::LiveMemoryHandleCount(), before) << label << ": leaked";
        if (!run.failed)
            return counts;
        ++counts.runs;
        std::string why;
        const Detail::Verdict verdict = Detail::Judge(setup, clean, run, why);
        Detail::Count(counts, verdict);
        if (verdict == Detail::Verdict::Broken)
            ADD_FAILURE() << label << " (" << run.failedCall << "): " << why;
    }
    ADD_FAILURE() << "the command makes more than " << setup.limit << " host calls";
    return counts;
}

// Plays the command once with the user cancelling its progress window at
// each of the cancel checks the fault-free run makes, in turn, each run in
// a fresh host, held to JudgeCancel, for leaks and for add-on faults.
// Prints and answers the counts: runs, as the fault-free run, back as it
// was, another outcome, broken.
struct CancelCounts {
    Int64 runs = 0, asFaultFree = 0, back = 0, backTold = 0, other = 0, broken = 0;
    std::string Text() const
    {
        return std::to_string(runs) + " cancels: " + std::to_string(asFaultFree) + " as fault-free, " +
               std::to_string(back) + " back to before (" + std::to_string(backTold) + " of them told), " +
               std::to_string(other) + " another choice, " +
               std::to_string(broken) + " broken";
    }
};

inline CancelCounts CancelSweep(const char* what, const SweepSetup& setup)
{
    CancelCounts counts;
    Detail::Run clean;
    if (!Detail::Play(setup, 0, clean, "fault-free run"))
        return counts;
    for (Int32 k = 1; k <= clean.cancelChecks; ++k) {
        const Int64 handles = GS::LiveMemoryHandleCount();
        Detail::Run run;
        const std::string label = "cancel at check " + std::to_string(k);
        if (!Detail::Play(setup, 0, run, label, APIERR_REFUSEDCMD, k))
            return counts;
        EXPECT_EQ(GS::LiveMemoryHandleCount(), handles) << what << ", " << label << ": leaked";
        if (!run.failed)
            continue;
        ++counts.runs;
        std::string why;
        switch (Detail::JudgeCancel(clean, run, why)) {
        case Detail::CancelVerdict::AsFaultFree: ++counts.asFaultFree; break;
        case Detail::CancelVerdict::Back:
            ++counts.back;
            counts.backTold += run.alerts.empty() ? 0 : 1;
            break;
        case Detail::CancelVerdict::Other: ++counts.other; break;
        case Detail::CancelVerdict::Broken:
            ++counts.broken;
            ADD_FAILURE() << what << ", " << label << ": " << why;
            break;
        }
    }
    std::printf("[sweep] %s, cancel: %s\n", what, counts.Text().c_str());
    std::fflush(stdout);
    return counts;
}

// Plays the sweep with the invariant (fault-free result, or the model as
// before, or a message; never the done message over another result) once
// for each of the setup's codes and prints its counts for the sweep
// report, one line per command and code. Answers the counts of all codes.
inline Counts SweepChecked(const char* what, const SweepSetup& setup)
{
    Counts all;
    for (GSErrCode code : setup.codes) {
        const Counts counts = SweepWithInvariant(setup, code);
        const std::string hex = Detail::CodeText(code);
        EXPECT_GT(counts.runs, 0) << what << ": no call failed with " << hex;
        EXPECT_EQ(counts.broken, 0) << what << ", " << hex;
        std::printf("[sweep] %s, %s: %s\n", what, hex.c_str(), counts.Text().c_str());
        std::fflush(stdout);
        std::string key = "sweep";
        for (const char* c = what; *c != 0; ++c)
            key += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        ::testing::Test::RecordProperty(key + "_" + hex, counts.Text());
        all.runs += counts.runs;
        all.asFaultFree += counts.asFaultFree;
        all.backTold += counts.backTold;
        all.backSilent += counts.backSilent;
        all.mixedTold += counts.mixedTold;
        all.broken += counts.broken;
    }
    if (setup.cancels)
        CancelSweep(what, setup);
    return all;
}

// The command, then the user's undo and redo. The undo takes back exactly
// what the command did in its step, or, where the command made no step,
// the step before it; the redo brings back the model the command left: a
// failed command leaves the undo history as it was.
inline std::function<void(SimHost::Host&)> ThenUndoAndRedo(std::function<void(SimHost::Host&)> command)
{
    return [command](SimHost::Host& host) {
        std::string beforeEarlier;
        if (host.UndoLastStep()) {
            beforeEarlier = ModelText(host, nullptr);
            host.RedoLastStep();
        }
        const std::string before = ModelText(host, nullptr);
        const size_t steps = host.undo.steps.size();
        command(host);
        const std::string after = ModelText(host, nullptr);
        const bool madeStep = host.undo.steps.size() > steps;
        if (!host.UndoLastStep())
            return;
        const std::string undone = ModelText(host, nullptr);
        const std::string& expected = madeStep ? before : beforeEarlier;
        EXPECT_TRUE(undone == expected) << (madeStep ? "the undo does not take the command back"
                                                     : "the undo does not take the step before the command back")
                                        << "\n" << FirstDifference(expected, undone);
        EXPECT_TRUE(host.RedoLastStep());
        const std::string redone = ModelText(host, nullptr);
        EXPECT_TRUE(redone == after) << "the redo does not bring back what the command left\n"
                                     << FirstDifference(after, redone);
    };
}

// The setup of a command whose fault-free run has none of the causes of
// BlamingMessages (no run may show one), its cancels swept too.
inline SweepSetup BlamelessSetup(std::function<void(SimHost::Host&)> prepare,
                                 std::function<void(SimHost::Host&)> command, Int64 limit,
                                 std::vector<std::string> doneTexts = {})
{
    SweepSetup setup;
    setup.prepare = std::move(prepare);
    setup.command = std::move(command);
    setup.limit = limit;
    setup.doneTexts = std::move(doneTexts);
    setup.blaming = BlamingMessages();
    setup.cancels = true;
    return setup;
}

inline Counts SweepChecked(const char* what, std::function<void(SimHost::Host&)> prepare,
                           std::function<void(SimHost::Host&)> command, Int64 limit,
                           std::vector<std::string> doneTexts = {})
{
    return SweepChecked(what, BlamelessSetup(std::move(prepare), std::move(command), limit, std::move(doneTexts)));
}

}  // namespace SweepInvariant
