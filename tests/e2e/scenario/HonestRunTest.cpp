// A run passes only for what it played: answers no dialog, alert or input
// took fail it, a preferences file that is not one is refused and left as
// it is, files that are no scenario are refused clearly, and a file left
// by an earlier run in the out folder is not the run's.
#include "tests/e2e/scenario/ScenarioRun.hpp"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Steps that set up a crowning's object ID dialog: one stirrup selected
// and the Crowning push menu's first item, after the step that answers.
std::string CrowningDialog(const std::string& answer)
{
    return R"({
 "steps": [
  {"do": "loadLibrary"},
  {"do": "place", "part": "rf_stirrup", "name": "s", "params": {"iPosition": 1, "bOnlyOneBar": 0}},
  {"do": "menu"},
  {"do": "select", "names": ["s"]},
  )" + answer + R"(,
  {"do": "chooseItem", "entry": 0, "item": 1}
 ]
})";
}

struct UnusedCase {
    const char* name;
    std::string text;
    std::vector<std::string> listed;  // each "step N (line L): what"
};

// Each answer no dialog, alert or input took is listed with its step and
// line and fails the run (exit 4) as an expectation that did not hold; so
// do a dialog's actions left when it closed.
TEST(HonestRunTest, AnswersNothingTookAreListedAndFailTheRun)
{
    const std::vector<UnusedCase> cases = {
        {"dialog", R"({"steps": [
  {"do": "dialog", "dialog": 32511, "actions": [{"click": 1}]}]})",
         {"step 1 (line 2): the answer to dialog 32511 (1 action): no such dialog came"}},
        {"nextDialog", R"({"steps": [
  {"do": "dialog"}]})",
         {"step 1 (line 2): the answer to the next dialog (0 actions): no dialog came"}},
        {"alerts", R"({"steps": [
  {"do": "alert", "buttons": [2, 3]}]})",
         {"step 1 (line 2): button 2 for an alert: no alert came", "step 1 (line 2): button 3 for an alert: no alert came"}},
        {"fileDialog", R"({"steps": [
  {"do": "fileDialog", "file": "list"},
  {"do": "fileDialog", "cancel": true}]})",
         {"step 1 (line 2): the choice of list for a file dialog: no file dialog came",
          "step 2 (line 3): the cancel for a file dialog: no file dialog came"}},
        {"pointInput", R"({"steps": [
  {"do": "pointInput", "click": [1, 2]}]})",
         {"step 1 (line 2): the click for a point input: no point input came"}},
        {"settingsDialog", R"({"steps": [
  {"do": "settingsDialog", "part": "rf_mesh"}]})",
         {"step 1 (line 2): the answer (rf_mesh) for an object settings dialog: no settings dialog came"}},
        {"actionsAfterTheClose",
         CrowningDialog(R"({"do": "dialog", "dialog": 32511, "actions": [{"item": 4, "text": "K1"}, {"click": 2}, {"click": 1}, {"close": true}]})"),
         {std::string("step 5 (line 7): dialog 32511 closed (result 2) before 2 of the answer's actions: the user clicks "
                      "item 1 \"") +
          (HOST_VERSION == 24 ? "OK" : "V redu") + "\"; the user closes it"}},
        {"aSecondAnswerForOneDialog",
         CrowningDialog(R"({"do": "dialog", "dialog": 32511, "actions": [{"click": 2}]},
  {"do": "dialog", "dialog": 32511, "actions": [{"click": 2}]})"),
         {"step 6 (line 8): the answer to dialog 32511 (1 action): no such dialog came"}},
    };
    for (const UnusedCase& c : cases) {
        const std::string path = WriteScenario(std::string("unused-") + c.name + ".json", c.text);
        const RunResult run = RunFile(path);
        EXPECT_EQ(run.exitCode, 4) << c.name << "\n" << run.errors << run.report;
        std::string listed = "-- unused answers: " + std::to_string(c.listed.size()) + "\n";
        for (const std::string& line : c.listed) {
            listed += "  " + line + "\n";
            const std::string step = line.substr(0, line.find(" ("));
            const std::string at = line.substr(line.find("line ") + 5);
            EXPECT_NE(run.errors.find(path + ":" + at.substr(0, at.find(')')) + ": " + step + ": answer not used: " +
                                      line.substr(line.find("): ") + 3)),
                      std::string::npos)
                << c.name << "\n" << run.errors;
        }
        EXPECT_NE(run.report.find(listed), std::string::npos) << c.name << "\n" << run.report;
        const std::string verdict = c.listed.size() == 1 ? "== failed: 1 answer was not used (exit 4)\n"
                                                         : "answers were not used (exit 4)\n";
        EXPECT_NE(run.report.find(verdict), std::string::npos) << c.name << "\n" << run.report;
        EXPECT_NE(run.report.find("memory handles left: 0\n"), std::string::npos) << c.name;
    }
}

