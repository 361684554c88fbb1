// The scenario runner: parses every step before anything runs, plays them,
// and reports what the host saw and which expectations did not hold.
#include "simhost/scenario/Scenario.hpp"
#include "simhost/scenario/StateQueries.hpp"
#include "simhost/scenario/PlanSvg.hpp"
#include "simhost/scenario/Steps.hpp"
#include "platform/gs/Memory.hpp"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace SimHost {

namespace {

std::string DefaultAddOnPath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    size_t slash = exe.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
    return dir + "/Armbrix" + std::to_string(HOST_VERSION) + ".so";
}

const StepTable& Steps()
{
    static const StepTable table = [] {
        StepTable t;
        AddHostSteps(t);
        AddModelSteps(t);
        AddUserSteps(t);
        AddUndoSteps(t);
        AddWallSteps(t);
        AddPreferenceSteps(t);
        AddPlacingSteps(t);
        AddChangeSteps(t);
        return t;
    }();
    return table;
}

struct ParsedStep {
    std::string action;  // "expect" for the expect step
    StepAction play;
};

// A file the user chooses in a file dialog, as the step gives it, and the
// step's line.
struct ChosenFile {
    std::string file;
    int line = 0;
};

// The actions that add an element and may name it for later steps.
bool NamesAnElement(const std::string& action)
{
    return action == "addElement" || action == "place" || action == "addWall" || action == "slab" ||
           action == "roof";
}

// A step is `{"do": action, ...}`, or `{"expect": {...}}`. After an
// `unload` in the steps no step may call into the add-on: its code is gone,
// and a second `unload` has nothing to unload. A name given to an element
// is given once: a later step naming it could not say which it means.
// `named` holds the names given so far (both lists), with their lines.
std::vector<ParsedStep> ParseSteps(const JsonObject& top, const std::string& list, std::map<std::string, int>& named,
                                   std::vector<ChosenFile>& chosen)
{
    std::vector<ParsedStep> steps;
    std::string unloadedAt;
    for (USize i = 0; i < top.Array(list).size(); ++i) {
        JsonObject step = top.Item(list, i);
        if (step.Has("expect")) {
            if (step.Has("do"))
                step.Fail("do", "a step either does something ('do') or checks something ('expect')");
            steps.push_back({"expect", ParseExpect(step)});
            continue;
        }
        std::string action = step.String("do");
        if (action.empty())
            step.Fail("do", "a step needs 'do', the action to play, or 'expect', what to check");
        auto it = Steps().find(action);
        if (it == Steps().end())
            step.Fail("do", "unknown action '" + action + "'");
        if (action == "unload" && list == "setup")
            step.Fail("do", "'unload' in 'setup': the add-on is loaded after the set-up steps; unload it in 'steps'");
        if ((action == "addOnFolder" || action == "wallGeometryReply") && list == "steps")
            step.Fail("do", "'" + action + "' in 'steps': it prepares the add-on's folder, which the add-on is loaded "
                            "from after the set-up steps; give it in 'setup'");
        if (!unloadedAt.empty() && it->second.reach == Reach::AddOn)
            step.Fail("do", "'" + action + "' calls into the add-on, which " + unloadedAt + " unloaded");
        if (!unloadedAt.empty() && action == "unload")
            step.Fail("do", "'unload': the add-on is not loaded, " + unloadedAt + " unloaded it");
        steps.push_back({action, it->second.parse(step)});
        if (action == "fileDialog" && !step.String("file").empty())
            chosen.push_back({step.String("file"), LineOfStep(step)});
        const std::string name = NamesAnElement(action) ? step.String("name") : std::string();
        if (!name.empty()) {
            const int line = top.Document().LineOf(step.PathOf("name"));
            if (!named.emplace(name, line).second)
                step.Fail("name", "the name '" + name + "' is given twice: line " +
                                      std::to_string(named.at(name)) + " gave it first");
        }
        if (action == "unload" && list == "steps")
            unloadedAt = "step " + std::to_string(i + 1);
    }
    return steps;
}

// The answers still waiting at the end of the run: the last `waiting` of
// those given (each kind is taken first come first served).
void AddUnused(const std::vector<GivenAnswer>& given, size_t waiting, std::vector<GivenAnswer>& unused)
{
    for (size_t i = given.size() - std::min(waiting, given.size()); i < given.size(); ++i)
        unused.push_back(given[i]);
}

