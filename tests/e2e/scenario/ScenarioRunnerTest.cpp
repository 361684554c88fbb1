// The scenario runner: refusals with file, line and reason, and a run.
#include "tests/e2e/scenario/ScenarioRun.hpp"
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// One refusal to check: the scenario text written to disk, the line the error must point at, and a
// fragment of the reason it must give. A line of 0 is used where the fault is in the file as a
// whole, as for an empty file or one of only white space.
struct MalformedCase {
    // This is used twice: as the stem of the file "<name>.json" written in the test run's folder,
    // and by the naming lambda of the suite as the test's own name. So each value must be unique
    // in the list and made of letters, digits and underscores, as gtest requires of parameter
    // names.
    const char* name;
    const char* text;
    int line;
    // This is searched for anywhere in the error text, so a case may give just the start or the
    // middle of a longer message. For example, "the file ends too early" also matches the fuller
    // message the truncated case spells out.
    const char* reason;
};

// A step of `action` giving rf_rebar's ironType as a table of `rows` x
// `cols` zeros, on line 3; kept for the run of the tests.
const char* TableBeyondTheBound(const char* action, int rows, int cols)
{
    // The returned pointer goes into a MalformedCase, which keeps only a const char*, so the text
    // must live as long as the test process does. Each text is owned here. The unique_ptr keeps
    // every earlier string at its own address when the vector grows and moves its elements, so
    // pointers already handed out stay valid.
    static std::vector<std::unique_ptr<std::string>> kept;
    std::string text = std::string("{\"steps\": [\n {\"do\": \"") + action + "\", \"part\": \"rf_rebar\", \"params\": {\n" +
                       "  \"ironType\": {\"rows\": " + std::to_string(rows) + ", \"cols\": " + std::to_string(cols) +
                       ", \"values\": [";
    // The cell count is computed in long rather than int, so a large rows times cols product does
    // not overflow before the loop compares with it. For example, 1001 x 1000 gives 1001000
    // iterations: the first writes "0" and each later one writes ",0", so the list has exactly
    // rows*cols values and no stray comma.
    for (long i = 0; i < static_cast<long>(rows) * cols; ++i)
        text += i == 0 ? "0" : ",0";
    // This closes, in order, the values list, the ironType table, params, the step object, the
    // steps list and the root object, and then ends the file with a newline.
    text += "]}}}]}\n";
    // Moving the string into the heap-held copy keeps its buffer, so the c_str taken on the next
    // line points into storage that "kept" owns.
    kept.push_back(std::make_unique<std::string>(std::move(text)));
    return kept.back()->c_str();
}

