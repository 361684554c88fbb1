// The plain algorithms of the grouping and the passes, step by step as they
// are written down: linear searches, scans from 1 for a free number and full
// bubble sorts. Slow (cubic on a first run); kept only to check that the
// add-on's passes give exactly their groups, member order and IDs, and to
// measure against in bench/.
#pragma once
#include "addon/schedule/PlacementManager.hpp"
#include "platform/gs/CH.hpp"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Literal {

// The ID order written out for ASCII IDs, comparing the texts again at
// every call: an ID that ends in digits sorts as its prefix in lower case
// followed by "0", then by the digits' value; any other as its text in
// lower case; what is still equal, by the bytes.
inline int CompareIds(const std::string& a, const std::string& b)
{
    // prefixEnd gives the index where the trailing run of ASCII digits starts: the size when the
    // ID has no trailing digit, and 0 when it is all digits. So "A10" gives 1 and "10" gives 0.
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto prefixEnd = [&](const std::string& s) {
        size_t p = s.size();
        while (p > 0 && digit(s[p - 1]))
            --p;
        return p;
    };
    auto sortText = [&](const std::string& s) {
        const size_t p = prefixEnd(s);
        std::string t = s.substr(0, p);
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only an ID with trailing digits gets the "0". "A10" sorts by "a0", while "A-" sorts by
        // "a-", which is below "a0" because '-' precedes '0' in ASCII. An ID made only of digits
        // sorts by "0".
        return p < s.size() ? t + "0" : t;
    };
    auto value = [&](const std::string& s) {
        std::string v = s.substr(prefixEnd(s));
        // Leading zeros are dropped. find_first_not_of gives npos when every digit is 0, and the
        // min clamps that to the size, so "000" and "0" both become the empty text and compare as
        // equal values.
        v.erase(0, std::min(v.find_first_not_of('0'), v.size()));
        return v;
    };
    const int byText = sortText(a).compare(sortText(b));
    if (byText != 0)
        return byText;
    const std::string va = value(a);
    const std::string vb = value(b);
    // Values are compared as digit texts, by length first and then by bytes. Runs longer than any
    // integer type still order by value: 20 nines come before a 1 followed by 20 zeros.
    if (va.size() != vb.size())
        return va.size() < vb.size() ? -1 : 1;
    if (va != vb)
        return va < vb ? -1 : 1;
    // Equal sort text and value fall back to the raw bytes. "a01" precedes "a1" because '0' is
    // below '1', and "A1" precedes "a1" because capitals are lower in ASCII. Only identical IDs
    // give 0.
    return a.compare(b);
}

// The rule the ID order refines, with its ties: trailing digits after the
// same prefix (without case) by value, else the texts without case. No order
// over every set (a9 < a10 < a1b < a9).
inline int PlainRule(const std::string& a, const std::string& b)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The numeric branch needs both texts to end in a digit and their prefixes to match without
    // case. It returns the difference of the atoi values, so "a9" against "a10" gives -1.
    if (!a.empty() && !b.empty() && digit(a.back()) && digit(b.back())) {
        size_t pa = a.size(), pb = b.size();
        while (pa > 0 && digit(a[pa - 1]))
            --pa;
        while (pb > 0 && digit(b[pb - 1]))
            --pb;
        if (CHEqualCStringsInsensitive(a.substr(0, pa).c_str(), b.substr(0, pb).c_str()))
            return std::atoi(a.c_str() + pa) - std::atoi(b.c_str() + pb);
    }
    // Every other pair goes to CHCompareASCII on the whole texts, including a pair where only one
    // ID ends in a digit.
    return CHCompareASCII(a.c_str(), b.c_str());
}

// Tries 1, 2, 3 and onward as decimal texts and returns the first that no group's ID equals
// exactly. So "01" does not block "1", and with n groups at most n + 1 numbers are tried.
template <typename Groups> std::string NextFreeId(const Groups& groups)
{
    for (unsigned k = 1;; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", k);
        bool used = false;
        for (Int32 i = 1; i <= groups.GetItemCount() && !used; ++i)
            used = groups[i]->id == text;
        if (!used)
            return text;
    }
}