// The user's cancels no progress window took: planned failures, listed
// as the failing calls no call came to are.
void AddUnusedCancels(const Host& host, const RunContext& ctx, std::vector<GivenAnswer>& unused)
{
    std::vector<GivenAnswer> left;
    AddUnused(ctx.given.cancels, host.user.cancelAtCheck > 0 ? 1 : 0, left);
    left.insert(left.end(), ctx.given.cancelsReplaced.begin(), ctx.given.cancelsReplaced.end());
    for (GivenAnswer& cancel : left) {
        cancel.plan = true;
        unused.push_back(cancel);
    }
}

// The planned failures of calls and requests that failed none: no call
// came to them before the run ended or a later plan replaced them.
void AddUnreachedFailures(const Host& host, const RunContext& ctx, std::vector<GivenAnswer>& unused)
{
    for (const RunContext::Given::Failure& plan : ctx.given.failures) {
        const PlanRecord& record = host.faultPlan.Record(plan.record);
        if (record.failed > 0)
            continue;
        GivenAnswer left = plan.given;
        left.plan = true;
        const std::string why = record.replaced ? plan.replaced : plan.unreached;
        if (plan.nthCall) {
            const Int64 until = record.callsUntil < 0 ? host.faultPlan.FailableCallCount() : record.callsUntil;
            const Int64 calls = until - record.callsFrom;
            left.what += ": only " + std::to_string(calls) + (calls == 1 ? " call " : " calls ") + why;
        } else {
            left.what += ": " + why;
        }
        unused.push_back(left);
    }
}

// The answers no dialog, alert, input or progress window took, and the
// actions dialogs closed before, in the order of the steps that gave them.
std::vector<GivenAnswer> UnusedAnswers(const Host& host, const RunContext& ctx)
{
    std::vector<GivenAnswer> unused;
    AddUnused(ctx.given.dialogs, host.user.dialogAnswers.size(), unused);
    AddUnused(ctx.given.alerts, host.user.alertButtons.size(), unused);
    AddUnused(ctx.given.fileDialogs, host.user.fileDialogs.Pending(), unused);
    AddUnused(ctx.given.pointInputs, host.user.pointInputs.answers.size(), unused);
    AddUnused(ctx.given.settingsDialogs, host.user.settingsDialogs.size(), unused);
    AddUnusedCancels(host, ctx, unused);
    AddUnreachedFailures(host, ctx, unused);
    for (const UnplayedActions& left : host.user.unplayedActions) {
        std::string what = "dialog " + std::to_string(left.dialog) + " closed (" +
                           (left.result != 0 ? "result " + std::to_string(left.result) : std::string("the close box")) +
                           ") before " + std::to_string(left.actions.size()) + " of the answer's actions:";
        for (size_t k = 0; k < left.actions.size(); ++k)
            what += (k == 0 ? " " : "; ") + left.actions[k];
        const GivenAnswer given = left.answer < ctx.given.dialogs.size() ? ctx.given.dialogs[left.answer] : GivenAnswer{};
        unused.push_back({given.step, given.line, what});
    }
    std::stable_sort(unused.begin(), unused.end(),
                     [](const GivenAnswer& a, const GivenAnswer& b) { return a.line < b.line; });
    return unused;
}

// Whether an unused answer fails the run: a planned failure never does,
// and an answer does unless a planned failure happened, which may have
// taken the run another way.
bool FailsTheRun(const GivenAnswer& unused, const RunContext& ctx) { return !unused.plan && !ctx.failureHappened; }

// How many of the unused answers fail the run.
size_t UnusedThatFail(const RunContext& ctx)
{
    return static_cast<size_t>(std::count_if(ctx.unusedAnswers.begin(), ctx.unusedAnswers.end(),
                                             [&](const GivenAnswer& a) { return FailsTheRun(a, ctx); }));
}

