// The add-on's joins and passes against the plain algorithms, on random
// records built to meet every rule that makes the fast paths delicate: IDs
// on which the ID order is not consistent, NaN values, the length filter on
// some records only, qualities in either letter case, concrete blocks and
// objects without an ID.
#include "tests/unit/schedule/LiteralPasses.hpp"
#include "tests/unit/schedule/ScheduleTestSupport.hpp"
#include <algorithm>
#include <cctype>
#include <limits>
#include <random>

namespace {

// A seeded mt19937: one seed always replays one sequence, so a copy of a Random draws the same
// values as the original.
class Random {
public:
    explicit Random(unsigned seed) : engine(seed) {}
    // Draws from 0 to n − 1 inclusive, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T> const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Below(static_cast<int>(v.size())))]; }

private:
    std::mt19937 engine;
};

// Put into data and positions so that both sides must handle NaN the same way.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// About 10% of records are concrete, 20% of the rest are stirrups and the others are bars. 70% are
// listed and 20% use the length filter. A count of 2.5 tests a fractional count.
IronProperties RandomBar(Random& r, UInt32 n)
{
    IronProperties p;
    p.guid = GuidOf(n);
    p.isConcrete = r.Chance(10);
    p.isStirrup = !p.isConcrete && r.Chance(20);
    p.isBar = !p.isConcrete && !p.isStirrup;
    p.isListing = r.Chance(70);
    p.filterLength = r.Chance(20);
    const double count = r.Pick(std::vector<double>{1, 2, 3, 2.5});
    if (r.Chance(5))
        p.ironType = Rows({{0, 1}});  // no data count: whole rows compared
    else
        p.ironType = Rows({{r.Chance(90) ? 0.0 : 90.0, 1, count, 0}});
    Row data;
    const int length = 1 + r.Below(4);
    for (int c = 0; c < length; ++c)
        data.push_back(r.Chance(3) ? NaN : r.Pick(std::vector<double>{12, 16, 1, 0.0, -0.0}));
    // In 5% of cases the data row appears twice.
    p.ironData = r.Chance(5) ? Rows({data, data}) : Rows({data});
    std::vector<Row> extra;
    const int extraRows = r.Below(3);
    for (int e = 0; e < extraRows; ++e)
        extra.push_back(r.Chance(10) ? Row{} : Row{r.Pick(std::vector<double>{0.5, 1.5}), 9});
    p.ironExtraData = Rows(extra);
    p.listingColumns = Listing({{1.0 + r.Below(3), 0.012, 2, static_cast<double>(r.Below(5)), 0.25}});
    // Qualities vary only in letter case, or are empty.
    p.quality = r.Pick(std::vector<std::string>{"B500B", "b500b", "B500A", ""});
    return p;
}

// IDs among which the order is not consistent, objects without an ID and
// one-off numbers.
const std::vector<std::string> IdPool = {"", "", "", "1", "2", "10", "a9", "a10", "a1b", "A9", "a09", "x", "X", "3", "01", "7", "0"};
// IDs on which it is: numbers and letter prefixes.
const std::vector<std::string> ConsistentPool = {"", "", "1", "2", "10", "3", "A1", "A2", "A10", "B1", "C", "D7", "0"};

// In 15% of cases a number from 1 to 40 is used instead of a pool entry.
std::string RandomId(Random& r, const std::vector<std::string>& pool)
{
    return r.Chance(15) ? std::to_string(1 + r.Below(40)) : r.Pick(pool);
}

// Groups are numbered from 1. ASSERT_EQ in this void helper ends only the helper, so the test goes
// on to the next step.
void ExpectSameGroups(const IronGroups& fast, const IronGroups& literal, const std::string& step)
{
    ASSERT_EQ(View(fast), View(literal)) << step;
    for (Int32 g = 1; g <= fast.GetItemCount(); ++g) {
        EXPECT_EQ(fast[g]->Key().listingColumns, literal[g]->Key().listingColumns) << step << " group " << g;
        EXPECT_EQ(fast[g]->Key().isListing, literal[g]->Key().isListing) << step << " group " << g;
    }
}

// 60 seeds run the whole chain on both sides and compare them after each step: reading, unique
// IDs, sort, compress, sort again, and sort by properties. Every third seed uses the consistent
// pool, and every fourth joins in silent mode.
TEST(LiteralEquivalenceTest, CuttingListChainOnIndividualGroups)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Random r(seed);
        const std::vector<std::string>& pool = seed % 3 == 0 ? ConsistentPool : IdPool;
        const bool silent = seed % 4 == 0;
        const int records = 20 + r.Below(200);
        RunGroups fast, literal;
        {
            // The inner block ends the joiner's lifetime before the groups are read.
            IronGroupJoiner joiner(fast, silent);
            for (int n = 1; n <= records; ++n) {
                const IronProperties record = RandomBar(r, static_cast<UInt32>(n));
                const std::string id = RandomId(r, pool);
                // Each side gets its own host object copied from the same record.
                joiner.Join(MakeHostObject<IronProperties>(record), id);
                Literal::Join(literal, MakeHostObject<IronProperties>(record), id, silent);
            }
        }
        const std::string at = "seed " + std::to_string(seed) + ": ";
        ExpectSameGroups(fast.groups, literal.groups, at + "reading");
        PlacementManager manager;
        ASSERT_TRUE(MakeIdsUnique(manager, fast.groups));
        Literal::MakeIdsUnique(literal.groups);
        ExpectSameGroups(fast.groups, literal.groups, at + "unique IDs");
        ASSERT_TRUE(SortGroupsById(manager, fast.groups));
        Literal::SortById(literal.groups);
        ExpectSameGroups(fast.groups, literal.groups, at + "sorted");
        ASSERT_TRUE(CompressGroups(manager, fast.groups));
        Literal::CompressGroups(literal.groups);
        ExpectSameGroups(fast.groups, literal.groups, at + "compressed");
        ASSERT_TRUE(SortGroupsById(manager, fast.groups));
        Literal::SortById(literal.groups);
        ExpectSameGroups(fast.groups, literal.groups, at + "sorted again");
        ASSERT_TRUE(SortGroupsByProperties(manager, fast.groups));
        Literal::SortGroupsByProperties(literal.groups);
        ExpectSameGroups(fast.groups, literal.groups, at + "by properties");
    }
}

