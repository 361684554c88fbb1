#include "addon/services/PreCommand.hpp"
#include "addon/services/GdlParams.hpp"
#include "addon/services/LibraryParts.hpp"
#include "addon/services/ResStrings.hpp"
#include "addon/services/AddOnGlobals.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/HostQueries.hpp"
#include "addon/host/RequestCalls.hpp"
#include "addon/host/MemoMasks.hpp"
#include "addon/host/Owners.hpp"
#include <cmath>
#include <cstdio>

namespace {

constexpr Int32 ProgressWarningCount = 200;

// The parts searched, in order, with the message for a missing one.
struct PartCheck {
    LibraryPart part;
    RSStringId message;
};
constexpr PartCheck PartChecks[] = {
    {LibraryPart::Rebar, ResStr::Messages::MissingRebar},
    {LibraryPart::SingleRebar, ResStr::Messages::MissingSingleRebar},
    {LibraryPart::Stirrup, ResStr::Messages::MissingStirrup},
    {LibraryPart::Concrete, ResStr::Messages::MissingConcrete},
    {LibraryPart::Mesh, ResStr::Messages::MissingMesh},
    {LibraryPart::Column, ResStr::Messages::MissingColumn},
    {LibraryPart::Beam, ResStr::Messages::MissingBeam},
    {LibraryPart::Crowning, ResStr::Messages::MissingCrowning},
    {LibraryPart::List, ResStr::Messages::MissingList},
    {LibraryPart::FourthComplexObject, ResStr::Messages::MissingFourthComplexObject},
};
constexpr int VersionedPartCount = 9;  // all but the last carry a version range

bool SuspendGroupsToggle()
{
    GS::Array<API_Guid> none;
    return HostRequest::SUSP(&none) == NoError;
}

// The object's version range from its current parameters; the first
// record of each name in handle order decides. A record that holds no
// single number counts as missing.
struct VersionRange {
    double minimum = 9999;
    double maximum = -1;
};

VersionRange ReadVersionRange(API_AddParType** params)
{
    VersionRange range;
    GdlParams::ForEachNamedReverse(params, "minApiVersion",
                                   [&](API_AddParType& rec) { range.minimum = GdlParams::Number(rec, range.minimum); });
    GdlParams::ForEachNamedReverse(params, "maxApiVersion",
                                   [&](API_AddParType& rec) { range.maximum = GdlParams::Number(rec, range.maximum); });
    return range;
}

// The range's ends count as whole numbers, truncated toward zero. Compared
// as doubles, so that no value (a huge one, an infinity) wraps around on
// its way to an integer; NaN accepts nothing.
bool AcceptsThisVersion(const VersionRange& range)
{
    return std::trunc(range.minimum) <= AddOnVersion && std::trunc(range.maximum) >= AddOnVersion;
}

}  // namespace

void SuspendGroupsBracket::Before()
{
    bool on = false;
    HostRequest::ISSG(&on);
    toggledOn = !on && SuspendGroupsToggle();
}

void SuspendGroupsBracket::After()
{
    // Only a toggle that happened is undone: toggling after a failed first
    // toggle would switch the user's mode on for good.
    if (toggledOn)
        SuspendGroupsToggle();
    toggledOn = false;
}

namespace {

// Looks every part up in order: a part the host does not have ends the
// check with its message, a lookup the host fails with the command not
// completed. The versioned parts' indices go to `indices`.
GSErrCode FindCheckedParts(Int32 (&indices)[VersionedPartCount])
{
    for (int i = 0; i < static_cast<int>(sizeof PartChecks / sizeof PartChecks[0]); ++i) {
        Int32 index = 0;
        const GSErrCode found = FindLibraryPart(PartChecks[i].part, &index);
        if (found != NoError) {
            // Only a part the host does not have is missing; a lookup the
            // host fails says nothing of the library.
            HostReport(GetResString(found == APIERR_BADID ? PartChecks[i].message
                                                          : ResStr::Messages::CommandNotCompleted),
                       true);
            return APIERR_GENERAL;
        }
        if (i < VersionedPartCount)
            indices[i] = index;
    }
    return NoError;
}

// Whether the selected item is an object of one of the versioned parts,
// read into `element`. An item whose type or record the host cannot give
// is not the add-on's.
bool ReadOwnObject(const API_Neig& item, const Int32 (&indices)[VersionedPartCount], API_Element& element)
{
    API_ElemTypeID type = API_ZombieElemID;
    if (ElementTypeOf(item, type) != NoError || type != API_ObjectID)
        return false;
    if (ReadElement(item.guid, element) != NoError)
        return false;
    for (Int32 index : indices)
        if (index == element.object.libInd)
            return true;
    return false;
}

// Recomputes the object's parameters and checks its version range: NoError
// when its library is of this add-on's version, else the error the user
// has been told of.
GSErrCode CheckObjectVersion(const API_Neig& item, API_Element& element)
{
    UInt32 recalc = APIRecalcParams;
    const GSErrCode recalcErr = HostRequest::RPAS(&element, &recalc);
    VersionRange range;
    {
        // Parameters the host cannot give say nothing of the object's
        // version: the command ends, and the user is not told that the
        // library is of another version.
        MemoOwner memo;
        const GSErrCode memoErr = HostGetMemo(item.guid, &memo.Get(), MemoAllButBit30);
        if (memoErr != NoError) {
            HostReport(GetResString(ResStr::Messages::CommandNotCompleted), true);
            return memoErr;
        }
        range = ReadVersionRange(memo->params);
    }
    if (!AcceptsThisVersion(range)) {
        HostReport(GetResString(ResStr::Messages::VersionMismatch), true);
        return APIERR_GENERAL;
    }
    if (recalcErr != NoError) {
        char text[1024];
        std::snprintf(text, sizeof text, "Error: %d", static_cast<int>(recalcErr));
        HostReport(text, true);
        return recalcErr;
    }
    return NoError;
}

}  // namespace

GSErrCode CheckLibraryAndSelection()
{
    Int32 libIndices[VersionedPartCount] = {};
    if (FindCheckedParts(libIndices) != NoError)
        return APIERR_GENERAL;

    GS::Array<API_Neig> selection;
    Int32 selectionKind = 0;
    GSErrCode err = ReadSelection(selection, selectionKind);
    if (err == APIERR_NOSEL)
        err = NoError;
    if (err != NoError) {
        // A selection the host cannot give ends the command before it
        // starts; the user who clicked it is told why nothing happened.
        HostReport(GetResString(ResStr::Messages::CommandNotCompleted), true);
        return err;
    }
    if (selectionKind == 0)
        return NoError;

    ProgressWindowOwner progress(GetResString(ResStr::Texts::Preprocessing), 1);
    Int32 count = static_cast<Int32>(selection.GetSize());
    if (count <= ProgressWarningCount)
        progress.StartPhase(GetResString(ResStr::Texts::Preprocessing), count);
    else
        progress.StartPhase(GetResString(ResStr::Texts::TakesAFewMinutes), count, true);

    for (const API_Neig& item : selection) {
        progress.Advance(1);
        if (progress.Cancelled())
            return APIERR_GENERAL;
        API_Element element;
        if (!ReadOwnObject(item, libIndices, element))
            continue;
        const GSErrCode checked = CheckObjectVersion(item, element);
        if (checked != NoError)
            return checked;
    }
    return NoError;
}
