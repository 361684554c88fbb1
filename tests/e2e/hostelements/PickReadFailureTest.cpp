// The Wall and Slab commands when a read of the element being picked fails:
// the view is not zoomed and the user is not asked to click on a record
// that was not read; the command ends, nothing is placed, and the user is
// told once. Every host call the pick makes of the element (its record, a
// slab's memo) fails in turn.
#include "tests/e2e/palette/PaletteFixture.hpp"
#include "tests/e2e/hostelements/PlacingTestSupport.hpp"
#include "tests/support/Shapes.hpp"

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace PickReadFailureTests {

struct Case {
    const char* what;
    Entry entry;
    double position;
    API_Coord click;
    std::vector<std::string> reads;  // the pick's reads of the element that may fail
};

API_Guid AddElement(SimHost::Host& host, const Case& c)
{
    if (c.entry == Wall) {
        SimHost::Element& e = host.model.Add(API_WallID);
        SimHost::WallPart* wall = e.As<SimHost::WallPart>();
        wall->record.begC = {0, 0};
        wall->record.endC = {6, 0};
        wall->record.thickness = 0.3;
        wall->record.referenceLineLocation = 4;
        wall->record.offsetFromOutside = 0.15;
        return e.guid;
    }
    SimHost::Element& e = host.model.Add(API_SlabID);
    SimHost::SlabPart slab;
    slab.outline = TestShapes::Rectangle(0, 0, 8, 6);
    e.part = slab;
    return e.guid;
}

// Loads and starts the add-on, selects the element and scripts one layer
// and its click.
void Prepare(SimHost::Host& host, const Case& c)
{
    std::string error;
    ASSERT_TRUE(host.session.LoadAddOn(ADDON_PATH, error)) << error;
    ASSERT_TRUE(host.session.StartAddOn());
    host.user.RunMenuCommand(32510, 1);
    host.user.ChangeSelection({AddElement(host, c)});
    host.user.settingsDialogs.push_back(PlacingTest::Layer("rf_mesh", {PlacingTest::Number("iPosition", c.position)}));
    host.user.alertButtons.push_back(1);
    host.user.pointInputs.Give(PlacingTest::Click(c.click.x, c.click.y));
}

// The call the run's injected failure hit, when it came after the element
// was highlighted for its pick and before the pick's point input; empty
// otherwise.
std::string PickReadFailed(const SimHost::Host& host)
{
    bool highlighted = false;
    for (const std::string& event : host.recorder.events) {
        if (event.rfind("highlight:", 0) == 0)
            highlighted = true;
        if (event.rfind("point input", 0) == 0)
            break;
        const std::string injected = "injected failure of ";
        if (highlighted && event.rfind(injected, 0) == 0)
            return event.substr(injected.size(), event.find(':') - injected.size());
    }
    return std::string();
}

size_t ObjectCount(const SimHost::Host& host)
{
    size_t n = 0;
    for (const SimHost::Element& e : host.model.Elements())
        n += e.type == API_ObjectID ? 1 : 0;
    return n;
}

TEST(PickReadFailureTest, AFailedReadOfThePickedElementEndsTheCommandBeforeZoomAndClick)
{
    const Case cases[] = {
        {"a wall", Wall, 2, {3, 0.1}, {"GetElement"}},
        {"a slab", Slab, 1, {4, -0.1}, {"GetElement", "GetMemo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Without a fault the user clicks once and one object is placed.
            SimHost::Host host;
            Prepare(host, c);
            host.user.ClickPaletteEntry(c.entry);
            EXPECT_EQ(host.user.pointInputs.shown.size(), 1u);
            EXPECT_EQ(ObjectCount(host), 1u);
            host.session.UnloadAddOn(true);
        }
        std::vector<std::string> failedReads;
        for (Int64 n = 1; n < 400; ++n) {
            const Int64 handles = GS::LiveMemoryHandleCount();
            bool failed = false;
            {
                SimHost::Host host;
                Prepare(host, c);
                const std::string notCompleted = host.session.AddOnString(130, 74);
                host.faultPlan.FailNthCall(n, static_cast<GSErrCode>(0x81060310));
                host.user.ClickPaletteEntry(c.entry);
                failed = host.faultPlan.NthCallFailed();
                const std::string read = PickReadFailed(host);
                if (std::find(c.reads.begin(), c.reads.end(), read) != c.reads.end()) {
                    SCOPED_TRACE(read);
                    failedReads.push_back(read);
                    EXPECT_TRUE(host.user.pointInputs.shown.empty()) << "the user was asked to click";
                    EXPECT_TRUE(host.view.zooms.empty()) << "the view zoomed to a record not read";
                    EXPECT_EQ(ObjectCount(host), 0u);
                    EXPECT_TRUE(host.undo.steps.empty());
                    EXPECT_EQ(host.recorder.alerts, std::vector<std::string>{notCompleted});
                }
                host.session.UnloadAddOn(true);
                for (const auto& f : host.recorder.faults)
                    ADD_FAILURE() << "call " << n << ": add-on fault: " << f.what;
            }
            EXPECT_EQ(GS::LiveMemoryHandleCount(), handles) << "call " << n << " leaked";
            if (!failed)
                break;
        }
        EXPECT_EQ(failedReads, c.reads) << "each of the pick's reads failed once";
    }
}

// The settings dialog and the point input: the user's cancel of either ends
// the command without a word; the host failing either ends it too, and the
// user is told once why nothing was placed.
TEST(PickReadFailureTest, AFailedDialogOrPointInputIsToldButTheUsersCancelIsNot)
{
    const Case wall = {"a wall", Wall, 2, {3, 0.1}, {}};
    struct Failure {
        const char* what;
        std::function<void(SimHost::Host&)> plan;
        bool told;
    } failures[] = {
        {"the settings dialog fails", [](SimHost::Host& h) { h.faultPlan.FailRequest("SETD", static_cast<GSErrCode>(0x81060310), 1); }, true},
        {"the point input fails", [](SimHost::Host& h) { h.faultPlan.FailRequest("IPOI", static_cast<GSErrCode>(0x81060310), 1); }, true},
        {"the user cancels the settings dialog", [](SimHost::Host& h) {
             h.user.settingsDialogs.clear();
             h.user.settingsDialogs.push_back(SimHost::SettingsDialogAnswer{true, "", {}});
         }, false},
        {"the user cancels the point input", [](SimHost::Host& h) {
             h.user.pointInputs.answers.clear();
             SimHost::PointAnswer cancel;
             cancel.cancel = true;
             h.user.pointInputs.Give(cancel);
         }, false},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        const Int64 handles = GS::LiveMemoryHandleCount();
        {
            SimHost::Host host;
            Prepare(host, wall);
            const std::string notCompleted = host.session.AddOnString(130, 74);
            f.plan(host);
            host.user.ClickPaletteEntry(wall.entry);
            EXPECT_EQ(ObjectCount(host), 0u);
            EXPECT_TRUE(host.undo.steps.empty());
            EXPECT_EQ(host.recorder.alerts, f.told ? std::vector<std::string>{notCompleted} : std::vector<std::string>{});
            host.session.UnloadAddOn(true);
            for (const auto& fault : host.recorder.faults)
                ADD_FAILURE() << "add-on fault: " << fault.what;
        }
        EXPECT_EQ(GS::LiveMemoryHandleCount(), handles) << "leaked";
    }
}

// Every library lookup of the Wall command failing in turn: the check
// before the command has found every part, so a lookup the host fails is
// no missing part, and the user is told the command could not be completed.
TEST(PickReadFailureTest, AFailedPartLookupIsNoMissingPart)
{
    const Case wall = {"a wall", Wall, 2, {3, 0.1}, {}};
    Int64 lookups = 0;
    for (Int64 n = 1; n < 400; ++n) {
        SimHost::Host host;
        Prepare(host, wall);
        const std::string notCompleted = host.session.AddOnString(130, 74);
        host.faultPlan.FailNthCall(n, static_cast<GSErrCode>(0x81060310));
        host.user.ClickPaletteEntry(wall.entry);
        const bool failed = host.faultPlan.NthCallFailed();
        bool lookupFailed = false;
        for (const std::string& event : host.recorder.events)
            lookupFailed = lookupFailed || event.rfind("injected failure of SearchLibraryPart", 0) == 0;
        if (lookupFailed) {
            ++lookups;
            EXPECT_EQ(ObjectCount(host), 0u) << "call " << n;
            EXPECT_EQ(host.recorder.alerts, std::vector<std::string>{notCompleted}) << "call " << n;
        }
        host.session.UnloadAddOn(true);
        if (!failed)
            break;
    }
    EXPECT_GT(lookups, 10) << "the command's own lookups failed too, not only the check's";
}

}  // namespace PickReadFailureTests
