#include "simhost/scenario/Json.hpp"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace SimHost {

size_t Utf8SequenceAt(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80)
        return 1;
    // The second byte's range rules out overlong forms, the surrogates and
    // code points beyond U+10FFFF.
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(at + k) < 0x80 || byte(at + k) > 0xBF)
            return 0;
    return length;
}

bool IsUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t n = Utf8SequenceAt(text, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

namespace {

// The code point of the three-byte UTF-8 sequence at `at`.
unsigned CodePoint3(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]) & 0xFFu; };
    return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
}

// The characters that show nothing themselves yet change what is shown:
// zero-width spaces and joiners, the direction marks, embeddings,
// overrides and isolates, which reorder the text around them, the line
// and paragraph separators, and the byte-order mark. "north\u200B wall"
// looks as "north wall" does.
bool IsInvisibleFormat(unsigned c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || c == 0x2060 ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string Printable(const std::string& text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t n = Utf8SequenceAt(text, at);
        const auto c = static_cast<unsigned char>(text[at]);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++at;
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            // U+0080 to U+009F, the second set of control characters
            // (U+009B begins an escape sequence as ESC [ does).
            char code[7];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(text[at + 1]));
            out += code;
            at += n;
        } else if (n == 3 && IsInvisibleFormat(CodePoint3(text, at))) {
            char code[7];
            std::snprintf(code, sizeof code, "\\u%04X", CodePoint3(text, at));
            out += code;
            at += n;
        } else {
            out.append(text, at, n);
            at += n;
        }
    }
    return out;
}

namespace {

// What is wrong with a text or key that is not UTF-8: the first bad byte,
// with what comes before it, escaped.
std::string NotUtf8(const char* what, const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && Utf8SequenceAt(text, at) != 0)
        at += Utf8SequenceAt(text, at);
    const size_t from = at > 30 ? at - 30 : 0;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[at]));
    return std::string(what) + " that is not valid UTF-8: byte " + hex + " after \"" + (from > 0 ? "..." : "") +
           text.substr(from, at - from) + "\"";
}

