// The two-call exchange with the wall-geometry library when the length
// query announces nothing to fetch: no reply at all, not an empty one, and
// no second call.
#include "tests/unit/hostelements/ScriptedWallLibrary.hpp"
#include "addon/hostelements/WallGeometryJob.hpp"
#include <algorithm>
#include <optional>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace WallReplyLengthTests {

TEST(WallReplyLengthTest, OnlyAPositiveLengthIsFetched)
{
    ScriptedWallLibrary library;
    const std::string reply = "{\"polygons\":[]}";
    struct Case {
        const char* name;
        std::string bytes;
        const char* announced;  // nullptr: the bytes' own length
        std::optional<std::string> text;
        std::ptrdiff_t calls;   // length query, and the fetch when one is made
    } cases[] = {
        {"an empty reply", "", nullptr, std::nullopt, 1},
        {"a length of 0 before a reply", reply, "0", std::nullopt, 1},
        {"a negative length", reply, "-1", std::nullopt, 1},
        {"a reply of one byte", "x", nullptr, std::string("x"), 2},
        {"a whole reply", reply, nullptr, reply, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.Reply(c.bytes);
        library.AnnounceLength(c.announced);
        const std::string before = library.Requests();
        const std::optional<std::string> text = FetchWallPolygonReply(BeginWallGeometryJob(), "{}");
        library.ExpectJobsEndedOnce(1);
        EXPECT_EQ(text, c.text);
        const std::string after = library.Requests();
        EXPECT_EQ(std::count(after.begin(), after.end(), '\n') - std::count(before.begin(), before.end(), '\n'), c.calls);
    }
}

}  // namespace WallReplyLengthTests
