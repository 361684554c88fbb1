/*
 * Builds and runs the "Edit object" list dialog. `CollectComplexObjectsById` visits the placed
 * objects and keeps those whose library part matches the kind. For each one it reads `strIronID`
 * and groups the objects into entries by exact ID, saving one preview picture per ID. The dialog
 * procedure fills the list view with each entry's text and picture, restores the "With Cutting
 * List" choice from the preferences, and enables OK only while an item is selected. On OK the
 * chosen entry moves to position 1 and the choice is stored. The data owns its heap entries and
 * deletes them in its destructor.
 */
#include "addon/complex/EditListDialog.hpp"
#include "addon/complex/AddOnPreferences.hpp"
#include "addon/complex/DialogItems.hpp"
#include "addon/complex/IronIdDialog.hpp"
#include "addon/complex/PreviewPicture.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/Owners.hpp"
#include "addon/schedule/ParamNames.hpp"
#include "addon/services/Boundary.hpp"
#include "addon/services/GdlParams.hpp"
#include "addon/services/ResStringIds.hpp"
#include "addon/services/ResStrings.hpp"
#include "platform/dg/DGModal.hpp"
#include "platform/gs/DBPrintf.hpp"
#include "platform/gx/GXImage.hpp"
#include "platform/io/Location.hpp"
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

static_assert(EntryIdSize == PicturePathSize, "both buffers of an entry hold 1000 bytes");

CompDialInfo::CompDialInfo()
{
    id[0] = '\0';
    picturePath[0] = '\0';
}

ComplexListDialogData::~ComplexListDialogData()
{
    // The entries are raw pointers handed over by `AddObject`, and this destructor is the only
    // place that frees them.
    for (Int32 i = 1; i <= entries.GetItemCount(); ++i)
        delete entries[i];
}

