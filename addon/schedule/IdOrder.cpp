#include "addon/schedule/IdOrder.hpp"
#include "addon/services/HostText.hpp"
#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the trailing run of digits begins (the text's length when it does
// not end in a digit).
size_t DigitsBegin(const std::string& s)
{
    size_t p = s.size();
    while (p > 0 && IsDigit(s[p - 1]))
        --p;
    return p;
}

// Sign of the difference of two digit runs as numbers, whatever their
// length: no run is too long to compare.
int CompareNumbers(const char* a, size_t aLen, const char* b, size_t bLen)
{
    while (aLen > 0 && *a == '0') {
        ++a;
        --aLen;
    }
    while (bLen > 0 && *b == '0') {
        ++b;
        --bLen;
    }
    if (aLen != bLen)
        return aLen < bLen ? -1 : 1;
    for (size_t i = 0; i < aLen; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

int Sign(int v) { return (v > 0) - (v < 0); }

bool IsAscii(const std::string& s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Base letters of U+00C0 to U+017F (Latin-1's letters and Latin
// Extended-A, every letter of code pages 1250 and 1252), ' ' for the two
// signs among them (multiplication and division).
const char BaseLetters[] =
    "aaaaaaaceeeeiiiidnooooo ouuuuyts"  // U+00C0
    "aaaaaaaceeeeiiiidnooooo ouuuuyty"  // U+00E0
    "aaaaaaccccccccddddeeeeeeeeeegggg"  // U+0100
    "gggghhhhiiiiiiiiiiiijjkkklllllll"  // U+0120
    "lllnnnnnnnnnoooooooorrrrrrssssss"  // U+0140
    "ssttttttuuuuuuuuuuuuwwyyyzzzzzzs"; // U+0160
static_assert(sizeof(BaseLetters) == 0x180 - 0xC0 + 1, "one base letter per code point");

// The small letter of a capital of U+00C0 to U+017F, or the letter itself.
unsigned LowerLatin(unsigned code)
{
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7)
        return code + 0x20;
    if (code == 0x178)
        return 0xFF;  // Ÿ
    const bool evenCapitals = (code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177);
    const bool oddCapitals = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    if ((evenCapitals && code % 2 == 0) || (oddCapitals && code % 2 == 1))
        return code + 1;
    return code;
}

// The order text of a UTF-8 text: ASCII letters in lower case; a letter
// with a mark as its base letter, then 0x7F and the small letter, so that
// it sorts after every text of its base letter and before the next letter
// (Č after C, before D) and letters of one base apart; anything else as its
// UTF-8 bytes, after every letter. Digits stay digits, so a trailing run of
// digits in the ID is one in its order text too.
std::string OrderText(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size() + 4);
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += LowerAscii(static_cast<char>(c));
            ++i;
            continue;
        }
        const size_t length = std::min(utf8.size() - i, static_cast<size_t>(c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2));
        const unsigned code = length == 2 && c >= 0xC0
                                  ? ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu)
                                  : 0;
        if (code < 0xC0 || code >= 0x180 || BaseLetters[code - 0xC0] == ' ') {
            out.append(utf8, i, length);
            i += length;
            continue;
        }
        i += length;
        out += BaseLetters[code - 0xC0];
        out += '\x7F';
        const unsigned lower = LowerLatin(code);
        out += static_cast<char>(0xC0 | (lower >> 6));
        out += static_cast<char>(0x80 | (lower & 0x3F));
    }
    return out;
}

// What an ID is sorted by, worked out once per ID. An ID that ends in
// digits is a member of the family of its prefix's order text and sorts as
// that text followed by "0", then by the value of its digits; any other ID
// by its order text. Equal keys of different IDs (A1 and a1, A01 and A1)
// fall back on the ID as written, byte by byte in UTF-8 (A1 before a1, A01
// before A1), and last on the stored bytes, so that no two different IDs
// ever tie and one set of IDs always sorts into one list.
struct IdKey {
    std::string text;
    size_t digitsAt = 0;  // where the trailing digits begin in `utf8`
    bool family = false;
    std::string utf8;  // the letters as written
    const std::string* stored = nullptr;
};

// An ID is kept in the host's code page, or as UTF-8 behind a mark when the
// code page lacks one of its letters; either way the order follows the
// letters themselves, so that the mark sorts nowhere, and the two hosts,
// whose code pages differ, sort alike.
IdKey MakeKey(const std::string& id)
{
    IdKey key;
    key.stored = &id;
    key.utf8 = IsAscii(id) ? id : HostText::FromText(id, std::string::npos).ToUtf8();
    key.digitsAt = DigitsBegin(key.utf8);
    key.family = key.digitsAt < key.utf8.size();
    key.text = OrderText(key.utf8.substr(0, key.digitsAt));
    if (key.family)
        key.text += '0';
    return key;
}

int CompareKeys(const IdKey& a, const IdKey& b)
{
    if (const int c = a.text.compare(b.text))
        return Sign(c);
    if (a.family && b.family) {
        const int c = CompareNumbers(a.utf8.data() + a.digitsAt, a.utf8.size() - a.digitsAt, b.utf8.data() + b.digitsAt,
                                     b.utf8.size() - b.digitsAt);
        if (c != 0)
            return c;
    }
    if (const int c = a.utf8.compare(b.utf8))
        return Sign(c);
    return Sign(a.stored->compare(*b.stored));
}

}  // namespace

int CompareIds(const std::string& a, const std::string& b) { return CompareKeys(MakeKey(a), MakeKey(b)); }

bool BubbleOrderByIds(const std::vector<const std::string*>& ids, std::vector<Int32>& order,
                      const std::function<bool(Int32)>& beforePass)
{
    const Int32 count = static_cast<Int32>(ids.size());
    order.resize(ids.size());
    for (Int32 i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    if (count == 0)
        return true;
    // The bubble sort's first pass: the whole sort is done in it.
    if (!beforePass(1))
        return false;
    std::vector<IdKey> keys;
    keys.reserve(ids.size());
    for (const std::string* id : ids)
        keys.push_back(MakeKey(*id));
    // CompareIds is an order, so a stable sort leaves what the bubble sort's
    // exchanges of neighbours would: equal IDs keep their places.
    std::stable_sort(order.begin(), order.end(), [&](Int32 a, Int32 b) {
        return CompareKeys(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]) < 0;
    });
    return true;
}
