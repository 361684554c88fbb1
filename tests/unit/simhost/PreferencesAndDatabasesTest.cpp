// The add-on's stored preferences (kept in a file between hosts, read no
// further than the caller's buffer) and the detail drawings the host keeps.
#include "platform/api/HostRequests.hpp"
#include "platform/gs/Memory.hpp"
#include "simhost/core/SimHost.hpp"
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace PreferencesAndDatabasesTests {

template <HostSlot S> HostSlotFn<S> Slot(const SimHost::Host& host)
{
    return reinterpret_cast<HostSlotFn<S>>(host.Table()[static_cast<UInt32>(S)]);
}

GSErrCode Database(SimHost::Host& host, const char (&code)[5], void* p1)
{
    return Slot<HostSlot::Database>(host)(nullptr, RequestCode(code), p1, nullptr, nullptr);
}

TEST(PreferencesTest, KeptInTheInstallationsFileAndNeverReadPastTheBuffer)
{
    // mkstemp makes a name no other run holds; closing the descriptor and removing the file leaves
    // that path empty, so the first host starts with no stored record.
    char path[] = "/tmp/simhost_prefs_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::remove(path);
    {
        // The first host finds no record in the file: it reports version 0 and size 0, stores an
        // 8-byte record under version 256, and refuses a nonzero size with a null data pointer.
        SimHost::Host host;
        host.preferences.SetFile(path);
        Int32 version = -1, size = -1;
        // A null buffer asks only for the stored version and size, so no sign pointer is needed
        // either.
        EXPECT_EQ(Slot<HostSlot::GetPreferences>(host)(nullptr, &version, &size, nullptr, nullptr), NoError);
        EXPECT_EQ(version, 0);
        EXPECT_EQ(size, 0);
        const unsigned char record[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(Slot<HostSlot::SetPreferences>(host)(nullptr, 256, 8, record), NoError);
        EXPECT_EQ(Slot<HostSlot::SetPreferences>(host)(nullptr, 256, 8, nullptr), APIERR_BADPARS);
    }
    {
        // A second host set to the same path reads the record the first one wrote, so the record
        // is kept in the file and not in the host object.
        SimHost::Host host;
        host.preferences.SetFile(path);
        Int32 version = 0, size = 0;
        EXPECT_EQ(Slot<HostSlot::GetPreferences>(host)(nullptr, &version, &size, nullptr, nullptr), NoError);
        EXPECT_EQ(version, 256);
        EXPECT_EQ(size, 8);
        unsigned char buffer[8] = {};
        UInt16 sign = 0;
        // The caller offers room for 4 of the 8 stored bytes: the host copies the first 4, reports
        // 4 back, and leaves the rest of the zeroed buffer untouched.
        size = 4;
        EXPECT_EQ(Slot<HostSlot::GetPreferences>(host)(nullptr, &version, &size, buffer, &sign), NoError);
        EXPECT_EQ(size, 4);
        // The sign comes back filled in even though SetPreferences was given none.
        EXPECT_EQ(sign, 0x5757);
        EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 8), (std::vector<unsigned char>{1, 2, 3, 4, 0, 0, 0, 0}));
        // A null version pointer is refused even when the size, buffer and sign pointers are all
        // given.
        EXPECT_EQ(Slot<HostSlot::GetPreferences>(host)(nullptr, nullptr, &size, buffer, &sign), APIERR_BADPARS);
    }
    // Removing the file again keeps the next run from finding this run's record.
    std::remove(path);
}

TEST(PreferencesTest, FileTextRoundTripsAndRefusesDamage)
{
    SimHost::PreferencesRecord r;
    r.version = 256;
    r.platformSign = 0x4D4D;
    r.bytes = {0, 255, 16};
    // Encode and Decode must give back the same version, sign and bytes, including the byte values
    // 0 and 255.
    const std::string text = SimHost::Preferences::Encode(r);
    const auto back = SimHost::Preferences::Decode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->version, 256);
    EXPECT_EQ(back->platformSign, 0x4D4D);
    EXPECT_EQ(back->bytes, r.bytes);
    // Each text here must decode to nothing: an empty text, another format number, a byte count
    // that disagrees with the hex, a sign value Decode refuses, an unknown head word, and a whole
    // record with anything after it.
    for (const char* damaged : {"", "armbrix-preferences 2\n256 22359 0\n", "armbrix-preferences 1\n256 22359 3\n00ff\n",
                                "armbrix-preferences 1\n256 99999 0\n", "other 1\n256 22359 0\n",
                                // A record a run wrote, and more after it.
                                "armbrix-preferences 1\n256 22359 1\n0f\nnotes", "armbrix-preferences 1\n256 22359 1\n0f\n\n",
                                "armbrix-preferences 1\n256 22359 1\n0f\narmbrix-preferences 1\n256 22359 1\n0f\n"})
        EXPECT_FALSE(SimHost::Preferences::Decode(damaged).has_value()) << damaged;
}

