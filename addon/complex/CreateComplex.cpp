/*
 * Runs the create command of a crowning, beam or column. It checks the selection, gathers the IDs
 * already in use, asks for the new ID in dialog `ComplexIdDialogId`, then takes the click point
 * while the kind's outline follows the cursor. It builds the element only after all of these have
 * passed. It returns false only when the run stops before the dialog, and true once the dialog was
 * reached, whatever the user did next.
 */
#include "addon/complex/CreateComplex.hpp"
#include "addon/complex/BuildComplex.hpp"
#include "addon/complex/ComplexChecks.hpp"
#include "addon/complex/ComplexSteps.hpp"
#include "addon/complex/IronIdDialog.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/services/AddOnGlobals.hpp"
#include "addon/services/CommandTrace.hpp"
#include "addon/services/ResStrings.hpp"
#include "platform/dg/DGModal.hpp"

bool CreateComplexElement(const ObjectCreator& creator)
{
    if (CheckSelectionForKind(creator.kind) != SelectionCheck::Passed)
        return false;
    IronIdDialogData data;
    if (!CollectExistingIronIds(creator, data)) {
        // Only a failed read is reported; any other stop of the collection ends the run silently.
        if (data.readFailed)
            TellNotCompleted();
        return false;
    }
    data.kind = creator.kind;
    if (DGModalDialog(OwnResourceModule(), ComplexIdDialogId, OwnResourceModule(), ComplexIdDialogProc,
                      &data) != IdOkButton) {
        if (data.readFailed)
            TellNotCompleted();
        // True because the run reached its dialog, even though the user cancelled it.
        return true;
    }
    API_Coord3D point{0, 0, 0};
    const GSErrCode input = CurrentComplexSteps().clickPoint(GetResString(ResStr::Messages::ClickToPlaceObject),
                                                             KindOutline(creator.kind), point);
    // Once the dialog is accepted, the ID and layer choices exist, so any stop from here on still
    // returns true.
    if (input != NoError) {
        // The user's cancel creates nothing and says nothing; a point input
        // the host fails is told.
        if (input != APIERR_CANCEL)
            TellNotCompleted();
        return true;
    }
    // A crowning never gets a cutting list, whatever the check box held.
    BuildComplexElement(creator, data.LastId(), data.layer, creator.kind != CrowningKind && data.withList, point);
    return true;
}

bool CreateCrowningCommand()
{
    TraceCommand("CreateCrowningCommand");
    const ObjectCreator creator(CrowningKind);
    return CreateComplexElement(creator);
}

bool CreateBeamCommand()
{
    TraceCommand("CreateBeamCommand");
    const ObjectCreator creator(BeamKind);
    return CreateComplexElement(creator);
}

bool CreateColumnCommand()
{
    TraceCommand("CreateColumnCommand");
    const ObjectCreator creator(ColumnKind);
    return CreateComplexElement(creator);
}