// Answers that are all taken leave nothing to list.
TEST(HonestRunTest, AnswersThatAreTakenPass)
{
    const RunResult run = RunFile(WriteScenario(
        "used.json", CrowningDialog(R"({"do": "dialog", "dialog": 32511, "actions": [{"item": 4, "text": "K1"}, {"click": 2}]})")));
    EXPECT_EQ(run.exitCode, 0) << run.errors << run.report;
    EXPECT_NE(run.report.find("-- unused answers: none\n"), std::string::npos) << run.report;
}

struct PlannedCase {
    const char* plan;       // the set-up step
    std::string steps;      // the steps, from line 3, ending with an unused alert answer
    int exitCode;
    std::string listed;     // the head of the list
};

// A planned failure that happened may take the run another way: the
// answers it did not use are then only listed. One that failed nothing
// (a call that never came, a cancel no progress window reached) changed
// nothing, and the unused answers fail the run as without it.
TEST(HonestRunTest, UnusedAnswersAreOnlyListedOnceAPlannedFailureHappened)
{
    const std::string unusedAlert = R"(  {"do": "alert", "button": 2}]})";
    const std::string failedNothing = "-- unused answers: 2 (the planned failures among them listed only)\n"
                                      "  setup step 1 (line 1): ";
    const std::string happened =
        "-- unused answers: 1 (listed only: a planned failure happened, the run may have taken another way)\n"
        "  step ";
    const std::vector<PlannedCase> cases = {
        {R"({"do": "failCall", "slot": "GetElement", "times": 1})", unusedAlert, 4, failedNothing},
        {R"({"do": "failNthCall", "n": 2147483647})", unusedAlert, 4, failedNothing},
        {R"({"do": "failRequest", "request": "RPAS", "times": 1})", unusedAlert, 4, failedNothing},
        {R"({"do": "cancelProgress"})", unusedAlert, 4, failedNothing},
        {R"({"do": "failNthCall", "n": 1})", unusedAlert, 0, happened},
        {R"({"do": "failRequest", "request": "ALIB", "times": 1})", "  {\"do\": \"menu\"},\n" + unusedAlert, 0, happened},
        {R"({"do": "cancelProgress", "atCheck": 1})",
         R"(  {"do": "loadLibrary"},
  {"do": "place", "part": "rf_stirrup", "name": "s", "params": {"iPosition": 1, "bOnlyOneBar": 0}},
  {"do": "menu"},
  {"do": "select", "names": ["s"]},
  {"do": "chooseItem", "entry": 0, "item": 1},
)" + unusedAlert,
         0, happened},
    };
    for (const PlannedCase& c : cases) {
        const RunResult run = RunFile(WriteScenario(
            "planned.json", std::string("{\"setup\": [") + c.plan + "],\n \"steps\": [\n" + c.steps));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.plan << "\n" << run.errors << run.report;
        EXPECT_NE(run.report.find(c.listed), std::string::npos) << c.plan << "\n" << run.report;
        EXPECT_NE(run.report.find("button 2 for an alert: no alert came\n"), std::string::npos) << c.plan << "\n" << run.report;
        EXPECT_EQ(run.errors.find("answer not used: button 2 for an alert") == std::string::npos, c.exitCode == 0)
            << c.plan << "\n" << run.errors;
        EXPECT_EQ(run.errors.find("answer not used: the failure"), std::string::npos) << c.plan << "\n" << run.errors;
    }
}

struct PlanCase {
    const char* name;
    std::string steps;                // the scenario's steps, from line 2
    std::vector<std::string> listed;  // each "step N (line L): what"
};

