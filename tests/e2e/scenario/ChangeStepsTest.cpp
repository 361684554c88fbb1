// The change and delete steps: the user's changes of a roof the add-on
// reinforced reach the add-on as element events, each in its own undo
// step; malformed steps are refused with their line before anything runs.
#include "tests/e2e/scenario/ScenarioRun.hpp"

namespace {

// Reinforces one roof through the palette and then changes, deletes and undoes it. The last
// expectation is meant to fail, so the run has to report exactly one failed expectation and still
// write its report.
TEST(ChangeStepsTest, ChangesAndDeletionOfAReinforcedRoofAreAnnounced)
{
    // Steps run in order, and each "expect" checks the model as it stands at that point. The final
    // expectation asks for linked object 2 of "r", while only one rf_mesh object is linked to the
    // roof.
    const std::string path = WriteScenario("changes_good.json", R"({
 "steps": [
  {"do": "roof", "name": "r", "level": 2, "slope": 30, "pivot": [[0, 0], [10, 0]],
   "outline": [[0, 0], [10, 0], [10, 5], [0, 5]]},
  {"do": "roof", "name": "several", "planes": [
    {"id": [0, 0, 1], "pivot": [[0, 0], [4, 0]], "outline": [[0, 0], [4, 0], [4, 3], [0, 3]]}]},
  {"do": "addWall", "name": "w", "begin": [0, 10], "end": [5, 10]},
  {"do": "menu", "menu": 32510, "item": 1},
  {"do": "select", "names": ["r"]},
  {"do": "settingsDialog", "part": "rf_mesh", "params": {"iPosition": 0}},
  {"do": "clickEntry", "entry": 5},
  {"expect": {"element": "r", "linkedObjects": 1}},
  {"expect": {"element": {"linkedTo": "r"}, "field": "part", "value": "rf_mesh"}},
  {"do": "change", "elements": ["r", "w"], "move": [2, 1]},
  {"expect": {"elementEvents": [{"element": "r", "kind": 4}]}},
  {"do": "change", "element": "r", "slope": 35, "undoName": "Roof Settings"},
  {"do": "change", "element": "w", "thickness": 0.25, "height": 2.5, "slantCode": 1, "slantAlpha": 1.4, "flipped": true},
  {"do": "change", "element": "several", "addPlanes": [
    {"id": [0, 0, 2], "pivot": [[4, 0], [8, 0]], "outline": [[4, 0], [8, 0], [8, 3], [4, 3]]}]},
  {"do": "change", "element": "several", "removePlanes": [[0, 0, 1]], "rotate": 90, "about": [0, 0]},
  {"expect": {"elementEvents": [{"element": "r", "kind": 3}]}},
  {"expect": {"undoSteps": [{"24": "[zolva] Reinforcement", "25": "[zolva] Armatura"}, "Move", "Roof Settings", "Element Settings", "Reshape", "Reshape"]}},
  {"expect": {"elements": {"type": "wall"}, "count": 1}},
  {"do": "delete", "elements": ["r", "w"]},
  {"expect": {"elementEvents": [{"element": "r", "kind": 5}]}},
  {"expect": {"elements": {"type": "wall"}, "count": 0}},
  {"expect": {"elements": {"type": "roof"}, "count": 1}},
  {"expect": {"lastUndoStep": "Delete"}},
  {"do": "undo"},
  {"expect": {"element": "r", "linkedObjects": 1}},
  {"expect": {"element": {"linkedTo": "r", "nth": 2}, "field": "x", "value": 0}}
 ]
})");
    // RunFile runs the written scenario and gives back its exit code, its error text and its
    // report.
    const RunResult run = RunFile(path);
    // Here 4 comes with the single failing expectation. A clean run gives 0 and a refused step
    // gives 2, as the other tests in this file check.
    EXPECT_EQ(run.exitCode, 4) << run.errors << run.report;
    // The one expectation meant to fail: the roof has a single object.
    EXPECT_NE(run.errors.find("there is no linked object 2 of 'r': 1 object(s) are linked to it"), std::string::npos)
        << run.errors;
    // Searching from just past the expected failure message checks that no other expectation
    // failed after it.
    EXPECT_EQ(run.errors.find("expectation did not hold", run.errors.find("linked object 2") + 1), std::string::npos)
        << run.errors;
    // The report has to name the two-element move, the edited and deleted element events for the
    // roof, and the named undo step.
    for (const char* line : {"the user's \"Move\": 2 element(s) changed", "element event 4 (edited) for",
                             "element event 5 (deleted) for", "undo step \"Roof Settings\""})
        EXPECT_NE(run.report.find(line), std::string::npos) << line << "\n" << run.report;
}

