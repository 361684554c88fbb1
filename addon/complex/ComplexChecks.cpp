/*
 * Checks a selection before a complex element is built. It looks up the library parts, reads the
 * selected items and, for each object on a visible layer, reads its parameters into a tally of
 * rebars, stirrups, singular flags and polygonal crowning rebars, refusing at the first object
 * whose part or position breaks the kind's rule. After the loop it checks the totals against the
 * kind. Each refusal or failure shows an alert: the rule's own message, a missing part's message,
 * or the general failure message when a host call failed.
 */
#include "addon/complex/ComplexChecks.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/HostQueries.hpp"
#include "addon/host/Owners.hpp"
#include "addon/schedule/ParamNames.hpp"
#include "addon/services/CommandOutcome.hpp"
#include "addon/services/GdlParams.hpp"
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// A parameter number above this counts as set. An IronType form value within this of 1 counts as
// straight.
constexpr double FlagThreshold = 1e-5;
// A rule requiring position 1 passes 1.05 and refuses 1.2.
constexpr double PositionTolerance = 0.1;

void Alert(RSStringId message)
{
    HostReport(GetResString(message), false);
}
}  // namespace

void TellNotCompleted()
{
    // A fresh outcome marked failed, so that Tell shows the general failure message and nothing
    // else.
    CommandOutcome outcome;
    outcome.Fail();
    outcome.Tell();
}

void AlertPartLookup(GSErrCode err, RSStringId missingMessage)
{
    // Only APIERR_BADID says the part is absent; any other code says nothing about the library.
    if (err == APIERR_BADID)
        Alert(missingMessage);
    else
        TellNotCompleted();
}

std::optional<LibraryPart> ComplexMemberPart(const ComplexPartIndexes& parts, Int32 libInd)
{
    if (libInd == parts.rebar)
        return LibraryPart::Rebar;
    if (libInd == parts.stirrup)
        return LibraryPart::Stirrup;
    if (libInd == parts.concrete)
        return LibraryPart::Concrete;
    // A mesh index of 0 means the mesh was not looked up (create runs), so it must match nothing.
    // Rebar is tested first, so when two indexes are equal the earlier part wins.
    if (parts.mesh != 0 && libInd == parts.mesh)
        return LibraryPart::Mesh;
    return std::nullopt;
}

