/*
 * Reads a line-based library container text. It holds a container line with a quoted title, and
 * part lines each followed by parameter lines until an end line; blank lines and lines starting
 * with '#' are skipped. LineReader splits a line into words, quoted texts and numbers.
 * ReadPartLine, ReadParameterLine and ReadArrayValues each parse one shape and give a message on
 * failure, which ReadLibraryContainer prefixes with the path and line number. The first fault ends
 * the read.
 */
#include "simhost/library/LibraryContainer.hpp"
#include "simhost/model/WholeNumbers.hpp"
#include "platform/gs/CH.hpp"
#include <limits>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace SimHost {

namespace {

// Reads one line from pos onward; words end at a space, tab or carriage return, so a file with
// CRLF line endings, read with getline, parses the same.
struct LineReader {
    std::string text;
    size_t pos = 0;

    void SkipSpace()
    {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r'))
            ++pos;
    }
    bool AtEnd()
    {
        SkipSpace();
        return pos >= text.size();
    }
    bool Word(std::string& out)
    {
        SkipSpace();
        size_t b = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != '\r')
            ++pos;
        out = text.substr(b, pos - b);
        return !out.empty();
    }
    bool Quoted(std::string& out)
    {
        SkipSpace();
        if (pos >= text.size() || text[pos] != '"')
            return false;
        out.clear();
        // A backslash takes the next character literally except n, which becomes a newline; a
        // backslash as the very last character is kept. A text without a closing quote is refused.
        for (++pos; pos < text.size(); ++pos) {
            char c = text[pos];
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c == '\\' && pos + 1 < text.size()) {
                char n = text[++pos];
                out.push_back(n == 'n' ? '\n' : n);
            } else {
                out.push_back(c);
            }
        }
        return false;
    }
    bool Number(double& out)
    {
        std::string w;
        if (!Word(w))
            return false;
        char* end = nullptr;
        out = std::strtod(w.c_str(), &end);
        // The whole word must be a number: "12" and "1e3" pass, "12mm" fails.
        return end != nullptr && *end == '\0';
    }
};

// A `part` line's name, unique ID and part type; false with the fault.
bool ReadPartLine(LineReader& r, LibraryPartDef& def, std::string& why)
{
    double type = 0;
    if (!r.Word(def.name)) {
        why = "part needs a name";
        return false;
    }
    if (!r.Quoted(def.uniqueId) || def.uniqueId.empty()) {
        why = "part '" + def.name + "' has no unique ID";
        return false;
    }
    if (!r.Number(type)) {
        why = "part '" + def.name + "' needs a part type";
        return false;
    }
    const std::optional<Int32> partType =
        WholeNumberWithin(type, std::numeric_limits<Int32>::min(), std::numeric_limits<Int32>::max());
    // Comparing with the value read refuses any part type the conversion did not keep exactly, so
    // 2.5 is refused whatever the conversion makes of it.
    if (!partType || *partType != type) {
        why = "part '" + def.name + "' needs a whole number as its part type";
        return false;
    }
    def.partType = *partType;
    return true;
}

// An array's `<rows> <cols> :` and its values (those left out are 0 or
// empty); false with the fault.
bool ReadArrayValues(const std::string& kw, LineReader& r, const std::string& where, GdlParam& p, std::string& why)
{
    double rows = 0, cols = 0;
    std::string colon;
    if (!r.Number(rows) || !r.Number(cols) || !r.Word(colon) || colon != ":") {
        why = where + " needs '<rows> <cols> :'";
        return false;
    }
    // Whole numbers of a size the host makes room for.
    const std::optional<Int32> dim1 = WholeNumberWithin(rows, 0, MaxArrayDimension);
    const std::optional<Int32> dim2 = WholeNumberWithin(cols, 0, MaxArrayDimension);
    // As with the part type, a fraction such as 2.5 rows is refused, as is a count outside 0 to
    // MaxArrayDimension.
    if (!dim1 || !dim2 || *dim1 != rows || *dim2 != cols) {
        why = where + " needs rows and columns from 0 to " + std::to_string(MaxArrayDimension);
        return false;
    }
    // The cell count is multiplied in 64 bits, so two large dimensions are compared whole against
    // MaxArrayCells.
    if (static_cast<Int64>(*dim1) * *dim2 > MaxArrayCells) {
        why = where + " has more than " + std::to_string(MaxArrayCells) + " cells";
        return false;
    }
    p.dim1 = *dim1;
    p.dim2 = *dim2;
    size_t n = static_cast<size_t>(p.dim1) * static_cast<size_t>(p.dim2);
    if (kw == "numbers") {
        p.kind = GdlParam::Kind::Numbers;
        p.numbers.assign(n, 0.0);
        // Values may stop early: "numbers m 2 3 : 1 2" fills two cells and leaves four at 0, while
        // more than rows times cols values are refused below.
        for (size_t i = 0; i < n && !r.AtEnd(); ++i)
            if (!r.Number(p.numbers[i])) {
                why = where + " has a value that is not a number";
                return false;
            }
    } else {
        p.kind = GdlParam::Kind::Texts;
        p.texts.assign(n, u"");
        for (size_t i = 0; i < n && !r.AtEnd(); ++i) {
            std::string t;
            if (!r.Quoted(t)) {
                why = where + " has a value that is not a quoted text";
                return false;
            }
            p.texts[i] = GS::DecodeText(t, CC_UTF8);
        }
    }
    if (!r.AtEnd()) {
        why = where + " has more values than " + std::to_string(n);
        return false;
    }
    return true;
}

