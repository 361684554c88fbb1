// The one value of pi, and of its half, for every layer, each file taking
// them with `using GS::Pi` / `using GS::HalfPi`.
#pragma once

namespace GS {
constexpr double Pi = 3.14159265358979323846;
// A right angle: an upright wall's slant, a quarter turn. Halving is exact,
// so HalfPi * k equals k * Pi / 2 to the last bit.
constexpr double HalfPi = Pi / 2;
}
