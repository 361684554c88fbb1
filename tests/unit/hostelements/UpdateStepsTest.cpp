// What the update reads that placing does not: the slant from the request
// text, and the plane an object's user data names.
#include "addon/hostelements/PolyRoofConverter.hpp"
#include "addon/hostelements/WallJson.hpp"
#include "platform/gs/Memory.hpp"
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each case pairs a request text with the slant it must yield. Only the first yields a value, a
// numeric slantalpha member of an object. A quoted number, another key, an array at the top level,
// an unclosed object, a number beyond the double range (1e999) and empty text all give nullopt.
TEST(SlantFromRequestTest, OnlyANumericMemberOfAnObjectCounts)
{
    struct Case {
        const char* text;
        std::optional<double> slant;
    };
    for (const Case& c : {Case{R"({"internal":false,"slantalpha":1.25})", 1.25},
                          Case{R"({"slantalpha":"1.25"})", std::nullopt},
                          Case{R"({"slantangle":1.25})", std::nullopt},
                          Case{R"([1.25])", std::nullopt},
                          Case{R"({"slantalpha":1.25)", std::nullopt},
                          Case{R"({"slantalpha":1e999})", std::nullopt},
                          Case{"", std::nullopt}}) {
        // Tags any failure with the text being read, since all cases share one expectation.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WallJson::ReadSlantAlpha(c.text), c.slant);
    }
}

TEST(PlaneUserDataTest, TheFirstTwelveBytesDecideWhateverTheVersion)
{
    // The count of live handles is taken before the loop and checked again at the end. This proves
    // each handle made by BMhAllClear is released by its BMhKill, including the zero-sized one.
    const Int64 handles = GS::LiveMemoryHandleCount();
    const API_ElemPartId id{3, -1, 7};
    struct Case {
        std::vector<Int32> data;
        bool matches;
    };
    // Only the first three integers must equal the id's three fields in order. A fourth integer is
    // ignored, while a changed third value, a reversed order, or fewer than three integers fail.
    for (const Case& c : {Case{{3, -1, 7}, true}, Case{{3, -1, 7, 99}, true}, Case{{3, -1, 8}, false},
                          Case{{7, -1, 3}, false}, Case{{3, -1}, false}, Case{{}, false}}) {
        API_ElementUserData userData;
        // Zeroes every field, so the version and sign set below are the only nonzero members
        // besides the handle.
        std::memset(static_cast<void*>(&userData), 0, sizeof userData);
        userData.dataVersion = 9;  // neither version nor sign is compared
        userData.platformSign = 0x1234;
        const Int64 size = static_cast<Int64>(c.data.size() * sizeof(Int32));
        userData.dataHdl = BMhAllClear(size);
        // The empty case still gets a zero-sized handle but skips the copy, as there is nothing to
        // copy.
        if (size > 0)
            std::memcpy(*userData.dataHdl, c.data.data(), static_cast<size_t>(size));
        EXPECT_EQ(UserDataMatchesPlane(userData, id), c.matches) << c.data.size() << " integers";
        BMhKill(&userData.dataHdl);
    }
    // Fully zeroed user data has no handle at all, and it must not match either.
    API_ElementUserData none;
    std::memset(static_cast<void*>(&none), 0, sizeof none);
    EXPECT_FALSE(UserDataMatchesPlane(none, id));
    EXPECT_EQ(GS::LiveMemoryHandleCount(), handles);
}

}  // namespace
