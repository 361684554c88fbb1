// The edit commands of the complex elements, started from the palette's
// push menus: each re-assembles existing crownings, beams or columns from a
// new selection of bars, stirrups and concrete blocks.
#pragma once
#include "addon/complex/ComplexKind.hpp"
#include "addon/schedule/PlacementManager.hpp"
#include <string>

bool EditCrowningCommand();
bool EditBeamCommand();
bool EditColumnCommand();

struct ComplexListDialogData;

// One edit run: the checks, the read of the selection into numbered groups,
// then one of two roads. With complex objects of the kind in the selection
// the user names them anew in dialog 32511 and exactly those are rewritten;
// without, the user picks a placed element from dialog 32512 and every
// object with its ID is rewritten. True when the run reached its dialog,
// whatever the user chose there; false when it stopped before.
//
// Cancelling the collection of the IDs in use ("Preprocessing") on the first
// road ends the run as it ends a create run: the dialog would otherwise
// accept an ID already in use.
bool EditComplexElement(const ObjectModifier& modifier);

// What both undoable bodies below work on, held by reference from the edit
// run that makes the command and outlives it.
struct ComplexEditTarget {
    PlacementManager& manager;
    IronGroups& groups;
    const std::string& id;
    const ObjectModifier& modifier;
    const API_Guid& listGuid;
    bool withList;

    // The bars' new IDs under `id`, then `objects` rewritten. Returns 0.
    GSErrCode Rewrite(const GS::VAArray<API_Guid>& objects) const;
};

// The undoable body of the first road: the bars' new IDs under the accepted
// ID, then the selected complex objects rewritten. Returns 0.
class UpdateSelectedComplexCommand : private ComplexEditTarget {
public:
    UpdateSelectedComplexCommand(PlacementManager& manager, IronGroups& groups, const std::string& id,
                                 const ObjectModifier& modifier, const API_Guid& listGuid, bool withList,
                                 const GS::VAArray<API_Guid>& selected)
        : ComplexEditTarget{manager, groups, id, modifier, listGuid, withList}, selected(selected)
    {
    }
    GSErrCode operator()() const;

private:
    const GS::VAArray<API_Guid>& selected;
};

// The undoable body of the second road: the bars' new IDs under the chosen
// ID, then every object of the chosen entry rewritten. Returns 0.
class UpdateListedComplexCommand : private ComplexEditTarget {
public:
    UpdateListedComplexCommand(PlacementManager& manager, IronGroups& groups, const std::string& id,
                               const ObjectModifier& modifier, const ComplexListDialogData& data,
                               const API_Guid& listGuid, bool withList)
        : ComplexEditTarget{manager, groups, id, modifier, listGuid, withList}, data(data)
    {
    }
    GSErrCode operator()() const;

private:
    const ComplexListDialogData& data;
};
