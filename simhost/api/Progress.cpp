// The progress window and the suspend-groups mode.
#include "simhost/api/HostApi.hpp"
#include "simhost/api/Requests.hpp"

namespace SimHost {

namespace {
// A null text becomes an empty string.
std::string Text8(const char* p) { return p != nullptr ? GS::UniString(p, CC_Default).ToUtf8() : ""; }
}  // namespace

GSErrCode RequestHandlers::IPWD(const char* title, const Int16* phaseCount)
{
    // Opening while the last window is still open records a fault, but the new window is still
    // added.
    if (!host.recorder.progressWindows.empty() && host.recorder.progressWindows.back().open)
        host.recorder.AddFault("a progress window was opened while another was open");
    ProgressWindow w;
    w.title = Text8(title);
    w.phaseCount = phaseCount != nullptr ? *phaseCount : 0;
    host.recorder.progressWindows.push_back(w);
    return NoError;
}

GSErrCode RequestHandlers::SPRP(const char* text, const Int32* maximum, const bool* warning)
{
    // Without a window from OpenProgressWindow, the phase cannot be set and APIERR_GENERAL is
    // answered.
    ProgressWindow* w = host.recorder.OpenProgressWindow("SPRP");
    if (w == nullptr)
        return APIERR_GENERAL;
    ProgressPhase phase;
    phase.text = Text8(text);
    phase.maximum = maximum != nullptr ? *maximum : 0;
    phase.warning = warning != nullptr && *warning;
    w->phases.push_back(phase);
    return NoError;
}

GSErrCode RequestHandlers::SPRV(const Int32* value)
{
    ProgressWindow* w = host.recorder.OpenProgressWindow("SPRV");
    if (w == nullptr || w->phases.empty())
        return APIERR_GENERAL;
    // The value goes to the latest phase, so a phase must have been set first; a null value sets
    // 0.
    w->phases.back().value = value != nullptr ? *value : 0;
    return NoError;
}

GSErrCode RequestHandlers::IPRV(const Int32* step)
{
    ProgressWindow* w = host.recorder.OpenProgressWindow("IPRV");
    if (w == nullptr || w->phases.empty())
        return APIERR_GENERAL;
    // A null step counts as 1, so three calls without a step raise the value by 3.
    w->phases.back().value += step != nullptr ? *step : 1;
    return NoError;
}

// Non-zero when the user has cancelled.
GSErrCode RequestHandlers::CANC()
{
    // Every check is counted, even one made with no window.
    Int32 checks = ++host.recorder.cancelChecks;
    ProgressWindow* w = host.recorder.OpenProgressWindow("CANC");
    if (w == nullptr)
        return 0;
    // The scripted cancel fires once: with cancelAtCheck 3, the third check marks the window
    // cancelled and clears the trigger. Later checks of that window still answer 1 because the
    // window stays cancelled.
    if (host.user.cancelAtCheck > 0 && checks >= host.user.cancelAtCheck) {
        w->cancelled = true;
        host.user.cancelAtCheck = 0;
    }
    return w->cancelled ? 1 : 0;
}

GSErrCode RequestHandlers::CPWD()
{
    ProgressWindow* w = host.recorder.OpenProgressWindow("CPWD");
    // Closing with no window does nothing and still answers NoError.
    if (w != nullptr)
        w->open = false;
    return NoError;
}

GSErrCode RequestHandlers::ISSG(bool* suspended)
{
    if (suspended == nullptr)
        return APIERR_BADPARS;
    *suspended = host.model.suspendGroups;
    return NoError;
}

GSErrCode RequestHandlers::SUSP(const GS::Array<API_Guid>*)
{
    // The guids are not read; each call flips the mode and is counted.
    host.model.suspendGroups = !host.model.suspendGroups;
    ++host.recorder.suspendGroupToggles;
    return NoError;
}

void RequestHandlers::FailedByPlan(API_RequestCode code)
{
    // The add-on asked to close the window and the host failed: the open
    // window is the host's doing, not an unbalanced add-on.
    if (code == HostRequestTraits<HostRequestId::CPWD>::code && !host.recorder.progressWindows.empty())
        host.recorder.progressWindows.back().open = false;
}

}  // namespace SimHost