// Whether no two different IDs tie under the plain rule and no ID
// continues another one's prefix with a digit without being a number after
// that prefix: the sets on which the plain rule is an order of its own.
bool RefinesThePlainRule(const std::vector<std::string>& ids)
{
    // tolower is given an unsigned char, since a negative char value is undefined for it.
    auto lower = [](std::string t) {
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const std::string& a : ids) {
        for (const std::string& b : ids) {
            // Two different IDs that tie under the plain rule rule the set out.
            if (a != b && Literal::PlainRule(a, b) == 0)
                return false;
            if (a.empty() || !digit(a.back()))
                continue;
            // p falls back to the start of a's trailing digits. For "a10", p is 1 and the prefix
            // is "a". Then "a1b" continues that prefix with the digit 1 but is not all digits
            // after it, so the set is rejected. An all-digit a gives an empty prefix, so, for
            // example, "10" with "1a" is rejected.
            size_t p = a.size();
            while (p > 0 && digit(a[p - 1]))
                --p;
            const std::string prefix = lower(a.substr(0, p));
            const std::string other = lower(b);
            const bool continues = other.size() > p && other.compare(0, p, prefix) == 0 && digit(other[p]);
            if (continues && !std::all_of(other.begin() + static_cast<long>(p), other.end(), digit))
                return false;
        }
    }
    return true;
}

// The plain bubble sort over every pass.
std::vector<std::string> BubbleSorted(std::vector<std::string> ids, int (*compare)(const std::string&, const std::string&))
{
    // Each pass walks one step shorter. Neighbours swap only when compare is above zero, so equal
    // IDs keep their order.
    for (size_t b = 1; b <= ids.size(); ++b)
        for (size_t i = 1; i + b <= ids.size(); ++i)
            if (compare(ids[i - 1], ids[i]) > 0)
                std::swap(ids[i - 1], ids[i]);
    return ids;
}

