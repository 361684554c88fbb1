// Records, groups, parameter handles and a small fake host for the tests of
// the cutting list's records, readers and passes.
#pragma once
#include "tests/support/FakeHostTable.hpp"
#include "addon/schedule/PlacementManager.hpp"
#include "platform/gs/CH.hpp"
#include "platform/gs/Memory.hpp"
#include "platform/gs/UniString.hpp"
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// ---------------------------------------------------------------- records

using Row = std::vector<double>;

// Appends each row with its own length, so rows of different lengths are kept as given; an empty
// list gives an empty array.
inline RowArray Rows(const std::vector<Row>& rows)
{
    RowArray a;
    for (const Row& r : rows)
        a.AppendRow(r.data(), static_cast<Int32>(r.size()));
    return a;
}

// Sizes the columns to one row per input row, then copies at most the first five values of each
// row; values past the fifth are dropped, and cells a short row does not reach stay as Resize left
// them.
inline ListingColumns Listing(const std::vector<Row>& rows)
{
    ListingColumns l;
    l.Resize(static_cast<Int32>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size() && c < 5; ++c)
            l.At(static_cast<Int32>(r), static_cast<Int32>(c)) = rows[r][c];
    return l;
}

// Only time_low is set, so the number n is how tests identify a record or a fake host's object,
// and how View and the fake hosts read it back: GuidOf(7) gives a GUID whose time_low is 7.
inline API_Guid GuidOf(UInt32 n)
{
    API_Guid g = APINULLGuid;
    g.time_low = n;
    return g;
}

// A straight bar of one row: form (0, 1, data count, 0), its data, one
// extra value and one listing row.
inline IronProperties Bar(const Row& data, double extra = 0.0, const char* quality = "B500B")
{
    IronProperties p;
    p.isBar = true;
    p.isListing = true;
    // The third form value is the data count; for example, Bar({1.5, 2.5}) gives the form row (0,
    // 1, 2, 0).
    p.ironType = Rows({{0, 1, static_cast<double>(data.size()), 0}});
    p.ironData = Rows({data});
    p.ironExtraData = Rows({{extra}});
    // Every Bar gets this same five-value listing row, so tests that vary bars vary only data,
    // extra value and quality.
    p.listingColumns = Listing({{1, 0.012, 2, 3, 0.5}});
    p.quality = quality;
    return p;
}

// ------------------------------------------------------------------ groups

// Member GUIDs (by their number) of each group, with the group's ID.
struct GroupView {
    std::string id;
    // Each member's GUID time_low, in the group's member order.
    std::vector<UInt32> members;
    // Order counts: two views with the same members in another order are unequal, so tests also
    // check member order.
    bool operator==(const GroupView& o) const { return id == o.id && members == o.members; }
};

// Lets gtest print a GroupView in failure messages, for example "3[1 2 ]".
inline void PrintTo(const GroupView& g, std::ostream* os)
{
    *os << g.id << "[";
    for (UInt32 m : g.members)
        *os << m << " ";
    *os << "]";
}

// Groups and their member lists are indexed from 1 through GetItemCount inclusive.
template <typename Groups> std::vector<GroupView> View(const Groups& groups)
{
    std::vector<GroupView> v;
    for (Int32 i = 1; i <= groups.GetItemCount(); ++i) {
        GroupView g{groups[i]->id, {}};
        for (Int32 m = 1; m <= groups[i]->members.GetItemCount(); ++m)
            g.members.push_back(groups[i]->members[m]->guid.time_low);
        v.push_back(g);
    }
    return v;
}

inline std::vector<std::string> Ids(const IronGroups& groups)
{
    std::vector<std::string> ids;
    for (const IronArrayByProperty* g : groups)
        ids.push_back(g->id);
    return ids;
}

// Adds a group of one member (record number `n`) with that ID.
inline IronArrayByProperty* AddGroup(RunGroups& run, IronProperties record, UInt32 n, const std::string& id)
{
    // The copy's GUID is overwritten, so the caller's record may carry any GUID.
    record.guid = GuidOf(n);
    // The run takes ownership of the new object; the group and its member list point at this kept
    // record, not at the by-value parameter.
    IronProperties* kept = run.Keep(MakeHostObject<IronProperties>(record));
    // Push returns the new group's index, which is used to fetch the group pointer back.
    IronArrayByProperty* group = run.groups[run.groups.Push(MakeHostObject<IronArrayByProperty>(*kept, id))];
    // The kept record is both the key the group was built from and its only member.
    group->members.Push(kept);
    return group;
}

// ------------------------------------------------------------- fake host

