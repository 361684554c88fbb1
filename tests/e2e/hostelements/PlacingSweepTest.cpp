// Every host call of the Slab, Wall and Roof command, and of keeping its
// objects in step, failing in turn, each run held to the sweep invariant:
// the model is the fault-free run's or exactly the one before, or the user
// was told. Placing two layers on a wall, a slab and a roof, and a roof of
// two planes beside a plane roof; keeping in step after the user moves a
// wall, reshapes a slab, raises a plane roof and a roof of planes, and
// deletes a wall, and moves a wall with windows and a curved wall. Each sweep
// prints its counts.
#include "tests/e2e/SweepInvariant.hpp"
#include "simhost/model/ElementEdit.hpp"
#include "tests/e2e/palette/PaletteFixture.hpp"
#include "tests/e2e/hostelements/PlacingTestSupport.hpp"
#include "platform/gs/MathConstants.hpp"
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include "tests/support/Shapes.hpp"

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace PlacingSweepTests {

using PlacingTest::Layer;
using PlacingTest::Click;
using PlacingTest::Number;
using PlacingTest::Ring;

const double Slope = GS::Pi / 6;

using TestShapes::Rectangle;

API_Guid AddWall(SimHost::Host& host, API_Coord begin, API_Coord end)
{
    SimHost::Element& e = host.model.Add(API_WallID);
    SimHost::WallPart* wall = e.As<SimHost::WallPart>();
    wall->record.begC = begin;
    wall->record.endC = end;
    wall->record.thickness = 0.3;
    wall->record.referenceLineLocation = 4;
    wall->record.offsetFromOutside = 0.15;
    return e.guid;
}

API_Guid AddSlab(SimHost::Host& host, const SimHost::PolygonRings& outline)
{
    SimHost::Element& e = host.model.Add(API_SlabID);
    SimHost::SlabPart slab;
    slab.level = 3.0;
    slab.outline = outline;
    e.part = slab;
    return e.guid;
}

API_Guid AddRoof(SimHost::Host& host, const SimHost::PolygonRings& outline)
{
    return PlacingTest::AddRoof(host, outline, Slope);
}

API_Guid AddRoofOfPlanes(SimHost::Host& host, Int32 planes, double y)
{
    SimHost::Element& e = host.model.Add(API_RoofID);
    e.part = TestShapes::RoofOfPlanes(planes, Slope, y);
    return e.guid;
}

void Start(SimHost::Host& host)
{
    host.session.StartAddOn();
    host.user.RunMenuCommand(32510, 1);
}

// The user's answers for `layers` layers of rf_mesh at `position`, with
// `picks` clicks per layer, the alert answered "more" until the last.
void AnswerLayers(SimHost::Host& host, Int32 layers, double position, std::vector<std::pair<double, double>> picks)
{
    for (Int32 k = 0; k < layers; ++k) {
        host.user.settingsDialogs.push_back(Layer("rf_mesh", {Number("iPosition", position)}));
        host.user.alertButtons.push_back(k + 1 < layers ? 2 : 1);
    }
    for (const auto& p : picks)
        host.user.pointInputs.Give(Click(p.first, p.second));
}

// The command's own question whether a further layer follows: asked on
// every run, it says nothing about how the run ended.
const std::vector<Int16> LayerQuestion = {32520};

TEST(PlacingSweepTest, TwoLayersOnAWallASlabAndARoof)
{
    struct Case {
        const char* what;
        USize entry;
        std::function<API_Guid(SimHost::Host&)> add;
        double position;
        std::vector<std::pair<double, double>> picks;
    };
    const Case cases[] = {
        {"two layers on a wall", Wall, [](SimHost::Host& h) { return AddWall(h, {0, 0}, {6, 0}); }, 2,
         {{3, 0.1}, {3, -0.1}}},
        {"two layers on a slab", Slab,
         [](SimHost::Host& h) {
             return AddSlab(h, Ring({{0, 0}, {8, 0}, {8, 6}, {0, 6}}, {{{3, 2}, {5, 2}, {5, 4}, {3, 4}}}));
         },
         1, {{3, 0.1}, {8.1, 3}}},
        {"two layers on a roof", Roof, [](SimHost::Host& h) { return AddRoof(h, Rectangle(0, 0, 10, 5)); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SweepInvariant::SweepSetup setup;
        setup.prepare = [&](SimHost::Host& host) {
            Start(host);
            host.user.ChangeSelection({c.add(host)});
            AnswerLayers(host, 2, c.position, c.picks);
        };
        setup.command = [&](SimHost::Host& host) { host.user.ClickPaletteEntry(c.entry); };
        setup.questions = LayerQuestion;
        setup.blaming = SweepInvariant::BlamingMessages();
        setup.limit = 3000;
        SweepInvariant::SweepChecked((std::string("placing, ") + c.what).c_str(), setup);
    }
}

TEST(PlacingSweepTest, RoofOfPlanesBesideAPlaneRoof)
{
    SweepInvariant::SweepSetup setup;
    setup.prepare = [](SimHost::Host& host) {
        Start(host);
        host.user.ChangeSelection({AddRoofOfPlanes(host, 2, 0), AddRoof(host, Rectangle(0, 10, 10, 15))});
        AnswerLayers(host, 1, 0, {});
    };
    setup.command = [](SimHost::Host& host) { host.user.ClickPaletteEntry(Roof); };
    setup.questions = LayerQuestion;
    setup.blaming = SweepInvariant::BlamingMessages();
    SweepInvariant::SweepChecked("placing, a roof of two planes and a plane roof", setup);
}

// The selected wall's read refused by the host as not editable is told so
// (130/64); no other failure of any call is told as the wall's, and the
// host's refusal of another call is not either.
TEST(PlacingSweepTest, OnlyTheHostsNotEditableReadIsToldAsNotEditable)
{
    SweepInvariant::SweepSetup setup;
    setup.prepare = [](SimHost::Host& host) {
        Start(host);
        host.user.ChangeSelection({AddWall(host, {0, 0}, {6, 0})});
        AnswerLayers(host, 1, 2, {{3, 0.1}});
    };
    setup.command = [](SimHost::Host& host) { host.user.ClickPaletteEntry(Wall); };
    setup.questions = LayerQuestion;
    setup.blaming = {64};
    Int64 toldNotEditable = 0;
    for (Int64 n = 1; n <= 1000; ++n) {
        bool failed = false;
        for (GSErrCode code : {APIERR_NOTEDITABLE, APIERR_REFUSEDCMD}) {
            SweepInvariant::Detail::Run run;
            ASSERT_TRUE(SweepInvariant::Detail::Play(setup, n, run, "call " + std::to_string(n), code));
            failed = failed || run.failed;
            if (run.blaming.empty())
                continue;
            ++toldNotEditable;
            EXPECT_EQ(code, APIERR_NOTEDITABLE) << run.failedCall;
            EXPECT_NE(run.failedCall.find("GetElement"), std::string::npos) << run.failedCall;
            EXPECT_EQ(run.after, run.before) << run.failedCall;
        }
        if (!failed)
            break;
    }
    EXPECT_EQ(toldNotEditable, 1);
}

// The elements of the keeping-in-step sweeps, each reinforced with two
// layers through the palette before the failure is armed.
struct Reinforced {
    API_Guid wall, slab, roof, planes, deleted, withOpenings, curved;
};

Reinforced PlaceEverything(SimHost::Host& host)
{
    Start(host);
    Reinforced r;
    r.wall = AddWall(host, {0, 0}, {4, 0});
    r.deleted = AddWall(host, {0, 20}, {4, 20});
    host.user.ChangeSelection({r.wall, r.deleted});
    AnswerLayers(host, 2, 2, {{2, 0.1}, {2, 20.1}, {2, -0.1}, {2, 19.9}});
    host.user.ClickPaletteEntry(Wall);
    r.slab = AddSlab(host, Rectangle(0, 10, 6, 14));
    host.user.ChangeSelection({r.slab});
    AnswerLayers(host, 2, 1, {{3, 10.1}, {6.1, 12}});
    host.user.ClickPaletteEntry(Slab);
    r.roof = AddRoof(host, Rectangle(10, 0, 20, 5));
    r.planes = AddRoofOfPlanes(host, 2, 30);
    host.user.ChangeSelection({r.roof, r.planes});
    AnswerLayers(host, 2, 0, {});
    host.user.ClickPaletteEntry(Roof);
    EXPECT_TRUE(host.recorder.alerts.empty());
    return r;
}

bool Edit(SimHost::Host& host, const API_Guid& element, const SimHost::ElementEdit& edit, API_NotifyElementID kind)
{
    std::string why;
    return host.user.ChangeElements(
        edit.ActionName(), kind, {element},
        [&](SimHost::Element& e, std::string& reason) { return SimHost::ApplyEdit(edit, host.model, e, reason); }, why);
}

// The user moves `wall` by `by` and raises its bottom by `raise`.
void MoveWall(SimHost::Host& host, const API_Guid& wall, API_Coord by, double raise)
{
    SimHost::ElementEdit edit;
    edit.move = by;
    if (raise != 0)
        edit.bottomOffset = raise;
    Edit(host, wall, edit, APINotifyElement_Edit);
}

// What the per-object check of the keeping-in-step sweeps counted.
struct ObjectCounts {
    Int64 runs = 0;            // runs with some object not as the fault-free run left it
    Int64 objectsAsBefore = 0;  // objects left as they were, over those runs
    Int64 broken = 0;

    std::string Text() const
    {
        return std::to_string(runs) + " runs with objects left as they were and the user told so truly (" +
               std::to_string(objectsAsBefore) + " objects), " + std::to_string(broken) + " broken";
    }
};

// The text of one element as the model text gives it; empty when gone.
std::string ElementText(const SimHost::Host& host, const API_Guid& guid)
{
    const auto parts = SweepInvariant::Detail::PartsOf(SweepInvariant::ModelText(host, nullptr));
    const auto at = parts.find("element " + SimHost::GuidText(guid));
    return at == parts.end() ? std::string() : at->second;
}

// Whether `alert` is the text `format` gives with some count; the count
// goes to `count`.
bool CountedText(const std::string& format, const std::string& alert, Int64 limit, Int64& count)
{
    for (Int64 n = 0; n <= limit; ++n) {
        char text[512];
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(n));
        if (alert == text) {
            count = n;
            return true;
        }
    }
    return false;
}

// One run of a keeping-in-step sweep, object by object: the user's change
// stands (every element that is no object is as the fault-free run left
// it); each object is as the fault-free run left it or as it was before;
// the user's change and the add-on's remain one step; and what the user
// reads is true: nothing when every object followed, else once that the
// objects were not kept in step (after a deletion: that they now stand
// without their element), with a count that fits the objects left as they
// were (an object of the element that the change does not move may be
// among them), and never that the model was left as it was.
void CheckEachObject(const SimHost::Host& host, const std::string& before, const std::string& clean, size_t alertsBefore,
                     size_t stepsBefore, bool deletion, ObjectCounts& counts)
{
    const std::string after = SweepInvariant::ModelText(host, nullptr);
    const auto b = SweepInvariant::Detail::PartsOf(before), c = SweepInvariant::Detail::PartsOf(clean),
               a = SweepInvariant::Detail::PartsOf(after);
    auto value = [](const std::map<std::string, std::string>& m, const std::string& key) {
        const auto at = m.find(key);
        return at == m.end() ? std::string() : at->second;
    };
    std::set<std::string> keys;
    for (const auto* m : {&b, &c, &a})
        for (const auto& part : *m)
            if (part.first.rfind("element ", 0) == 0)
                keys.insert(part.first);
    // The objects linked to the element the user changed, before the change.
    std::set<std::string> linked;
    for (const std::string& key : keys) {
        const std::string vb = value(b, key), vc = value(c, key);
        if (vb == vc || vb.find(" type 6 ") != std::string::npos)
            continue;
        std::istringstream guids(value(b, "links " + key.substr(std::string("element ").size())));
        std::string word;
        guids >> word;  // "links"
        guids >> word;  // the element's GUID and its colon
        while (guids >> word)
            linked.insert("element " + word);
    }
    Int64 asBefore = 0, unmoved = 0, followed = 0, objects = 0;
    bool broken = false;
    for (const std::string& key : keys) {
        const std::string vb = value(b, key), vc = value(c, key), va = value(a, key);
        const bool object = (vb + vc + va).find(" type 6 ") != std::string::npos;
        if (!object) {
            if (va != vc) {
                broken = true;
                ADD_FAILURE() << key << ": the user's change did not stand\n  fault-free\n" << vc << "  got\n" << va;
            }
            continue;
        }
        ++objects;
        if (vb == vc)
            unmoved += linked.count(key) != 0 ? 1 : 0;
        else if (va == vb)
            ++asBefore;
        else if (va == vc)
            ++followed;
        else {
            broken = true;
            ADD_FAILURE() << key << ": neither as the fault-free run left it nor as it was\n  fault-free\n" << vc
                          << "  before\n" << vb << "  got\n" << va;
        }
    }
    const std::vector<std::string> alerts(host.recorder.alerts.begin() + static_cast<std::ptrdiff_t>(alertsBefore),
                                          host.recorder.alerts.end());
    const std::string notKept = host.session.AddOnString(130, deletion ? 83 : 76);
    const std::string notListed = host.session.AddOnString(130, deletion ? 84 : 82);
    if (alerts.size() > 1) {
        broken = true;
        ADD_FAILURE() << "the user was told " << alerts.size() << " times";
    } else if (alerts.empty()) {
        if (asBefore > 0) {
            broken = true;
            ADD_FAILURE() << asBefore << " object(s) left as they were, and the user was told nothing";
        }
    } else if (alerts[0] == notListed) {
        // Told that the element's objects were left as they were: none of
        // them may have followed.
        if (followed > 0 || asBefore == 0) {
            broken = true;
            ADD_FAILURE() << "told the objects were not kept in step, with " << followed << " followed and "
                          << asBefore << " left as they were";
        }
    } else {
        Int64 told = -1;
        if (!CountedText(notKept, alerts[0], objects, told) || told < asBefore || told > asBefore + unmoved) {
            broken = true;
            ADD_FAILURE() << "the user read \"" << alerts[0] << "\" with " << asBefore
                          << " object(s) left as they were and " << unmoved << " the change does not move";
        }
    }
    if (host.undo.steps.size() != stepsBefore + 1) {
        broken = true;
        ADD_FAILURE() << "the user's change and the add-on's are " << host.undo.steps.size() - stepsBefore << " steps";
    }
    if (broken)
        ++counts.broken;
    else if (asBefore > 0) {
        ++counts.runs;
        counts.objectsAsBefore += asBefore;
    }
}

struct ChangeCase {
    const char* what;
    std::function<void(SimHost::Host&, const Reinforced&)> change;
    // The codes the failing calls answer with; empty: the sweep's own two.
    std::vector<GSErrCode> codes = {};
    // The user deletes the element.
    bool deletion = false;
};

// The change played without a fault, and then swept: the user's change
// stands, each object follows it or is left as it was.
void SweepChange(const std::function<Reinforced(SimHost::Host&)>& place, const ChangeCase& c)
{
    SCOPED_TRACE(c.what);
    std::string cleanAfter;
    {
        // Without a fault the objects follow without a word.
        SimHost::Host host;
        std::string error;
        ASSERT_TRUE(host.session.LoadAddOn(ADDON_PATH, error)) << error;
        const Reinforced placed = place(host);
        const size_t steps = host.undo.steps.size();
        c.change(host, placed);
        EXPECT_TRUE(host.recorder.alerts.empty());
        EXPECT_EQ(host.undo.steps.size(), steps + 1) << "the user's change and the add-on's are one step";
        cleanAfter = SweepInvariant::ModelText(host, nullptr);
        host.session.UnloadAddOn(true);
    }
    Reinforced r;
    ObjectCounts objects;
    SweepInvariant::SweepSetup setup;
    setup.prepare = [&](SimHost::Host& host) { r = place(host); };
    setup.command = [&](SimHost::Host& host) {
        const std::string before = SweepInvariant::ModelText(host, nullptr);
        const size_t alerts = host.recorder.alerts.size();
        const size_t steps = host.undo.steps.size();
        c.change(host, r);
        CheckEachObject(host, before, cleanAfter, alerts, steps, c.deletion, objects);
    };
    setup.eachElement = true;
    if (!c.codes.empty())
        setup.codes = c.codes;
    // A wall with windows is worked out in some 2700 host calls.
    setup.limit = 3000;
    SweepInvariant::SweepChecked((std::string("keeping in step, ") + c.what).c_str(), setup);
    EXPECT_EQ(objects.broken, 0);
    std::printf("[sweep] keeping in step per object, %s: %s\n", c.what, objects.Text().c_str());
    std::fflush(stdout);
}

TEST(KeepingInStepSweepTest, EachChangeOfAReinforcedElement)
{
    const ChangeCase cases[] = {
        {"a wall moved and raised",
         [](SimHost::Host& host, const Reinforced& r) { MoveWall(host, r.wall, {1, 1}, 0.3); }},
        {"a slab reshaped and raised",
         [](SimHost::Host& host, const Reinforced& r) {
             SimHost::ElementEdit edit;
             edit.outline = Rectangle(1, 11, 7, 15);
             edit.level = 3.3;
             Edit(host, r.slab, edit, APINotifyElement_Edit);
         }},
        {"a plane roof raised",
         [](SimHost::Host& host, const Reinforced& r) {
             SimHost::ElementEdit edit;
             edit.level = 2.5;
             Edit(host, r.roof, edit, APINotifyElement_Change);
         }},
        {"a roof of planes raised",
         [](SimHost::Host& host, const Reinforced& r) {
             SimHost::ElementEdit edit;
             edit.level = 3.5;
             Edit(host, r.planes, edit, APINotifyElement_Change);
         }},
        {"a wall deleted",
         [](SimHost::Host& host, const Reinforced& r) {
             std::string why;
             host.user.DeleteElements("Delete", {r.deleted}, why);
         },
         {},
         true},
    };
    for (const ChangeCase& c : cases)
        SweepChange(PlaceEverything, c);
}

// A straight wall with two windows and a curved wall, each reinforced with
// a layer on either face.
// A straight wall with two openings, or a curved wall, each reinforced
// on both sides; each sweep places only the wall it changes, since every
// run places it afresh.
Reinforced PlaceWallWithOpenings(SimHost::Host& host)
{
    Start(host);
    Reinforced r;
    r.withOpenings = AddWall(host, {0, 0}, {6, 0});
    SimHost::WallPart& straight = *host.model.Find(r.withOpenings)->As<SimHost::WallPart>();
    straight.record.height = 3;
    straight.openings.push_back({1.0, 1.0, 0.6, 1.0});
    straight.openings.push_back({3.5, 0.9, 0.9, 1.2});
    host.user.ChangeSelection({r.withOpenings});
    AnswerLayers(host, 2, 2, {{3, 0.1}, {3, -0.1}});
    host.user.ClickPaletteEntry(Wall);
    EXPECT_TRUE(host.recorder.alerts.empty());
    EXPECT_EQ(host.model.links.LinkedTo(r.withOpenings) == nullptr ? 0u : host.model.links.LinkedTo(r.withOpenings)->size(), 2u);
    return r;
}

Reinforced PlaceCurvedWall(SimHost::Host& host)
{
    Start(host);
    Reinforced r;
    SimHost::Element& e = host.model.Add(API_WallID);
    SimHost::WallPart& curved = *e.As<SimHost::WallPart>();
    // Counter-clockwise: the inner face, the reference line, 0.25 below the
    // chord at its middle, the outer face 0.3 further out.
    curved.record.begC = {0, 40};
    curved.record.endC = {4, 40};
    curved.record.angle = 0.5;
    curved.record.thickness = 0.3;
    curved.record.height = 3;
    curved.record.offsetFromOutside = 0;
    r.curved = e.guid;
    host.user.ChangeSelection({r.curved});
    AnswerLayers(host, 2, 2, {{2, 39.85}, {2, 39.35}});
    host.user.ClickPaletteEntry(Wall);
    EXPECT_TRUE(host.recorder.alerts.empty());
    EXPECT_EQ(host.model.links.LinkedTo(r.curved) == nullptr ? 0u : host.model.links.LinkedTo(r.curved)->size(), 2u);
    return r;
}

// Worked out in some 2700 host calls, each run placing the wall afresh:
// swept with the host's refusal only, the longest sweep of the suite even
// so. Keeping in step tells no failing code from another; the plain wall's
// sweep plays both.
TEST(KeepingInStepSweepTest, WallWithOpenings)
{
    SweepChange(PlaceWallWithOpenings,
                {"a wall with openings moved and raised",
                 [](SimHost::Host& host, const Reinforced& r) { MoveWall(host, r.withOpenings, {1, 1}, 0.3); },
                 {APIERR_REFUSEDCMD}});
}

TEST(KeepingInStepSweepTest, CurvedWall)
{
    SweepChange(PlaceCurvedWall, {"a curved wall moved",
                                  [](SimHost::Host& host, const Reinforced& r) { MoveWall(host, r.curved, {1, -2}, 0); }});
}

// When the host cannot list the changed or deleted element's objects, the
// user's change stands, every object stays as it was, and the user reads
// that the objects were not updated (after a deletion: that they now stand
// without the element), not that the model was left as it was.
TEST(KeepingInStepSweepTest, ObjectsThatCannotBeListedAreNamedNotKeptInStep)
{
    struct Case {
        const char* what;
        std::function<void(SimHost::Host&, const Reinforced&)> change;
        bool deleted;
    };
    const Case cases[] = {
        {"a wall moved",
         [](SimHost::Host& host, const Reinforced& r) {
             SimHost::ElementEdit edit;
             edit.move = API_Coord{1, 1};
             Edit(host, r.wall, edit, APINotifyElement_Edit);
         },
         false},
        {"a wall deleted",
         [](SimHost::Host& host, const Reinforced& r) {
             std::string why;
             host.user.DeleteElements("Delete", {r.deleted}, why);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayInLoadedHost([&](SimHost::Host& host) {
            const Reinforced r = PlaceEverything(host);
            const API_Guid changed = c.deleted ? r.deleted : r.wall;
            const std::vector<API_Guid> linked = *host.model.links.LinkedTo(changed);
            ASSERT_EQ(linked.size(), 2u);
            std::vector<std::string> objectsBefore;
            for (const API_Guid& g : linked)
                objectsBefore.push_back(ElementText(host, g));
            const size_t steps = host.undo.steps.size();
            host.faultPlan.FailSlot(HostSlot::GetLinkedElements, static_cast<GSErrCode>(0x81060310));
            c.change(host, r);
            EXPECT_EQ(host.recorder.alerts, std::vector<std::string>{host.session.AddOnString(130, c.deleted ? 84 : 82)});
            for (size_t i = 0; i < linked.size(); ++i)
                EXPECT_EQ(ElementText(host, linked[i]), objectsBefore[i]) << "object " << i;
            // The user's change is the user's step.
            EXPECT_EQ(host.model.Find(changed) == nullptr, c.deleted);
            EXPECT_EQ(host.undo.steps.size(), steps + 1);
            host.session.UnloadAddOn(true);
        });
    }
}

}  // namespace PlacingSweepTests