// The commands that ran during a step go into the events after it. A file
// dialog's answer that named the scenario (`scenarioFile`) once the dialog
// added its extension refuses the scenario at the step that gave it.
void PlayStep(Host& host, RunContext& ctx, const ParsedStep& step, const std::string& label,
              const std::string& scenarioFile)
{
    ctx.step = label;
    host.recorder.events.push_back("-- " + label + ": " + step.action);
    USize before = Queries::CommandsRun(host).size();
    if (step.action != "expect")
        ++ctx.actionsPlayed;
    step.play(host, ctx);
    const FileDialogScript& fileDialogs = host.user.fileDialogs;
    if (!fileDialogs.Refusal().empty()) {
        const USize given = fileDialogs.Taken() - 1;
        throw ScenarioError(scenarioFile, given < ctx.given.fileDialogs.size() ? ctx.given.fileDialogs[given].line : 0,
                            fileDialogs.Refusal());
    }
    std::vector<Queries::CommandRun> commands = Queries::CommandsRun(host);
    for (USize i = before; i < commands.size(); ++i)
        host.recorder.events.push_back("the add-on ran the command " + Queries::CommandText(commands[i]));
}

// The folder for the run's files, absolute; the current folder when none
// is given. A folder given is made with its parents; false (with the
// reason) when it cannot be.
bool OutFolder(const std::string& outDir, std::string& dir, std::string& error)
{
    dir = outDir;
    if (dir.empty() || dir[0] != '/') {
        char cwd[4096];
        std::string here = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
        dir = dir.empty() ? here : here + "/" + dir;
    }
    for (size_t at = 1; !outDir.empty(); ++at) {
        at = dir.find('/', at);
        const std::string part = dir.substr(0, at);
        struct stat info {};
        if (::stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                error = "cannot make the folder " + dir + ": " + part + " is a file";
                return false;
            }
        } else if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + part + ": " + std::strerror(errno);
            return false;
        }
        if (at == std::string::npos)
            break;
    }
    return true;
}

// Whether the preferences file may be read and then overwritten: none
// yet, empty, or one a run wrote. Anything else is some other file of the
// user's, which the add-on's first store would overwrite; false with the
// reason.
bool PreferencesFileUsable(const std::string& file, std::string& error)
{
    struct stat info {};
    if (file.empty() || (::stat(file.c_str(), &info) != 0 && errno == ENOENT))
        return true;
    if (::stat(file.c_str(), &info) != 0) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a preferences file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file, not a preferences file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read it";
        return false;
    }
    if (!text.str().empty() && !Preferences::Decode(text.str())) {
        error = "is not a preferences file (one begins with \"armbrix-preferences 1\"); it is left as it is";
        return false;
    }
    return true;
}

// How the run ended, as the report's last line says it.
std::string Verdict(int exitCode, const RunContext& ctx)
{
    switch (exitCode) {
    case 0: return "passed";
    case 1: return "failed: the add-on faulted or leaked";
    case 2: return "refused: the scenario or the command line is wrong, or a file could not be written";
    case 3: return "failed: the add-on could not be loaded";
    case 4: {
        std::string why;
        if (!ctx.failedExpectations.empty())
            why = std::to_string(ctx.failedExpectations.size()) + " of " + std::to_string(ctx.expectationsChecked) +
                  " expectations did not hold";
        const size_t unused = UnusedThatFail(ctx);
        if (unused > 0)
            why += (why.empty() ? "" : "; ") + std::to_string(unused) +
                   (unused == 1 ? " answer was not used" : " answers were not used");
        return "failed: " + why;
    }
    }
    return "ended";
}

void WriteRunSummary(const Host& host, const RunContext& ctx, std::ostream& out)
{
    out << "-- host calls: " << Queries::Calls(host).size() << " made, " << Queries::FailableCallCount(host)
        << " of them could fail\n";
    if (ctx.faultPlanned)
        out << "  planned failure of call " << ctx.faultCall << " from " << ctx.faultStep << ": "
            << (Queries::PlannedFailureHappened(host) ? "happened" : "did not happen") << " ("
            << Queries::FailableCallCount(host) - ctx.failableCallsBeforeFault << " calls that could fail came after "
            << ctx.faultStep << ")\n";
    out << "-- expectations: " << ctx.expectationsChecked << " checked, " << ctx.failedExpectations.size()
        << " did not hold\n";
    for (const auto& f : ctx.failedExpectations)
        out << "  " << f.step << " (line " << f.line << "): " << Printable(f.what) << "\n";
    const size_t failing = UnusedThatFail(ctx), listed = ctx.unusedAnswers.size();
    std::string only;
    const bool plansOnly = std::all_of(ctx.unusedAnswers.begin(), ctx.unusedAnswers.end(),
                                       [](const GivenAnswer& a) { return a.plan; });
    if (listed > 0 && plansOnly)
        only = " (listed only: planned failures that failed nothing)";
    else if (listed > 0 && failing == 0)
        only = " (listed only: a planned failure happened, the run may have taken another way)";
    else if (failing < listed)
        only = " (the planned failures among them listed only)";
    out << "-- unused answers: " << (listed == 0 ? "none" : std::to_string(listed)) << only << "\n";
    for (const auto& f : ctx.unusedAnswers)
        out << "  " << f.step << " (line " << f.line << "): " << Printable(f.what) << "\n";
}

