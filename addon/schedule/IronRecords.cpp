#include "addon/schedule/IronRecords.hpp"
#include "platform/gs/CH.hpp"
#include "platform/gs/FlatTable.hpp"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// ------------------------------------------------------------------ arrays

void RowArray::Assign(Int32 rows, Int32 columns, const double* source)
{
    if (rows <= 0) {
        Clear();
        return;
    }
    columns = std::max(columns, 0);
    // The ends first, aside: should the values find no room, the rows stay
    // as they were.
    SmallVector<Int32, 2> newEnds;
    newEnds.Resize(static_cast<size_t>(rows));
    for (Int32 r = 0; r < rows; ++r)
        newEnds[static_cast<size_t>(r)] = (r + 1) * columns;
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    values.Assign(source, source + count);
    ends = std::move(newEnds);
}

void RowArray::AppendRow(const double* source, Int32 count)
{
    count = std::max(count, 0);
    SmallVector<Int32, 2> newEnds = ends;
    newEnds.Push(static_cast<Int32>(values.Size()) + count);
    values.Append(source, source + count);
    ends = std::move(newEnds);
}

void ListingColumns::Resize(Int32 rows)
{
    cells.Clear();
    cells.Resize(static_cast<size_t>(std::max(rows, 0)) * ColumnCount);
}

IronArrayByProperty::IronArrayByProperty(const IronProperties& first, std::string groupId, KeyHeld held)
    : id(std::move(groupId)), key(&first)
{
    if (held == KeyHeld::Copied)
        OwnKey();
}

IronProperties& IronArrayByProperty::OwnKey()
{
    if (!own) {
        own = MakeHostObject<IronProperties>(*key);
        key = own.get();
    }
    return *own;
}

double ListingColumns::Get(Int32 row, Int32 column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount)
        return 0.0;
    return cells[static_cast<size_t>(row) * ColumnCount + static_cast<size_t>(column)];
}

void ListingColumns::AddSums(const ListingColumns& other)
{
    const Int32 rows = std::min(RowCount(), other.RowCount());
    for (Int32 r = 0; r < rows; ++r)
        for (Int32 c : {0, 3, 4})
            At(r, c) += other.Get(r, c);
}

void ListingColumns::ZeroSums()
{
    for (Int32 r = 0; r < RowCount(); ++r)
        for (Int32 c : {0, 3, 4})
            At(r, c) = 0.0;
}

// ---------------------------------------------------------------- equality

namespace {

// How many ironData values of a row take part in equality: those at column
// indices below the row's ironType column 2. A row whose ironType row lacks
// that column gives no count, so the whole row takes part.
constexpr Int32 WholeRow = 0x7FFFFFFF;
Int32 ComparedDataColumns(const RowArray& ironType, Int32 row)
{
    if (!ironType.Has(row, 2))
        return WholeRow;
    const double t = ironType.Get(row, 2);
    if (!(t > 0.0))
        return 0;
    if (t >= static_cast<double>(WholeRow))
        return WholeRow;
    return static_cast<Int32>(std::ceil(t));
}

// A value that one side holds and the other lacks makes the sides unequal;
// a value that both lack does not.
template <typename Same> bool CellsEqual(bool hasA, bool hasB, Same same)
{
    if (hasA != hasB)
        return false;
    return !hasA || same();
}

size_t Mix(size_t seed, size_t value) { return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }
// Equal numbers have the same bits, but for -0 and 0.
size_t HashNumber(double v)
{
    const double value = v == 0.0 ? 0.0 : v;
    UInt64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<size_t>(GS::MixBits(bits));
}

}  // namespace

bool IronPropertiesEqual(const IronProperties& a, const IronProperties& b)
{
    // Bar forms: the same rows, each with the same first four values.
    const Int32 typeRows = a.ironType.RowCount();
    if (typeRows != b.ironType.RowCount())
        return false;
    for (Int32 r = 0; r < typeRows; ++r)
        for (Int32 c = 0; c < 4; ++c)
            if (!CellsEqual(a.ironType.Has(r, c), b.ironType.Has(r, c),
                            [&] { return a.ironType.Get(r, c) == b.ironType.Get(r, c); }))
                return false;

    // Data: the values the key's form counts.
    const Int32 dataRows = a.ironData.RowCount();
    if (dataRows != b.ironData.RowCount())
        return false;
    for (Int32 r = 0; r < dataRows; ++r) {
        const Int32 n = std::min(ComparedDataColumns(a.ironType, r),
                                 std::max(a.ironData.RowLength(r), b.ironData.RowLength(r)));
        for (Int32 c = 0; c < n; ++c)
            if (!CellsEqual(a.ironData.Has(r, c), b.ironData.Has(r, c),
                            [&] { return a.ironData.Get(r, c) == b.ironData.Get(r, c); }))
                return false;
    }

    if (!CHEqualCStringsInsensitive(a.quality.c_str(), b.quality.c_str()))
        return false;

    // Lengths, only when either side filters by them: the object's rows
    // decide; a key that lacks one of them cannot be the same bar.
    if (a.filterLength || b.filterLength) {
        for (Int32 r = 0; r < b.ironExtraData.RowCount(); ++r)
            if (!CellsEqual(a.ironExtraData.Has(r, 0), b.ironExtraData.Has(r, 0),
                            [&] { return a.ironExtraData.Get(r, 0) == b.ironExtraData.Get(r, 0); }))
                return false;
    }
    return true;
}