// What the fake host saw and how it answers. Requests are logged as
// "IPWD", "SPRP <title> <max>", "SPRV <value>", "CANC", "CPWD", "RPAS",
// "CABO", "CHNG dummy=<value>", "MEMO", "REPORT <text>".
struct FakeHost {
    // Lines are appended in the order requests arrive; tests check order as well as counts.
    std::vector<std::string> log;
    int cancelAtCheck = 0;  // the n-th 'CANC' answers "cancelled" (0: never)
    // Counts every 'CANC' request over the fixture's life; it is not reset between operations.
    int checks = 0;
    // Returned by RPAS after it is logged, so a failing recompute is still seen in the log.
    GSErrCode rpasResult = NoError;
    // CABO copies the box into its output only when this is NoError.
    GSErrCode caboResult = NoError;
    GSErrCode memoResult = NoError;
    API_Box3D box{1, 2, 3, 4, 5, 6};
    // Builds the parameters the host hands back when the memo is read again.
    std::function<API_AddParType**()> recomputedParams;

    // Counts lines that start with the prefix, so "SPRP" counts every phase line whatever its
    // title or maximum.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& s : log)
            n += s.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }
};

// The slots are plain functions and reach the fixture's host through this static pointer; they
// dereference it unchecked, so they must only run between SetUp and TearDown.
inline FakeHost*& CurrentFakeHost()
{
    static FakeHost* host = nullptr;
    return host;
}

// Frees a parameter handle with the value handles of its arrays.
inline void KillParams(API_AddParType**& params)
{
    // A null handle is accepted and left null.
    if (params == nullptr)
        return;
    // The record count comes from the handle's byte size divided by the record size.
    const Int64 n = BMhGetSize(reinterpret_cast<GSConstHandle>(params)) / static_cast<Int64>(sizeof(API_AddParType));
    for (Int64 i = 0; i < n; ++i)
        if ((*params)[i].dim1 > 0 || (*params)[i].dim2 > 0)
            BMhKill(&(*params)[i].value.array);
    GSHandle h = reinterpret_cast<GSHandle>(params);
    BMhKill(&h);
    // Nulling the caller's pointer makes a second call a no-op, which DisposeMemo and ParamsMemo's
    // destructor both rely on.
    params = nullptr;
}

// Gives -1 when there is no memo, no parameters or no record named "dummy"; the first "dummy"
// record wins.
inline double DummyValue(const API_ElementMemo* memo)
{
    if (memo == nullptr || memo->params == nullptr)
        return -1;
    const Int64 n = BMhGetSize(reinterpret_cast<GSConstHandle>(memo->params)) / static_cast<Int64>(sizeof(API_AddParType));
    for (Int64 i = 0; i < n; ++i)
        if (std::strcmp((*memo->params)[i].name, "dummy") == 0)
            return (*memo->params)[i].value.real;
    return -1;
}