TEST(DatabasesTest, DetailDrawingsAreMadeListedReadAndShown)
{
    // The count is taken before the host exists, so the check at the end shows every handle made
    // for these requests was released with the host.
    const Int64 handles = GS::LiveMemoryHandleCount();
    {
        SimHost::Host host;
        API_DatabaseInfo info;
        std::memset(static_cast<void*>(&info), 0, sizeof info);
        info.typeID = APIWind_DetailID;
        // The 7 UTF-16 units are copied without a terminator; the zeroed struct supplies it, so
        // the name reads as "B1 beam".
        std::memcpy(info.name, u"B1 beam", 7 * sizeof(char16_t));
        std::memcpy(info.ref, u"B1", 2 * sizeof(char16_t));
        // NDAT writes the new drawing's id back into info, which is later used to show that
        // drawing.
        ASSERT_EQ(Database(host, "NDAT", &info), NoError);
        EXPECT_NE(std::memcmp(&info.databaseUnId, &APINULLGuid, sizeof(API_Guid)), 0);

        GS::Array<API_Guid> ids;
        ASSERT_EQ(Database(host, "GDDI", &ids), NoError);
        ASSERT_EQ(ids.GetSize(), 1u);
        API_DatabaseInfo read;
        std::memset(static_cast<void*>(&read), 0, sizeof read);
        read.databaseUnId = ids[0];
        ASSERT_EQ(Database(host, "GDBI", &read), NoError);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(read.name)), u"B1 beam");
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(read.ref)), u"B1");
        read.databaseUnId = host.model.NewGuid();
        // A fresh id the host never gave to a drawing makes GDBI fail with APIERR_BADID.
        EXPECT_EQ(Database(host, "GDBI", &read), APIERR_BADID);

        // The window shows the drawing, which lists only its own elements,
        // and switches back to the floor plan.
        host.model.Add(API_ObjectID);
        API_DatabaseInfo plan;
        std::memset(static_cast<void*>(&plan), 0, sizeof plan);
        ASSERT_EQ(Database(host, "GDAT", &plan), NoError);
        ASSERT_EQ(Slot<HostSlot::Automate>(host)(nullptr, RequestCode("CHWD"), &info, nullptr, nullptr), NoError);
        API_DatabaseInfo current;
        std::memset(static_cast<void*>(&current), 0, sizeof current);
        ASSERT_EQ(Database(host, "GDAT", &current), NoError);
        EXPECT_EQ(current.typeID, APIWind_DetailID);
        EXPECT_EQ(std::memcmp(&current.databaseUnId, &info.databaseUnId, sizeof(API_Guid)), 0);
        GS::Array<API_Guid> objects;
        // While the detail is current, listing objects finds none, because the object lies on the
        // floor plan.
        EXPECT_EQ(Slot<HostSlot::ListElementsByType>(host)(nullptr, API_ObjectID, &objects, 0, 0, APINULLGuid), NoError);
        EXPECT_EQ(objects.GetSize(), 0u);
        ASSERT_EQ(Slot<HostSlot::Automate>(host)(nullptr, RequestCode("CHWD"), &plan, nullptr, nullptr), NoError);
        EXPECT_EQ(host.model.databaseType, APIWind_FloorPlanID);
        EXPECT_EQ(Slot<HostSlot::ListElementsByType>(host)(nullptr, API_ObjectID, &objects, 0, 0, APINULLGuid), NoError);
        EXPECT_EQ(objects.GetSize(), 1u);

        info.typeID = APIWind_SectionID;
        // A section type is refused by NDAT, and so is a null info; neither refusal counts as a
        // fault of the add-on.
        EXPECT_EQ(Database(host, "NDAT", &info), APIERR_BADPARS);
        EXPECT_EQ(Database(host, "NDAT", nullptr), APIERR_BADPARS);
        EXPECT_TRUE(host.recorder.faults.empty());
    }
    EXPECT_EQ(GS::LiveMemoryHandleCount(), handles);
}

}  // namespace PreferencesAndDatabasesTests