size_t IronPropertiesHash(const IronProperties& record)
{
    size_t h = Mix(0, static_cast<size_t>(record.ironType.RowCount()));
    for (Int32 r = 0; r < record.ironType.RowCount(); ++r) {
        const Int32 n = std::min(record.ironType.RowLength(r), 4);
        h = Mix(h, static_cast<size_t>(n));
        for (Int32 c = 0; c < n; ++c)
            h = Mix(h, HashNumber(record.ironType.Get(r, c)));
    }
    // Equal forms count the same data columns on both sides.
    h = Mix(h, static_cast<size_t>(record.ironData.RowCount()));
    for (Int32 r = 0; r < record.ironData.RowCount(); ++r) {
        const Int32 n = std::min(ComparedDataColumns(record.ironType, r), record.ironData.RowLength(r));
        h = Mix(h, static_cast<size_t>(n));
        for (Int32 c = 0; c < n; ++c)
            h = Mix(h, HashNumber(record.ironData.Get(r, c)));
    }
    for (char ch : record.quality)
        h = Mix(h, static_cast<size_t>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : static_cast<unsigned char>(ch)));
    return h;
}

namespace {

constexpr double ComplexTolerance = 1e-5;

bool Near(double a, double b) { return std::fabs(a - b) <= ComplexTolerance; }  // a NaN is near nothing

// The first `expected` values of two optional arrays: both absent is equal,
// one absent is not; a value only one of them holds is unequal.
template <typename T, typename Same>
bool ValuesEqual(const OptionalValues<T>& a, const OptionalValues<T>& b, Int64 expected, Same same)
{
    if (a.present != b.present)
        return false;
    if (!a.present)
        return true;
    const Int64 n = std::min<Int64>(expected, static_cast<Int64>(std::max(a.values.size(), b.values.size())));
    for (Int64 i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (!CellsEqual(at < a.values.size(), at < b.values.size(), [&] { return same(a.values[at], b.values[at]); }))
            return false;
    }
    return true;
}

bool NumbersNear(const OptionalValues<double>& a, const OptionalValues<double>& b, Int64 expected)
{
    return ValuesEqual(a, b, expected, [](double x, double y) { return Near(x, y); });
}

// The data row length: the largest bar value count (column 2 of the form,
// rounded) over b's sub-bars, never below 0.
Int64 DataRowLength(const ComplexIronProperties& b)
{
    Int64 m = 0;
    if (!b.ironType.present)
        return 0;
    for (Int64 r = 0; r < b.count; ++r) {
        const size_t at = static_cast<size_t>(r * 4 + 2);
        if (at >= b.ironType.values.size())
            break;
        const double v = std::floor(b.ironType.values[at] + 0.5);
        if (v > static_cast<double>(m))
            m = v >= 2147483647.0 ? 2147483647 : static_cast<Int64>(v);
    }
    return m;
}

}  // namespace

bool ComplexIronPropertiesEqual(const ComplexIronProperties& a, const ComplexIronProperties& b)
{
    if (a.count != b.count)
        return false;
    const Int64 n = std::max<Int64>(a.count, 0);
    if (!ValuesEqual(a.mirroredFlags, b.mirroredFlags, n, [](UInt8 x, UInt8 y) { return x == y; }))
        return false;
    if (!NumbersNear(a.ironPos, b.ironPos, n * 3) || !NumbersNear(a.ironRotate, b.ironRotate, n) ||
        !NumbersNear(a.ironType, b.ironType, n * 4))
        return false;
    if (!NumbersNear(a.ironData, b.ironData, n * DataRowLength(b)) || !NumbersNear(a.ironExtraData, b.ironExtraData, n * 10))
        return false;
    return ValuesEqual(a.qualityTexts, b.qualityTexts, n, [](const std::string& x, const std::string& y) { return x == y; });
}

size_t ComplexIronPropertiesHash(const ComplexIronProperties& record)
{
    // Numbers compare within a tolerance, so only what is compared exactly
    // takes part: the count, which arrays are present, the mirrored flags
    // and the qualities.
    const size_t n = static_cast<size_t>(std::max<Int32>(record.count, 0));
    size_t h = Mix(0, n);
    for (bool present : {record.mirroredFlags.present, record.ironPos.present, record.ironRotate.present,
                         record.ironType.present, record.ironData.present, record.ironExtraData.present,
                         record.qualityTexts.present})
        h = Mix(h, present ? 1 : 0);
    const size_t flags = std::min(n, record.mirroredFlags.values.size());
    h = Mix(h, flags);
    for (size_t i = 0; i < flags; ++i)
        h = Mix(h, record.mirroredFlags.values[i]);
    const size_t texts = std::min(n, record.qualityTexts.values.size());
    h = Mix(h, texts);
    for (size_t i = 0; i < texts; ++i)
        h = Mix(h, std::hash<std::string>()(record.qualityTexts.values[i]));
    return h;
}
