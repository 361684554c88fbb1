/*
 * Gathers the guids of the host elements a command works on, from the selection or from per-type
 * listings, and keeps only those of an accepted type, on a visible layer and on the wanted story.
 * Elements the host cannot read are counted in `unreadable`. CollectElements picks the source from
 * `sourceMode`. SelectionOrAll falls back to listing by type only when nothing is selected, not
 * when reading the selection failed. FillElementItem then reads each handed-out record as its
 * flags ask, and the record disposes its memo through the host when it goes.
 */
#include "addon/schedule/ElementCollector.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/HostQueries.hpp"
#include "addon/host/MemoMasks.hpp"
#include <cstring>

// Zeroing the element and memo gives the destructor's HostDisposeMemo a memo with no handles when
// nothing was ever read into it.
ElementItemRecord::ElementItemRecord() : guid(APINULLGuid)
{
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
}

ElementItemRecord::~ElementItemRecord() { HostDisposeMemo(&memo); }

ElementCollector::ElementCollector(const GS::VAArray<API_ElemTypeID>& types, Int32 sourceMode, Int32 itemFlags)
    : sourceMode(sourceMode), itemFlags(itemFlags)
{
    for (API_ElemTypeID type : types)
        this->types.Push(type);
}

bool ElementCollector::TypeAccepted(API_ElemTypeID type) const
{
    // An empty type list accepts every selected item, but CollectAllOfTypes lists nothing when the
    // list is empty.
    if (types.IsEmpty())
        return true;
    for (API_ElemTypeID t : types)
        if (t == type)
            return true;
    return false;
}

bool ElementCollector::Keeps(const API_Guid& guid, const API_Element& element) const
{
    // Used only by CollectAllOfTypes; CollectSelection applies the same two tests inline, with the
    // layer test before the element read.
    if (visibleLayerOnly && !HostElementFilter(guid, APIFilt_OnVisLayer, 0, APINULLGuid))
        return false;
    return story == AnyStory || element.header.floorInd == story;
}

bool ElementCollector::CollectSelection()
{
    GS::Array<API_Neig> items;
    Int32 kind = 0;
    // Every selected item, editable or not: objects on locked layers belong
    // to the selection, and the commands apply their locked-layer rules to
    // them. Read as editable only, a selection made of such objects alone
    // would count as no selection and widen the run to every object.
    GSErrCode err = ReadSelection(items, kind, false);
    // APIERR_NOSEL is the only case that returns false, so only an empty selection widens a
    // SelectionOrAll run.
    if (err == APIERR_NOSEL)
        return false;
    // Any other failure gives no elements, and no fallback to all of them.
    if (err != NoError) {
        failure = err;
        return true;
    }
    for (const API_Neig& item : items) {
        API_ElemTypeID type = API_ZombieElemID;
        if (ElementTypeOf(item, type) != NoError) {
            ++unreadable;
            continue;
        }
        if (!TypeAccepted(type))
            continue;
        // Testing the layer before reading means hidden elements are skipped without counting as
        // unreadable.
        if (visibleLayerOnly && !HostElementFilter(item.guid, APIFilt_OnVisLayer, 0, APINULLGuid))
            continue;
        // An element the host cannot read could not be handed out either.
        API_Element element;
        if (ReadElement(item.guid, element) != NoError) {
            ++unreadable;
            continue;
        }
        if (story != AnyStory && element.header.floorInd != story)
            continue;
        guids.Push(item.guid);
    }
    return true;
}

void ElementCollector::CollectAllOfTypes()
{
    // The first listing failure stops the walk: later types are not listed, and guids already
    // pushed stay.
    for (API_ElemTypeID type : types) {
        GS::Array<API_Guid> listed;
        const GSErrCode err = HostListElementsByType(type, &listed, 0, 0, APINULLGuid);
        if (err != NoError) {
            failure = err;
            return;
        }
        for (const API_Guid& guid : listed) {
            API_Element element;
            if (ReadElement(guid, element) != NoError) {
                ++unreadable;
                continue;
            }
            if (Keeps(guid, element))
                guids.Push(guid);
        }
    }
}

void ElementCollector::CollectElements()
{
    bool selectionEmpty = true;
    // With SelectionOrAll and nothing selected, CollectSelection returns false, so
    // `selectionEmpty` is true and every element of the types is listed. If reading the selection
    // failed, it returns true and there is no fallback.
    if (sourceMode == Selection || sourceMode == SelectionOrAll)
        selectionEmpty = !CollectSelection();
    if (sourceMode == AllOfTypes || (sourceMode == SelectionOrAll && selectionEmpty))
        CollectAllOfTypes();
}

std::unique_ptr<ElementItemRecord> ElementCollector::GetElementItem(Int32 i) const
{
    auto record = std::make_unique<ElementItemRecord>();
    FillElementItem(*record, guids[i + 1], itemFlags);
    return record;
}

void FillElementItem(ElementItemRecord& record, const API_Guid& guid, Int32 flags)
{
    record.guid = guid;
    record.readError = NoError;
    if ((flags & ElementCollector::WithElement) != 0)
        record.readError = ReadElement(guid, record.element);
    if ((flags & ElementCollector::WithMemo) != 0) {
        // Releases any handles from an earlier fill of the same record before the host fills the
        // memo again.
        HostDisposeMemo(&record.memo);
        std::memset(static_cast<void*>(&record.memo), 0, sizeof record.memo);
        const GSErrCode err = HostGetMemo(guid, &record.memo, MemoAllButBit30);
        // The element read's error takes precedence; the memo's error is kept only when the
        // element read succeeded or was not asked for.
        if (record.readError == NoError)
            record.readError = err;
    }
}