// Passes what is written through to `to` a line at a time, each line
// Printable: a text of the scenario, a name or a path the report and the
// error lines show as written cannot act on the terminal. The line
// breaks of the report itself pass.
class PrintableLines : public std::streambuf {
public:
    explicit PrintableLines(std::ostream& to) : to(to) {}
    PrintableLines(const PrintableLines&) = delete;
    PrintableLines& operator=(const PrintableLines&) = delete;
    ~PrintableLines() override { to << Printable(line); }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (c == '\n') {
            to << Printable(line) << '\n';
            line.clear();
        } else {
            line.push_back(traits_type::to_char_type(c));
        }
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize n) override
    {
        for (std::streamsize i = 0; i < n; ++i)
            overflow(traits_type::to_int_type(text[i]));
        return n;
    }
    int sync() override
    {
        to.flush();
        return 0;
    }

private:
    std::ostream& to;
    std::string line;  // the line begun
};

// Where a run writes: its report, and the error lines, which name the
// runner and the scenario (`scenarioPath` the file to read, `shownPath`
// it as messages show it, on one line).
struct RunOutput {
    std::string who;
    const std::string& scenarioPath;
    std::string shownPath;
    const RunOptions& options;
    std::ostream& report;
    std::ostream& errors;
};

// A scenario as parsed before anything runs.
struct ParsedScenario {
    API_EnvirKind environmentKind;
    std::vector<ParsedStep> setup;
    std::vector<ParsedStep> steps;
    std::vector<ChosenFile> chosen;  // the files chosen in file dialogs
};

// What the run on the host leaves to judge it by.
struct HostRun {
    bool reported = false;   // whether the run began its report
    bool faults = false;     // the add-on faulted
    bool unwritten = false;  // a file the run writes could not be written
};

// The scenario's head and every step, so that a malformed scenario is
// refused as a whole; the add-on to load goes into `ctx`.
ParsedScenario ParseScenario(const JsonObject& top, const RunOutput& out, RunContext& ctx)
{
    top.Only({"description", "host", "addOn", "environmentKind", "setup", "steps"});
    if (top.Has("host") && top.Integer("host") != HOST_VERSION)
        top.Fail("host", "this scenario is for host " + std::to_string(top.Integer("host")) + ", this is host " +
                             std::to_string(HOST_VERSION));
    const auto environmentKind =
        static_cast<API_EnvirKind>(top.IntegerIn("environmentKind", 1, -2147483647 - 1, 2147483647));

    std::string addOn = out.options.addOnPath;
    if (addOn.empty())
        addOn = top.Has("addOn") ? Beside(out.scenarioPath, top.String("addOn")) : DefaultAddOnPath();

    std::map<std::string, int> named;
    std::vector<ChosenFile> chosen;
    std::vector<ParsedStep> setup = ParseSteps(top, "setup", named, chosen);
    std::vector<ParsedStep> steps = ParseSteps(top, "steps", named, chosen);
    ParsedScenario scenario{environmentKind, std::move(setup), std::move(steps), std::move(chosen)};
    ctx.addOn = addOn;
    return scenario;
}