// Keep stores the owned record in the run and returns its address. The record joins the first
// group whose key is equal and whose ID is the read ID, so one equal key read under two IDs makes
// two groups.
inline void Join(RunGroups& run, HostObject<IronProperties> owned, const std::string& readId, bool silent)
{
    IronProperties* record = run.Keep(std::move(owned));
    for (Int32 g = 1; g <= run.groups.GetItemCount(); ++g) {
        IronArrayByProperty& group = *run.groups[g];
        if (IronPropertiesEqual(group.Key(), *record) && group.id == readId) {
            group.members.Push(record);
            // Only a listing record, or any record in a silent run, adds its columns 0, 3 and 4 to
            // the key. The sums run row by row over the rows both hold, and the key is marked as
            // listing.
            if (record->isListing || silent) {
                group.OwnKey().isListing = true;
                for (Int32 l = 0; l < record->listingColumns.RowCount() && l < group.Key().listingColumns.RowCount(); ++l)
                    for (Int32 c : {0, 3, 4})
                        group.OwnKey().listingColumns.At(l, c) += record->listingColumns.Get(l, c);
            }
            return;
        }
    }
    // A new group from a non-listing record in a non-silent run has columns 0, 3 and 4 zeroed in
    // the record itself. Only later listing members add to its sums.
    if (!record->isListing && !silent)
        for (Int32 l = 0; l < record->listingColumns.RowCount(); ++l)
            for (Int32 c : {0, 3, 4})
                record->listingColumns.At(l, c) = 0;
    // Concrete always gets "0" and ignores the read ID. Because the match above compares against
    // the read ID, a concrete record read as "5" never finds a "0" group and opens another; one
    // read as "0" joins. No group has an empty ID, so an empty read ID always opens a new group.
    std::string id = record->isConcrete ? "0" : readId.empty() ? Literal::NextFreeId(run.groups) : readId;
    run.groups[run.groups.Push(MakeHostObject<IronArrayByProperty>(*record, id))]->members.Push(record);
}

inline void Join(RunGroups& run, HostObject<ComplexIronProperties> owned, const std::string& readId, bool silent)
{
    ComplexIronProperties* record = run.Keep(std::move(owned));
    for (Int32 g = 1; g <= run.complexGroups.GetItemCount(); ++g) {
        ComplexIronArrayByProperty& group = *run.complexGroups[g];
        // The key is the first record's own pointer, set below. The sums of later listing members
        // therefore go into that first member's listing columns.
        if (ComplexIronPropertiesEqual(*group.key, *record) && group.id == readId) {
            group.members.Push(record);
            if (record->isListing || silent) {
                group.key->isListing = true;
                for (Int32 l = 0; l < record->listingColumns.RowCount() && l < group.key->listingColumns.RowCount(); ++l)
                    for (Int32 c : {0, 3, 4})
                        group.key->listingColumns.At(l, c) += record->listingColumns.Get(l, c);
            }
            return;
        }
    }
    if (!record->isListing && !silent)
        for (Int32 l = 0; l < record->listingColumns.RowCount(); ++l)
            for (Int32 c : {0, 3, 4})
                record->listingColumns.At(l, c) = 0;
    auto group = MakeHostObject<ComplexIronArrayByProperty>();
    group->key = record;
    // Unlike the bar join, there is no concrete case: the read ID is kept, or a free number is
    // taken when it is empty.
    group->id = readId.empty() ? Literal::NextFreeId(run.complexGroups) : readId;
    group->members.Push(record);
    run.complexGroups.Push(std::move(group));
}

// For each group in order, every later group with the same ID gets NextFreeId over all groups at
// that moment, so the new number also avoids IDs not yet checked. For example, 3,1,3,3,2,1 becomes
// 3,1,4,5,2,6.
template <typename Groups> void MakeIdsUnique(Groups& groups)
{
    const Int32 count = groups.GetItemCount();
    for (Int32 a = 1; a <= count - 1; ++a)
        for (Int32 i = a + 1; i <= count; ++i)
            if (groups[i]->id == groups[a]->id)
                groups[i]->id = Literal::NextFreeId(groups);
}

// A bubble sort of count passes with no early stop. Neighbours swap only when CompareIds is
// positive, so groups with equal IDs keep their order, and every comparison rebuilds both sort
// texts.
template <typename Groups> void SortById(Groups& groups)
{
    const Int32 count = groups.GetItemCount();
    for (Int32 b = 1; b <= count; ++b)
        for (Int32 i = 2; i <= count - b + 1; ++i)
            if (Literal::CompareIds(groups[i - 1]->id, groups[i]->id) > 0)
                groups.Swap(i - 1, i);
}

