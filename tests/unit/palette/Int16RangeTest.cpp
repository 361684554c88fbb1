// The palette's way back from int arithmetic to its 16-bit sizes: exact
// inside the range, clamped to the nearer end outside it, never wrapped.
#include "addon/palette/Int16Range.hpp"
#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(ClampToInt16Test, KeepsInRangeValuesAndClampsTheRest)
{
    const struct {
        int value;
        Int16 expected;
    } cases[] = {
        {0, 0},           {-1, -1},         {32767, 32767},   {-32768, -32768}, {32768, 32767},
        {-32769, -32768}, {65536, 32767},   {INT_MAX, 32767}, {INT_MIN, -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToInt16(c.value), c.expected) << c.value;
    static_assert(ClampToInt16(40000) == 32767, "usable in constant expressions");
}

}  // namespace
