// The small vector of the records' arrays: values in place up to its
// capacity and in one host block beyond it, copies of their own, moves
// that hand the block over, and no change when the host has no memory.
#include "addon/schedule/SmallVector.hpp"
#include "platform/gs/Memory.hpp"
#include <gtest/gtest.h>
#include <new>
#include <utility>
#include <vector>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace SmallVectorTests {

constexpr size_t InPlace = 3;
using Values = SmallVector<double, InPlace>;

// Sizes on both sides of the room inside.
const size_t Sizes[] = {0, 1, InPlace, InPlace + 1, 4 * InPlace};

// n values 1 + base, 2 + base, ...
Values Made(size_t n, double base = 0)
{
    Values v;
    v.Resize(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<double>(i + 1) + base;
    return v;
}

std::vector<double> Read(const Values& v) { return std::vector<double>(v.Data(), v.Data() + v.Size()); }

// Host blocks a vector of n values holds.
Int64 BlocksOf(size_t n) { return n > InPlace ? 1 : 0; }

class SmallVectorTest : public ::testing::Test {
protected:
    void SetUp() override { before = GS::LiveMemoryBlockCount(); }
    void TearDown() override
    {
        GS::FailNthAllocation(0);
        EXPECT_EQ(GS::LiveMemoryBlockCount(), before) << "host blocks leaked";
    }
    Int64 Held() const { return GS::LiveMemoryBlockCount() - before; }
    Int64 before = 0;
};

TEST_F(SmallVectorTest, EmptyHoldsNothing)
{
    Values empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty, Values());
    EXPECT_NE(empty, Made(1));
    Values emptied = Made(4 * InPlace);
    emptied.Clear();
    EXPECT_EQ(emptied, empty);
    EXPECT_EQ(Held(), 0) << "emptying frees the block";
}

// Copies, moves and assignments between vectors of every size.
TEST_F(SmallVectorTest, CopiesAndMovesAtEverySize)
{
    for (size_t n : Sizes) {
        SCOPED_TRACE(n);
        Values original = Made(n);
        EXPECT_EQ(Held(), BlocksOf(n));

        Values copy = original;
        EXPECT_EQ(copy, original);
        EXPECT_EQ(Held(), 2 * BlocksOf(n)) << "a copy has a block of its own";
        if (n > 0) {
            original[0] = -1;
            EXPECT_EQ(copy[0], 1) << "a copy has values of its own";
            original[0] = 1;
        }

        Values moved = std::move(original);
        EXPECT_EQ(Read(moved), Read(copy));
        EXPECT_TRUE(original.IsEmpty()) << "a move leaves the source empty";
        EXPECT_EQ(Held(), 2 * BlocksOf(n)) << "a move hands the block over";
        original.Resize(2);
        EXPECT_EQ(Read(original), (std::vector<double>{0, 0})) << "the source is usable again";

        // Assigned over a vector of each size, by copy and by move.
        for (size_t m : Sizes) {
            SCOPED_TRACE(m);
            Values target = Made(m, 100);
            target = copy;
            EXPECT_EQ(target, copy);
            Values other = Made(m, 100);
            target = std::move(other);
            EXPECT_EQ(target, Made(m, 100));
            EXPECT_TRUE(other.IsEmpty());
            EXPECT_EQ(Held(), 2 * BlocksOf(n) + BlocksOf(m));
        }

        // Assigned to itself, either way, it stays as it was.
        Values& same = moved;
        moved = same;
        EXPECT_EQ(moved, copy);
        moved = std::move(same);
        EXPECT_EQ(moved, copy);
        EXPECT_EQ(Held(), 2 * BlocksOf(n));
    }
}

// Growing past the room inside keeps the values and adds zeros; shrinking
// back frees the block; values once dropped come back as zeros.
TEST_F(SmallVectorTest, GrowsAndShrinksAcrossTheRoomInside)
{
    Values v = Made(InPlace);
    v.Resize(InPlace + 2);
    EXPECT_EQ(Read(v), (std::vector<double>{1, 2, 3, 0, 0}));
    EXPECT_EQ(Held(), 1);
    v[4] = 9;
    v.Resize(2);
    EXPECT_EQ(Read(v), (std::vector<double>{1, 2}));
    EXPECT_EQ(Held(), 0);
    v.Resize(InPlace);
    EXPECT_EQ(Read(v), (std::vector<double>{1, 2, 0})) << "a dropped value does not come back";
    v.Resize(4 * InPlace);
    v.Resize(InPlace + 1);
    EXPECT_EQ(Read(v), (std::vector<double>{1, 2, 0, 0}));
    EXPECT_EQ(Held(), 1);

    Values appended;
    for (double x : {1.0, 2.0, 3.0, 4.0, 5.0})
        appended.Push(x);
    EXPECT_EQ(Read(appended), (std::vector<double>{1, 2, 3, 4, 5}));
    const double more[] = {6, 7};
    appended.Append(more, more + 2);
    EXPECT_EQ(appended, Made(7));
}

// Values taken from the vector itself, in place and from its block.
TEST_F(SmallVectorTest, TakesItsOwnValues)
{
    for (size_t n : {InPlace, 4 * InPlace}) {
        SCOPED_TRACE(n);
        Values v = Made(n);
        v.Append(v.Data(), v.Data() + n);
        std::vector<double> twice = Read(Made(n));
        twice.insert(twice.end(), twice.begin(), twice.end());
        EXPECT_EQ(Read(v), twice);
        v.Assign(v.Data() + 1, v.Data() + 3);
        EXPECT_EQ(Read(v), (std::vector<double>{2, 3}));
        EXPECT_EQ(Held(), 0);
    }
}

// Without memory for a block every change throws and leaves the values.
TEST_F(SmallVectorTest, NoMemoryChangesNothing)
{
    const double more[InPlace + 1] = {7, 7, 7, 7};
    const Values big = Made(4 * InPlace);
    using Change = void (*)(Values&, const double*, const Values&);
    const std::pair<const char*, Change> changes[] = {
        {"resize", [](Values& v, const double*, const Values&) { v.Resize(4 * InPlace); }},
        {"append", [](Values& v, const double* m, const Values&) { v.Append(m, m + InPlace + 1); }},
        {"assign", [](Values& v, const double* m, const Values&) { v.Assign(m, m + InPlace + 1); }},
        {"copy", [](Values& v, const double*, const Values& b) { v = b; }},
    };
    for (size_t n : {size_t{2}, InPlace + 1}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(::testing::Message() << change.first << " of " << n);
            Values v = Made(n);
            const Values kept = v;
            const Int64 held = Held();
            GS::FailNthAllocation(1);
            EXPECT_THROW(change.second(v, more, big), std::bad_alloc);
            GS::FailNthAllocation(0);
            EXPECT_EQ(v, kept);
            EXPECT_EQ(Held(), held);
        }
    }
}

}  // namespace SmallVectorTests
