/*
 * Loads the add-on library into SimHost and drives its entry points: environment check, interface
 * registration, initialisation, free data and unload. Each test checks what these leave in the
 * host session and recorder. Faults come from the host's fault plan, set by slot, by call count or
 * by emptying a slot, and from GS allocation failure. With them the tests check that
 * initialisation stops at the first failing step while earlier steps stay in effect. Other tests
 * open the library with dlopen to check its exports, its removal after unloading and the refusal
 * of a build for the other host version, and a final sweep makes each start-up host call fail in
 * turn.
 */
#include "tests/e2e/AddOnFixture.hpp"
#include "platform/api/HostTable.hpp"
#include <algorithm>
#include <dlfcn.h>

namespace {

// True when the host recorded a call to the named slot anywhere in its call log, compared by name.
bool Called(const SimHost::Host& host, const char* slot)
{
    return std::find(host.recorder.callLog.begin(), host.recorder.callLog.end(), slot) != host.recorder.callLog.end();
}

using EntryPointsTest = AddOnTest;

TEST_F(EntryPointsTest, StartUpRegistersMenusHandlersAndPalette)
{
    // A full start registers two menus with a handler each, the element-event and selection-change
    // handlers, and one palette.
    ASSERT_TRUE(Start());
    EXPECT_EQ(host->session.environmentResult, 2);
#if HOST_VERSION == 24
    EXPECT_EQ(host->session.addOnName, "[zolva] Reinforcement");
    EXPECT_EQ(host->session.addOnDescription, "[zolva] Reinforcement for ArchiCAD v350");
#else
    EXPECT_EQ(host->session.addOnName, host->session.AddOnString(32501, 1));
    EXPECT_EQ(host->session.addOnDescription, host->session.AddOnString(32501, 2) + " v350");
    EXPECT_NE(host->session.addOnDescription, "[zolva] Reinforcement for ArchiCAD v350");
#endif
    ASSERT_EQ(host->session.menus.size(), 2u);
    EXPECT_EQ(host->session.menus[0].menuStrResID, 32510);
    EXPECT_EQ(host->session.menus[0].promptStrResID, 32510);
    EXPECT_EQ(host->session.menus[0].position, 0);
    EXPECT_EQ(host->session.menus[0].flags, 1);
    EXPECT_EQ(host->session.menus[1].menuStrResID, 32515);
    EXPECT_EQ(host->session.menus[1].promptStrResID, 32515);
    EXPECT_EQ(host->session.menus[1].position, 12);
    EXPECT_EQ(host->session.menus[1].flags, 0);
    EXPECT_EQ(host->session.menuHandlers.count(32510), 1u);
    EXPECT_EQ(host->session.menuHandlers.count(32515), 1u);
    EXPECT_NE(host->session.elementEventHandler, nullptr);
    EXPECT_NE(host->session.selectionChangeHandler, nullptr);
    ASSERT_EQ(host->session.palettes.size(), 1u);
    EXPECT_EQ(host->session.palettes[0].referenceID, 0x33743D54);
    EXPECT_EQ(host->session.palettes[0].flags, 0x97);
    EXPECT_EQ(host->session.palettes[0].guid, "47F84345-4D48-41A5-9EDE-821629CE5393");
    // In a full start the host is asked three times to keep the add-on in memory.
    EXPECT_EQ(host->session.keepInMemoryCalls, 3);
    EXPECT_EQ(host->session.initializeResult, NoError);
}

TEST_F(EntryPointsTest, EntryPointsBeforeTheTableDoNothing)
{
    // The function table is not handed over, so every entry point must return without calling the
    // host. The environment check answers 0 and fills no name, and the other entries all answer
    // the same error code.
    Load(/*handOverTable=*/false);
    const API_EntryRecord& entry = host->session.Entry();
    API_EnvirParams envir{};
    envir.serverInfo.serverApplication = 1;
    EXPECT_EQ(entry.checkEnvironment(&envir), 0);
    EXPECT_EQ(entry.registerInterface(), static_cast<GSErrCode>(0x81060001));
    EXPECT_EQ(entry.initialize(host->session.Token()), static_cast<GSErrCode>(0x81060001));
    EXPECT_EQ(entry.freeData(), static_cast<GSErrCode>(0x81060001));
    EXPECT_TRUE(envir.addOnInfo.name.IsEmpty());
    EXPECT_TRUE(host->recorder.callLog.empty());
    EXPECT_TRUE(host->session.menus.empty());
    EXPECT_TRUE(host->session.palettes.empty());
    EXPECT_TRUE(host->recorder.sleeps.empty());
    // Unloaded without free data; the debug lines are not checked here.
    host->session.UnloadAddOn(false);
}

TEST_F(EntryPointsTest, EntryRecordLayout)
{
    Load();
    const API_EntryRecord& entry = host->session.Entry();
    // Stamp and host version follow the host version the add-on is built for.
    EXPECT_EQ(entry.stamp, HOST_VERSION == 24 ? 0x00180002u : 0x00190001u);
    EXPECT_EQ(entry.hostVersion, HOST_VERSION == 24 ? 24000u : 25000u);
    EXPECT_EQ(entry.filler, 0u);
    const char* raw = reinterpret_cast<const char*>(&entry);
    // Every byte from offset 44 to the end of the record must be zero, checked one byte at a time
    // so a failure reports its offset.
    for (USize i = 44; i < sizeof entry; ++i)
        EXPECT_EQ(raw[i], 0) << "byte " << i;
}

TEST_F(EntryPointsTest, OtherHostKindIsNotServed)
{
    // An environment kind of 2 makes the check answer 0, so Start fails and the add-on registers
    // nothing and never asks to stay in memory.
    host->session.environmentKind = 2;
    EXPECT_FALSE(Start());
    EXPECT_EQ(host->session.environmentResult, 0);
    EXPECT_TRUE(host->session.addOnName.empty());
    EXPECT_TRUE(host->session.addOnDescription.empty());
    EXPECT_EQ(host->session.keepInMemoryCalls, 0);
    EXPECT_TRUE(host->session.menus.empty());
}

// Initialisation stops at the first failing step; the steps before it
// stay in effect and the host is still asked to keep the add-on loaded.
struct InitFailureCase {
    // The host slot made to fail.
    HostSlot failing;
    // Whether the element-event handler is expected to be installed when initialisation stops.
    bool elementEventsInstalled;
    bool selectionInstalled;
    // How many menu handlers are expected to be installed by then.
    USize menuHandlers;
};

class InitialisationFailureTest : public AddOnTest, public ::testing::WithParamInterface<InitFailureCase> {};

TEST_P(InitialisationFailureTest, StopsAtTheFirstFailure)
{
    const InitFailureCase& c = GetParam();
    const GSErrCode code = static_cast<GSErrCode>(0x81060310);
    Load();
    host->faultPlan.FailSlot(c.failing, code, 1);
    EXPECT_FALSE(host->session.StartAddOn());
    // The initialise entry returns the failing call's code unchanged.
    EXPECT_EQ(host->session.initializeResult, code);
    EXPECT_EQ(host->session.elementEventHandler != nullptr, c.elementEventsInstalled);
    EXPECT_EQ(host->session.selectionChangeHandler != nullptr, c.selectionInstalled);
    EXPECT_EQ(host->session.menuHandlers.size(), c.menuHandlers);
    EXPECT_TRUE(host->session.palettes.empty());
    EXPECT_EQ(host->session.keepInMemoryCalls, 3);
}

std::string CaseName(const ::testing::TestParamInfo<InitFailureCase>& info)
{
    // Names each instance after its failing slot, so a failure report shows which step failed.
    return HostSlotName(static_cast<UInt32>(info.param.failing));
}

// The cases follow the initialisation order: menu handlers, element events, selection change,
// palette. Each case expects every step before its slot to be done, so failing
// CatchSelectionChange leaves two menu handlers and element events installed but no selection
// handler.
INSTANTIATE_TEST_SUITE_P(
    Steps, InitialisationFailureTest,
    ::testing::Values(InitFailureCase{HostSlot::InstallMenuHandler, false, false, 0},
                      InitFailureCase{HostSlot::CatchElementEvents, false, false, 2},
                      InitFailureCase{HostSlot::CatchSelectionChange, true, false, 2},
                      InitFailureCase{HostSlot::RegisterPalette, true, true, 2}),
    CaseName);

TEST_F(EntryPointsTest, SecondMenuHandlerFailureStopsBeforeElementEvents)
{
    Load();
    // InstallMenuHandler is the 4th error-returning call: two menus, then
    // the first handler, then the second.
    host->faultPlan.FailNthCall(4, static_cast<GSErrCode>(0x81060310));
    EXPECT_FALSE(host->session.StartAddOn());
    EXPECT_EQ(host->session.initializeResult, static_cast<GSErrCode>(0x81060310));
    // Only the first handler was installed before the failure.
    EXPECT_EQ(host->session.menuHandlers.size(), 1u);
    EXPECT_EQ(host->session.elementEventHandler, nullptr);
    // The call log shows that element events were never asked for, not just refused.
    EXPECT_FALSE(Called(*host, "CatchElementEvents"));
}

TEST_F(EntryPointsTest, FailedMenuRegistrationIsIgnored)
{
    Load();
    host->faultPlan.FailSlot(HostSlot::RegisterMenu, static_cast<GSErrCode>(0x81060310));
    // The start's own result is not checked; what matters is where it stops.
    host->session.StartAddOn();
    // A failed menu registration does not fail the register-interface entry.
    EXPECT_EQ(host->session.registerResult, NoError);
    EXPECT_EQ(host->session.keepInMemoryCalls, 3);
    // Without its menus the host refuses their handlers, which ends the
    // initialisation there.
    EXPECT_EQ(host->session.initializeResult, APIERR_BADPARS);
    EXPECT_TRUE(host->session.palettes.empty());
}

TEST_F(EntryPointsTest, EmptySlotsAnswerMissingFunction)
{
    // The add-on copies the table when it is handed over, so slots are
    // emptied before loading.
    host->faultPlan.EmptySlot(HostSlot::RegisterPalette);
    host->faultPlan.EmptySlot(HostSlot::KeepInMemory);
    EXPECT_FALSE(Start());
    EXPECT_EQ(host->session.environmentResult, 2);
    // Initialisation ends with this code at the emptied palette slot, and the selection handler
    // installed before it stays.
    EXPECT_EQ(host->session.initializeResult, static_cast<GSErrCode>(0x81060387));
    // KeepInMemory is emptied too, so no keep-in-memory call is counted.
    EXPECT_EQ(host->session.keepInMemoryCalls, 0);
    EXPECT_TRUE(host->session.palettes.empty());
    EXPECT_NE(host->session.selectionChangeHandler, nullptr);
}

TEST_F(EntryPointsTest, FreeDataWaitsThenUnregistersThePalette)
{
    ASSERT_TRUE(Start());
    // Clearing the log keeps only the calls the unload makes.
    host->recorder.callLog.clear();
    host->session.UnloadAddOn(true);
    EXPECT_EQ(host->session.freeDataResult, NoError);
    ASSERT_EQ(host->recorder.sleeps.size(), 1u);
    // Free data first sleeps 3000 and only then unregisters the palette, and it makes no other
    // host call.
    EXPECT_EQ(host->recorder.sleeps[0], 3000u);
    ASSERT_EQ(host->recorder.callLog.size(), 2u);
    EXPECT_EQ(host->recorder.callLog[0], "Sleep");
    EXPECT_EQ(host->recorder.callLog[1], "UnregisterPalette");
    EXPECT_TRUE(host->session.palettes.empty());
    ASSERT_EQ(host->session.unregisteredPalettes.size(), 1u);
    EXPECT_EQ(host->session.unregisteredPalettes[0], 0x33743D54);
    // Because free data ran, the unload writes no abnormal-termination line.
    EXPECT_TRUE(host->recorder.debugLines.empty());
}

TEST_F(EntryPointsTest, UnloadWithoutFreeDataReportsAbnormalTermination)
{
    ASSERT_TRUE(Start());
    host->session.UnloadAddOn(false);
    ASSERT_EQ(host->recorder.debugLines.size(), 1u);
    // Skipping free data makes the unload write one debug line that names the library path.
    EXPECT_EQ(host->recorder.debugLines[0], std::string("Abnormal add-on termination (\"") + ADDON_PATH + "\")");
}

TEST_F(EntryPointsTest, UnloadAfterFreeDataIsQuiet)
{
    ASSERT_TRUE(Start());
    host->session.UnloadAddOn(true);
    EXPECT_TRUE(host->recorder.debugLines.empty());
}

// What the add-on gives back at unload, the palette object once the user
// opened it, goes inside the free-data entry, whatever fails there: the
// host's unregistering or memory. The entry answers 0, the palette is gone
// before the library is detached, and nothing escapes or leaks; the
// library's detach has nothing left to do but close its resources.
TEST(FreeDataTest, ThePaletteGoesInsideTheEntryWhateverFails)
{
    struct Case {
        const char* what;
        bool opened;
        bool unregisterFails;
        bool allocationFails;
    } cases[] = {
        {"palette never opened", false, false, false},
        {"palette opened", true, false, false},
        {"palette opened, unregistering fails", true, true, false},
        {"palette opened, memory runs out", true, false, true},
        {"palette never opened, unregistering fails", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayInLoadedHost([&](SimHost::Host& host) {
            ASSERT_TRUE(host.session.StartAddOn());
            if (c.opened) {
                // Menu command 32510, item 1, opens the palette, as the palette count checked next
                // shows.
                ASSERT_EQ(host.user.RunMenuCommand(32510, 1), NoError);
            }
            ASSERT_EQ(DG::UserInput::Palettes().size(), c.opened ? 1u : 0u);
            if (c.unregisterFails)
                host.faultPlan.FailSlot(HostSlot::UnregisterPalette, static_cast<GSErrCode>(0x81060310));
            if (c.allocationFails)
                GS::FailNthAllocation(1);
            EXPECT_EQ(host.session.Entry().freeData(), NoError);
            GS::FailNthAllocation(0);
            EXPECT_TRUE(DG::UserInput::Palettes().empty()) << "the palette outlived the free-data entry";
            // The entry was called directly, so unloading without free data must still write no
            // abnormal-termination line.
            host.session.UnloadAddOn(false);
            EXPECT_TRUE(host.recorder.debugLines.empty());
        });
    }
}

// A host that drops the add-on without the free-data entry, with memory
// running out at that moment: the abnormal-termination line is still
// written (it takes no memory), the palette goes, the host lives on.
TEST(FreeDataTest, DroppedWithoutFreeDataWhileMemoryRunsOut)
{
    // Live memory handles are counted before the host exists, and the inner block destroys the
    // host before the count is compared.
    const Int64 handles = GS::LiveMemoryHandleCount();
    {
        SimHost::Host host;
        std::string error;
        ASSERT_TRUE(host.session.LoadAddOn(ADDON_PATH, error)) << error;
        ASSERT_TRUE(host.session.StartAddOn());
        ASSERT_EQ(host.user.RunMenuCommand(32510, 1), NoError);
        // An allocation fails during the unload itself.
        GS::FailNthAllocation(1);
        host.session.UnloadAddOn(false);
        GS::FailNthAllocation(0);
        ASSERT_EQ(host.recorder.debugLines.size(), 1u);
        EXPECT_EQ(host.recorder.debugLines[0], std::string("Abnormal add-on termination (\"") + ADDON_PATH + "\")");
        EXPECT_TRUE(DG::UserInput::Palettes().empty());
    }
    EXPECT_EQ(GS::LiveMemoryHandleCount(), handles) << "leaked";
}

TEST_F(EntryPointsTest, OtherHostVersionIsRefusedNamingBoth)
{
    std::string error;
    // A library built for the other host version is refused and stays unloaded. The error text
    // names the stamps of both versions, and with HOST_VERSION 24 both host versions as well.
    EXPECT_FALSE(host->session.LoadAddOn(OTHER_ADDON_PATH, error));
    EXPECT_FALSE(host->session.AddOnLoaded());
#if HOST_VERSION == 24
    EXPECT_NE(error.find("0x00190001"), std::string::npos) << error;
    EXPECT_NE(error.find("25000"), std::string::npos) << error;
    EXPECT_NE(error.find("0x00180002"), std::string::npos) << error;
    EXPECT_NE(error.find("24000"), std::string::npos) << error;
#else
    EXPECT_NE(error.find("0x00180002"), std::string::npos) << error;
    EXPECT_NE(error.find("0x00190001"), std::string::npos) << error;
#endif
    // A missing file gives an error that contains "not found".
    EXPECT_FALSE(host->session.LoadAddOn("/nonexistent/Armbrix.so", error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST_F(EntryPointsTest, UnloadReallyUnloadsTheLibrary)
{
    ASSERT_TRUE(Start());
    host->session.UnloadAddOn(true);
    // RTLD_NOLOAD returns a handle only if the library is still loaded; closing it gives back the
    // reference this call would add.
    void* still = dlopen(ADDON_PATH, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << "the add-on stayed in memory after unloading";
    if (still != nullptr)
        dlclose(still);
    // The add-on's resource module must also be released.
    EXPECT_EQ(RSModuleOfFile(ADDON_PATH), InvalidResModule);
}

TEST_F(EntryPointsTest, TheLibraryExportsOnlyItsBinding)
{
    // A private handle, closed at the end, used only to inspect the exports.
    void* lib = dlopen(ADDON_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(dlsym(lib, "GetExportedFuncAddrs"), nullptr);
    EXPECT_NE(dlsym(lib, "SetImportedFuncAddrs"), nullptr);
    // GetResString must be exported neither under its plain name nor under its mangled C++ name.
    EXPECT_EQ(dlsym(lib, "GetResString"), nullptr);
    EXPECT_EQ(dlsym(lib, "_Z12GetResStringss"), nullptr);
    dlclose(lib);
}

}  // namespace

namespace {

// Any one failing host call during start-up and unload leaves a clean
// state: no crash, no add-on fault, no leaked handle.
TEST(EntryPointsSweepTest, EveryStartUpCallMayFail)
{
    // Each host call that start-up makes is made to fail in turn, with a no-op setup before each
    // run.
    SweepEachHostCall([](SimHost::Host&) {}, [](SimHost::Host& host) { host.session.StartAddOn(); }, 100);
}

}  // namespace
