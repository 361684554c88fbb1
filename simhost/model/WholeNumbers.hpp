// Whole numbers taken from reals: GDL parameters, record fields the add-on
// writes. A real beyond the range of the integer it becomes (2^31, 1e308,
// an infinity, NaN) makes a plain cast undefined, so every such conversion
// in the host goes through one of these.
#pragma once
#include "platform/api/APIdefs.hpp"
#include <optional>

namespace SimHost {

// The value truncated toward zero, when that lies within [low, high]; none
// for NaN and for a value beyond the range.
inline std::optional<Int32> WholeNumberWithin(double value, Int32 low, Int32 high)
{
    // Compared as reals before the cast: every Int32 is exact as a double,
    // and a value that truncates to `low` or `high` passes.
    if (!(value > static_cast<double>(low) - 1.0) || !(value < static_cast<double>(high) + 1.0))
        return std::nullopt;
    return static_cast<Int32>(value);
}

// The value truncated toward zero and held to [low, high]: a value beyond
// either end (an infinity too) gives that end, NaN gives `low`.
inline Int32 WholeNumberHeldTo(double value, Int32 low, Int32 high)
{
    if (const std::optional<Int32> n = WholeNumberWithin(value, low, high))
        return *n;
    return value >= static_cast<double>(high) ? high : low;
}

}  // namespace SimHost