int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The \u escape's four hex digits at `at`: the UTF-16 unit, -1 when they
// are not hex, -2 when the file ends first.
template <typename Iter> int HexUnit(Iter& at, Iter end)
{
    int unit = 0;
    for (int i = 0; i < 4; ++i, ++at) {
        if (at == end)
            return -2;
        const int digit = HexDigit(*at);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Why the parser stops in a text (or key: `what`) that begins at `at`: a
// control character or an escape JSON does not have. Empty when the text
// runs on to the end of the file.
template <typename Iter> std::string TextFault(Iter at, Iter end, const std::string& what = "a text")
{
    const std::string escapes = "\"\\/bfnrt";
    while (at != end && *at != '"') {
        const auto c = static_cast<unsigned char>(*at++);
        if (c < 0x20)
            return what + " with a control character in it: write it as an escape (\\n, \\t, \\u001B)";
        if (c != '\\')
            continue;
        if (at == end)
            return "";
        const char e = *at++;
        if (escapes.find(e) != std::string::npos)
            continue;
        if (e != 'u')
            return what + " with the escape \\" + e + ", which JSON does not have";
        const int unit = HexUnit(at, end);
        if (unit == -2)
            return "";
        if (unit == -1)
            return what + " with a \\u escape that is not four hex digits";
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return what + " with a \\u escape of the second half of a surrogate pair (\\uDC00 to \\uDFFF) alone";
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            bool pair = at != end && *at == '\\';
            if (pair && ++at != end)
                pair = *at++ == 'u';
            if (at == end)
                return "";
            const int second = pair ? HexUnit(at, end) : -1;
            if (second == -2)
                return "";
            if (second < 0xDC00 || second > 0xDFFF)
                return what + " with a \\u escape of the first half of a surrogate pair (\\uD800 to \\uDBFF) without "
                       "the second (\\uDC00 to \\uDFFF) after it";
        }
    }
    return "";
}

// Far deeper than any scenario nests (a dialog's action nests five
// levels); the parser recurses once per level, so a deeper text is refused
// at the level that goes too deep.
constexpr int MaxNesting = 32;

// What the reader refused, and where: the first refusal counts.
struct Problem {
    int line = 0;
    std::string reason;
};

// A picojson parse context that records the line of each value by path.
// What it refuses (a number a double cannot hold, too deep a nesting) it
// names in `problem`. The parser goes on after a refused number (it does
// not look at what set_number answers), so the value stays null and the
// document is refused afterwards.
template <typename Iter> class LineContext {
public:
    LineContext(picojson::value* out, std::map<std::string, int>* lines, picojson::input<Iter>* in, Iter end,
                std::string path, Problem* problem, int depth = 0)
        : out(out), lines(lines), in(in), end(end), path(std::move(path)), problem(problem), depth(depth)
    {
    }
    bool set_null() { Mark(); *out = picojson::value(); return true; }
    bool set_bool(bool b) { Mark(); *out = picojson::value(b); return true; }
    bool set_number(double f)
    {
        Mark();
        if (!std::isfinite(f))
            return Refuse("a number beyond the range of a double (about 1.8e308)");
        *out = picojson::value(f);
        return true;
    }
    bool parse_string(picojson::input<Iter>& input)
    {
        Mark();
        *out = picojson::value(picojson::string_type, false);
        const Iter start = input.cur();
        if (!picojson::_parse_string(out->get<std::string>(), input)) {
            // A text the file's end cuts off is told as such afterwards.
            const std::string fault = TextFault(start, end);
            return fault.empty() ? false : Refuse(fault);
        }
        if (!IsUtf8(out->get<std::string>()))
            return Refuse(NotUtf8("a text", out->get<std::string>()));
        return true;
    }
    bool parse_array_start()
    {
        Mark();
        if (depth >= MaxNesting)
            return Refuse("lists and objects nested deeper than " + std::to_string(MaxNesting) + " levels");
        *out = picojson::value(picojson::array_type, false);
        return true;
    }
    bool parse_array_item(picojson::input<Iter>& input, size_t index)
    {
        picojson::array& a = out->get<picojson::array>();
        a.push_back(picojson::value());
        LineContext child(&a.back(), lines, &input, end, path + "[" + std::to_string(index) + "]", problem, depth + 1);
        return picojson::_parse(child, input);
    }
    bool parse_array_stop(size_t) { return true; }
    bool parse_object_start()
    {
        Mark();
        if (depth >= MaxNesting)
            return Refuse("lists and objects nested deeper than " + std::to_string(MaxNesting) + " levels");
        *out = picojson::value(picojson::object_type, false);
        return KeyAhead(false);
    }
    bool parse_object_item(picojson::input<Iter>& input, const std::string& key)
    {
        picojson::object& o = out->get<picojson::object>();
        const std::string at = path.empty() ? key : path + "." + key;
        if (!IsUtf8(key))
            return Refuse(NotUtf8("a key", key));
        // The parser would keep the last of two values silently.
        if (o.count(key) != 0)
            return Refuse("the key '" + key + "' is given twice in one object (first on line " +
                          std::to_string((*lines)[at]) + ")");
        LineContext child(&o[key], lines, &input, end, at, problem, depth + 1);
        return picojson::_parse(child, input) && KeyAhead(true);
    }
    bool parse_object_stop() { return true; }

private:
    void Mark() { (*lines)[path] = in->line(); }
    bool Refuse(const std::string& reason, int line = 0)
    {
        if (problem->reason.empty())
            *problem = {line > 0 ? line : in->line(), reason};
        return false;
    }
    // The parser reads an object's keys itself and only says that it
    // stopped: the key to come (after the '{', or after an item and its
    // ',') is looked at first, so that it is refused naming its fault as a
    // text is.
    bool KeyAhead(bool afterItem)
    {
        Iter at = in->cur();
        int line = in->line();
        const auto skipWhiteSpace = [&] {
            for (; at != end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r'); ++at)
                line += *at == '\n' ? 1 : 0;
        };
        skipWhiteSpace();
        if (afterItem) {
            if (at == end || *at != ',')
                return true;
            ++at;
            skipWhiteSpace();
        }
        if (at == end || *at != '"')
            return true;
        const std::string fault = TextFault(++at, end, "a key");
        return fault.empty() || Refuse(fault, line);
    }
    picojson::value* out;
    std::map<std::string, int>* lines;
    picojson::input<Iter>* in;
    Iter end;  // the text's end, for what a text the parser stopped in holds
    std::string path;
    Problem* problem;
    int depth;
};

}  // namespace

JsonDocument JsonDocument::Parse(const std::string& file, const std::string& text)
{
    JsonDocument doc;
    doc.file = file;
    // A byte-order mark some editors put first says nothing in UTF-8.
    const std::string bom = "\xEF\xBB\xBF";
    const size_t start = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    if (text.find_first_not_of(" \t\r\n", start) == std::string::npos)
        throw ScenarioError(file, 0, text.empty() ? "the scenario file is empty" : "the scenario file holds only white space");
    using Iter = std::string::const_iterator;
    picojson::input<Iter> in(text.begin() + static_cast<std::ptrdiff_t>(start), text.end());
    Problem problem;
    LineContext<Iter> ctx(&doc.root, &doc.lines, &in, text.end(), "", &problem);
    const bool parsed = picojson::_parse(ctx, in);
    if (!problem.reason.empty())
        throw ScenarioError(file, problem.line, problem.reason);
    if (!parsed) {
        std::string near;
        int c = in.getc();
        if (c == -1)
            throw ScenarioError(file, in.line(), "the file ends too early: a list, an object, a text or a value is not finished");
        for (int i = 0; i < 20 && c != -1 && c != '\n'; ++i, c = in.getc())
            near.push_back(static_cast<char>(c));
        throw ScenarioError(file, in.line(), "JSON syntax error near: " + near);
    }
    in.skip_ws();
    if (in.getc() != -1)
        throw ScenarioError(file, in.line(), "text after the end of the JSON document");
    return doc;
}

JsonDocument JsonDocument::Load(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw ScenarioError(path, 0, "no such scenario file");
    if (S_ISDIR(info.st_mode))
        throw ScenarioError(path, 0, "is a folder, not a scenario file");
    // A device or a pipe may never end (/dev/zero): only a file is read.
    if (!S_ISREG(info.st_mode))
        throw ScenarioError(path, 0, "is not a regular file, not a scenario file");
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    // An empty file inserts nothing, which fails the stream it goes to:
    // the file's own stream tells whether it was read.
    if (f)
        ss << f.rdbuf();
    if (!f || f.bad())
        throw ScenarioError(path, 0, "cannot read the scenario file");
    return Parse(path, ss.str());
}

int JsonDocument::LineOf(const std::string& path) const
{
    // The nearest recorded ancestor gives the line when the value itself is absent.
    std::string p = path;
    while (true) {
        auto it = lines.find(p);
        if (it != lines.end())
            return it->second;
        size_t cut = p.find_last_of(".[");
        if (cut == std::string::npos)
            return p.empty() ? 1 : LineOf("");
        p = p.substr(0, cut);
    }
}

void JsonDocument::Fail(const std::string& path, const std::string& reason) const
{
    throw ScenarioError(file, LineOf(path), reason);
}

JsonObject::JsonObject(const JsonDocument& doc, const picojson::value& value, std::string path)
    : doc(doc), object(nullptr), path(std::move(path))
{
    if (!value.is<picojson::object>())
        doc.Fail(this->path, (this->path.empty() ? std::string("the scenario") : "'" + this->path + "'") +
                                 " must be a JSON object");
    object = &value.get<picojson::object>();
}

const picojson::value* JsonObject::Get(const std::string& key) const
{
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

bool JsonObject::Has(const std::string& key) const { return Get(key) != nullptr; }

void JsonObject::Fail(const std::string& key, const std::string& reason) const { doc.Fail(PathOf(key), reason); }

std::string JsonObject::String(const std::string& key, const std::string& fallback) const
{
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return fallback;
    if (!v->is<std::string>())
        Fail(key, "'" + PathOf(key) + "' must be a text");
    return v->get<std::string>();
}

double JsonObject::Number(const std::string& key, double fallback) const
{
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return fallback;
    if (!v->is<double>())
        Fail(key, "'" + PathOf(key) + "' must be a number");
    return v->get<double>();
}

namespace {

// Whether a double is a whole number that an Int64 holds (2^63 itself
// does not fit, -2^63 does).
bool IsInt64(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && std::floor(d) == d; }

}  // namespace

Int64 JsonObject::Integer(const std::string& key, Int64 fallback) const
{
    if (!Has(key))
        return fallback;
    double d = Number(key);
    if (!IsInt64(d))
        Fail(key, "'" + PathOf(key) + "' must be a whole number");
    return static_cast<Int64>(d);
}

Int64 JsonObject::IntegerIn(const std::string& key, Int64 fallback, Int64 low, Int64 high) const
{
    if (!Has(key))
        return fallback;
    const double d = Number(key);
    if (!IsInt64(d) || static_cast<Int64>(d) < low || static_cast<Int64>(d) > high)
        Fail(key, "'" + PathOf(key) + "' must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high));
    return static_cast<Int64>(d);
}

Int16 JsonObject::Short(const std::string& key, Int16 fallback) const
{
    const Int64 n = Integer(key, fallback);
    if (n < -32768 || n > 32767)
        Fail(key, "'" + PathOf(key) + "' must be a whole number from -32768 to 32767");
    return static_cast<Int16>(n);
}

UInt32 JsonObject::Code(const std::string& key, UInt32 fallback) const
{
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return fallback;
    // A code is 32 bits, written as the unsigned number or as the signed
    // one the host's error codes are.
    if (v->is<double>() && IsInt64(v->get<double>()) && v->get<double>() >= -2147483648.0 &&
        v->get<double>() <= 4294967295.0)
        return static_cast<UInt32>(static_cast<Int64>(v->get<double>()));
    if (v->is<std::string>()) {
        // strtoull takes a sign and wraps a negative number round, and
        // skips white space: a code is digits alone.
        const std::string& s = v->get<std::string>();
        char* end = nullptr;
        errno = 0;
        unsigned long long n = std::strtoull(s.c_str(), &end, 0);
        if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0])) && end != nullptr && *end == '\0' &&
            errno == 0 && n <= 0xFFFFFFFFull)
            return static_cast<UInt32>(n);
    }
    Fail(key, "'" + PathOf(key) + "' must be a code of 32 bits: a whole number or a text such as \"0x81060001\"");
}

