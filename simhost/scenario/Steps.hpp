// The steps of a scenario. A step is parsed (and so fully checked) before
// anything runs; parsing gives the action to play. Each action is one named
// parser; the parsers live by domain: HostSteps.cpp (the host's set-up and
// faults), ModelSteps.cpp (libraries, layers, elements, selection),
// UserSteps.cpp (menus, the palette, the answers to dialogs and point
// input), UndoSteps.cpp (undo), WallSteps.cpp (walls, composites, the
// location offset), PreferenceSteps.cpp (the stored preferences),
// PlacingSteps.cpp (slabs, roofs, the object settings dialog),
// ChangeSteps.cpp (the user's changes and deletions) and Expect.cpp (the
// expect step).
#pragma once
#include "platform/gs/MathConstants.hpp"
#include "simhost/core/SimHost.hpp"
#include "simhost/library/LibraryContainer.hpp"
#include "simhost/ui/ScriptedUser.hpp"
#include "simhost/scenario/Json.hpp"
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace SimHost {

// An expectation that did not hold: where, and what differed.
struct ExpectationFailure {
    std::string step;  // "step 4", "setup step 1"
    int line = 0;
    std::string what;
};

// An answer the user gave in advance for a dialog, an alert, a file
// dialog, a point input, an object settings dialog or a progress window to
// come: the step and line that gave it, and what it was. A planned
// failure (a failing call or request, a cancel in a progress window) is
// kept so too, marked `plan`: one that failed nothing is listed, but being
// a plan rather than an answer it never fails the run.
struct GivenAnswer {
    std::string step;
    int line = 0;
    std::string what;
    bool plan = false;
};

// What steps share while a scenario runs.
struct RunContext {
    // The names given to elements, used by later steps.
    std::map<std::string, API_Guid> names;
    // The add-on file to load (set-up steps may run a copy of it).
    std::string addOn;
    // Where the files the user chooses in file dialogs lie; absolute.
    std::string outDir;
    // The step being played, as messages name it.
    std::string step;

    // The tooltip the last hover showed; none when the hover was not delivered.
    bool toolTipShown = false;
    std::string toolTip;

    // Event-like expectations compare what happened since the previous
    // expectation of the same kind: how far each kind has looked.
    struct Seen {
        USize alerts = 0;
        USize commands = 0;
        USize calls = 0;
        USize requests = 0;
        USize lines = 0;
        USize elementEvents = 0;
        USize resourceAlerts = 0;
        // Dialogs and zooms are checked key by key in expectations one
        // after another: those with no step between them look at the same
        // ones, and the next step's expectation at what came after.
        struct Shared {
            bool checked = false;  // an expectation of the kind came before
            USize from = 0;        // where the ones looked at begin
            USize upTo = 0;        // where they ended at the last check
            USize playedAt = 0;    // `actionsPlayed` at the last check
        } dialogs, zooms;
    } seen;
    // How many steps that do something (not `expect`) were played.
    USize actionsPlayed = 0;
    Int32 expectationsChecked = 0;
    std::vector<ExpectationFailure> failedExpectations;

    // The answers given, by kind, in the order given: the host takes each
    // kind first come first served, so the ones still waiting at the end
    // of the run are the last ones of their list.
    struct Given {
        std::vector<GivenAnswer> dialogs, alerts, fileDialogs, pointInputs, settingsDialogs;
        // The user's cancels in progress windows; one waits at a time, and
        // those a later cancel replaced before any window took them.
        std::vector<GivenAnswer> cancels, cancelsReplaced;
        // The failing calls and requests planned: the host's record of
        // each tells whether a call came to it. `what` names the plan;
        // `unreached` and `replaced` say why none failed.
        struct Failure {
            size_t record = 0;
            GivenAnswer given;
            std::string unreached, replaced;
            bool nthCall = false;  // the counts of calls are told
        };
        std::vector<Failure> failures;
    } given;
    // The answers no dialog, alert or input took, the dialogs' actions
    // left when their dialog closed, and the planned failures that failed
    // nothing (`plan`).
    std::vector<GivenAnswer> unusedAnswers;
    // Whether a planned failure happened by the end of the run (see
    // PlannedFailureHappened): the run may then have taken another way,
    // and the answers it did not use are listed but do not fail it.
    bool failureHappened = false;

    // The failure a failNthCall step planned.
    bool faultPlanned = false;
    Int64 faultCall = 0;
    std::string faultStep;
    Int64 failableCallsBeforeFault = 0;
};

// Whether a planned failure has happened so far: a failCall, failNthCall
// or failRequest failed a call, or the user's cancel reached a progress
// window. Only then may the run have taken another way than the scenario
// describes; a plan nothing reached changed nothing.
bool PlannedFailureHappened(const Host& host, const RunContext& ctx);

using StepAction = std::function<void(Host&, RunContext&)>;
using StepParser = std::function<StepAction(const JsonObject&)>;

// Whether a step's action calls into the add-on (a menu command, a palette
// message, a selection or an element change the add-on hears of): such a
// step cannot come after the add-on was unloaded.
enum class Reach { HostOnly, AddOn };

// One action of the table: its parser, and whether it reaches the add-on.
struct StepKind {
    StepKind() = default;
    template <typename Parser>
    StepKind(Parser parser, Reach reach = Reach::HostOnly) : parse(std::move(parser)), reach(reach)
    {
    }
    StepAction operator()(const JsonObject& step) const { return parse(step); }
    StepParser parse;
    Reach reach = Reach::HostOnly;
};
using StepTable = std::map<std::string, StepKind>;

// Each domain adds its actions to the table.
void AddHostSteps(StepTable& table);
void AddModelSteps(StepTable& table);
void AddUserSteps(StepTable& table);
void AddUndoSteps(StepTable& table);
void AddWallSteps(StepTable& table);
void AddPreferenceSteps(StepTable& table);
void AddPlacingSteps(StepTable& table);
void AddChangeSteps(StepTable& table);

// The expect step, `{"expect": {...}}`.
StepAction ParseExpect(const JsonObject& step);

// ------------------------------------------------------------ shared by the parsers

// The line a step begins on.
inline int LineOfStep(const JsonObject& step) { return step.Document().LineOf(step.Path()); }

// A path given in a scenario, relative to the scenario file.
std::string Beside(const std::string& scenarioPath, const std::string& path);

// A table slot by its name, with or without the "Host" prefix.
HostSlot SlotByName(const JsonObject& where, const std::string& key, const std::string& name);

// A request by its four letters ("RPAS"): one the host takes, as its
// list of requests names them; another refuses the scenario at `key`.
std::string RequestByName(const JsonObject& where, const std::string& key, const std::string& name);

// A layer's index ("layer", "index"): 1 (the default) or more.
Int32 ReadLayer(const JsonObject& step, const std::string& key);
// A story's index: negative below the ground floor, 0 (the default) the
// ground floor.
Int16 ReadStory(const JsonObject& step, const std::string& key);

// A real the step gives within [low, high] (the fallback when it gives
// none); one beyond refuses the scenario, saying what it must be.
double ReadNumberIn(const JsonObject& step, const std::string& key, double fallback, double low, double high,
                    const std::string& what);
// The bounds of the model's lengths and levels in metres: far beyond any
// building, and within the reals a computation with them keeps finite.
constexpr double MaxLength = 1e6;
// A point's coordinates (and a move's) lie within MaxLength of the
// origin, as levels do; one beyond refuses the scenario at `path`.
void CheckCoordinates(const JsonDocument& doc, const std::string& path, std::initializer_list<double> values);
// A length, height or thickness: greater than 0, at most MaxLength.
double ReadPositive(const JsonObject& step, const std::string& key, double fallback);
// A level or offset: from -MaxLength to MaxLength.
double ReadLevel(const JsonObject& step, const std::string& key, double fallback);
// A roof's slope, given in degrees from -89 to 89 (the fallback too), in
// radians.
double ReadSlope(const JsonObject& step, const std::string& key, double fallbackDegrees);

// Element types by the names scenarios use ("wall", "object", ...).
API_ElemTypeID ElementType(const JsonObject& step, const std::string& key);
const char* ElementTypeName(API_ElemTypeID type);

// One parameter value: a number, a text, or {"rows": r, "cols": c, "values": [...]}
// (all numbers or all texts, row by row). With `allowBool`, true and false
// are the numbers 1 and 0.
GdlParam ReadParamValue(const JsonObject& parent, const std::string& key, bool allowBool = false);
// "params": {"name": value, ...}; a table larger than a part can declare
// (MaxArrayDimension rows or columns, MaxArrayCells cells) is refused.
GdlParams ReadParams(const JsonObject& step, const std::string& key);
// The parameters given at `key` are the part's: each name one it declares,
// each value of the kind it declares (a number, a text, a table of numbers
// or of texts); another refuses the scenario, naming it.
void CheckParamsOfPart(const JsonObject& step, const std::string& key, const LibraryPartDef& part,
                       const GdlParams& params);

// A text that may differ by host: "text", or {"24": "text", "25": "besedilo"}.
std::string ReadHostText(const JsonObject& parent, const std::string& key);
std::string ReadHostText(const JsonObject& parent, const std::string& path, const picojson::value& value);

// A palette entry named by its number (0 is the first) or by its label as
// the add-on's language shows it. The add-on's palette has eight entries,
// Crowning (0) to Export (7); a number beyond them is refused.
constexpr Int64 PaletteEntryCount = 8;

// Scenarios give angles in degrees; the model keeps radians.
constexpr double DegreesToRadians = GS::Pi / 180.0;
struct EntryRef {
    USize index = 0;
    std::string label;
};
EntryRef ReadEntry(const JsonObject& step);
// The entry's number; -1 when no entry shows the label.
Int64 FindEntry(const Host& host, const EntryRef& ref);

// The names listed at `key` (texts); a name listed twice is refused, as
// the host's selection and its tools hold an element once.
std::vector<std::string> ReadNameList(const JsonObject& step, const std::string& key);
// The element a step names; a name no step gave refuses the scenario.
API_Guid NamedElement(const JsonObject& step, const std::string& key, const RunContext& ctx, const std::string& name);

// "outline": [[x, y], ...] (at least three points) and "holes": [[[x, y], ...], ...].
PolygonRings ReadRings(const JsonObject& step);
// One plane of a roof of several: "id" (three numbers), "thickness",
// "level", "slope" (degrees), "pivot", "risesLeft", "outline", "holes".
RoofPlaneDef ReadRoofPlane(const JsonObject& plane);

// A roof plane's id [a, b, c], three whole numbers of 32 bits, at `path`.
API_ElemPartId ReadPlaneId(const JsonObject& parent, const std::string& path, const picojson::value& value);

// A point [x, y] or [x, y, z] at `path` of the document; z is 0 when not
// given, and `hasZ` (when asked) tells which.
API_Coord3D ReadPoint3D(const JsonObject& parent, const std::string& path, const picojson::value& value,
                      bool* hasZ = nullptr);

}  // namespace SimHost