// A failing call or request that no call came to, before the run ended or
// before a later plan replaced it, is listed with its step and line; being
// a planned failure itself, it leaves the exit code as it is. A plan that
// failed a call is not listed.
TEST(HonestRunTest, PlannedFailuresNoCallCameToAreListed)
{
    const std::vector<PlanCase> cases = {
        {"slotNeverCalled", R"({"do": "failCall", "slot": "GetElement"}, {"do": "menu"})",
         {"step 1 (line 2): the failure of every call of GetElement from the step: no call of it came"}},
        {"slotReplaced", R"({"do": "failCall", "slot": "GetElement", "times": 3},
  {"do": "failCall", "slot": "HostGetElement", "times": 1})",
         {"step 1 (line 2): the failure of the next 3 calls of GetElement from the step: a later failCall of the "
          "same slot replaced it before a call came",
          "step 2 (line 3): the failure of the next call of GetElement from the step: no call of it came"}},
        {"requestNeverMade", R"({"do": "failRequest", "request": "RPAS", "times": 2}, {"do": "menu"})",
         {"step 1 (line 2): the failure of the next 2 calls of the request 'RPAS' from the step: no such request came"}},
        {"requestReplaced", R"({"do": "failRequest", "request": "ALIB"},
  {"do": "failRequest", "request": "ALIB", "times": 1},
  {"do": "menu"})",
         {"step 1 (line 2): the failure of every call of the request 'ALIB' from the step: a later failRequest of the "
          "same request replaced it before one came"}},
        {"nthCallBeyondTheRun", R"({"do": "failNthCall", "n": 1000}, {"do": "menu"})",
         {"step 1 (line 2): the failure of call 1000 that could fail from the step: only 7 calls that could fail came "
          "after it"}},
        {"nthCallReplaced", R"({"do": "failNthCall", "n": 50},
  {"do": "menu"},
  {"do": "failNthCall", "n": 1}, {"do": "menu"})",
         {"step 1 (line 2): the failure of call 50 that could fail from the step: only 6 calls that could fail came "
          "before a later failNthCall replaced it"}},
        {"allReached", R"({"do": "failRequest", "request": "ALIB", "times": 1},
  {"do": "failNthCall", "n": 1},
  {"do": "menu"})",
         {}},
    };
    for (const PlanCase& c : cases) {
        const RunResult run = RunFile(WriteScenario(std::string("plan-") + c.name + ".json", "{\"steps\": [\n  " + c.steps + "]}"));
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.errors << run.report;
        std::string listed = c.listed.empty() ? "-- unused answers: none\n"
                                              : "-- unused answers: " + std::to_string(c.listed.size()) +
                                                    " (listed only: planned failures that failed nothing)\n";
        for (const std::string& line : c.listed)
            listed += "  " + line + "\n";
        EXPECT_NE(run.report.find(listed + "-- files written"), std::string::npos) << c.name << "\n" << run.report;
        EXPECT_EQ(run.errors.find("answer not used"), std::string::npos) << c.name << "\n" << run.errors;
        EXPECT_NE(run.report.find("memory handles left: 0\n"), std::string::npos) << c.name;
    }
}