// The out folder, made, and the preferences file, checked; false (told)
// when the run cannot have them.
bool PrepareRunFiles(const RunOutput& out, RunContext& ctx)
{
    std::string outError;
    if (!OutFolder(out.options.outDir, ctx.outDir, outError)) {
        out.errors << out.who << ": --out " << Printable(out.options.outDir) << ": " << Printable(outError) << "\n";
        return false;
    }
    std::string preferencesError;
    if (!PreferencesFileUsable(out.options.preferencesFile, preferencesError)) {
        out.errors << out.who << ": --prefs " << Printable(out.options.preferencesFile) << ": " << preferencesError << "\n";
        return false;
    }
    return true;
}

// Whether two paths name one file that is there (a link to it, another
// spelling of its path).
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Whether `path` lies inside `folder` (both there, links followed).
bool LiesIn(const std::string& path, const std::string& folder)
{
    char* file = ::realpath(path.c_str(), nullptr);
    char* inside = ::realpath(folder.c_str(), nullptr);
    const bool lies = file != nullptr && inside != nullptr && std::strncmp(file, inside, std::strlen(inside)) == 0 &&
                      file[std::strlen(inside)] == '/';
    std::free(file);
    std::free(inside);
    return lies;
}

// The run never writes over its own scenario: not as the plan, nor in the
// host's temporary folder, nor as a file the user chooses in a file
// dialog. Refused (told) before anything runs; false then.
bool SparesTheScenario(const ParsedScenario& scenario, const RunOutput& out, const RunContext& ctx)
{
    if (!out.options.outDir.empty()) {
        const std::string plan = ctx.outDir + "/plan.svg";
        if (SameFile(plan, out.scenarioPath)) {
            out.errors << out.who << ": --out " << Printable(out.options.outDir) << ": the run writes " << plan
                       << ", which is the scenario " << out.shownPath << " itself: give another folder\n";
            return false;
        }
        const std::string temp = ctx.outDir + "/temp";
        if (LiesIn(out.scenarioPath, temp)) {
            out.errors << out.who << ": --out " << Printable(out.options.outDir) << ": the scenario " << out.shownPath
                       << " lies in " << temp
                       << ", the host's temporary folder, which the run writes into and may remove: give another folder\n";
            return false;
        }
    }
    for (const ChosenFile& chosen : scenario.chosen) {
        const std::string path = chosen.file[0] == '/' ? chosen.file : ctx.outDir + "/" + chosen.file;
        if (SameFile(path, out.scenarioPath))
            throw ScenarioError(out.scenarioPath, chosen.line,
                                "the file dialog's answer " + path + " is the scenario itself: the add-on would write over it");
    }
    return true;
}

// Reports the files the run wrote: the add-on's, the plan, the pictures
// kept in the out folder, the preferences. True when one of the run's own
// could not be written (told).
bool ReportFilesWritten(const Host& host, const RunContext& ctx, const RunOutput& out)
{
    bool unwritten = false;
    std::vector<std::string> written = host.recorder.filesWritten;
    if (!out.options.outDir.empty()) {
        const std::string plan = ctx.outDir + "/plan.svg";
        if (WritePlanSvg(host.model, plan)) {
            written.push_back(plan);
        } else {
            out.errors << out.who << ": cannot write " << plan << "\n";
            unwritten = true;
        }
        for (const SavedPicture& picture : host.view.pictures)
            if (std::find(written.begin(), written.end(), picture.path) == written.end())
                written.push_back(picture.path);
    }
    if (host.preferences.Written())
        written.push_back(host.preferences.File() + " (the add-on's preferences)");
    if (host.preferences.WriteFailed()) {
        out.errors << out.who << ": cannot write the preferences file " << host.preferences.File() << "\n";
        unwritten = true;
    }
    out.report << "-- files written: " << (written.empty() ? "none" : std::to_string(written.size())) << "\n";
    for (const std::string& file : written)
        out.report << "  " << file << "\n";
    return unwritten;
}

