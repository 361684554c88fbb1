// The palette works in the 16-bit sizes and positions of its client area,
// while C++ computes with int: every result goes back to 16 bits here.
#pragma once
#include "platform/gs/GSTypes.hpp"
#include <limits>

// `value` as an Int16, clamped to the nearest end of the range. The layout's
// values lie within the client area, so a value out of range would be a
// fault of the layout's arithmetic. It is clamped rather than asserted: the
// add-on runs inside the host, where a failed assertion would end the
// host's session, and an entry at the palette's edge is harmless. It is
// never wrapped, which would move the entry to the opposite side.
constexpr Int16 ClampToInt16(int value)
{
    constexpr int Lowest = std::numeric_limits<Int16>::min(), Highest = std::numeric_limits<Int16>::max();
    return static_cast<Int16>(value < Lowest ? Lowest : value > Highest ? Highest : value);
}
