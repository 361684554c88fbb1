// The run's group list: it owns its groups in the host's memory, numbers
// them from 1, and frees each one once, when it leaves the list or the
// list goes.
#include "addon/schedule/GroupList.hpp"
#include "platform/gs/Memory.hpp"
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// This file is compiled in one unit with other test files; its helpers
// keep to a namespace of their own, so that none meets a name of theirs.
namespace GroupListTests {

// A group that counts the live ones, and may refuse to be made.
struct Counted {
    explicit Counted(std::string name, bool refuse = false) : name(std::move(name))
    {
        if (refuse)
            throw std::runtime_error("refused");
        ++alive;
    }
    ~Counted() { --alive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    std::string name;
    static int alive;
};
int Counted::alive = 0;

using List = GroupList<Counted>;

std::vector<std::string> Names(const List& list)
{
    std::vector<std::string> names;
    for (const Counted* group : list)
        names.push_back(group->name);
    return names;
}

List Made(const std::vector<std::string>& names)
{
    List list;
    for (const std::string& name : names)
        list.Push(MakeHostObject<Counted>(name));
    return list;
}

class GroupListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        blocks = GS::LiveMemoryBlockCount();
        Counted::alive = 0;
    }
    void TearDown() override
    {
        GS::FailNthAllocation(0);
        EXPECT_EQ(Counted::alive, 0) << "a group outlived its list";
        EXPECT_EQ(GS::LiveMemoryBlockCount(), blocks) << "a host block leaked";
    }
    Int64 blocks = 0;
};

TEST_F(GroupListTest, NumbersFromOneAndFreesWhatLeaves)
{
    List list = Made({"a", "b", "c", "d", "e"});
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list[1]->name, "a");
    EXPECT_EQ(list[5]->name, "e");
    EXPECT_THROW((void)list[0], GS::OutOfRangeException);
    EXPECT_THROW((void)list[6], GS::OutOfRangeException);
    EXPECT_EQ(GS::LiveMemoryBlockCount(), blocks + 5) << "a block of the host's per group";

    list.Swap(1, 5);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"e", "b", "c", "d", "a"}));
    list.Delete(2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"e", "c", "d", "a"}));
    EXPECT_EQ(Counted::alive, 4);
    std::vector<bool> gone = {false, true, false, true, false};  // by number; entry 0 unused
    list.Remove(gone);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(GS::LiveMemoryBlockCount(), blocks + 2);

    List moved = std::move(list);
    EXPECT_EQ(Names(moved), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Counted::alive, 2) << "a moved list hands its groups over";
}

TEST_F(GroupListTest, ReorderKeepsEveryGroup)
{
    List list = Made({"a", "b", "c", "d"});
    Counted* const c = list[3];
    list.Reorder({2, 0, 3, 1});  // each group's number less one
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "a", "d", "b"}));
    EXPECT_EQ(list[1], c) << "the groups themselves move, not copies";
    EXPECT_EQ(Counted::alive, 4);
}

TEST_F(GroupListTest, AGroupNotMadeTakesNoBlock)
{
    EXPECT_THROW(MakeHostObject<Counted>("x", true), std::runtime_error);
    GS::FailNthAllocation(1);
    EXPECT_THROW(MakeHostObject<Counted>("y"), std::bad_alloc);
    GS::FailNthAllocation(0);
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace GroupListTests