// Plays the scenario on a host of its own: the set-up steps, the add-on
// loaded and started, the steps, the add-on unloaded; then the report of
// what the host saw. False when the add-on could not be loaded (told, and
// the run's verdict reported).
bool PlayOnHost(const JsonObject& top, const ParsedScenario& scenario, const RunOutput& out, RunContext& ctx,
                HostRun& run)
{
    Host host;
    host.preferences.SetFile(out.options.preferencesFile);
    host.user.fileDialogs.Guard(out.scenarioPath);
    host.session.environmentKind = scenario.environmentKind;
    // With an out folder the host's temporary folder lies in it, so
    // that the pictures saved there stay after the run.
    if (!out.options.outDir.empty())
        host.view.temporaryFolder.KeepIn(ctx.outDir + "/temp");
    run.reported = true;
    out.report << "== scenario " << out.shownPath << " on host " << HOST_VERSION << " ==\n";
    if (top.Has("description"))
        out.report << Printable(top.String("description")) << "\n";
    // Set-up steps run before the add-on is loaded, so that they can
    // empty table slots and prepare failures of the start-up calls.
    for (USize i = 0; i < scenario.setup.size(); ++i)
        PlayStep(host, ctx, scenario.setup[i], "setup step " + std::to_string(i + 1), out.scenarioPath);
    std::string error;
    if (!host.session.LoadAddOn(ctx.addOn, error)) {
        out.errors << out.who << ": " << error << "\n";
        out.report << "== " << Verdict(3, ctx) << " (exit 3)\n";
        return false;
    }
    host.session.StartAddOn();
    for (USize i = 0; i < scenario.steps.size(); ++i)
        PlayStep(host, ctx, scenario.steps[i], "step " + std::to_string(i + 1), out.scenarioPath);
    if (host.session.AddOnLoaded())
        host.session.UnloadAddOn(true);
    ctx.failureHappened = PlannedFailureHappened(host, ctx);
    ctx.unusedAnswers = UnusedAnswers(host, ctx);
    WriteReport(host, out.report);
    WriteRunSummary(host, ctx, out.report);
    run.unwritten = ReportFilesWritten(host, ctx, out);
    run.faults = !host.recorder.faults.empty();
    return true;
}

// The expectations that did not hold and the answers not used that fail
// the run, as error lines.
void ListUnmet(const RunContext& ctx, const RunOutput& out)
{
    for (const auto& f : ctx.failedExpectations)
        out.errors << out.who << ": " << out.shownPath << ":" << f.line << ": " << f.step
                   << ": expectation did not hold: " << Printable(f.what) << "\n";
    for (const auto& f : ctx.unusedAnswers)
        if (FailsTheRun(f, ctx))
            out.errors << out.who << ": " << out.shownPath << ":" << f.line << ": " << f.step
                       << ": answer not used: " << Printable(f.what) << "\n";
}

// Faults and leaks outrank a failed expectation: a fault sweep over a
// scenario must tell them apart from the changed outcome a failed host
// call brings. A file the run could not write fails it too.
int ExitCode(const HostRun& run, Int64 leaked, const RunContext& ctx)
{
    if (run.faults || leaked != 0)
        return 1;
    if (run.unwritten)
        return 2;
    return ctx.failedExpectations.empty() && UnusedThatFail(ctx) == 0 ? 0 : 4;
}

}  // namespace

int RunScenario(const std::string& scenarioPath, const RunOptions& options, std::ostream& reportTo, std::ostream& errorsTo)
{
    PrintableLines reportLines(reportTo), errorLines(errorsTo);
    std::ostream report(&reportLines), errors(&errorLines);
    const RunOutput out{"simhost" + std::to_string(HOST_VERSION), scenarioPath, Printable(scenarioPath), options, report,
                        errors};
    RunContext ctx;
    HostRun run;
    int code = 0;
    try {
        JsonDocument doc = JsonDocument::Load(scenarioPath);
        JsonObject top(doc, doc.Root(), "");
        const ParsedScenario scenario = ParseScenario(top, out, ctx);
        if (!PrepareRunFiles(out, ctx) || !SparesTheScenario(scenario, out, ctx))
            return 2;
        const Int64 handlesBefore = GS::LiveMemoryHandleCount();
        if (!PlayOnHost(top, scenario, out, ctx, run))
            return 3;
        const Int64 leaked = GS::LiveMemoryHandleCount() - handlesBefore;
        report << "memory handles left: " << leaked << "\n";
        ListUnmet(ctx, out);
        code = ExitCode(run, leaked, ctx);
    } catch (const ScenarioError& e) {
        errors << out.who << ": malformed scenario: " << e.what() << "\n";
        code = 2;
    }
    if (run.reported)
        report << "== " << Verdict(code, ctx) << " (exit " << code << ")\n";
    return code;
}

}  // namespace SimHost