// Full passes with no early stop. Descending order makes Compress delete the highest index first,
// so the indices still to be deleted stay valid.
inline void SortIndicesDescending(std::vector<Int32>& list)
{
    for (size_t j = 0; j < list.size(); ++j)
        for (size_t k = 1; k < list.size(); ++k)
            if (list[k - 1] < list[k])
                std::swap(list[k - 1], list[k]);
}

// Each unmerged group takes in every later unmerged group equal to it: their members are appended
// after its own, sum folds them in, and their indices are noted. The earlier group's ID survives,
// and deletions wait until the scan ends so that no index shifts during it.
template <typename Groups, typename Equal, typename Sum> void Compress(Groups& groups, Equal equal, Sum sum)
{
    std::vector<Int32> merged;
    auto isMerged = [&](Int32 x) { return std::find(merged.begin(), merged.end(), x) != merged.end(); };
    const Int32 count = groups.GetItemCount();
    for (Int32 b = 1; b <= count - 1; ++b) {
        if (isMerged(b))
            continue;
        for (Int32 i = b + 1; i <= count; ++i) {
            if (isMerged(i) || !equal(*groups[b], *groups[i]))
                continue;
            for (Int32 m = 1; m <= groups[i]->members.GetItemCount(); ++m)
                groups[b]->members.Push(groups[i]->members[m]);
            sum(*groups[b], *groups[i]);
            merged.push_back(i);
        }
    }
    Literal::SortIndicesDescending(merged);
    for (Int32 index : merged)
        groups.Delete(index);
}

inline void CompressGroups(IronGroups& groups)
{
    Compress(
        groups, [](const IronArrayByProperty& b, const IronArrayByProperty& i) { return IronPropertiesEqual(b.Key(), i.Key()); },
        [](IronArrayByProperty& b, const IronArrayByProperty& i) {
            // Sums run over the rows both keys hold and are written through OwnKey. Two keys with
            // the row 1,10,20,3,0.5 give 2,10,20,6,1, with columns 1 and 2 kept from the first.
            for (Int32 l = 0; l < i.Key().listingColumns.RowCount() && l < b.Key().listingColumns.RowCount(); ++l)
                for (Int32 c : {0, 3, 4})
                    b.OwnKey().listingColumns.At(l, c) += i.Key().listingColumns.Get(l, c);
        });
}

inline void CompressComplexGroups(ComplexIronGroups& groups)
{
    // Complex groups are equal only when they share one key record. The sum does nothing, since
    // that record already holds the listing sums.
    Compress(
        groups, [](const ComplexIronArrayByProperty& b, const ComplexIronArrayByProperty& i) { return b.key == i.key; },
        [](ComplexIronArrayByProperty&, const ComplexIronArrayByProperty&) {});
}

// The ID passes of a Cutting List run, in their order: unique IDs, sorted,
// merged and sorted again, for bars and then for complex elements.
inline void RunPassChain(RunGroups& run)
{
    // Duplicates are renumbered before the first sort, so each merge keeps the lowest ID of its
    // equal groups in the sorted order.
    MakeIdsUnique(run.groups);
    SortById(run.groups);
    CompressGroups(run.groups);
    SortById(run.groups);
    MakeIdsUnique(run.complexGroups);
    SortById(run.complexGroups);
    CompressComplexGroups(run.complexGroups);
    SortById(run.complexGroups);
}

inline void SortGroupsByProperties(IronGroups& groups)
{
    const Int32 count = groups.GetItemCount();
    for (Int32 j = 1; j <= count; ++j)
        for (Int32 l = 1; l <= count - j; ++l) {
            const IronProperties& a = groups[l]->Key();
            const IronProperties& b = groups[l + 1]->Key();
            // The number of ironData columns compared comes from column 2 of the left key's first
            // ironType row. The first column differing by at least 1e-5 decides and the larger
            // value goes right, so 16 against 12 swaps.
            const Int32 n = static_cast<Int32>(a.ironType.Get(0, 2));
            bool decided = false, exchange = false;
            for (Int32 c = 0; c < n && !decided; ++c)
                if (std::fabs(a.ironData.Get(0, c) - b.ironData.Get(0, c)) >= 1e-5) {
                    decided = true;
                    exchange = a.ironData.Get(0, c) > b.ironData.Get(0, c);
                }
            // When no compared column differs, the pair swaps only if the left extra value exceeds
            // the right by more than 1e-5. Equal pairs keep their order.
            if (!decided)
                exchange = a.ironExtraData.Get(0, 0) - b.ironExtraData.Get(0, 0) > 1e-5;
            if (exchange)
                groups.Swap(l, l + 1);
        }
}

}  // namespace Literal