// The user cancels a progress window once: the crowning's first run is
// cancelled before its dialog, the second runs on and takes the answer. A
// cancel no window came to, or one a later cancel replaced, is listed.
TEST(HonestRunTest, TheUsersCancelIsTakenOnceAndOneNoWindowTookIsListed)
{
    const RunResult once = RunFile(WriteScenario("cancel-once.json", CrowningDialog(R"({"do": "cancelProgress"},
  {"do": "chooseItem", "entry": 0, "item": 1},
  {"do": "dialog", "dialog": 32511, "actions": [{"item": 4, "text": "K1"}, {"click": 2}]})")));
    EXPECT_EQ(once.exitCode, 0) << once.errors << once.report;
    EXPECT_NE(once.report.find("-- unused answers: none\n"), std::string::npos) << once.report;
    const std::string cancelled = "(1 phase) cancelled\n";
    const size_t at = once.report.find(cancelled);
    EXPECT_NE(at, std::string::npos) << once.report;
    EXPECT_EQ(once.report.find(cancelled, at + cancelled.size()), std::string::npos) << "the second window runs on\n"
                                                                                  << once.report;

    const RunResult unused = RunFile(WriteScenario("cancel-unused.json", R"({"steps": [
  {"do": "cancelProgress", "atCheck": 3},
  {"do": "menu"},
  {"do": "cancelProgress"}]})"));
    EXPECT_EQ(unused.exitCode, 0) << unused.errors << unused.report;
    EXPECT_NE(unused.report.find("-- unused answers: 2 (listed only: planned failures that failed nothing)\n"
                                 "  step 1 (line 2): the cancel at cancel check 3 from the step: no progress window came to it\n"
                                 "  step 3 (line 4): the cancel at cancel check 1 from the step: no progress window came to it\n"),
              std::string::npos)
        << unused.report;
}

// A --prefs file that holds something else is refused before the run, and
// left as it was; no file yet, an empty one or one a run wrote are kept.
TEST(HonestRunTest, APreferencesFileThatIsNotOneIsRefusedAndLeftAsItIs)
{
    const std::string scenario = WriteScenario(
        "prefs.json", R"({"steps": [{"do": "preferences", "withList": false, "layer": 2}, {"do": "unload"}]})");
    struct Case {
        const char* name;
        std::string contents;  // written first unless empty and `make` is false
        bool make;
        int exitCode;
        const char* said;
    };
    static const char bytes[] = "\x89\x01\xfe\x00\x17 armbrix";
    const std::string random(bytes, sizeof bytes - 1);
    for (const Case& c : {Case{"none", "", false, 0, ""}, Case{"empty", "", true, 0, ""},
                          Case{"written", "armbrix-preferences 1\n256 22359 8\n0000000001000000\n", true, 0, ""},
                          Case{"randomBytes", random, true, 2, "is not a preferences file"},
                          Case{"text", "theme = dark\n", true, 2, "is not a preferences file"},
                          Case{"recordAndMore", "armbrix-preferences 1\n256 22359 8\n0000000001000000\ntheme = dark\n", true, 2,
                               "is not a preferences file"}}) {
        const std::string file = TestRunFolder() + "/prefs-" + c.name;
        std::remove(file.c_str());
        if (c.make)
            std::ofstream(file, std::ios::binary) << c.contents;
        const RunResult run = RunWithPreferences(scenario, file);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.errors;
        if (c.exitCode == 2) {
            EXPECT_NE(run.errors.find("--prefs " + file + ": " + c.said), std::string::npos) << run.errors;
            EXPECT_EQ(FileText(file), c.contents) << c.name << ": the user's file is kept";
            EXPECT_TRUE(run.report.empty()) << c.name;
        } else {
            EXPECT_NE(FileText(file).find("armbrix-preferences 1\n"), std::string::npos) << c.name;
        }
    }
    for (const std::string& notAFile : {std::string("/dev/zero"), TestRunFolder()}) {
        const RunResult run = RunWithPreferences(scenario, notAFile);
        EXPECT_EQ(run.exitCode, 2) << notAFile;
        EXPECT_NE(run.errors.find("--prefs " + notAFile + ": is "), std::string::npos) << run.errors;
    }
}

// The run never writes over its own scenario: as its plan, in the host's
// temporary folder, or as a file chosen in a file dialog (as given, or once
// the dialog added its extension). Each is refused and the scenario kept.
TEST(HonestRunTest, TheRunNeverWritesOverItsScenario)
{
    struct Case {
        const char* name;
        const char* scenario;  // its path in the out folder
        std::string text;
        std::string said;  // in the errors, after the out folder
        bool ran;          // whether the run began before it was refused
    };
    const std::string exportSteps = "{\"steps\": [\n" + ListExportSteps() + "]}";
    const std::string chooses = "{\"steps\": [\n  {\"do\": \"fileDialog\", \"file\": ";
    const std::vector<Case> cases = {
        {"asThePlan", "plan.svg", "{\"steps\": []}", ": the run writes OUT/plan.svg, which is the scenario", false},
        {"inTheTemporaryFolder", "temp/s.json", "{\"steps\": []}", ": the scenario", false},
        {"chosenAsGiven", "list.json", chooses + "\"list.json\"}]}",
         "/list.json:2: the file dialog's answer OUT/list.json is the scenario itself", false},
        {"chosenByAnotherPath", "list.json", chooses + "\"OUT/./list.json\"}]}",
         "/list.json:2: the file dialog's answer OUT/./list.json is the scenario itself", false},
        {"chosenWithTheExtensionAdded", "list.txt", exportSteps,
         "/list.txt:7: the file dialog's answer OUT/list.txt is the scenario itself: the add-on would write over it", true},
    };
    for (const Case& c : cases) {
        const std::string out = TestRunFolder() + "/spare-" + c.name;
        std::filesystem::create_directories(out + "/temp");
        const std::string path = out + "/" + c.scenario;
        std::string text = c.text, said = c.said;
        for (std::string* s : {&text, &said})
            for (size_t at; (at = s->find("OUT")) != std::string::npos;)
                s->replace(at, 3, out);
        std::ofstream(path) << text;
        const RunResult run = RunInto(path, out);
        EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.errors << run.report;
        EXPECT_NE(run.errors.find(said), std::string::npos) << c.name << "\n" << run.errors;
        EXPECT_EQ(run.report.empty(), !c.ran) << c.name << "\n" << run.report;
        EXPECT_EQ(FileText(path), text) << c.name << ": the scenario is kept";
    }
}

// A device is not read (it may never end); a byte-order mark is skipped.
TEST(HonestRunTest, ScenarioFilesThatAreNoneAreRefusedAndAByteOrderMarkIsSkipped)
{
    const RunResult device = RunFile("/dev/zero");
    EXPECT_EQ(device.exitCode, 2);
    EXPECT_NE(device.errors.find("/dev/zero:0: is not a regular file"), std::string::npos) << device.errors;

    const RunResult bom = RunFile(WriteScenario("bom.json", "\xEF\xBB\xBF{\n \"steps\": [\n  {\"do\": \"fly\"}]}"));
    EXPECT_EQ(bom.exitCode, 2);
    EXPECT_NE(bom.errors.find("bom.json:3: unknown action 'fly'"), std::string::npos) << bom.errors;
    const RunResult runs = RunFile(WriteScenario("bom-ok.json", "\xEF\xBB\xBF{\"steps\": []}"));
    EXPECT_EQ(runs.exitCode, 0) << runs.errors;
}

// A file an earlier run left in the out folder is not this run's: the
// project's export scenario, which expects no list before its export,
// passes again into the same folder; a file the run wrote is.
TEST(HonestRunTest, AFileFromAnEarlierRunIsNotTheRunsOwn)
{
    const std::string out = TestRunFolder() + "/twice";
    for (int run = 1; run <= 2; ++run) {
        const RunResult r = RunInto(SCENARIO_DIR "/export.json", out);
        EXPECT_EQ(r.exitCode, 0) << "run " << run << "\n" << r.errors;
    }
    const RunResult wrote = RunInto(WriteScenario("wrote.json", R"({
 "steps": [
)" + ListExportSteps() + R"(,
  {"expect": {"file": "list.txt", "exists": false}},
  {"expect": {"file": "list.txt", "text": "other"}}
 ]
})"),
                                    out);
    EXPECT_EQ(wrote.exitCode, 4);
    EXPECT_NE(wrote.errors.find("file list.txt: expected no such file, the run wrote it"), std::string::npos)
        << wrote.errors;
    EXPECT_EQ(wrote.errors.find("was there before the run"), std::string::npos) << wrote.errors;

    std::ofstream(out + "/old.txt") << "old";
    const RunResult old = RunInto(
        WriteScenario("old.json", R"({"steps": [{"expect": {"file": "old.txt", "text": "new"}}]})"), out);
    EXPECT_EQ(old.exitCode, 4);
    EXPECT_NE(old.errors.find("file old.txt: the run did not write it: the file was there before the run"),
              std::string::npos)
        << old.errors;
}

