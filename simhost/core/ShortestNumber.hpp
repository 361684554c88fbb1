// Numbers as the report and the messages show them.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace SimHost {

// The fewest significant digits (fifteen at least, seventeen at most) that
// read back as the same double: two values that differ, however little,
// are shown apart (1 and 1.0000000000000002), while a value written with
// few digits keeps them (1, 0.25, 3.6). 0 has no sign.
inline std::string ShortestNumber(double value)
{
    char text[40];
    if (value == 0)
        return "0";
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (!std::isfinite(value) || std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

}  // namespace SimHost
