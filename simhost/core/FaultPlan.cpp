/*
 * Decides, for each failable host call, whether a planned failure applies. It keeps a record per
 * plan of how many calls the plan failed and over which span of failable calls it was planned.
 * SlotFails counts every failable call and checks the N-th-call countdown before any per-slot
 * plan, while RequestFails looks only at request plans and counts nothing. A new plan for the same
 * slot, the same request or the N-th call closes the old plan's record at the current call count.
 */
#include "simhost/core/FaultPlan.hpp"
#include "platform/api/HostRequests.hpp"
#include "simhost/core/Recorder.hpp"

namespace SimHost {

namespace {
// One call of a planned failure: true (and the code) while calls remain.
bool Consume(PlannedFailure& failure, std::vector<PlanRecord>& records, GSErrCode& code)
{
    // A remaining count of 0 means the plan is spent; a negative count is never decremented, so
    // such a plan fails every call.
    if (failure.remaining == 0)
        return false;
    if (failure.remaining > 0)
        --failure.remaining;
    ++records[failure.plan].failed;
    code = failure.code;
    return true;
}
}  // namespace

void FaultPlan::EmptySlot(HostSlot slot) { table[static_cast<UInt32>(slot)] = nullptr; }

// A record for a new plan; the plan it replaces, if any, ends here.
size_t FaultPlan::NewRecord(const PlannedFailure* replacing)
{
    if (replacing != nullptr) {
        records[replacing->plan].replaced = true;
        // The replaced plan's span ends at the count of failable calls made so far; callsUntil
        // stays -1 for a plan never replaced.
        records[replacing->plan].callsUntil = failableCalls;
    }
    PlanRecord record;
    record.callsFrom = failableCalls;
    records.push_back(record);
    return records.size() - 1;
}

size_t FaultPlan::FailSlot(HostSlot slot, GSErrCode code, Int32 times)
{
    auto it = slotFailures.find(slot);
    const size_t plan = NewRecord(it == slotFailures.end() ? nullptr : &it->second);
    slotFailures[slot] = {code, times, plan};
    return plan;
}

size_t FaultPlan::FailRequest(const char (&code)[5], GSErrCode err, Int32 times)
{
    return FailRequest(RequestCode(code), err, times);
}

size_t FaultPlan::FailRequest(API_RequestCode code, GSErrCode err, Int32 times)
{
    auto it = requestFailures.find(code);
    const size_t plan = NewRecord(it == requestFailures.end() ? nullptr : &it->second);
    requestFailures[code] = {err, times, plan};
    return plan;
}

size_t FaultPlan::FailNthCall(Int64 n, GSErrCode code)
{
    const PlannedFailure waiting{code, 1, nthPlan};
    // A countdown still running stands for the earlier N-th plan, so its record is marked
    // replaced; n of 0 leaves the countdown off but still makes a record.
    nthPlan = NewRecord(failCountdown > 0 ? &waiting : nullptr);
    failCountdown = n;
    failCode = code;
    nthCallFailed = false;
    return nthPlan;
}

bool FaultPlan::SlotFails(HostSlot slot, API_RequestCode request, GSErrCode& code)
{
    ++failableCalls;
    // The countdown wins over any slot plan, which that call leaves unconsumed. With n 3, the
    // first two calls bring it to 2 and 1, and the third reaches 0 and fails.
    if (failCountdown > 0 && --failCountdown == 0) {
        code = failCode;
        nthCallFailed = true;
        ++records[nthPlan].failed;
        std::string what = HostSlotName(slot);
        if (request != 0)
            what += " '" + RequestCodeText(request) + "'";
        recorder.events.push_back("injected failure of " + what + ": " + HexCode(static_cast<UInt32>(code)));
        return true;
    }
    auto it = slotFailures.find(slot);
    return it != slotFailures.end() && Consume(it->second, records, code);
}

bool FaultPlan::RequestFails(API_RequestCode request, GSErrCode& code)
{
    auto it = requestFailures.find(request);
    return it != requestFailures.end() && Consume(it->second, records, code);
}

}  // namespace SimHost