std::optional<PositionRule> RequiredPosition(ComplexElementKind kind, LibraryPart part)
{
    // Crowning and column are vertical: rebars must be at position 2 and stirrups at 1. A beam
    // reverses both. Only a crowning tests concrete.
    const bool vertical = kind == CrowningKind || kind == ColumnKind;
    switch (part) {
    case LibraryPart::Rebar:
        return vertical ? PositionRule{2, ResStr::Messages::OnlyVerticalRebars}
                        : PositionRule{1, ResStr::Messages::OnlyHorizontalRebars};
    case LibraryPart::Stirrup:
        return vertical ? PositionRule{1, ResStr::Messages::StirrupHorizontal}
                        : PositionRule{2, ResStr::Messages::StirrupVertical};
    case LibraryPart::Concrete:
        if (kind == CrowningKind)
            return PositionRule{2, ResStr::Messages::OnlyVerticalConcrete};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<RSStringId> CheckObjectParams(ComplexElementKind kind, std::optional<LibraryPart> part,
                                            API_AddParType** params, SelectionTally& tally, ComplexRun run)
{
    // An object of another part is refused whether or not its parameters
    // could be read: it can never be a member of the element. An edit run
    // takes complex objects, lists and single bars along with the bars, but
    // never a mesh.
    const bool member = part == LibraryPart::Rebar || part == LibraryPart::Stirrup || part == LibraryPart::Concrete;
    // In an edit run a non-member object (nothing, a complex object or a list) passes untallied. A
    // create run refuses it.
    if (run == ComplexRun::Edit) {
        if (part == LibraryPart::Mesh)
            return ResStr::Messages::NoMeshHighlighted;
        if (!member)
            return std::nullopt;
    } else if (!member) {
        return ResStr::Messages::OnlyBarsStirrupsConcrete;
    }
    // `member` is true here, so `part` holds a value.
    const std::optional<PositionRule> rule = RequiredPosition(kind, *part);
    const Int32 count = GdlParams::Count(params);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& rec = *GdlParams::Record(params, i);
        // Records are walked in order, and a position refusal returns at once, so flags in later
        // records are not counted.
        if (std::strcmp(rec.name, ParamName::OnlyOneBar) == 0) {
            if (GdlParams::Number(rec) > FlagThreshold)
                ++tally.singular;
        } else if (std::strcmp(rec.name, ParamName::IronType) == 0) {
            // A crowning rebar whose form value (row 0, column 1) is not 1 marks the tally
            // polygonal.
            if (kind == CrowningKind && *part == LibraryPart::Rebar &&
                std::fabs(GdlParams::ArrayNumber(rec, 0, 1) - 1.0) > FlagThreshold)
                tally.polygonal = true;
        } else if (std::strcmp(rec.name, ParamName::Position) == 0 && rule.has_value()) {
            // A position that is no number is not the required one.
            const double value = GdlParams::Number(rec, std::numeric_limits<double>::quiet_NaN());
            // A NaN position makes the comparison false, so it is refused.
            if (!(std::fabs(value - rule->required) <= PositionTolerance))
                return rule->message;
        }
    }
    return std::nullopt;
}

std::optional<RSStringId> CheckTotals(ComplexElementKind kind, const SelectionTally& tally)
{
    // These tests apply only to a non-empty selection. For example, 4 rebars with 3 flags set
    // gives OnlySingularRebars.
    if (tally.items > 0) {
        if (tally.polygonal)
            return ResStr::Messages::NoPolygonalCrownRebars;
        if (tally.singular != tally.rebars)
            return ResStr::Messages::OnlySingularRebars;
    }
    // A beam or column needs at least 4 rebars and a stirrup, so 3 rebars and 2 stirrups are
    // refused. A crowning needs at least one of either.
    if (kind != CrowningKind && (tally.rebars < 4 || tally.stirrups == 0))
        return ResStr::Messages::SelectRebarsAndStirrup;
    if (kind == CrowningKind && tally.rebars == 0 && tally.stirrups == 0)
        return ResStr::Messages::SelectRebarOrStirrup;
    return std::nullopt;
}

namespace {
// Looks up the parts in table order and stops at the first failure, with that part's alert. The
// mesh is skipped outside edit runs, which leaves its index 0.
bool FindParts(ComplexPartIndexes& parts, ComplexRun run)
{
    struct Lookup {
        LibraryPart part;
        Int32* index;
        RSStringId message;
    };
    const Lookup lookups[] = {
        {LibraryPart::Rebar, &parts.rebar, ResStr::Messages::MissingRebar},
        {LibraryPart::Stirrup, &parts.stirrup, ResStr::Messages::MissingStirrup},
        {LibraryPart::Concrete, &parts.concrete, ResStr::Messages::MissingConcrete},
        {LibraryPart::Mesh, &parts.mesh, ResStr::Messages::MissingMesh},
    };
    for (const Lookup& l : lookups) {
        if (l.part == LibraryPart::Mesh && run != ComplexRun::Edit)
            continue;
        const GSErrCode err = FindLibraryPart(l.part, l.index);
        if (err != NoError) {
            AlertPartLookup(err, l.message);
            return false;
        }
    }
    return true;
}
}  // namespace

SelectionCheck CheckSelectionForKind(ComplexElementKind kind, ComplexRun run)
{
    ComplexPartIndexes parts;
    if (!FindParts(parts, run))
        return SelectionCheck::Refused;

    GS::Array<API_Neig> items;
    Int32 selectionKind = 0;
    const GSErrCode err = ReadSelection(items, selectionKind, true);
    // No selection is not a failure. The empty list reaches CheckTotals, which refuses it with its
    // own message.
    if (err == APIERR_NOSEL)
        items.Clear();
    else if (err != NoError) {
        // Nothing was checked, so no refusal of the selection is true; but
        // a command that ends here must not end without a word.
        TellNotCompleted();
        return SelectionCheck::Failed;
    }

    SelectionTally tally;
    // Counts every selected item, including non-objects and objects on hidden layers, which are
    // skipped below.
    tally.items = static_cast<Int32>(items.GetSize());
    for (UInt32 i = 0; i < items.GetSize(); ++i) {
        API_ElemTypeID type = API_ZombieElemID;
        if (ElementTypeOf(items[i], type) != NoError) {
            TellNotCompleted();
            return SelectionCheck::Refused;
        }
        if (type != API_ObjectID)
            continue;
        // An object on a hidden layer is neither tallied nor checked.
        if (!HostElementFilter(items[i].guid, APIFilt_OnVisLayer, 0, APINULLGuid))
            continue;
        API_Element element;
        if (ReadElement(items[i].guid, element) != NoError) {
            TellNotCompleted();
            return SelectionCheck::Refused;
        }
        // Rebars and stirrups are counted before their parameters are checked.
        const std::optional<LibraryPart> part = ComplexMemberPart(parts, element.object.libInd);
        if (part == LibraryPart::Rebar)
            ++tally.rebars;
        else if (part == LibraryPart::Stirrup)
            ++tally.stirrups;
        MemoOwner memo;
        // A memo the host cannot give would count as a bar without its
        // flags and blame the selection.
        if (HostGetMemo(element.header.guid, &memo.Get(), APIMemoMask_AddPars) != NoError) {
            TellNotCompleted();
            return SelectionCheck::Refused;
        }
        API_AddParType** params = memo->params;
        if (const std::optional<RSStringId> refusal = CheckObjectParams(kind, part, params, tally, run)) {
            Alert(*refusal);
            return SelectionCheck::Refused;
        }
    }
    if (const std::optional<RSStringId> refusal = CheckTotals(kind, tally)) {
        Alert(*refusal);
        return SelectionCheck::Refused;
    }
    return SelectionCheck::Passed;
}