// Whether the text holds what a terminal acts on, what looks like
// something else, or bytes that are not UTF-8: a control character other
// than the line break, DEL, U+0080 to U+009F, the invisible characters
// below.
bool HoldsRawControl(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if ((c < 0x20 && c != '\n') || c == 0x7F || (c == 0xC2 && next >= 0x80 && next < 0xA0))
            return true;
        // The characters that show nothing yet change what is shown:
        // U+200B to U+200F, U+2028 to U+202E, U+2060, U+2066 to U+2069,
        // U+FEFF.
        if (c == 0xE2 && i + 2 < text.size()) {
            const unsigned third = static_cast<unsigned char>(text[i + 2]);
            const unsigned code = 0x2000u + ((next & 0x3Fu) << 6) + (third & 0x3Fu);
            if ((next == 0x80 || next == 0x81) && ((code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
                                                   code == 0x2060 || (code >= 0x2066 && code <= 0x2069)))
                return true;
        }
        if (c == 0xEF && next == 0xBB && i + 2 < text.size() && static_cast<unsigned char>(text[i + 2]) == 0xBF)
            return true;
    }
    return !SimHost::IsUtf8(text);
}

struct ShownCase {
    const char* name;
    std::string file;  // the scenario's file name
    std::string text;
    int exitCode;
    std::vector<std::string> report, errors;  // what each shows, escaped
};

