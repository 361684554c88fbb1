// The groups of a run in list order, numbered from 1 as the passes count
// them. The list owns its groups, each in the host's memory: a group is
// freed when it leaves the list (Delete, Remove) or when the list goes.
#pragma once
#include "addon/host/Owners.hpp"
#include "platform/gs/Array.hpp"
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <typename Group> class GroupList {
    using Items = std::vector<HostObject<Group>>;

public:
    explicit GroupList(UInt32 initialCapacity = 50) { items.reserve(initialCapacity); }
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;
    GroupList(GroupList&&) noexcept = default;
    GroupList& operator=(GroupList&&) noexcept = default;

    Int32 GetItemCount() const { return static_cast<Int32>(items.size()); }
    bool IsEmpty() const { return items.empty(); }

    // Group `i`, 1 to GetItemCount(); any other number throws
    // GS::OutOfRangeException.
    Group* operator[](Int32 i) const { return items[Check(i)].get(); }

    // Takes the group into the list, last; its number.
    Int32 Push(HostObject<Group> group)
    {
        items.push_back(std::move(group));
        return GetItemCount();
    }
    void Swap(Int32 i, Int32 j) { std::swap(items[Check(i)], items[Check(j)]); }
    // Frees group `i`; the later ones move up by one.
    void Delete(Int32 i) { items.erase(items.begin() + static_cast<std::ptrdiff_t>(Check(i))); }
    // Frees the groups whose numbers `gone` marks (gone[i] for group i, the
    // entry 0 unused), the others keeping their order. Should the new list
    // fail to be made, every group is still listed.
    void Remove(const std::vector<bool>& gone)
    {
        Items kept;
        kept.reserve(items.size());
        for (size_t at = 0; at < items.size(); ++at)
            if (!(at + 1 < gone.size() && gone[at + 1]))
                kept.push_back(std::move(items[at]));
        items.swap(kept);  // `kept` now frees the removed ones
    }
    // Puts the groups in the order `order` gives: each group's number less
    // one, every group once.
    void Reorder(const std::vector<Int32>& order)
    {
        Items sorted;
        sorted.reserve(items.size());
        for (Int32 at : order)
            sorted.push_back(std::move(items[Check(at + 1)]));
        items.swap(sorted);
    }

    // Visits the groups in list order; the list keeps them.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Group*;
        using difference_type = std::ptrdiff_t;
        using pointer = Group* const*;
        using reference = Group*;
        explicit Iterator(typename Items::const_iterator at) : at(at) {}
        Group* operator*() const { return at->get(); }
        Iterator& operator++()
        {
            ++at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
        bool operator!=(const Iterator& other) const { return at != other.at; }

    private:
        typename Items::const_iterator at;
    };
    Iterator begin() const { return Iterator(items.begin()); }
    Iterator end() const { return Iterator(items.end()); }

private:
    size_t Check(Int32 i) const
    {
        if (i < 1 || static_cast<size_t>(i) > items.size())
            throw GS::OutOfRangeException();
        return static_cast<size_t>(i - 1);
    }
    Items items;
};