// The fast bubble order must always match the plain bubble sort under CompareIds. When the set
// passes RefinesThePlainRule, it must also match the plain rule.
TEST(LiteralEquivalenceTest, SortingIdsWithoutGroups)
{
    int refining = 0;
    // Sets of every kind: only numbers, prefixes in one letter case, both
    // cases, texts that continue a prefix with a digit.
    const std::vector<std::vector<std::string>> pools = {
        {"1", "2", "10", "9", "100", "01", "007"},
        {"A1", "A2", "A10", "B1", "B", "C3", "Ab", "A", "b2"},
        {"a1", "A1", "a2", "A10", "a10", "b"},
        {"a9", "a10", "a1b", "a1b2", "1", "1a", "12b3", "x"},
        {"", "-1", "+2", "a.1", "a/1", "a:1", "a_1", "Z"},
        {"A9", "A10", "a3", "b0", "B1", "C", "c", "Ab7", "aB12"},
    };
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Random r(seed);
        const std::vector<std::string>& pool = pools[seed % pools.size()];
        std::vector<std::string> ids;
        const int n = r.Below(40);
        for (int i = 0; i < n; ++i)
            ids.push_back(r.Chance(20) ? r.Pick(pool) + std::to_string(r.Below(30)) : r.Pick(pool));
        // ids is not changed after this, so the pointers into it stay valid. The callback returns
        // true for every call.
        std::vector<const std::string*> pointers;
        for (const std::string& id : ids)
            pointers.push_back(&id);
        std::vector<Int32> order;
        ASSERT_TRUE(BubbleOrderByIds(pointers, order, [](Int32) { return true; }));
        std::vector<std::string> fast;
        for (Int32 i : order)
            fast.push_back(ids[static_cast<size_t>(i)]);
        ASSERT_EQ(fast, BubbleSorted(ids, Literal::CompareIds)) << "seed " << seed;
        if (RefinesThePlainRule(ids)) {
            ASSERT_EQ(fast, BubbleSorted(ids, Literal::PlainRule)) << "seed " << seed;
            ++refining;
        }
    }
    // More than 20 seeds must pass the refinement check, so the plain-rule comparison is actually
    // exercised.
    EXPECT_GT(refining, 20);
}

// Gives two sub-bars with the same type and data. The first position value varies only by a few
// millionths, or is NaN. About 30% of records have no quality texts, and the mirror flag and
// listing are random.
HostObject<ComplexIronProperties> RandomComplex(Random& r, UInt32 n)
{
    auto c = MakeHostObject<ComplexIronProperties>();
    c->guid = GuidOf(n);
    c->count = 1 + r.Below(2);
    c->ironPos.Set({r.Pick(std::vector<double>{0, 0.000004, 0.000008, NaN}), 0, 0, 0, 0, 0});
    c->ironType.Set({0, 1, 2, 0, 0, 1, 2, 0});
    c->ironData.Set({12, 1, 12, 1});
    if (r.Chance(70))
        c->qualityTexts.Set({r.Pick(std::vector<std::string>{"B500B", "b500b"}), "B500B"});
    c->mirroredFlags.Set({static_cast<UInt8>(r.Below(2)), 0});
    c->isListing = r.Chance(70);
    c->listingColumns = Listing({{1, 1, 1, static_cast<double>(r.Below(4)), 1}});
    return c;
}

TEST(LiteralEquivalenceTest, CuttingListChainOnComplexGroups)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Random r(seed);
        RunGroups fast, literal;
        {
            ComplexGroupJoiner joiner(fast, false);
            const int records = 10 + r.Below(80);
            for (int n = 1; n <= records; ++n) {
                const std::string id = RandomId(r, IdPool);
                // The copy takes over r's engine state, so RandomComplex builds the same record
                // from both. r then continues past the draws for a.
                Random copy = r;  // the same record for both sides
                auto a = RandomComplex(r, static_cast<UInt32>(n));
                auto b = RandomComplex(copy, static_cast<UInt32>(n));
                joiner.Join(std::move(a), id);
                Literal::Join(literal, std::move(b), id, false);
            }
        }
        const std::string at = "seed " + std::to_string(seed) + ": ";
        ASSERT_EQ(View(fast.complexGroups), View(literal.complexGroups)) << at << "reading";
        PlacementManager manager;
        ASSERT_TRUE(MakeComplexIdsUnique(manager, fast.complexGroups));
        Literal::MakeIdsUnique(literal.complexGroups);
        ASSERT_EQ(View(fast.complexGroups), View(literal.complexGroups)) << at << "unique IDs";
        ASSERT_TRUE(SortComplexGroupsById(manager, fast.complexGroups));
        Literal::SortById(literal.complexGroups);
        ASSERT_EQ(View(fast.complexGroups), View(literal.complexGroups)) << at << "sorted";
        ASSERT_TRUE(CompressComplexGroups(manager, fast.complexGroups));
        Literal::CompressComplexGroups(literal.complexGroups);
        ASSERT_EQ(View(fast.complexGroups), View(literal.complexGroups)) << at << "compressed";
        // Groups are numbered from 1. The listing columns are compared per group because View does
        // not compare them.
        for (Int32 g = 1; g <= fast.complexGroups.GetItemCount(); ++g)
            EXPECT_EQ(fast.complexGroups[g]->key->listingColumns, literal.complexGroups[g]->key->listingColumns) << at;
    }
}

}  // namespace