// Texts of the scenario the report and the error lines show as written (the
// description, names, texts, the scenario's path) show their control
// characters escaped, and stay on their line: a terminal shows what is
// there rather than acting on it, and no line of the report is forged.
TEST(HonestRunTest, ControlCharactersOfTheScenarioAreShownEscaped)
{
    const std::string odd = "odd\x1B[31m\xFF\n.json";
    const std::string oddShown = "odd\\x1B[31m\\xFF\\x0A.json";
    const std::vector<ShownCase> cases = {
        {"description", "description.json",
         R"x({"description": "bell\u0007 \u001B[31mred\u001B[0m c1\u009B\n== passed (exit 0)", "steps": []})x", 0,
         {"\nbell\\x07 \\x1B[31mred\\x1B[0m c1\\u009B\\x0A== passed (exit 0)\n-- events\n"}, {}},
        {"nameAndTexts", "names.json", R"({"steps": [
  {"do": "addElement", "type": "wall", "name": "w\u001B]0;title\u0007"},
  {"do": "select", "names": ["w\u001B]0;title\u0007"]},
  {"expect": {"alerts": ["a\u0007\nb\u009B"]}}]})",
         4, {"  step 3 (line 4): alerts: expected [\"a\\x07\\nb\\u009B\"], shown []\n"},
         {"names.json:4: step 3: expectation did not hold: alerts: expected [\"a\\x07\\nb\\u009B\"], shown []\n"}},
        {"invisibleCharacters", "invisible.json", R"({"steps": [
  {"expect": {"alerts": ["north\u200b wall \u202eevil\u202c \u2066x\u2069 \u2028 \ufeff"]}}]})",
         4, {"alerts: expected [\"north\\u200B wall \\u202Eevil\\u202C \\u2066x\\u2069 \\u2028 \\uFEFF\"], shown []\n"},
         {"invisible.json:2: step 1: expectation did not hold: alerts: expected [\"north\\u200B wall"}},
        {"typedText", "typed.json", CrowningDialog(R"({"do": "dialog", "dialog": 32511, "actions": [{"item": 4, "text": "K\u001B[2J"}, {"click": 2}]})"),
         0, {"K\\x1B[2J"}, {}},
        {"path", odd, R"({"steps": [
  {"expect": {"alerts": ["x"]}}]})",
         4, {"== scenario " + TestRunFolder() + "/" + oddShown + " on host "},
         {TestRunFolder() + "/" + oddShown + ":2: step 1: expectation did not hold"}},
        {"malformedInAnOddPath", odd, "{\"steps\": [", 2, {},
         {TestRunFolder() + "/" + oddShown + ":1: the file ends too early"}},
    };
    for (const ShownCase& c : cases) {
        const RunResult run = RunFile(WriteScenario(c.file, c.text));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.errors << run.report;
        EXPECT_FALSE(HoldsRawControl(run.report)) << c.name << "\n" << run.report;
        EXPECT_FALSE(HoldsRawControl(run.errors)) << c.name << "\n" << run.errors;
        for (const std::string& shown : c.report)
            EXPECT_NE(run.report.find(shown), std::string::npos) << c.name << ": " << shown << "\n" << run.report;
        for (const std::string& shown : c.errors)
            EXPECT_NE(run.errors.find(shown), std::string::npos) << c.name << ": " << shown << "\n" << run.errors;
    }
}

// The program run with `args`: its exit code (-1 when it did not exit)
// and its error lines.
RunResult RunProgram(const std::vector<std::string>& args)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, "", "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        std::vector<char*> argv{const_cast<char*>(SIMHOST_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SIMHOST_PATH, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string errors;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        errors.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return {-1, "", errors};
    return {WEXITSTATUS(status), "", errors};
}

// The program's own messages about its command line show the arguments
// escaped too.
TEST(HonestRunTest, TheCommandLineIsShownEscaped)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--\x1B[2J\xFF"},
        {"a\x07.json", "b\x1B.json"},
    };
    for (const std::vector<std::string>& args : cases) {
        const RunResult run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        EXPECT_FALSE(HoldsRawControl(run.errors)) << run.errors;
        const std::string shown = args.size() == 1 ? "unknown option --\\x1B[2J\\xFF (see --help)"
                                                   : "one scenario per run: a\\x07.json and b\\x1B.json given";
        EXPECT_NE(run.errors.find(shown), std::string::npos) << run.errors;
    }
}

// A command line that cannot be meant is refused before anything runs: an
// option without its value, an unknown one, one given twice (one of the
// two would be dropped unseen), a second scenario.
TEST(HonestRunTest, CommandLinesThatCannotBeMeantAreRefused)
{
    const std::string scenario = WriteScenario("command-line.json", "{\"steps\": []}");
    const std::string out = TestRunFolder() + "/command-line-out";
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"--out", out + "/a", "--out", out + "/b", scenario},
         "--out is given twice: " + out + "/a and " + out + "/b (see --help)"},
        {{"--addon", ADDON_PATH, scenario, "--addon", ADDON_PATH}, "--addon is given twice: "},
        {{"--prefs", out + "/p", "--prefs", out + "/p", scenario}, "--prefs is given twice: "},
        {{scenario, "--out"}, "--out needs a value (see --help)"},
        {{"--out", "", scenario}, "--out needs a value (see --help)"},
        {{"--verbose", scenario}, "unknown option --verbose (see --help)"},
        {{scenario, scenario}, "one scenario per run: "},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.said << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing was made for a refused command line";
}

}  // namespace