bool JsonObject::Bool(const std::string& key, bool fallback) const
{
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return fallback;
    if (!v->is<bool>())
        Fail(key, "'" + PathOf(key) + "' must be true or false");
    return v->get<bool>();
}

const picojson::array& JsonObject::Array(const std::string& key) const
{
    static const picojson::array empty;
    const picojson::value* v = Get(key);
    if (v == nullptr)
        return empty;
    if (!v->is<picojson::array>())
        Fail(key, "'" + PathOf(key) + "' must be a list");
    return v->get<picojson::array>();
}

JsonObject JsonObject::Object(const std::string& key) const
{
    const picojson::value* v = Get(key);
    if (v == nullptr)
        Fail(key, "'" + PathOf(key) + "' is missing");
    return JsonObject(doc, *v, PathOf(key));
}

JsonObject JsonObject::Item(const std::string& key, USize index) const
{
    return JsonObject(doc, Array(key).at(index), PathOf(key) + "[" + std::to_string(index) + "]");
}

std::string JsonObject::ItemString(const std::string& key, USize index) const
{
    const picojson::value& v = Array(key).at(index);
    if (!v.is<std::string>())
        doc.Fail(PathOf(key) + "[" + std::to_string(index) + "]", "'" + PathOf(key) + "' must list texts");
    return v.get<std::string>();
}

void JsonObject::Only(std::initializer_list<const char*> allowed) const
{
    for (const auto& kv : *object) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || kv.first == a;
        if (!ok)
            Fail(kv.first, "unknown key '" + kv.first + "'" + (path.empty() ? "" : " in '" + path + "'"));
    }
}

}  // namespace SimHost
