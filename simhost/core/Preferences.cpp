/*
 * Keeps the add-on's preferences record in memory and, when a file is set, also in a text file.
 * The file holds a magic line with format 1, then a line of version, platform sign and byte count,
 * then the bytes as lowercase hex. SetFile loads the file's record if it decodes, and Store
 * rewrites the whole file. The written and writeFailed flags stay set once any store succeeded or
 * failed.
 */
#include "simhost/core/Preferences.hpp"
#include <cstdio>
#include <fstream>
#include <sstream>

namespace SimHost {

namespace {
constexpr const char* Magic = "armbrix-preferences";
constexpr size_t MaxRecordSize = 1 << 20;
}  // namespace

void Preferences::SetFile(const std::string& path)
{
    file = path;
    // A missing, unreadable or undecodable file leaves no stored record rather than raising an
    // error.
    stored.reset();
    if (file.empty())
        return;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    stored = Decode(text.str());
}

bool Preferences::Store(const PreferencesRecord& record)
{
    // The in-memory record changes even when the write to the file fails.
    stored = record;
    if (file.empty())
        return true;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Encode(record);
    out.close();
    const bool ok = static_cast<bool>(out);
    written = written || ok;
    writeFailed = writeFailed || !ok;
    return ok;
}

std::string Preferences::Encode(const PreferencesRecord& record)
{
    std::ostringstream out;
    out << Magic << " 1\n" << record.version << " " << record.platformSign << " " << record.bytes.size() << "\n";
    char hex[3];
    for (unsigned char b : record.bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out << hex;
    }
    out << "\n";
    return out.str();
}

std::optional<PreferencesRecord> Preferences::Decode(const std::string& text)
{
    std::istringstream in(text);
    std::string magic;
    int formatVersion = 0;
    PreferencesRecord record;
    long long sign = 0;
    size_t size = 0;
    // The sign must fit 16 bits and the byte count must stay within MaxRecordSize before any hex
    // is read.
    if (!(in >> magic >> formatVersion >> record.version >> sign >> size) || magic != Magic || formatVersion != 1 ||
        sign < 0 || sign > 0xFFFF || size > MaxRecordSize)
        return std::nullopt;
    record.platformSign = static_cast<UInt16>(sign);
    std::string hex;
    if (size > 0 && !(in >> hex))
        return std::nullopt;
    // With size 0 no hex word is read and the empty string matches; two bytes 0x0a and 0xff must
    // appear as the single word 0aff.
    if (hex.size() != size * 2)
        return std::nullopt;
    for (size_t i = 0; i < size; ++i) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + 2 * i, "%2x", &value) != 1)
            return std::nullopt;
        record.bytes.push_back(static_cast<unsigned char>(value));
    }
    // A file a run wrote holds the record and nothing else: anything more
    // (another record, a note) is not the run's and would be lost to the
    // next store.
    if (Encode(record) != text)
        return std::nullopt;
    return record;
}

}  // namespace SimHost