namespace {

// Only the first 38 characters of the part's unique ID are compared, so every part sharing that
// leading text counts as the kind.
constexpr Int32 UniqueIdMainLength = 38;
constexpr Int16 ListItemWidth = 235;
constexpr Int16 ListItemHeight = 255;
constexpr Int16 ListImageSize = 225;
constexpr size_t ListTextSize = 1024;

// The file location a host may hand out with a library part's record; the
// caller owns it.
struct LibPartLocationOwner {
    explicit LibPartLocationOwner(API_LibPart& rec) : rec(rec) {}
    ~LibPartLocationOwner()
    {
        // Runs on every return from `IsOfKind`, the failed read included; the record was zeroed,
        // so a location the host never set is deleted as null.
        delete static_cast<IO::Location*>(rec.location);
        rec.location = nullptr;
    }
    LibPartLocationOwner(const LibPartLocationOwner&) = delete;
    LibPartLocationOwner& operator=(const LibPartLocationOwner&) = delete;
    API_LibPart& rec;
};

bool IsOfKind(Int32 libInd, const char* bareGuid)
{
    API_LibPart part;
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    part.index = libInd;
    LibPartLocationOwner location(part);
    if (HostGetLibraryPart(&part) != NoError)
        return false;
    return std::strncmp(part.ownUnID, bareGuid, UniqueIdMainLength) == 0;
}

// The object's "strIronID" as 8-bit text cut to the entry's buffer; false
// when it has none or its parameters cannot be read.
bool ReadIronId(const API_Guid& guid, std::string& id)
{
    MemoOwner memo;
    if (HostGetMemo(guid, &memo.Get(), APIMemoMask_AddPars) != NoError)
        return false;
    const Int32 count = GdlParams::Count(memo->params);
    for (Int32 r = 0; r < count; ++r) {
        const API_AddParType& rec = *GdlParams::Record(memo->params, r);
        // The comparison is bounded by the name field, which need not end in a NUL when it is
        // full.
        if (std::strncmp(rec.name, ParamName::IronId, sizeof rec.name) == 0) {
            // The text is cut to `EntryIdSize`, the size of the buffer `AddObject` copies it into
            // together with its NUL.
            id = ToHostText(GdlParams::Text(rec), EntryIdSize);
            return true;
        }
    }
    return false;
}

CompDialInfo* FindEntry(ComplexListDialogData& data, const std::string& id)
{
    // The search is linear and case-sensitive, so "B1" and "b1" become two entries.
    for (Int32 i = 1; i <= data.entries.GetItemCount(); ++i)
        if (id == data.entries[i]->id)
            return data.entries[i];
    return nullptr;
}

void AddObject(ComplexListDialogData& data, const API_Guid& guid, const std::string& id)
{
    if (CompDialInfo* existing = FindEntry(data, id)) {
        existing->objects.Push(guid);
        return;
    }
    // Held by `unique_ptr` until it is pushed, so a throw from the picture step frees the entry;
    // after `Push` the data owns it.
    auto entry = std::make_unique<CompDialInfo>();
    std::memcpy(entry->id, id.c_str(), id.size() + 1);
    // One picture per ID, from the first object met; a failed picture leaves
    // the path empty, and the list goes on without it.
    SaveComplexPreviewPicture(guid, entry->picturePath);
    entry->objects.Push(guid);
    data.entries.Push(entry.get());
    entry.release();
}

// The entry's picture as the list shows it; an empty image when the file is
// missing, not a JPEG, empty or cut short, or cannot be read for any other
// reason: the entry then shows its text alone.
DG::Image EntryPicture(const CompDialInfo& entry)
{
    // An entry without a saved picture touches no file.
    if (entry.picturePath[0] == '\0')
        return DG::Image();
    // Any throw from loading is caught here, so one bad file leaves that entry bare instead of
    // ending the fill.
    try {
        const GX::Image image(IO::Location(FromHostText(entry.picturePath, PicturePathSize)));
        if (image.IsEmpty())
            DBPrintf("[zolva] no picture for %s: %s\n", entry.id, image.GetError().c_str());
        return image.ToDGPicture();
    } catch (const std::exception& e) {
        DBPrintf("[zolva] no picture for %s: %s\n", entry.id, e.what());
    } catch (...) {
        DBPrintf("[zolva] no picture for %s\n", entry.id);
    }
    return DG::Image();
}

GS::UniString EntryText(const CompDialInfo& entry)
{
    char text[ListTextSize];
    // An ID "B12" with 3 objects reads "B12 [3 " followed by the Pieces text and "]"; longer text
    // is cut at 1024 bytes.
    std::snprintf(text, sizeof text, "%s [%d %s]", entry.id, static_cast<int>(entry.objects.GetItemCount()),
                  GetResString(ResStr::Messages::Pieces));
    return FromHostText(text, static_cast<Int32>(ListTextSize));
}

void FillList(Int16 dialogId, ComplexListDialogData& data)
{
    // Drawing stays off while items are added, and the list is redrawn once at the end.
    DGListViewDisableDraw(dialogId, EditListView);
    // The list is emptied first, so a second fill never doubles the items.
    DGListViewDeleteItem(dialogId, EditListView, DG_LIST_ALL);
    DGListViewSetItemSize(dialogId, EditListView, ListItemWidth, ListItemHeight);
    DGListViewSetImageSize(dialogId, EditListView, ListImageSize, ListImageSize);
    {
        // The progress window closes at the end of this block, before drawing resumes.
        ProgressWindowOwner progress(GetResString(ResStr::Texts::FillingListView), 1);
        progress.StartPhase(GetResString(ResStr::Texts::FillingListView), data.entries.GetItemCount());
        for (Int32 i = 1; i <= data.entries.GetItemCount(); ++i) {
            progress.SetValue(i);
            const CompDialInfo& entry = *data.entries[i];
            // The item is inserted at the bottom, and `DG_LIST_BOTTOM` then addresses this new
            // item for its text and image.
            DGListViewInsertItem(dialogId, EditListView, DG_LIST_BOTTOM);
            // The text first: an entry whose picture fails still names its ID.
            DGListViewSetItemText(dialogId, EditListView, DG_LIST_BOTTOM, EntryText(entry));
            const DG::Image picture = EntryPicture(entry);
            if (!picture.IsEmpty())
                DGListViewSetItemImage(dialogId, EditListView, DG_LIST_BOTTOM, DG_LIST_VIEW_PICTURE, picture);
            // A cancel leaves fewer items than entries; `ClickOk` rejects any selection beyond
            // them.
            if (progress.Cancelled())
                break;
        }
    }
    DGListViewEnableDraw(dialogId, EditListView);
    DGRedrawItem(dialogId, EditListView);
}

void InitDialog(Int16 dialogId, ComplexListDialogData& data)
{
    FillList(dialogId, data);
    const std::optional<AddOnPreferences> stored = ReadAddOnPreferences();
    // Without stored preferences the check box starts on.
    data.withList = stored ? stored->withList != 0 : true;
    DialogItem::SetItemValLong(dialogId, EditListWithList, data.withList ? 1 : 0);
    // For a crowning the box is hidden; the edit run ignores `withList` for that kind anyway.
    if (data.kind == CrowningKind)
        DialogItem::SetItemVisible(dialogId, EditListWithList, false);
    // OK stays disabled until a list item is selected, which the change message below tracks.
    DGDisableItem(dialogId, EditListOk);
}

Int16 ClickOk(Int16 dialogId, ComplexListDialogData& data)
{
    const Int16 chosen = DGListViewGetSelected(dialogId, EditListView, 1);
    // The list holds the entries in their order; a selection beyond them
    // (the filling was cancelled before) is no choice.
    if (chosen < 1 || chosen > data.entries.GetItemCount())
        return 0;
    // For example, choosing item 3 swaps entries 3 and 1, so the edit reads its target from
    // `entries[1]`.
    std::swap(data.entries[chosen], data.entries[1]);

    const std::optional<AddOnPreferences> stored = ReadAddOnPreferences();
    const bool withList = DialogItem::GetItemValLong(dialogId, EditListWithList) == 1;
    // The preferences are written whole, so the stored layer is kept, falling back to 1 when there
    // is none or it is 0.
    const Int32 layer = stored && stored->layer != 0 ? stored->layer : 1;
    WriteAddOnPreferences(withList, layer);
    data.withList = withList;
    // A nonzero result closes the dialog with that code; 0 keeps it open.
    return EditListOk;
}

}  // namespace

