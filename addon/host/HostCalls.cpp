/*
 * Defines one host-call wrapper per line of platform/api/HostSlots.def, plus calls made outside
 * the host's table. Each wrapper reads its slot's function from HostBinding at call time. It gives
 * the slot's missing answer when the slot is empty, and otherwise calls it, passing the token
 * first where the slot takes one. Answer counts the error answers given while no
 * UncountedHostFailures lives.
 */
#include "addon/host/HostCalls.hpp"
#include "addon/host/HostBinding.hpp"
#include <dlfcn.h>

namespace {

template <HostSlot S> typename HostSlotTraits<S>::Pointer SlotFn()
{
    // Reads the table entry anew on each call, so a table received after loading is seen by the
    // next call.
    return reinterpret_cast<typename HostSlotTraits<S>::Pointer>(HostBinding::SlotFunction(S));
}

// Binds a slot's function and the token; called with the slot's arguments.
template <typename Fn, bool WithToken> struct Caller {
    Fn fn;
    template <typename... A> auto operator()(A... args) const
    {
        // The token is fetched at call time, so a token set or cleared by the entry points applies
        // to the very next call.
        if constexpr (WithToken)
            return fn(HostBinding::Token(), args...);
        else
            return fn(args...);
    }
};

template <HostSlot S> Caller<typename HostSlotTraits<S>::Pointer, HostSlotTraits<S>::takesToken> Bind()
{
    return {SlotFn<S>()};
}

// The running count that HostFailureWatch compares before and after its work.
UInt64 failedCalls = 0;
// How many UncountedHostFailures live; failures are counted only at 0.
UInt32 uncountedScopes = 0;

// The slot's answer; an error answer of a call that answers error codes is
// counted.
template <HostSlot S, typename Call> typename HostSlotTraits<S>::Result Answer(Call&& call)
{
    // Only slots that answer error codes are counted; an empty slot's missing answer passes
    // through here too and counts when it is an error.
    if constexpr (HostSlotTraits<S>::canFail) {
        const GSErrCode answer = call();
        if (answer != NoError && uncountedScopes == 0)
            ++failedCalls;
        return answer;
    } else {
        return call();
    }
}

}  // namespace

UInt64 HostFailedCallCount() { return failedCalls; }

UncountedHostFailures::UncountedHostFailures() { ++uncountedScopes; }
UncountedHostFailures::~UncountedHostFailures() { --uncountedScopes; }

// An empty slot gives the answer its line of the list names.
#define HOST_SLOT(Name, Ret, Tok, MissingAnswer, Fails, Params, Args)   \
    Ret Host##Name Params                                                \
    {                                                                    \
        return Answer<HostSlot::Name>([&]() -> Ret {                     \
            if (SlotFn<HostSlot::Name>() == nullptr)                     \
                return HostSlotTraits<HostSlot::Name>::Missing();        \
            return Bind<HostSlot::Name>() Args;                          \
        });                                                              \
    }
#include "platform/api/HostSlots.def"

bool HostGetResourceString(char* buffer, GSResID listId, GSResID index, GSResModule module)
{
#if HOST_VERSION >= 25
    GS::UniString text;
    if (!RSGetIndString(&text, listId, index, module))
        return false;
    CHUnicode2ANSI(text.ToUStr(), static_cast<Int32>(text.GetLength()), buffer, 255, CC_Default);
    return true;
#else
    return RSGetIndCString(buffer, 255, listId, index, module, CC_Default);
#endif
}

bool HostGetResourceUniString(GS::UniString* text, GSResID listId, GSResID index, GSResModule module)
{
    return RSGetIndString(text, listId, index, module);
}

GS::UniString HostOwnFilePath()
{
    Dl_info info{};
    // The address of this function lies inside the add-on's own shared object, so dladdr names
    // that file; any failure gives an empty path.
    if (dladdr(reinterpret_cast<void*>(&HostOwnFilePath), &info) == 0 || info.dli_fname == nullptr)
        return GS::UniString();
    return GS::UniString(info.dli_fname, CC_UTF8);
}

GSErrCode HostOwnLocation(IO::Location* location)
{
    GS::UniString path = HostOwnFilePath();
    if (location == nullptr || path.IsEmpty())
        return APIERR_GENERAL;
    *location = IO::Location(path);
    return NoError;
}
