// The order of group IDs.
#pragma once
#include "platform/api/APIdefs.hpp"
#include <functional>
#include <string>
#include <vector>

// Order of two group IDs: greater than 0 when a goes after b, 0 only for
// the same ID. IDs that both end in digits after the same prefix go by the
// value of those digits, of any length; all others by their letters,
// whichever way the ID is kept as 8-bit text: ASCII letters without case, a
// letter with a mark right after its base letter (C, Č, D; O, Ø, P). The
// prefix is compared by the same letters, so A9, a10 and A11 are one run of
// numbers. An order over every set of IDs: the IDs ending in digits after
// one prefix sort together, where the prefix followed by a 0 would, then by
// value (a9, a10, a1b), and IDs equal in letters and value by the ID as
// written (A1 before a1, A01 before A1). Where no ID continues another
// one's prefix with a digit, this is the plain rule (by value after the
// same prefix, else the texts without case) with its ties broken.
int CompareIds(const std::string& a, const std::string& b);

// The order in which a bubble sort by CompareIds (neighbours exchanged when
// the earlier goes after the later) leaves `ids`: positions into `ids`.
// `beforePass` is called with 1 before the sort, which is done in one
// step: CompareIds is an order, so a stable sort gives the bubble sort's
// result. When it returns false nothing is sorted and this returns false.
// Each ID's sort key is worked out once, so the sort takes n log n
// comparisons of keys whatever the letters.
bool BubbleOrderByIds(const std::vector<const std::string*>& ids, std::vector<Int32>& order,
                      const std::function<bool(Int32)>& beforePass);