namespace {

// What the host does not have is not played or checked as if it were: the
// user chooses only a menu item the add-on's menus show (after a planned
// failure happened, when the add-on may have registered fewer, the events
// only tell it; a plan that failed nothing excuses nothing), a
// library is read only from a file (a device would be read forever), a
// file dialog chooses a file in a folder that is there, walls
// are joined only where they meet at a corner, and
// expecting none of a part, a drawing or a layer the host does not have
// does not hold, since it would pass for any misspelt name.
TEST(HonestRunTest, WhatTheHostHasNotIsNeitherPlayedNorChecked)
{
    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        std::string message;  // in the errors, or the report for exit 0
    };
    const std::string count0 = R"({"steps": [
  {"do": "loadLibrary"},
  {"expect": {"elements": )";
    const std::string place = R"({"steps": [
  {"do": "loadLibrary"},
  {"do": "place", "part": "rf_rebar", "params": )";
    const std::string typed = R"({"steps": [
  {"do": "loadLibrary"},
  {"do": "settingsDialog", "part": )";
    const std::vector<Case> cases = {
        {"menuNotRegistered", "{\"steps\": [\n  {\"do\": \"menu\", \"menu\": 8}]}", 2,
         ":2: menu 8 item 1: the add-on's menus show no such item"},
        {"itemBeyondTheMenu", "{\"steps\": [\n  {\"do\": \"menu\", \"item\": 3}]}", 2,
         ":2: menu 32510 item 3: the add-on's menus show no such item"},
        {"libraryThatIsADevice", "{\"steps\": [\n  {\"do\": \"loadLibrary\", \"path\": \"/dev/zero\"}]}", 2,
         ":2: /dev/zero: not a library container: not a regular file"},
        {"joinCurvedWall",
                      "{\"steps\": [{\"do\": \"addWall\", \"name\": \"a\", \"arcAngle\": 1},\n {\"do\": \"addWall\", \"name\": \"b\", "
                      "\"begin\": [1, 0], \"end\": [1, 3]},\n {\"do\": \"joinWalls\", \"walls\": [\"a\", \"b\"]}]}\n",
         2, ":3: 'steps[2].walls' cannot be joined: the host joins straight walls only"},
        {"joinParallelWalls",
                      "{\"steps\": [{\"do\": \"addWall\", \"name\": \"a\", \"begin\": [0, 0], \"end\": [4, 0]},\n {\"do\": \"addWall\", "
                      "\"name\": \"b\", \"begin\": [0, 1], \"end\": [4, 1]},\n {\"do\": \"joinWalls\", \"walls\": [\"a\", \"b\"]}]}\n",
         2, ":3: 'steps[2].walls' cannot be joined: they are parallel and meet at no corner"},
        {"joinWallsApart",
                      "{\"steps\": [{\"do\": \"addWall\", \"name\": \"a\", \"begin\": [0, 0], \"end\": [4, 0]},\n {\"do\": \"addWall\", "
                      "\"name\": \"b\", \"begin\": [50, 0], \"end\": [50, 4]},\n {\"do\": \"joinWalls\", \"walls\": [\"a\", \"b\"]}]}\n",
         2, ":3: 'steps[2].walls' cannot be joined: their nearest ends lie 46 apart: they meet at no corner"},
        {"joinWallsTwice",
                      "{\"steps\": [{\"do\": \"addWall\", \"name\": \"a\", \"begin\": [0, 0], \"end\": [4, 0]},\n {\"do\": \"addWall\", "
                      "\"name\": \"b\", \"begin\": [4, 0], \"end\": [4, 4]},\n {\"do\": \"joinWalls\", \"walls\": [\"a\", \"b\"]},\n"
                      " {\"do\": \"joinWalls\", \"walls\": [\"b\", \"a\"]}]}\n",
         2, ":4: 'steps[3].walls' cannot be joined: they are joined already"},
        {"selectAllAndANamedOne",
         "{\"steps\": [\n  {\"do\": \"addWall\", \"name\": \"w\"},\n  {\"do\": \"menu\"},\n  {\"do\": \"select\", \"names\": [\"w\"], \"all\": true}]}",
         0, "selection changed (1 selected)"},
        {"fileInAFolderThatIsNotThere", "{\"steps\": [\n  {\"do\": \"fileDialog\", \"file\": \"/nonexistent/list\"}]}", 2,
         ":2: a file dialog cannot choose /nonexistent/list: there is no folder /nonexistent"},
        {"fileThatIsAFolder", "{\"steps\": [\n  {\"do\": \"fileDialog\", \"file\": \"/tmp\"}]}", 2,
         ":2: a file dialog cannot choose /tmp: it is a folder"},
        // Parameters are the part's own: a name it does not declare, or a
        // value of another kind than it declares, is named and refused.
        {"placeMisspeltParameter", place + R"({"iPositoin": 2}}]})", 2,
         ":3: 'steps[1].params.iPositoin': part 'rf_rebar' has no parameter 'iPositoin'"},
        {"placeTextForANumber", place + R"({"iPosition": "1"}}]})", 2,
         ":3: 'steps[1].params.iPosition' is a text: part 'rf_rebar' declares 'iPosition' a number"},
        {"placeNumberForATable", place + R"({"ironData": 2}}]})", 2,
         ":3: 'steps[1].params.ironData' is a number: part 'rf_rebar' declares 'ironData' a table of numbers"},
        {"placeTextsForNumbers", place + R"({"ironType": {"rows": 1, "cols": 1, "values": ["0"]}}}]})", 2,
         "'steps[1].params.ironType' is a table of texts: part 'rf_rebar' declares 'ironType' a table of numbers"},
        {"settingsDialogMisspeltParameter", typed + R"("rf_mesh", "params": {"ironDtaa": {"rows": 1, "cols": 1, "values": [1]}}}]})", 2,
         ":3: 'steps[1].params.ironDtaa': part 'rf_mesh' has no parameter 'ironDtaa'"},
        {"settingsDialogTextForANumber", typed + R"("rf_mesh", "params": {"iPosition": "2"}}]})", 2,
         ":3: 'steps[1].params.iPosition' is a text: part 'rf_mesh' declares 'iPosition' a number"},
        {"settingsDialogPartNoLibraryHolds", typed + R"("rf_meshQ", "params": {"iPosition": 2}}]})", 2,
         ":3: part 'rf_meshQ' is not in an active library, so its parameters cannot be typed"},
        {"settingsDialogPartsOwnParameters", typed + R"("rf_mesh", "params": {"iPosition": 2, "LayerPosY": 0.05}},
  {"do": "settingsDialog", "cancel": true}]})", 4, "answer not used"},
        {"fileThatIsTheOutFolder", "{\"steps\": [\n  {\"do\": \"fileDialog\", \"file\": \".\"}]}", 2,
         "/.: it is a folder"},
        {"fileThatIsTheRoot", "{\"steps\": [\n  {\"do\": \"fileDialog\", \"file\": \"/\"}]}", 2,
         ":2: a file dialog cannot choose /: it is a folder"},
        {"itemShown", "{\"steps\": [\n  {\"do\": \"menu\", \"item\": 2}]}", 0, "menu 32510 item 2: result 0x00000000"},
        {"menuNotRegisteredAfterAFailureThatHappened",
         "{\"setup\": [{\"do\": \"failNthCall\", \"n\": 1}],\n \"steps\": [\n  {\"do\": \"menu\", \"menu\": 8}]}", 0,
         "menu 8 item 1: the add-on's menus show no such item; the user cannot choose it"},
        {"menuNotRegisteredWithAFailureThatDidNotHappen",
         "{\"setup\": [{\"do\": \"failCall\", \"slot\": \"GetElement\"}],\n \"steps\": [\n  {\"do\": \"menu\", \"menu\": 32510, \"item\": 99},\n"
         "  {\"expect\": {\"commands\": []}}]}",
         2, ":3: menu 32510 item 99: the add-on's menus show no such item"},
        {"menuNotRegisteredWithAFailureNotYetHappened",
         "{\"steps\": [\n  {\"do\": \"failNthCall\", \"n\": 2147483647},\n  {\"do\": \"menu\", \"menu\": 8}]}", 2,
         ":3: menu 8 item 1: the add-on's menus show no such item"},
        {"partNoLibraryHolds", count0 + R"({"part": "rf_rebarQ"}, "count": 0}}]})", 4,
         ":3: step 2: expectation did not hold: no active library holds a part 'rf_rebarQ': the count checks nothing"},
        {"drawingNotThere", count0 + R"({"part": "rf_rebar", "database": "B1"}, "count": 0}}]})", 4,
         "no detail drawing is named \"B1\": the count checks nothing"},
        {"layerNotDefined", count0 + R"({"type": "wall", "layer": 7}, "count": 0}}]})", 4,
         "no layer 7 is defined: the count checks nothing"},
        {"noneOfAPartThatIsThere", count0 + R"({"part": "rf_rebar", "layer": 1, "database": ""}, "count": 0}}]})", 0,
         "-- expectations: 1 checked, 0 did not hold"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteScenario(std::string("nothing-") + c.name + ".json", c.text);
        const RunResult run = RunFile(path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.errors << run.report;
        const std::string& where = c.exitCode == 0 ? run.report : run.errors;
        EXPECT_NE(where.find(c.message), std::string::npos) << c.name << "\n" << run.errors << run.report;
        if (c.exitCode != 2) {
            EXPECT_NE(run.report.find("memory handles left: 0\n"), std::string::npos) << c.name << "\n" << run.report;
        }
    }
}

}  // namespace