namespace FakeSlots {
// Null becomes an empty string, so a log line can still be built.
inline std::string Text8(const void* p) { return p != nullptr ? static_cast<const char*>(p) : ""; }

// Requests it does not know are refused with APIERR_BADPARS and not logged, so an unexpected
// request shows up as an error.
inline GSErrCode Interface(HostToken, API_RequestCode code, void* par1, void* par2, void*)
{
    FakeHost& h = *CurrentFakeHost();
    if (code == RequestCode("IPWD"))
        h.log.push_back("IPWD");
    else if (code == RequestCode("SPRP"))
        h.log.push_back("SPRP " + Text8(par1) + " " + std::to_string(*static_cast<Int32*>(par2)));
    else if (code == RequestCode("SPRV"))
        h.log.push_back("SPRV " + std::to_string(*static_cast<Int32*>(par1)));
    else if (code == RequestCode("CANC")) {
        h.log.push_back("CANC");
        // The count is raised before the comparison, so it is 1 at the first check; with
        // cancelAtCheck 2, only the second 'CANC' answers 1, and with 0 none ever does.
        return ++h.checks == h.cancelAtCheck ? 1 : 0;
    } else if (code == RequestCode("CPWD"))
        h.log.push_back("CPWD");
    else
        return APIERR_BADPARS;
    return NoError;
}

inline GSErrCode Utility(HostToken, API_RequestCode code, void* par1, void* par2, void*)
{
    FakeHost& h = *CurrentFakeHost();
    // Any other request, a null pointer, or a flag other than APIRecalcParams is refused without a
    // log line.
    if (code != RequestCode("RPAS") || par1 == nullptr || par2 == nullptr || *static_cast<UInt32*>(par2) != APIRecalcParams)
        return APIERR_BADPARS;
    h.log.push_back("RPAS");
    return h.rpasResult;
}

inline GSErrCode Database(HostToken, API_RequestCode code, void* par1, void* par2, void*)
{
    FakeHost& h = *CurrentFakeHost();
    // Both pointers are needed, since the box is written through par2.
    if (code != RequestCode("CABO") || par1 == nullptr || par2 == nullptr)
        return APIERR_BADPARS;
    h.log.push_back("CABO");
    if (h.caboResult == NoError)
        *static_cast<API_Box3D*>(par2) = h.box;
    return h.caboResult;
}

inline GSErrCode ChangeElementsByGuid(HostToken, const GS::Array<API_Guid>* guids, const API_Element*, const API_ElementMemo* memo,
                                      UInt64)
{
    // Only changes of exactly one GUID are accepted.
    if (guids == nullptr || guids->GetSize() != 1)
        return APIERR_BADPARS;
    char text[64];
    // %g keeps the value short: a dummy of 2.5 logs "CHNG dummy=2.5", and a missing one logs "CHNG
    // dummy=-1".
    std::snprintf(text, sizeof text, "CHNG dummy=%g", DummyValue(memo));
    CurrentFakeHost()->log.push_back(text);
    return NoError;
}

inline GSErrCode GetMemo(HostToken, API_Guid, API_ElementMemo* memo, UInt64)
{
    FakeHost& h = *CurrentFakeHost();
    h.log.push_back("MEMO");
    if (h.memoResult != NoError)
        return h.memoResult;
    // The new handle belongs to the memo; the caller frees it through DisposeMemo, so the leak
    // check in TearDown catches a caller that does not.
    memo->params = h.recomputedParams ? h.recomputedParams() : nullptr;
    return NoError;
}

inline GSErrCode DisposeMemo(API_ElementMemo* memo)
{
    // Frees parameters as KillParams does, arrays included.
    KillParams(memo->params);
    return NoError;
}

inline Int32 Report(HostToken, const char* text, bool)
{
    // Every report is logged and answered with 1.
    CurrentFakeHost()->log.push_back(std::string("REPORT ") + text);
    return 1;
}
}  // namespace FakeSlots

// Installs the fake host for the life of the fixture and checks that no
// memory handle is left behind.
class FakeHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handle count is taken before anything is installed, so every handle made during the
        // test counts against it.
        before = GS::LiveMemoryHandleCount();
        // The pointer is set before Install, so no slot can run without a host.
        CurrentFakeHost() = &host;
        table.Set<HostSlot::Interface>(&FakeSlots::Interface)
            .Set<HostSlot::Utility>(&FakeSlots::Utility)
            .Set<HostSlot::Database>(&FakeSlots::Database)
            .Set<HostSlot::ChangeElementsByGuid>(&FakeSlots::ChangeElementsByGuid)
            .Set<HostSlot::GetMemo>(&FakeSlots::GetMemo)
            .Set<HostSlot::DisposeMemo>(&FakeSlots::DisposeMemo)
            .Set<HostSlot::Report>(&FakeSlots::Report)
            .Install();
    }
    void TearDown() override
    {
        // Uninstalls first, then clears the pointer: the reverse of SetUp.
        table.Uninstall();
        CurrentFakeHost() = nullptr;
        // Any handle a test left alive, for example an undisposed memo, makes the count differ.
        EXPECT_EQ(GS::LiveMemoryHandleCount(), before) << "a memory handle leaked";
    }

    FakeHostTable table;
    FakeHost host;
    Int64 before = 0;
};

// ------------------------------------------------------ parameter handles