// The window does not show a hidden layer's elements: Select All leaves
// them out, and the user can neither select, move nor delete one. The
// events say so, the add-on hears nothing of it, and no undo step is made.
TEST(ChangeStepsTest, ElementsOnAHiddenLayerAreBeyondTheUsersReach)
{
    // Only the wall on the shown layer can be reached. The thickness change of both walls alters
    // just that one, and it makes the single undo step "Element Settings". Every other step on the
    // hidden wall is refused.
    const std::string path = WriteScenario("hidden_layer.json", R"({
 "steps": [
  {"do": "layer", "index": 2, "name": "Unseen", "hidden": true},
  {"do": "addWall", "name": "shown", "end": [4, 0]},
  {"do": "addWall", "name": "unseen", "layer": 2, "begin": [0, 2], "end": [4, 2]},
  {"do": "menu"},
  {"do": "select", "all": true},
  {"do": "select", "names": ["unseen"]},
  {"do": "change", "element": "unseen", "move": [1, 0]},
  {"do": "change", "elements": ["unseen", "shown"], "thickness": 0.25},
  {"do": "delete", "element": "unseen"},
  {"expect": {"elements": {"type": "wall", "layer": 2}, "count": 1}},
  {"expect": {"undoSteps": ["Element Settings"]}},
  {"do": "layer", "index": 2, "hidden": false},
  {"do": "select", "all": true}
 ]
})");
    // Refused user actions are not errors, so the run still exits with 0.
    const RunResult run = RunFile(path);
    ASSERT_EQ(run.exitCode, 0) << run.errors << run.report;
    const std::string& r = run.report;
    // Steps are counted from 1 in the report, so step 5 is the first Select All, before the layer
    // is shown.
    const size_t selectAll = r.find("-- step 5: select\n");
    ASSERT_NE(selectAll, std::string::npos) << r;
    // The header line ends at the newline found here. Its first line below, after two characters
    // of indent, must say that Select All took one wall, the shown one.
    EXPECT_EQ(r.find("selection changed (1 selected)", selectAll), r.find("\n", selectAll) + 3) << r;
    // One line for each refusal and each outcome: selecting, moving and deleting the hidden wall
    // are refused without an undo step, while the two-wall settings change changes one element.
    for (const char* line : {"the user's \"Select\" is refused for ", "the user's \"Select\": no element selected, the selection stays",
                             "the user's \"Move\" is refused for ", "the user's \"Move\": no element changed, no undo step",
                             "the user's \"Element Settings\": 1 element(s) changed",
                             "the user's \"Delete\" is refused for ", "the user's \"Delete\": no element deleted, no undo step"})
        EXPECT_NE(r.find(line), std::string::npos) << line << "\n" << r;
    // The refusal names the hidden layer by its index and its name.
    EXPECT_NE(r.find("its layer 2 \"Unseen\" is hidden"), std::string::npos) << r;
    // Shown again, the layer's wall is taken by Select All.
    EXPECT_NE(r.find("selection changed (2 selected)"), std::string::npos) << r;
    // The only two-element selection is also the last selection change, the Select All after the
    // layer is shown again, so no earlier step selected the hidden wall.
    EXPECT_EQ(r.find("selection changed (2 selected)"), r.rfind("selection changed")) << r;
}

// Each case is a scenario with a wall "w" followed by one bad step. Both the steps refused on
// reading and those refused on running must end with exit code 2 and an error that names the
// step's line.
TEST(ChangeStepsTest, MalformedChangeStepsAreRefusedWithTheirLine)
{
    struct Case {
        const char* step;
        const char* reason;
    };
    // The cases above the inner comment fail while the file is read. The last three are well
    // formed but fail against the model: an unknown name, a field walls lack, and an undefined
    // composite.
    const Case cases[] = {
        {R"({"do": "change", "move": [1, 0]})", "needs \"element\" or \"elements\""},
        {R"({"do": "change", "element": "w"})", "changes nothing"},
        {R"({"do": "change", "element": "w", "move": [1]})", "must be [x, y]"},
        {R"({"do": "change", "element": "w", "thickness": 0})", "must be a number greater than 0"},
        {R"({"do": "change", "element": "w", "rotate": 400})", "-360 to 360"},
        {R"({"do": "change", "element": "w", "about": [0, 0], "move": [1, 1]})", "give \"rotate\" too"},
        {R"({"do": "change", "element": "w", "slantAlpha": 4})", "an angle between 0 and pi"},
        {R"({"do": "change", "element": "w", "removePlanes": [[1, 2]]})", "must be a plane id [a, b, c]"},
        {R"({"do": "change", "element": "w", "holes": []})", "belongs to an \"outline\""},
        {R"({"do": "change", "element": "w", "colour": 2})", "colour"},
        {R"({"do": "delete"})", "needs \"element\" or \"elements\""},
        {R"({"expect": {"elements": {"type": "wall"}}})", "needs the \"count\" expected"},
        {R"({"expect": {"elementEvents": [{"element": "w", "kind": 6}]}})", "must be 3, 4 or 5"},
        {R"({"expect": {"element": {"linkedTo": "w", "part": "rf_rebar"}, "field": "x", "value": 0}})",
         "selects by the links alone"},
        // Refused when they run.
        {R"({"do": "change", "element": "nobody", "move": [1, 0]})", "nobody"},
        {R"({"do": "change", "element": "w", "slope": 20})", "a wall takes no 'slope'"},
        {R"({"do": "change", "element": "w", "composite": 3})", "composite 3 is not defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string path = WriteScenario(
            "change_bad.json",
            std::string("{\n \"steps\": [\n  {\"do\": \"addWall\", \"name\": \"w\"},\n  ") + c.step + "\n ]\n}\n");
        RunResult run = RunFile(path);
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        // ":4:" is the file position of the bad step, so the error points at the line that caused
        // it.
        EXPECT_NE(run.errors.find(":4:"), std::string::npos) << run.errors;
    }
}

}  // namespace