bool CollectComplexObjectsById(const ObjectModifier& modifier, ComplexListDialogData& data)
{
    const char* bareGuid = LibraryPartIds[static_cast<Int32>(KindPart(modifier.kind))].mainGuid;
    // The result is the visit's own: false on cancel or failure, with the entries gathered so far
    // kept.
    return VisitPlacedObjects([&](const API_Element& element) {
        // Objects of another part or without an ID are skipped silently.
        if (!IsOfKind(element.object.libInd, bareGuid))
            return;
        std::string id;
        if (!ReadIronId(element.header.guid, id))
            return;
        AddObject(data, element.header.guid, id);
    });
}

Int16 EditObjectListDialogProc(Int16 message, Int16 dialogId, Int16 item, void* userData)
{
    return CallGuarded("EditObjectListDialogProc", Int16(0), [&]() -> Int16 {
        // Without data, every message is answered 0 and the dialog never closes through OK.
        if (userData == nullptr)
            return 0;
        ComplexListDialogData& data = *static_cast<ComplexListDialogData*>(userData);
        switch (message) {
        case DG_MSG_INIT:
            InitDialog(dialogId, data);
            return 0;
        case DG_MSG_CHANGE:
            if (item == EditListView) {
                if (DGListViewGetSelCount(dialogId, EditListView) > 0)
                    DGEnableItem(dialogId, EditListOk);
                else
                    DGDisableItem(dialogId, EditListOk);
            }
            return 0;
        case DG_MSG_CLICK:
            // Returning the Cancel item's number ends the dialog with 2.
            if (item == EditListCancel)
                return EditListCancel;
            if (item == EditListOk)
                return ClickOk(dialogId, data);
            return 0;
        default:
            return 0;
        }
    });
}