// Builds a parameter handle as the host lays it out.
class ParamsBuilder {
public:
    ParamsBuilder& Number(const char* name, double value)
    {
        // A scalar real record; its dimensions stay zero from Add.
        API_AddParType& r = Add(name, APIParT_RealNum);
        r.value.real = value;
        return *this;
    }
    ParamsBuilder& Text(const char* name, const std::string& utf8)
    {
        API_AddParType& r = Add(name, APIParT_CString);
        GS::UniString u(utf8.c_str(), CC_UTF8);
        // At most 255 characters are copied, so a 600-character text keeps its first 255; the rest
        // of uStr stays zero from Add.
        std::memcpy(r.value.uStr, u.ToUStr(), std::min<size_t>(u.GetLength(), 255) * sizeof(GS::uchar_t));
        return *this;
    }
    // rows x columns numbers; `held` values in the handle (all when -1).
    ParamsBuilder& Numbers(const char* name, Int32 rows, Int32 columns, const std::vector<double>& values, Int64 held = -1)
    {
        API_AddParType& r = Add(name, APIParT_RealNum);
        r.dim1 = rows;
        r.dim2 = columns;
        // `held` lets a handle hold fewer or more values than rows × columns declare; with held 6
        // and two values, the handle has six doubles, the last four zero.
        const Int64 n = held < 0 ? static_cast<Int64>(values.size()) : held;
        r.value.array = BMhAllClear(n * static_cast<Int64>(sizeof(double)));
        // Copies only as many values as both the handle and the vector have.
        std::memcpy(*r.value.array, values.data(), static_cast<size_t>(std::min<Int64>(n, static_cast<Int64>(values.size()))) * sizeof(double));
        return *this;
    }
    ParamsBuilder& Texts(const char* name, Int32 rows, Int32 columns, const std::vector<std::string>& texts)
    {
        API_AddParType& r = Add(name, APIParT_CString);
        r.dim1 = rows;
        r.dim2 = columns;
        // Each text is converted and followed by a zero: {"AB", "X"} gives A, B, 0, X, 0, five
        // characters.
        std::vector<GS::uchar_t> joined;
        for (const std::string& t : texts) {
            GS::UniString u(t.c_str(), CC_UTF8);
            joined.insert(joined.end(), u.ToUStr(), u.ToUStr() + u.GetLength());
            joined.push_back(0);
        }
        r.value.array = BMhAllClear(static_cast<Int64>(joined.size() * sizeof(GS::uchar_t)));
        std::memcpy(*r.value.array, joined.data(), joined.size() * sizeof(GS::uchar_t));
        return *this;
    }

    // A new handle; the caller frees it (KillParams, or the host's memo
    // disposal).
    API_AddParType** Build() const
    {
        // One zero-cleared block of records, copied from the builder's.
        auto** h = reinterpret_cast<API_AddParType**>(BMhAllClear(static_cast<Int64>(records.size() * sizeof(API_AddParType))));
        for (size_t i = 0; i < records.size(); ++i) {
            (*h)[i] = records[i];
            // Each array record gets its own copy of the value handle, so the built handle and the
            // builder free their arrays separately.
            if (records[i].dim1 > 0 || records[i].dim2 > 0) {
                const Int64 bytes = BMhGetSize(records[i].value.array);
                (*h)[i].value.array = BMhAllClear(bytes);
                std::memcpy(*(*h)[i].value.array, *records[i].value.array, static_cast<size_t>(bytes));
            }
        }
        return h;
    }

    ParamsBuilder() = default;
    // Copying is deleted because records own their value handles; a copy would free them twice.
    ParamsBuilder(const ParamsBuilder&) = delete;
    ParamsBuilder& operator=(const ParamsBuilder&) = delete;
    // Frees only the builder's own array handles; built handles are left to their owners.
    ~ParamsBuilder()
    {
        for (API_AddParType& r : records)
            if (r.dim1 > 0 || r.dim2 > 0)
                BMhKill(&r.value.array);
    }

private:
    API_AddParType& Add(const char* name, API_AddParID type)
    {
        API_AddParType r;
        // Zeroing leaves unused fields and the name's tail zero; copying at most size - 1
        // characters keeps the name terminated.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.typeID = type;
        std::strncpy(r.name, name, sizeof r.name - 1);
        records.push_back(r);
        // The reference points into the vector and is valid only until the next Add, so callers
        // fill it at once.
        return records.back();
    }
    std::vector<API_AddParType> records;
};

// A memo holding parameters, disposed as the host disposes memos.
struct ParamsMemo {
    // Takes ownership of the handle; the rest of the memo is zeroed.
    explicit ParamsMemo(API_AddParType** params)
    {
        std::memset(static_cast<void*>(&memo), 0, sizeof memo);
        memo.params = params;
    }
    // Frees the parameters and their arrays, as DisposeMemo does.
    ~ParamsMemo() { KillParams(memo.params); }
    ParamsMemo(const ParamsMemo&) = delete;
    ParamsMemo& operator=(const ParamsMemo&) = delete;
    API_ElementMemo memo;
};

// An object's element record.
inline API_Element ObjectElement(UInt32 n, double x = 0, double y = 0, double level = 0, double angle = 0, bool mirrored = false)
{
    API_Element e;
    // The record is zeroed first, so every field not set below is zero.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.header.typeID = API_ObjectID;
    e.header.guid = GuidOf(n);
    e.object.pos = {x, y};
    e.object.level = level;
    e.object.angle = angle;
    e.object.reflected = mirrored;
    return e;
}
