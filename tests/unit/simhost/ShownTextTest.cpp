// What the report and the messages show of texts and numbers: nothing a
// terminal acts on, nothing that looks like something else, and every
// difference between two numbers.
#include "simhost/core/ShortestNumber.hpp"
#include "simhost/scenario/Json.hpp"
#include <gtest/gtest.h>
#include <limits>

namespace {

// One row of the table: a label printed on failure, the raw bytes handed to Printable, and the
// exact text it must return.
struct ShownCase {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(ShownTextTest, TextsShowWhatIsThere)
{
    const std::vector<ShownCase> cases = {
        {"plain", "north wall \xC5\xA1", "north wall \xC5\xA1"},
        {"control", "a\x1B[2J\n", "a\\x1B[2J\\x0A"},
        {"secondControlSet", "\xC2\x9B" "1m", "\\u009B1m"},
        {"notUtf8", "a\xFF", "a\\xFF"},
        {"zeroWidthSpace", "north\xE2\x80\x8B wall", "north\\u200B wall"},
        {"zeroWidthJoiners", "\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0", "\\u200C\\u200D\\u2060"},
        {"directionMarks", "\xE2\x80\x8E\xE2\x80\x8F", "\\u200E\\u200F"},
        {"embeddingsAndOverrides", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
         "\\u202A\\u202B\\u202C\\u202D\\u202E"},
        {"isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
        {"lineAndParagraphSeparators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
        {"byteOrderMarkInside", "A\xEF\xBB\xBF" "1", "A\\uFEFF1"},
        // Their neighbours are ordinary text.
        {"neighbours", "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5\xEF\xBB\xBE", "\xE2\x80\x90\xE2\x80\xAF\xE2\x81\xA5\xEF\xBB\xBE"},
    };
    for (const ShownCase& c : cases)
        EXPECT_EQ(SimHost::Printable(c.text), c.shown) << c.name;
}

struct NumberCase {
    double value;
    const char* shown;
};

// Each value must print with the fewest digits that still read back as the same double: 3.6 keeps
// two, while 0.1 + 0.2 needs seventeen because any shorter text parses to 0.3.
TEST(ShownTextTest, NumbersShowEveryDifferenceAndNoMoreDigits)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const NumberCase& c : {NumberCase{1, "1"}, NumberCase{0.25, "0.25"}, NumberCase{3.6, "3.6"},
                                NumberCase{-0.0, "0"}, NumberCase{1e-6, "1e-06"}, NumberCase{1e308, "1e+308"},
                                NumberCase{1.0000000000000002, "1.0000000000000002"},
                                NumberCase{0.1 + 0.2, "0.30000000000000004"},
                                NumberCase{123456789.12345678, "123456789.12345678"},
                                NumberCase{2.0 / 3.0, "0.6666666666666666"}, NumberCase{inf, "inf"}}) {
        EXPECT_EQ(SimHost::ShortestNumber(c.value), c.shown) << c.shown;
        // Only finite values are read back; inf is checked by its text alone.
        if (std::isfinite(c.value)) {
            // Negative zero prints as "0", which strtod reads as positive zero, so any zero is
            // compared against 0.0.
            EXPECT_EQ(std::strtod(SimHost::ShortestNumber(c.value).c_str(), nullptr), c.value == 0 ? 0.0 : c.value);
        }
    }
}

}  // namespace
