// What the tests of the complex commands set up alike: the add-on started
// with its palette open, the palette's entries and items of the Crowning
// and Beam commands, the bars of a beam, the edit list's answer.
#pragma once
#include "simhost/core/SimHost.hpp"
#include "simhost/ui/ScriptedUser.hpp"
#include "platform/dg/DGUserInput.hpp"
#include "tests/support/TestParams.hpp"
#include <vector>

namespace BeamSetup {

constexpr USize CrowningEntry = 0;
constexpr USize BeamEntry = 1;
constexpr Int16 CreateItem = 1;
constexpr Int16 EditItem = 2;

// The add-on started and its palette opened from the menu.
inline void OpenPalette(SimHost::Host& host)
{
    host.session.StartAddOn();
    host.user.RunMenuCommand(32510, 1);
}

// Four singular rebars a metre apart from the origin, and a stirrup of four
// legs.
inline std::vector<API_Guid> BeamBars(SimHost::Host& host)
{
    using TestParams::Number;
    using TestParams::Numbers;
    std::vector<API_Guid> bars;
    for (int i = 0; i < 4; ++i) {
        SimHost::Element& bar = host.PlaceObject("rf_rebar", {Number("iPosition", 1), Number("bOnlyOneBar", 1)});
        bar.Object().pos = {static_cast<double>(i), 0};
        bars.push_back(bar.guid);
    }
    bars.push_back(host.PlaceObject("rf_stirrup", {Number("iPosition", 2), Number("bOnlyOneBar", 0),
                                                   Numbers("ironType", 1, 4, {0, 1, 4, 0}),
                                                   Numbers("ironData", 1, 4, {0.3, 0.4, 0.3, 0.4})})
                       .guid);
    return bars;
}

// The first entry of the edit list chosen, without a new list.
inline SimHost::DialogAnswer FirstListedWithoutList()
{
    using Action = DG::UserInput::DialogAction;
    return {32512,
            {{Action::Kind::Select, 4, {}, 1}, {Action::Kind::SetValue, 5, {}, 0}, {Action::Kind::Click, 1, {}, 0}}};
}

}  // namespace BeamSetup