// This is a parameterized fixture with no setup of its own. Each MalformedCase from the
// instantiation below runs the same TEST_P body once.
class MalformedScenarioTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScenarioTest, IsRefusedWithFileLineAndReason)
{
    // GetParam returns the case gtest stored for this instance. Holding it by reference is enough,
    // since the parameter outlives the test body.
    const MalformedCase& c = GetParam();
    // Each case writes its own file in the test run's folder, named after the case. Cases
    // therefore never share a file, even when they run in one process.
    std::string path = WriteScenario(std::string(c.name) + ".json", c.text);
    // RunFile uses the default add-on and gives this run a folder of its own, run<N>, as its
    // current folder. Anything the runner might write lands there, not in the test's working
    // folder.
    RunResult run = RunFile(path);
    // Exit code 2 is the refusal, the same code the verdict test below shows for "refused". Other
    // outcomes have their own codes: 3 for an add-on that cannot be loaded, 4 for expectations
    // that failed.
    EXPECT_EQ(run.exitCode, 2);
    // The error must begin its message with the scenario's path and line, in the form "path:line:
    // ". Streaming run.errors after a failed check shows the whole error text in the test output.
    EXPECT_NE(run.errors.find(path + ":" + std::to_string(c.line) + ": "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    // An empty report shows that no step ran and that not even a verdict line was written. This
    // separates refusing a scenario while reading it from the run-time refusal in the verdict
    // test, which still ends its report with a verdict.
    EXPECT_TRUE(run.report.empty()) << "nothing runs for a malformed scenario";
}

// Each MalformedCase becomes one test, named by the lambda at the end after the case's "name"
// field. The cases whose text depends on HOST_VERSION choose, with the conditional operator, the
// other host's key for the alert text. So the host under test either finds no text keyed for
// itself, or finds the other host's value of the wrong kind. The TableBeyondTheBound calls run
// when the list is built, once per process.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScenarioTest,
    ::testing::Values(
        MalformedCase{"syntax", "{\n  \"steps\": [\n    { \"do\": \"unload\" },,\n  ]\n}\n", 3, "JSON syntax error"},
        MalformedCase{"unknownKey", "{\n  \"stpes\": []\n}\n", 2, "unknown key 'stpes'"},
        MalformedCase{"unknownAction", "{\n  \"steps\": [\n    {\"do\": \"unload\"},\n    {\"do\": \"fly\"}\n  ]\n}\n", 4,
                      "unknown action 'fly'"},
        MalformedCase{"wrongKind", "{\n  \"environmentKind\": \"one\"\n}\n", 2, "must be a number"},
        MalformedCase{"notObject", "[1, 2]\n", 1, "must be a JSON object"},
        MalformedCase{"badSlot", "{\n \"setup\": [\n  {\"do\": \"emptySlot\",\n   \"slot\": \"Nope\"}\n ]\n}\n", 4,
                      "unknown host call 'Nope'"},
        MalformedCase{"badPaletteMessage", "{\n \"steps\": [\n  {\"do\": \"paletteMessage\",\n   \"message\": 8}\n ]\n}\n", 4,
                      "palette messages are 1 to 7"},
        MalformedCase{"negativeEntry", "{\n \"steps\": [\n  {\"do\": \"clickEntry\", \"entry\": -1}\n ]\n}\n", 3,
                      "counts entries from 0"},
        MalformedCase{"badHoverPart", "{\n \"steps\": [\n  {\"do\": \"hover\", \"entry\": 1,\n   \"on\": \"edge\"}\n ]\n}\n", 4,
                      "'on' is"},
        MalformedCase{"failNthCallFromZero", "{\n \"steps\": [\n  {\"do\": \"failNthCall\",\n   \"n\": 0}\n ]\n}\n", 4,
                      "counts calls from 1"},
        MalformedCase{"expectNothing", "{\n \"steps\": [\n  {\"expect\": {}}\n ]\n}\n", 3, "names what to check: one of"},
        MalformedCase{"expectTwoThings", "{\n \"steps\": [\n  {\"expect\": {\"alerts\": [],\n   \"commands\": []}}\n ]\n}\n", 4,
                      "an expectation checks one thing"},
        MalformedCase{"doAndExpect", "{\n \"steps\": [\n  {\"do\": \"unload\",\n   \"expect\": {\"alerts\": []}}\n ]\n}\n", 3,
                      "either does something"},
        MalformedCase{"unknownField",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\",\n   \"field\": \"colour\", \"value\": 1}}\n ]\n}\n", 4,
                      "unknown field 'colour'"},
        MalformedCase{"fieldAndParam",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"field\": \"layer\", \"param\": \"A\", \"value\": 1}}\n ]\n}\n",
                      3, "names one of \"field\", \"param\" or \"linkedObjects\""},
        MalformedCase{"noValue", "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"param\": \"A\"}}\n ]\n}\n", 3,
                      "the value expected"},
        MalformedCase{"negativeTolerance",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"param\": \"A\", \"value\": 1,\n   \"tolerance\": -1}}\n ]\n}\n",
                      4, "'steps[0].expect.tolerance' must be a number from 0 to 1"},
        MalformedCase{"unknownCall", "{\n \"steps\": [\n  {\"expect\": {\"calls\": {\n   \"Nope\": 1}}}\n ]\n}\n", 4,
                      "unknown host call 'Nope'"},
        MalformedCase{"dialogActionOfTwoForms",
                      "{\n \"steps\": [\n  {\"do\": \"dialog\", \"actions\": [\n   {\"click\": 1, \"close\": true}]}\n ]\n}\n",
                      4, "an action is {\"click\": n}"},
        MalformedCase{"dialogTextWithoutItem",
                      "{\n \"steps\": [\n  {\"do\": \"dialog\", \"actions\": [\n   {\"text\": \"A1\"}]}\n ]\n}\n", 4,
                      "an action is {\"click\": n}"},
        MalformedCase{"dialogItemZero",
                      "{\n \"steps\": [\n  {\"do\": \"dialog\", \"actions\": [\n   {\"click\": 0}]}\n ]\n}\n", 4,
                      "items are numbered from 1"},
        MalformedCase{"dialogSelectBelowZero",
                      "{\n \"steps\": [\n  {\"do\": \"dialog\", \"actions\": [\n   {\"item\": 4, \"select\": -1}]}\n ]\n}\n",
                      4, "a list view's items are numbered from 1"},
        MalformedCase{"dialogSelectWithoutItem",
                      "{\n \"steps\": [\n  {\"do\": \"dialog\", \"actions\": [\n   {\"select\": 1}]}\n ]\n}\n",
                      4, "an action is {\"click\": n}"},
        // Steps that would call into an unloaded add-on.
        MalformedCase{"menuAfterUnload", "{\n \"steps\": [\n  {\"do\": \"unload\"},\n  {\"do\": \"menu\"}\n ]\n}\n", 4,
                      "'menu' calls into the add-on, which step 1 unloaded"},
        MalformedCase{"selectAfterUnload",
                      "{\n \"steps\": [\n  {\"do\": \"unload\"},\n  {\"do\": \"addElement\", \"type\": \"wall\", \"name\": \"w\"},\n"
                      "  {\"do\": \"select\", \"names\": [\"w\"]}\n ]\n}\n",
                      5, "'select' calls into the add-on, which step 1 unloaded"},
        MalformedCase{"changeAfterUnload",
                      "{\n \"steps\": [\n  {\"do\": \"unload\"},\n  {\"do\": \"change\", \"element\": \"w\", \"move\": [1, 0]}\n ]\n}\n", 4,
                      "'change' calls into the add-on"},
        // Numbers a double cannot hold, and nesting deeper than the bound.
        MalformedCase{"beyondDouble", "{\n \"host\":\n  1e400\n}\n", 3, "beyond the range of a double"},
        MalformedCase{"beyondDoubleInAStep", "{\n \"steps\": [\n  {\"do\": \"menu\", \"item\": -1e999}\n ]\n}\n", 3,
                      "beyond the range of a double"},
        MalformedCase{"tooDeep", "{\"steps\": [\n[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\n]}\n", 2,
                      "nested deeper than 32 levels"},
        // Numbers out of their field's range, refused rather than cut or wrapped.
        MalformedCase{"menuBeyondInt16", "{\n \"steps\": [\n  {\"do\": \"menu\", \"menu\": 2147483648}\n ]\n}\n", 3,
                      "'steps[0].menu' must be a whole number from 1 to 32767"},
        MalformedCase{"paletteMessageBeyondInt32",
                      "{\n \"steps\": [\n  {\"do\": \"paletteMessage\", \"message\": 4294967297}\n ]\n}\n", 3,
                      "palette messages are 1 to 7"},
        MalformedCase{"resizeBeyondInt16",
                      "{\n \"steps\": [\n  {\"do\": \"resizePalette\", \"width\": 2147483648}\n ]\n}\n", 3,
                      "'steps[0].width' must be a whole number from 1 to 32767"},
        MalformedCase{"negativeLayer", "{\n \"steps\": [\n  {\"do\": \"addElement\", \"type\": \"wall\", \"layer\": -3}\n ]\n}\n", 3,
                      "'steps[0].layer' must be a whole number from 1 to"},
        MalformedCase{"failCallNegativeTimes",
                      "{\n \"steps\": [\n  {\"do\": \"failCall\", \"slot\": \"GetElement\", \"times\": -5}\n ]\n}\n", 3,
                      "is -1 (every call from here) or a count"},
        MalformedCase{"failCallHugeTimes",
                      "{\n \"steps\": [\n  {\"do\": \"failCall\", \"slot\": \"GetElement\", \"times\": 1e20}\n ]\n}\n", 3,
                      "is -1 (every call from here) or a count"},
        MalformedCase{"failCallHugeCode",
                      "{\n \"steps\": [\n  {\"do\": \"failCall\", \"slot\": \"GetElement\", \"code\": 1e20}\n ]\n}\n", 3,
                      "must be a code of 32 bits"},
        MalformedCase{"failNthCallHuge", "{\n \"steps\": [\n  {\"do\": \"failNthCall\", \"n\": 1e300}\n ]\n}\n", 3,
                      "'steps[0].n' must be a whole number from 1 to"},
        MalformedCase{"alertButtonWraps", "{\n \"steps\": [\n  {\"do\": \"alert\", \"button\": 65537}\n ]\n}\n", 3,
                      "an alert's buttons are 1 to 3"},
        MalformedCase{"planeIdBeyondInt32",
                      "{\n \"steps\": [\n  {\"do\": \"change\", \"element\": \"r\", \"removePlanes\": [[0, 0, 1e10]]}\n ]\n}\n", 3,
                      "must be a plane id [a, b, c] of three whole numbers"},
        MalformedCase{"fileExpectationOfTwoForms",
                      "{\n \"steps\": [\n  {\"expect\": {\"file\": \"a.txt\", \"text\": \"\", \"textLines\": []}}\n ]\n}\n", 3,
                      "a file expectation gives one of"},
        // What a run cannot mean: a key given twice (the parser would keep
        // the last), inputs the host could not have taken.
        MalformedCase{"keyTwice", "{\n \"steps\": [\n  {\"do\": \"menu\",\n   \"do\": \"undo\"}\n ]\n}\n", 4,
                      "the key 'do' is given twice in one object (first on line 3)"},
        MalformedCase{"topKeyTwice", "{\"steps\": [],\n \"steps\": []}\n", 2, "the key 'steps' is given twice"},
        MalformedCase{"unloadInSetup", "{\n \"setup\": [\n  {\"do\": \"unload\"}\n ]\n}\n", 3, "'unload' in 'setup'"},
        MalformedCase{"addOnFolderInSteps", "{\n \"steps\": [\n  {\"do\": \"menu\"},\n  {\"do\": \"addOnFolder\"}\n ]\n}\n", 4,
                      "'addOnFolder' in 'steps': it prepares the add-on's folder"},
        MalformedCase{"wallReplyInSteps", "{\n \"steps\": [\n  {\"do\": \"wallGeometryReply\", \"text\": \"\"}\n ]\n}\n", 3,
                      "'wallGeometryReply' in 'steps'"},
        MalformedCase{"holeOfNoPoints",
                      "{\"steps\": [\n {\"do\": \"slab\", \"outline\": [[0, 0], [4, 0], [4, 4]],\n  \"holes\": [[]]}]}\n", 3,
                      "'steps[0].holes[0]' needs at least three points"},
        MalformedCase{"holeOfTwoPoints",
                      "{\"steps\": [\n {\"do\": \"roof\", \"pivot\": [[0, 0], [4, 0]], \"outline\": [[0, 0], [4, 0], [4, 4]],\n"
                      "  \"holes\": [[[1, 1], [2, 1]]]}]}\n",
                      3, "'steps[0].holes[0]' needs at least three points"},
        MalformedCase{"openingBeyondTheWallsEnd",
                      "{\"steps\": [\n {\"do\": \"addWall\", \"end\": [4, 0],\n  \"openings\": [{\"along\": 50}]}]}\n", 3,
                      "'steps[0].openings[0]' lies outside its wall: it reaches 51 along a wall of 4"},
        MalformedCase{"openingBeyondACurvedWall",
                      "{\"steps\": [\n {\"do\": \"addWall\", \"end\": [2, 0], \"arcAngle\": 3.14159265,\n"
                      "  \"openings\": [{\"along\": 2.2, \"width\": 1}]}]}\n",
                      3, "lies outside its wall: it reaches 3.2 along a wall of 3.14"},
        MalformedCase{"openingAboveTheWall",
                      "{\"steps\": [\n {\"do\": \"addWall\", \"end\": [4, 0], \"height\": 2,\n  \"openings\": [{\"sill\": 1.5}]}]}\n",
                      3, "lies outside its wall: it reaches 2.5 up a wall of height 2"},
        // A slab or roof the user could not draw: as a change of them is refused.
        MalformedCase{"slabOfNoThickness",
                      "{\"steps\": [\n {\"do\": \"slab\", \"outline\": [[0, 0], [4, 0], [4, 4]],\n  \"thickness\": -0.2}]}\n", 3,
                      "'steps[0].thickness' must be a number greater than 0, at most 1000000"},
        MalformedCase{"slabLevelOutOfAllRange",
                      "{\"steps\": [\n {\"do\": \"slab\", \"outline\": [[0, 0], [4, 0], [4, 4]],\n  \"offset\": 1e300}]}\n", 3,
                      "'steps[0].offset' must be a number from -1000000 to 1000000"},
        MalformedCase{"roofUpright",
                      "{\"steps\": [\n {\"do\": \"roof\", \"pivot\": [[0, 0], [4, 0]], \"outline\": [[0, 0], [4, 0], [4, 4]],\n"
                      "  \"slope\": 90}]}\n",
                      3, "'steps[0].slope' must be a slope in degrees, -89 to 89"},
        MalformedCase{"roofPlaneOfNoThickness",
                      "{\"steps\": [\n {\"do\": \"roof\", \"planes\": [{\"id\": [0, 0, 1], \"pivot\": [[0, 0], [4, 0]],\n"
                      "  \"outline\": [[0, 0], [4, 0], [4, 4]], \"thickness\": 0}]}]}\n",
                      3, "'steps[0].planes[0].thickness' must be a number greater than 0"},
        MalformedCase{"wallOffsetOutOfAllRange",
                      "{\"steps\": [\n {\"do\": \"addWall\", \"end\": [4, 0],\n  \"bottomOffset\": -2e6}]}\n", 3,
                      "'steps[0].bottomOffset' must be a number from -1000000 to 1000000"},
        MalformedCase{"entryThePaletteHasNot", "{\n \"steps\": [\n  {\"do\": \"clickEntry\", \"entry\": 8}\n ]\n}\n", 3,
                      "'steps[0].entry' must be a whole number from 0 to 7"},
        MalformedCase{"entryExpectedThePaletteHasNot",
                      "{\n \"steps\": [\n  {\"expect\": {\"entry\": 2147483648, \"enabled\": true}}\n ]\n}\n", 3,
                      "must be a whole number from 0 to 7"},
        MalformedCase{"wallReplyWithoutText", "{\n \"setup\": [\n  {\"do\": \"wallGeometryReply\"}\n ]\n}\n", 3,
                      "'wallGeometryReply' needs 'text'"},
        MalformedCase{"textNotUtf8", "{\n \"description\": \"ab\xff\"\n}\n", 2,
                      "a text that is not valid UTF-8: byte 0xFF after \"ab\""},
        MalformedCase{"textOverlong", "{\n \"description\": \"\xc0\xaf\"\n}\n", 2, "not valid UTF-8: byte 0xC0"},
        MalformedCase{"textSurrogate", "{\n \"description\": \"\xed\xa0\x80\"\n}\n", 2, "not valid UTF-8: byte 0xED"},
        MalformedCase{"textBeyondUnicode", "{\n \"description\": \"\xf4\x90\x80\x80\"\n}\n", 2, "not valid UTF-8: byte 0xF4"},
        MalformedCase{"keyNotUtf8", "{\n \"st\xe9ps\": []\n}\n", 2, "a key that is not valid UTF-8: byte 0xE9 after \"st\""},
        // The file itself: empty, ended too early, bytes that are no text
        // (shown escaped).
        MalformedCase{"empty", "", 0, "the scenario file is empty"},
        MalformedCase{"onlyWhiteSpace", "\n  \n", 0, "the scenario file holds only white space"},
        MalformedCase{"truncated", "{\n \"steps\": [\n  {\"do\": \"menu\",", 3,
                      "the file ends too early: a list, an object, a text or a value is not finished"},
        MalformedCase{"truncatedText", "{\n \"description\": \"half", 2, "the file ends too early"},
        MalformedCase{"truncatedInAnEscape", "{\n \"description\": \"a\\ud800", 2, "the file ends too early"},
        // Texts the parser stops in: what in them JSON does not have.
        MalformedCase{"firstHalfOfAPairAlone", "{\n \"description\": \"a\\ud800\"\n}\n", 2,
                      "a text with a \\u escape of the first half of a surrogate pair (\\uD800 to \\uDBFF) without"},
        MalformedCase{"firstHalfBeforeAnother", "{\n \"description\": \"\\ud800\\u0041\"\n}\n", 2,
                      "the first half of a surrogate pair"},
        MalformedCase{"secondHalfOfAPairAlone", "{\n \"description\": \"\\udc00\"\n}\n", 2,
                      "the second half of a surrogate pair (\\uDC00 to \\uDFFF) alone"},
        MalformedCase{"escapeJsonHasNot", "{\n \"description\": \"\\q\"\n}\n", 2,
                      "a text with the escape \\q, which JSON does not have"},
        MalformedCase{"escapeOfTooFewDigits", "{\n \"description\": \"\\u12g4\"\n}\n", 2,
                      "a \\u escape that is not four hex digits"},
        MalformedCase{"controlCharacterInAText", "{\n \"description\": \"a\tb\"\n}\n", 2,
                      "a text with a control character in it"},
        // A key is refused naming its fault as a text is: the first key of
        // an object, one after an item, one on a later line than its ','.
        MalformedCase{"escapeJsonHasNotInAKey", "{\n \"descr\\q\": \"a\"\n}\n", 2,
                      "a key with the escape \\q, which JSON does not have"},
        MalformedCase{"controlCharacterInAKey", "{\"setup\": [],\n \"a\tb\": 1\n}\n", 2,
                      "a key with a control character in it"},
        MalformedCase{"escapeOfTooFewDigitsInAKey", "{\"setup\": []\n ,\n\n \"\\u00\": 1}\n", 4,
                      "a key with a \\u escape that is not four hex digits"},
        MalformedCase{"halfAPairInANestedKey", "{\"steps\": [\n  {\"do\": \"menu\", \"\\udc00\": 1}]}\n", 2,
                      "a key with a \\u escape of the second half of a surrogate pair (\\uDC00 to \\uDFFF) alone"},
        MalformedCase{"firstHalfOfAPairAloneInAKey", "{\n \"\\ud800x\": 1}\n", 2,
                      "a key with a \\u escape of the first half of a surrogate pair"},
        MalformedCase{"truncatedInAKey", "{\n \"steps\": [],\n \"des\\", 3, "the file ends too early"},
        MalformedCase{"rawBytes", "{\n \"steps\": [\xfe\x01]\n}\n", 2, "JSON syntax error near: \\xFE\\x01]"},
        // Whole numbers out of their field's range, however written.
        MalformedCase{"codeTextWrapsRound",
                      "{\n \"steps\": [\n  {\"do\": \"failCall\", \"slot\": \"GetElement\", \"code\": \"-4294967295\"}\n ]\n}\n",
                      3, "must be a code of 32 bits"},
        // Expectations that would check nothing, or count one call as two.
        MalformedCase{"callsOfNothing", "{\n \"steps\": [\n  {\"expect\": {\"calls\": {}}}\n ]\n}\n", 3,
                      "'steps[0].expect.calls' names nothing to count"},
        MalformedCase{"requestsOfNothing", "{\n \"steps\": [\n  {\"expect\": {\"requests\": {}}}\n ]\n}\n", 3,
                      "'steps[0].expect.requests' names nothing to count"},
        MalformedCase{"callCountedTwice",
                      "{\n \"steps\": [\n  {\"expect\": {\"calls\": {\"GetElement\": 1,\n   \"HostGetElement\": 1}}}\n ]\n}\n", 4,
                      "'steps[0].expect.calls.HostGetElement' counts GetElement, which this expectation counts already"},
        // A request the host does not take would count as never made.
        MalformedCase{"requestsOfAnUnknownCode",
                      "{\n \"steps\": [\n  {\"expect\": {\"requests\": {\"RPAS\": 0,\n   \"RPSA\": 0}}}\n ]\n}\n", 4,
                      "unknown request 'RPSA': the host takes NTOE, RPAS"},
        MalformedCase{"requestsOfThreeLetters",
                      "{\n \"steps\": [\n  {\"expect\": {\"requests\": {\"RPA\": 0}}}\n ]\n}\n", 3,
                      "unknown request 'RPA'"},
        MalformedCase{"failureOfAnUnknownRequest",
                      "{\n \"setup\": [\n  {\"do\": \"failRequest\", \"request\": \"ZZZZ\"}\n ]\n}\n", 3,
                      "unknown request 'ZZZZ'"},
        // A selector that contradicts itself selects nothing, whatever the
        // model holds: a count of 0 would hold for it.
        MalformedCase{"countOfAWallOfAPart",
                      "{\n \"steps\": [\n  {\"expect\": {\"elements\": {\"type\": \"wall\",\n   \"part\": \"rf_rebar\"}, \"count\": 0}}\n ]\n}\n",
                      4, "'steps[0].expect.elements.part' selects objects of a library part, but \"type\" is \"wall\""},
        MalformedCase{"countOfAnEmptyPart",
                      "{\n \"steps\": [\n  {\"expect\": {\"elements\": {\"type\": \"object\", \"part\": \"\"}, \"count\": 0}}\n ]\n}\n",
                      3, "'steps[0].expect.elements.part' names no part"},
        MalformedCase{"elementASlabOfAPart",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": {\"type\": \"slab\", \"part\": \"rf_mesh\"},\n   \"field\": \"layer\", \"value\": 1}}\n ]\n}\n",
                      3, "'steps[0].expect.element.part' selects objects of a library part, but \"type\" is \"slab\""},
        MalformedCase{"noDialogWithAResult",
                      "{\n \"steps\": [\n  {\"expect\": {\"dialog\": 0, \"result\": 1}}\n ]\n}\n", 3,
                      "\"dialog\": 0 (none shown) takes no other keys"},
        // A tolerance is a bounded number, taken only where a number is
        // compared with it: elsewhere it would be taken and ignored.
        MalformedCase{"toleranceThatPassesAnything",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"field\": \"x\", \"value\": 1, \"tolerance\": 1e308}}\n ]\n}\n", 3,
                      "'steps[0].expect.tolerance' must be a number from 0 to 1"},
        MalformedCase{"toleranceAboveTheBound",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"param\": \"A\", \"value\": 1, \"tolerance\": 1.5}}\n ]\n}\n", 3,
                      "'steps[0].expect.tolerance' must be a number from 0 to 1"},
        MalformedCase{"toleranceOnAText",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"param\": \"strIronID\", \"value\": \"A1\",\n   \"tolerance\": 0.1}}\n ]\n}\n", 4,
                      "'steps[0].expect.tolerance' is not used: the value expected is a text"},
        MalformedCase{"toleranceOnATextField",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"field\": \"type\", \"value\": \"wall\", \"tolerance\": 0}}\n ]\n}\n", 3,
                      "'steps[0].expect.tolerance' is not used: the field type is a text"},
        MalformedCase{"toleranceOnAFlag",
                      "{\n \"steps\": [\n  {\"expect\": {\"element\": \"w\", \"field\": \"mirrored\", \"value\": true, \"tolerance\": 0.5}}\n ]\n}\n", 3,
                      "'steps[0].expect.tolerance' is not used: the field mirrored is true or false"},
        MalformedCase{"toleranceOnALineCount", "{\n \"steps\": [\n  {\"expect\": {\"lines\": 3, \"tolerance\": 0.1}}\n ]\n}\n", 3,
                      "'steps[0].expect.tolerance' is not used: the lines are counted"},
        MalformedCase{"linesToleranceNegative",
                      "{\n \"steps\": [\n  {\"expect\": {\"lines\": [[[0, 0], [1, 0]]],\n   \"tolerance\": -0.1}}\n ]\n}\n", 4,
                      "'steps[0].expect.tolerance' must be a number from 0 to 1"},
        MalformedCase{"zoomToleranceThatPassesAnything", "{\n \"steps\": [\n  {\"expect\": {\"zoom\": [0, 0, 1, 1], \"tolerance\": 1e308}}\n ]\n}\n", 3,
                      "'steps[0].expect.tolerance' must be a number from 0 to 1"},
        // A file expectation names a file: a folder would read as an empty
        // file, and a name with a NUL would be cut at it.
        MalformedCase{"fileThatIsTheCurrentFolder",
                      "{\n \"steps\": [\n  {\"expect\": {\"file\": \".\", \"textLines\": []}}\n ]\n}\n", 3,
                      "'steps[0].expect.file' names a folder, not a file"},
        MalformedCase{"fileThatIsTheRoot", "{\n \"steps\": [\n  {\"expect\": {\"file\": \"/\", \"text\": \"\"}}\n ]\n}\n", 3,
                      "'steps[0].expect.file' names a folder, not a file"},
        MalformedCase{"fileInAFolderUp",
                      "{\n \"steps\": [\n  {\"expect\": {\"file\": \"temp/..\", \"exists\": false}}\n ]\n}\n", 3,
                      "'steps[0].expect.file' names a folder, not a file"},
        MalformedCase{"fileWithNul",
                      "{\n \"steps\": [\n  {\"expect\": {\"file\": \"list.txt\\u0000junk\", \"text\": \"\"}}\n ]\n}\n", 3,
                      "'steps[0].expect.file' holds a NUL character"},
        MalformedCase{"failureOfCodeNone",
                      "{\n \"steps\": [\n  {\"do\": \"failNthCall\", \"n\": 3, \"code\": \"0x0\"}\n ]\n}\n", 3,
                      "'steps[0].code' is 0, success: a failure answers with an error code"},
        MalformedCase{"codeTextWithSpace",
                      "{\n \"steps\": [\n  {\"do\": \"failCall\", \"slot\": \"GetElement\", \"code\": \" 12\"}\n ]\n}\n", 3,
                      "must be a code of 32 bits"},
        MalformedCase{"layerExpectationWraps",
                      "{\n \"steps\": [\n  {\"expect\": {\"layer\": 4294967297, \"locked\": true}}\n ]\n}\n", 3,
                      "'steps[0].expect.layer' must be a whole number from 1 to 2147483647"},
        MalformedCase{"elementsLayerWraps",
                      "{\n \"steps\": [\n  {\"expect\": {\"elements\": {\"type\": \"wall\", \"layer\": -1e308}, \"count\": 0}}\n ]\n}\n",
                      3, "must be a whole number from 1 to 2147483647"},
        MalformedCase{"storyBeyondInt16", "{\n \"steps\": [\n  {\"do\": \"slab\", \"story\": 1e308, \"outline\": [[0, 0], [1, 0], [1, 1]]}\n ]\n}\n",
                      3, "must be a whole number from -32768 to 32767"},
        MalformedCase{"compositeBeyondInt64", "{\n \"steps\": [\n  {\"do\": \"composite\", \"index\": 9223372036854775808}\n ]\n}\n",
                      3, "must be a whole number from 1 to 32767"},
        MalformedCase{"segmentCountBeyondInt32",
                      "{\"steps\": [\n {\"do\": \"place\", \"part\": \"rf_rebar\", \"params\": {\n  \"ironType\": {\"rows\": 2, \"cols\": 4, "
                      "\"values\": [0, 1, 2, 0, 0, 1, 2147483648, 0]}}}]}\n",
                      3, "'steps[0].params.ironType' row 2: the segment count 2147483648 is beyond the whole numbers"},
        MalformedCase{"segmentCountBeyondInt64",
                      "{\"steps\": [\n {\"do\": \"settingsDialog\", \"params\": {\n  \"ironType\": {\"rows\": 1, \"cols\": 3, "
                      "\"values\": [0, 1, 9223372036854775808]}}}]}\n",
                      3, "the segment count 9.22337203685478e+18 is beyond"},
        MalformedCase{"segmentCountHugeNegative",
                      "{\"steps\": [\n {\"do\": \"place\", \"part\": \"rf_stirrup\", \"params\": {\n  \"ironType\": {\"rows\": 1, \"cols\": 3, "
                      "\"values\": [0, 1, -1e308]}}}]}\n",
                      3, "the segment count -1e+308 is beyond"},
        // A table larger than a part can declare, as the library reader
        // bounds them; values typed for no part named.
        MalformedCase{"tableOfMoreRowsThanAPartHas", TableBeyondTheBound("place", 10001, 1), 3,
                      "'steps[0].params.ironType' is a table of 10001 rows and 1 columns: a part's table has at most "
                      "10000 rows and columns and 1000000 cells"},
        MalformedCase{"tableOfMoreColumnsThanAPartHas", TableBeyondTheBound("settingsDialog", 1, 10001), 3,
                      "'steps[0].params.ironType' is a table of 1 rows and 10001 columns"},
        MalformedCase{"tableOfMoreCellsThanAPartHas", TableBeyondTheBound("place", 1001, 1000), 3,
                      "is a table of 1001 rows and 1000 columns: a part's table has at most"},
        MalformedCase{"settingsDialogParamsWithoutPart",
                      "{\n \"steps\": [\n  {\"do\": \"settingsDialog\",\n   \"params\": {\"iPosition\": 2}}\n ]\n}\n", 4,
                      "'steps[0].params' needs \"part\", the part whose parameters they are"},
        MalformedCase{"numberGivenAsText", "{\n \"steps\": [\n  {\"do\": \"menu\", \"item\": \"NaN\"}\n ]\n}\n", 3,
                      "must be a number"},
        MalformedCase{"noTextForThisHost",
                      HOST_VERSION == 24 ? "{\n \"steps\": [\n  {\"expect\": {\"alerts\": [\n   {\"25\": \"x\"}]}}\n ]\n}\n"
                                         : "{\n \"steps\": [\n  {\"expect\": {\"alerts\": [\n   {\"24\": \"x\"}]}}\n ]\n}\n",
                      4, "gives no text for host"},
        // The other host's text is read too, so that a scenario does not
        // pass in one host only.
        MalformedCase{"otherHostsTextNoText",
                      HOST_VERSION == 24 ? "{\n \"steps\": [\n  {\"expect\": {\"alerts\": [\n   {\"24\": \"x\",\n \"25\": {}}]}}\n ]\n}\n"
                                         : "{\n \"steps\": [\n  {\"expect\": {\"alerts\": [\n   {\"25\": \"x\",\n \"24\": {}}]}}\n ]\n}\n",
                      5, "must be a text"},
        // Inputs that cannot be meant: a second unload, a name given twice,
        // a point or a wall beyond the model's bounds.
        MalformedCase{"unloadTwice", "{\n \"steps\": [\n  {\"do\": \"unload\"},\n  {\"do\": \"unload\"}\n ]\n}\n", 4,
                      "'unload': the add-on is not loaded, step 1 unloaded it"},
        MalformedCase{"nameGivenTwice",
                      "{\n \"setup\": [{\"do\": \"addElement\", \"type\": \"wall\",\n   \"name\": \"w\"}],\n \"steps\": [\n"
                      "  {\"do\": \"addWall\", \"name\": \"w\"}\n ]\n}\n",
                      5, "the name 'w' is given twice: line 3 gave it first"},
        MalformedCase{"wallBeginBeyondTheBounds",
                      "{\n \"steps\": [\n  {\"do\": \"addWall\", \"begin\": [9007199254740992, 0], \"end\": [4, 0]}\n ]\n}\n", 3,
                      "'steps[0].begin' lies beyond 1000000 metres"},
        MalformedCase{"wallLongerThanTheBounds",
                      "{\n \"steps\": [\n  {\"do\": \"addWall\", \"begin\": [-800000, 0], \"end\": [800000, 0]}\n ]\n}\n", 3,
                      "the wall is 1.6e+06 long: at most 1000000"},
        MalformedCase{"slabPointBeyondTheBounds",
                      "{\n \"steps\": [\n  {\"do\": \"slab\", \"outline\": [[0, 0], [1, 0], [1, 2147483648]]}\n ]\n}\n", 3,
                      "'steps[0].outline' lies beyond 1000000 metres"},
        MalformedCase{"placedBeyondTheBounds",
                      "{\n \"steps\": [\n  {\"do\": \"place\", \"part\": \"rf_rebar\", \"at\": [0, -1e308]}\n ]\n}\n", 3,
                      "'steps[0].at' lies beyond 1000000 metres"},
        MalformedCase{"clickBeyondTheBounds",
                      "{\n \"steps\": [\n  {\"do\": \"pointInput\", \"click\": [18446744073709551616, 1]}\n ]\n}\n", 3,
                      "'steps[0].click' lies beyond 1000000 metres"},
        MalformedCase{"moveBeyondTheBounds",
                      "{\n \"steps\": [\n  {\"do\": \"change\", \"element\": \"w\", \"move\": [1e9, 0]}\n ]\n}\n", 3,
                      "'steps[0].move' lies beyond 1000000 metres"},
        MalformedCase{"roofPlanesOfOneId",
                      "{\n \"steps\": [\n  {\"do\": \"roof\", \"planes\": [\n   {\"id\": [0, 0, 1], \"pivot\": [[0, 0], [4, 0]], "
                      "\"outline\": [[0, 0], [4, 0], [4, 3]]},\n   {\"id\": [0, 0, 1], \"pivot\": [[4, 0], [8, 0]], "
                      "\"outline\": [[4, 0], [8, 0], [8, 3]]}]}\n ]\n}\n",
                      5, "'steps[0].planes[1].id' is the id of plane 0 too"},
        // A roof of planes takes each plane's keys from the plane: the
        // roof's own would be dropped; and a roof has a plane at least.
        MalformedCase{"roofOfPlanesWithItsOwnSlope",
                      "{\n \"steps\": [\n  {\"do\": \"roof\", \"planes\": [\n   {\"id\": [0, 0, 1], \"pivot\": [[0, 0], [4, 0]], "
                      "\"outline\": [[0, 0], [4, 0], [4, 3]]}],\n   \"slope\": 45}\n ]\n}\n",
                      5, "'steps[0].slope' is a plane's: a roof of \"planes\" takes it from each plane"},
        MalformedCase{"roofOfPlanesWithItsOwnLevel",
                      "{\n \"steps\": [\n  {\"do\": \"roof\", \"level\": 3,\n   \"planes\": [{\"id\": [0, 0, 1], \"pivot\": "
                      "[[0, 0], [4, 0]], \"outline\": [[0, 0], [4, 0], [4, 3]]}]}\n ]\n}\n",
                      3, "'steps[0].level' is a plane's"},
        MalformedCase{"roofOfPlanesWithItsOwnThickness",
                      "{\n \"steps\": [\n  {\"do\": \"roof\", \"thickness\": 0.3, \"planes\": [{\"id\": [0, 0, 1], \"pivot\": "
                      "[[0, 0], [4, 0]], \"outline\": [[0, 0], [4, 0], [4, 3]]}]}\n ]\n}\n",
                      3, "'steps[0].thickness' is a plane's"},
        MalformedCase{"roofOfPlanesWithItsOwnOutline",
                      "{\n \"steps\": [\n  {\"do\": \"roof\", \"planes\": [{\"id\": [0, 0, 1], \"pivot\": [[0, 0], [4, 0]], "
                      "\"outline\": [[0, 0], [4, 0], [4, 3]]}],\n   \"outline\": [[0, 0], [9, 0], [9, 9]]}\n ]\n}\n",
                      4, "'steps[0].outline' is a plane's"},
        MalformedCase{"roofOfNoPlanes", "{\n \"steps\": [\n  {\"do\": \"roof\",\n   \"planes\": []}\n ]\n}\n", 4,
                      "'steps[0].planes' must list at least one plane"},
        // A file name ends at a NUL: the file written would not be the one
        // the events name.
        MalformedCase{"fileDialogAnswerWithNul",
                      "{\n \"steps\": [\n  {\"do\": \"fileDialog\",\n   \"file\": \"list\\u0000tail\"}\n ]\n}\n", 4,
                      "'steps[0].file' holds a NUL character (\\u0000), which no file name holds"},
        MalformedCase{"layerWithoutIndex", "{\n \"steps\": [\n  {\"do\": \"layer\", \"name\": \"Beams\"}\n ]\n}\n", 3,
                      "'layer' needs \"index\""},
        // The host's selection and tools hold an element once.
        MalformedCase{"selectANameTwice", "{\n \"steps\": [\n  {\"do\": \"select\", \"names\": [\"w\", \"w\"]}\n ]\n}\n", 3,
                      "'steps[0].names' names 'w' twice"},
        MalformedCase{"deleteANameTwice", "{\n \"steps\": [\n  {\"do\": \"delete\", \"elements\": [\"w\", \"v\", \"w\"]}\n ]\n}\n", 3,
                      "'steps[0].elements' names 'w' twice"},
        // What the add-on's folder holds stays inside the host's temporary
        // folder.
        MalformedCase{"addOnFolderFileOutside",
                      "{\n \"setup\": [\n  {\"do\": \"addOnFolder\", \"files\": [\"manual.pdf\",\n   \"../../escape\"]}\n ]\n}\n", 4,
                      "'setup[0].files' must list names beside the add-on"},
        MalformedCase{"addOnFolderFolderOutside",
                      "{\n \"setup\": [\n  {\"do\": \"addOnFolder\", \"folders\": [\"..\"]}\n ]\n}\n", 3,
                      "'setup[0].folders' must list names beside the add-on"},
        MalformedCase{"addOnFolderSubfolderUp",
                      "{\n \"setup\": [\n  {\"do\": \"addOnFolder\", \"subfolder\": \"a/../../b\"}\n ]\n}\n", 3,
                      "'setup[0].subfolder' must be a path inside the add-on's folder"},
        MalformedCase{"addOnFolderSubfolderAbsolute",
                      "{\n \"setup\": [\n  {\"do\": \"addOnFolder\", \"subfolder\": \"/tmp/x\"}\n ]\n}\n", 3,
                      "'setup[0].subfolder' must be a path inside the add-on's folder"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// An add-on that is missing, or built for the other host, is refused with
// the reason.
TEST(ScenarioRunnerTest, AnAddOnThatCannotBeLoadedIsRefusedClearly)
{
    // A scenario with no steps is valid, so any failure in the runs below can only come from
    // loading the add-on, not from reading the scenario.
    const std::string path = WriteScenario("ok.json", "{ \"steps\": [] }");
    // One add-on to try, paired with a fragment its error message must contain.
    struct Case {
        // This is passed as RunFile's second argument, taking the place of the default ADDON_PATH.
        const char* addOn;
        // This is searched for anywhere in the errors, so "host version" matches whatever message
        // about the mismatch surrounds it.
        const char* said;
    };
    // The two cases are a path with no file behind it and OTHER_ADDON_PATH, the add-on built for
    // the other host. Both must give the same exit code but different reasons, so that a user can
    // tell which kind of failure happened.
    for (const Case& c : {Case{"/nonexistent/Armbrix.so", "add-on not found: /nonexistent/Armbrix.so"},
                          Case{OTHER_ADDON_PATH, "host version"}}) {
        // Every call of RunFile gets a fresh run<N> folder, so the second case does not see
        // anything the first one left behind.
        const RunResult run = RunFile(path, c.addOn);
        // Exit code 3 is kept apart from 2, the refusal of a malformed scenario. Streaming c.addOn
        // names the case that failed, since the loop shares a single test.
        EXPECT_EQ(run.exitCode, 3) << c.addOn;
        // The reason must appear in the error stream, not in the report.
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
    }
}

// One scenario that loads a library, places a part with parameters, adds a wall, selects both and
// unloads. The test checks the report's contents, not just the exit code.
TEST(ScenarioRunnerTest, RunsStepsAndReports)
{
    // "loadLibrary" comes before "place" because placing a part with no active library is refused,
    // as the last test shows. The part's "ironData" is given as a table of 1 row and 2 columns
    // holding 1 and 2. The last step unloads with "freeData" false.
    std::string path = WriteScenario("run.json", R"({
  "description": "two objects, one selected",
  "steps": [
    {"do": "loadLibrary"},
    {"do": "place", "part": "rf_rebar", "name": "bar", "params": {"strIronID": "A1", "ironData": {"rows": 1, "cols": 2, "values": [1, 2]}}},
    {"do": "addElement", "type": "wall", "name": "w"},
    {"do": "select", "names": ["bar", "w"]},
    {"do": "unload", "freeData": false}
  ]
})");
    // The scenario has no out folder, so the run's own folder takes in whatever the runner writes.
    RunResult run = RunFile(path);
    // Printing both the errors and the report on failure shows the step at which the run went
    // wrong.
    EXPECT_EQ(run.exitCode, 0) << run.errors << run.report;
    // The report repeats the scenario's "description" text.
    EXPECT_NE(run.report.find("two objects, one selected"), std::string::npos);
    // The placed part must show up in the report with its name and its text parameter, quoted as
    // given: strIronID="A1".
    EXPECT_NE(run.report.find("part rf_rebar strIronID=\"A1\""), std::string::npos) << run.report;
    // The test expects this text in the report of a run whose last step unloads with "freeData"
    // false.
    EXPECT_NE(run.report.find("Abnormal add-on termination"), std::string::npos) << run.report;
    // The report counts the memory handles left after the run, and this run must end with 0.
    EXPECT_NE(run.report.find("memory handles left: 0"), std::string::npos);
}

// What the runner cannot read or write refuses the run, with the reason.
TEST(ScenarioRunnerTest, AFolderGivenAsTheScenarioIsNamedAsAFolder)
{
    // The test run's folder itself is given as the scenario, a path that exists but is not a file.
    // Nothing is written for it.
    RunResult run = RunFile(TestRunFolder());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(TestRunFolder() + ":0: is a folder, not a scenario file"), std::string::npos) << run.errors;
}

// The out folder is made along with any parent folders it needs. A file that stands where a folder
// of the path should be refuses the run.
TEST(ScenarioRunnerTest, OutFoldersAreMadeWithTheirParentsAndAFileInTheWayRefusesTheRun)
{
    // An empty list of steps is valid, so only the out folder decides each case's outcome.
    const std::string path = WriteScenario("out.json", "{ \"steps\": [] }");
    // This plain file, "a-file", is made once before the loop and stands in the way of the second
    // and third cases.
    std::ofstream(TestRunFolder() + "/a-file") << "x";
    // One out folder to try, with the exit code expected and a fragment of the error, which is
    // empty where the run must pass.
    struct Case {
        std::string out;
        int exitCode;
        std::string said;
    };
    // The three cases are a folder path three levels deep that does not exist yet, the file itself
    // given as the folder, and a folder asked for beneath the file. The last two both fail on
    // "a-file" and name it.
    for (const Case& c : {Case{TestRunFolder() + "/made/with/parents", 0, ""},
                          Case{TestRunFolder() + "/a-file", 2, "a-file is a file"},
                          Case{TestRunFolder() + "/a-file/under", 2, "a-file is a file"}}) {
        // RunInto sets outDir, so the plan and any chosen files go there instead of into the
        // current folder, which it leaves as it is.
        const RunResult run = RunInto(path, c.out);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.out << "\n" << run.errors;
        // Only the passing case has output files to check. The refused ones are checked through
        // their error text.
        if (c.exitCode == 0) {
            // A run with no steps writes exactly one file, plan.svg, in the out folder. The
            // listing is matched with its count and its indented path line.
            EXPECT_NE(run.report.find("-- files written: 1\n  " + c.out + "/plan.svg\n"), std::string::npos)
                << run.report;
            // The file must also exist on disk, not just be named in the report.
            EXPECT_TRUE(std::ifstream(c.out + "/plan.svg").good());
            // The passing run's report ends its verdict with exit 0.
            EXPECT_NE(run.report.find("== passed (exit 0)\n"), std::string::npos) << run.report;
        } else {
            // The error names the --out option and the folder it could not make, as given.
            EXPECT_NE(run.errors.find("--out " + c.out + ": cannot make the folder"), std::string::npos) << run.errors;
            // The reason names the file in the way. For "a-file/under" that is the parent
            // "a-file", not the path asked for.
            EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        }
    }
}

// The report ends with the verdict and the exit code.
TEST(ScenarioRunnerTest, TheReportEndsWithTheVerdictAndTheExitCode)
{
    // One scenario, the exit code it must give, and the exact last line its report must end with.
    struct Case {
        // This is the stem of the file written for the case, and it is also streamed into failure
        // messages so the case can be found.
        const char* name;
        const char* text;
        // Exit codes 0, 4 and 2 stand for passed, expectations failed and refused.
        int exitCode;
        // This is the whole verdict line with its trailing newline, compared as the report's final
        // characters.
        const char* verdict;
    };
    // "differs" holds one expectation that does not hold, so the verdict counts "1 of 1".
    // "refusedWhileRunning" selects a name that no step gave. Unlike the malformed cases, it is
    // refused with exit 2 while the run is under way, and it still ends with a verdict.
    for (const Case& c : {Case{"passes", "{ \"steps\": [] }", 0, "== passed (exit 0)\n"},
                          Case{"differs", "{ \"steps\": [{\"expect\": {\"palette\": {\"exists\": true}}}] }", 4,
                               "== failed: 1 of 1 expectations did not hold (exit 4)\n"},
                          Case{"refusedWhileRunning", "{ \"steps\": [{\"do\": \"select\", \"names\": [\"nobody\"]}] }", 2,
                               "== refused: the scenario or the command line is wrong, or a file could not be written (exit 2)\n"}}) {
        // Each case writes its own file and runs it in a fresh run folder.
        RunResult run = RunFile(WriteScenario(std::string(c.name) + ".json", c.text));
        // The case name and the errors identify which of the three runs failed.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.errors;
        // The verdict is copied into a std::string so that its size and its comparison with substr
        // are plain string operations.
        const std::string verdict = c.verdict;
        // This is an ASSERT and not an EXPECT. A report shorter than the verdict would make
        // report.size() - verdict.size() wrap around as a size_t, and substr would then throw
        // out_of_range.
        ASSERT_GE(run.report.size(), verdict.size()) << c.name;
        // Comparing the tail checks that the verdict is the very last thing in the report, not
        // merely present somewhere in it.
        EXPECT_EQ(run.report.substr(run.report.size() - verdict.size()), verdict) << c.name << "\n" << run.report;
    }
}

// The events keep the order things happened in: the click, then the file
// dialog it opened, whose line names the file the add-on got; the files
// written name it too.
TEST(ScenarioRunnerTest, AnExportsEventsAreInOrderAndItsFileIsNamed)
{
    // This out folder is used only by this test, so the file count checked below is not thrown off
    // by other runs.
    const std::string out = TestRunFolder() + "/export-out";
    // The steps from ListExportSteps end without a comma, so the list can be closed straight after
    // them. The result is a complete scenario whose last step clicks entry 7.
    const std::string path = WriteScenario("export-order.json", "{\n  \"steps\": [\n" + ListExportSteps() + "\n  ]\n}");
    // With an out folder, the file chosen in the dialog is written under it rather than in the
    // current folder.
    const RunResult run = RunInto(path, out);
    // This is an ASSERT because every search that follows relies on a report that ran to the end.
    ASSERT_EQ(run.exitCode, 0) << run.errors << run.report;
    const std::string& text = run.report;
    // The position of the click's event line in the report.
    const size_t click = text.find("click on entry 7");
    // The position of the save dialog's event line. Both must be found before their order is
    // compared.
    const size_t dialog = text.find("file dialog (save");
    ASSERT_NE(click, std::string::npos) << text;
    ASSERT_NE(dialog, std::string::npos) << text;
    // The click comes before the dialog it opened, so the report keeps events in the order they
    // happened.
    EXPECT_LT(click, dialog) << text;
    // The search starts at the dialog's line. The "chose" line must therefore follow it: the
    // answer "list" becomes out/list, which was saved as out/list.txt.
    EXPECT_NE(text.find("chose " + out + "/list (saved as " + out + "/list.txt)", dialog), std::string::npos) << text;
    // Exactly two files are written and listed in this order: the exported list first, then the
    // plan, each on its own indented line.
    EXPECT_NE(text.find("-- files written: 2\n  " + out + "/list.txt\n  " + out + "/plan.svg\n"), std::string::npos)
        << text;
}

// A part can be placed only from a library made active by an earlier step.
TEST(ScenarioRunnerTest, PlacingAPartOfNoActiveLibraryIsRefused)
{
    std::string path = WriteScenario("nolib.json", "{\n \"steps\": [\n  {\"do\": \"place\", \"part\": \"rf_rebar\"}\n ]\n}\n");
    // The scenario is well formed, so the refusal can only come when the place step is carried
    // out.
    RunResult run = RunFile(path);
    // This refusal uses the same exit code 2 as a malformed scenario.
    EXPECT_EQ(run.exitCode, 2);
    // The match starts at ":3:", so it holds whatever the path in front of it is, and it names
    // both the part and the reason.
    EXPECT_NE(run.errors.find(":3: part 'rf_rebar' is not in an active library"), std::string::npos) << run.errors;
}

}  // namespace