// A parameter line of `part` (its shape `kw` already read); false with the
// fault.
bool ReadParameterLine(const std::string& kw, LineReader& r, const LibraryPartDef& part, GdlParam& p, std::string& why)
{
    if (!r.Word(p.name)) {
        why = "parameter without a name in part '" + part.name + "'";
        return false;
    }
    std::string where = "parameter '" + p.name + "' of part '" + part.name + "'";
    if (kw == "number") {
        p.kind = GdlParam::Kind::Number;
        if (!r.Number(p.number)) {
            why = where + " needs a number";
            return false;
        }
    } else if (kw == "text") {
        std::string t;
        p.kind = GdlParam::Kind::Text;
        if (!r.Quoted(t)) {
            why = where + " needs a quoted text";
            return false;
        }
        p.text = GS::DecodeText(t, CC_UTF8);
        // The limit counts units of the decoded text, not bytes of the UTF-8 in the file.
        if (p.text.size() > 255) {
            why = where + " is longer than 255 units";
            return false;
        }
    } else if (kw == "numbers" || kw == "texts") {
        return ReadArrayValues(kw, r, where, p, why);
    } else {
        why = where + " has an unknown shape '" + kw + "'";
        return false;
    }
    return true;
}

}  // namespace

bool ReadLibraryContainer(const std::string& path, LibraryContainer& out, std::string& error)
{
    // A folder would read as an empty library, a device or a pipe forever.
    struct stat info {};
    // A path that stat cannot read falls through to the open below, which reports it.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = path + ": not a library container: " + (S_ISDIR(info.st_mode) ? "a folder" : "not a regular file");
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the library container";
        return false;
    }
    // The container is cleared only once the file has opened; a fault later leaves what was read
    // so far in it.
    out = LibraryContainer{};
    std::string line;
    int lineNo = 0;
    LibraryPartDef* part = nullptr;
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    std::string why;
    while (std::getline(in, line)) {
        ++lineNo;
        LineReader r{line};
        // AtEnd has skipped the leading space, so pos points at the first visible character, which
        // decides whether the line is a comment.
        if (r.AtEnd() || line[r.pos] == '#')
            continue;
        std::string kw;
        r.Word(kw);
        if (kw == "container") {
            if (!r.Quoted(out.title))
                return fail("container needs a quoted title");
        } else if (kw == "part") {
            LibraryPartDef def;
            if (!ReadPartLine(r, def, why))
                return fail(why);
            out.parts.push_back(def);
            // The pointer stays valid: parts grows only on a part line, which sets the pointer
            // again.
            part = &out.parts.back();
        } else if (kw == "end") {
            // An end line outside any part is accepted without a fault.
            part = nullptr;
        } else if (part == nullptr) {
            return fail("'" + kw + "' outside a part");
        } else {
            GdlParam p;
            if (!ReadParameterLine(kw, r, *part, p, why))
                return fail(why);
            part->defaults.push_back(std::move(p));
        }
    }
    // A file ending inside a part is refused, with the number of its last line.
    if (part != nullptr)
        return fail("part '" + part->name + "' is not closed with 'end'");
    return true;
}

}  // namespace SimHost
