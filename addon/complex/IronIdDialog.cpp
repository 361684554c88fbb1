/*
 * Runs the dialog that asks for a new element's ID and checks that no placed object or detail
 * drawing already uses it. CollectExistingIronIds first fills IronIdDialogData with the ID
 * parameter of objects on visible layers of the current story, through VisitPlacedObjects. The
 * dialog procedure then sets the layer and list controls from stored preferences and tracks the
 * layer as it changes. On OK it rejects an empty ID, one already in the data, or one matching a
 * detail drawing's name or reference. An accepted ID is appended last, so LastId returns it, and
 * readFailed marks a failed read in either stage.
 */
#include "addon/complex/IronIdDialog.hpp"
#include "addon/complex/AddOnPreferences.hpp"
#include "addon/complex/DialogItems.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/RequestCalls.hpp"
#include "addon/host/Owners.hpp"
#include "addon/schedule/ElementCollector.hpp"
#include "addon/schedule/ParamNames.hpp"
#include "addon/services/Boundary.hpp"
#include "addon/services/GdlParams.hpp"
#include "addon/services/ResStrings.hpp"
#include "platform/dg/DGModal.hpp"
#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// IDs are kept to at most IdBufferSize - 1 = 1023 bytes, the limit also handed to ToHostText.
constexpr size_t IdBufferSize = 1024;

// Host text fields need not end in a zero: the length is the count of units before the first zero,
// or the whole capacity. For a 4-unit field 'A','B',0,'C' the result is "AB".
GS::UniString UnitsOf(const GS::uchar_t* text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n] != 0)
        ++n;
    return GS::UniString(text, static_cast<USize>(n));
}
}  // namespace

void IronIdDialogData::AppendId(const std::string& id)
{
    const char* text = id.c_str();
    // Cuts at the first zero byte as well as at 1023 bytes, so a 2000-byte ID keeps its first
    // 1023.
    ids.Push(std::string(text, std::min(std::strlen(text), static_cast<size_t>(IdBufferSize - 1))));
}

bool IronIdDialogData::HasId(const std::string& id) const
{
    // ids is indexed from 1 to its item count; the scan compares bytes exactly.
    for (Int32 i = 1; i <= ids.GetItemCount(); ++i)
        if (id == ids[i])
            return true;
    return false;
}

std::string IronIdDialogData::LastId() const
{
    // An empty string when no ID was ever appended.
    return ids.GetItemCount() == 0 ? std::string() : std::string(ids[ids.GetItemCount()]);
}

bool VisitPlacedObjects(const std::function<bool(const API_Element&)>& visit, bool& readFailed)
{
    ProgressWindowOwner progress(GetResString(ResStr::Texts::Preprocessing), 1);
    GS::Array<API_Guid> objects;
    // A listing failure sets readFailed, while a later cancel returns false without it, so callers
    // can tell a cancel from a failed read.
    if (HostListElementsByType(API_ObjectID, &objects, APIFilt_OnVisLayer | APIFilt_OnActFloor, 0, APINULLGuid) !=
        NoError) {
        progress.Close();
        readFailed = true;
        return false;
    }
    progress.StartPhase(GetResString(ResStr::Texts::Preprocessing), static_cast<Int32>(objects.GetSize()));
    for (UInt32 i = 0; i < objects.GetSize(); ++i) {
        progress.SetValue(static_cast<Int32>(i) + 1);
        if (progress.Cancelled()) {
            progress.Close();
            return false;
        }
        API_Element element;
        std::memset(static_cast<void*>(&element), 0, sizeof element);
        element.header.guid = objects[i];
        // An unreadable object, or a visit that answers false, stops the walk and counts as a read
        // failure.
        if (HostGetElement(&element) != NoError || !visit(element)) {
            progress.Close();
            readFailed = true;
            return false;
        }
    }
    progress.Close();
    return true;
}

bool CollectExistingIronIds(const ObjectCreator&, IronIdDialogData& data)
{
    return VisitPlacedObjects(
        [&](const API_Element& element) {
            MemoOwner memo;
            // A memo that cannot be read fails the whole collection rather than skipping the
            // object.
            if (HostGetMemo(element.header.guid, &memo.Get(), APIMemoMask_AddPars) != NoError)
                return false;
            const Int32 count = GdlParams::Count(memo->params);
            for (Int32 r = 0; r < count; ++r) {
                const API_AddParType& rec = *GdlParams::Record(memo->params, r);
                // Only the first parameter with the ID's name counts; an object without one adds
                // nothing.
                if (std::strcmp(rec.name, ParamName::IronId) == 0) {
                    data.AppendId(ToHostText(GdlParams::Text(rec), IdBufferSize));
                    break;
                }
            }
            return true;
        },
        data.readFailed);
}

std::string DetailDrawingName(const std::string& id, ComplexElementKind kind)
{
    // For the ID "B12" the name is "B12", a space, then the kind's name, cut to 1023 bytes.
    std::string name = id + " " + KindName(kind);
    if (name.size() > IdBufferSize - 1)
        name.resize(IdBufferSize - 1);
    return name;
}

GSErrCode DetailDrawingClashes(const std::string& detailName, const std::string& id, bool& clashes)
{
    clashes = false;
    GS::Array<API_Guid> details;
    // An error in listing or reading a drawing is returned at once with clashes still false, so
    // callers must check the code before the flag.
    GSErrCode err = HostRequest::GDDI(&details);
    if (err != NoError)
        return err;
    for (UInt32 i = 0; i < details.GetSize(); ++i) {
        API_DatabaseInfo info;
        std::memset(static_cast<void*>(&info), 0, sizeof info);
        info.databaseUnId = details[i];
        err = HostRequest::GDBI(&info);
        if (err != NoError)
            return err;
        const size_t units = sizeof info.name / sizeof info.name[0];
        if (ToHostText(UnitsOf(info.name, units)) == detailName || ToHostText(UnitsOf(info.ref, units)) == id) {
            clashes = true;
            return NoError;
        }
    }
    return NoError;
}

namespace {
void InitDialog(Int16 dialogId, IronIdDialogData& data)
{
    API_UCCallbackType control;
    std::memset(static_cast<void*>(&control), 0, sizeof control);
    control.type = APIControl_LayerChooser;
    control.dialogID = ComplexIdDialogId;
    control.itemID = IdLayerChooser;
    HostRequest::SUCC(&control);
    DialogItem::SetItemVisible(dialogId, IdInUseWarning, false);

    if (const std::optional<AddOnPreferences> stored = ReadAddOnPreferences()) {
        data.withList = stored->withList != 0;
        // A stored layer 0, or one IsLayerUsable rejects, falls back to layer 1.
        data.layer = stored->layer == 0 ? 1 : stored->layer;
        if (!IsLayerUsable(data.layer))
            data.layer = 1;
        DialogItem::SetItemValLong(dialogId, IdLayerChooser, data.layer);
        DialogItem::SetItemValLong(dialogId, IdWithListCheck, data.withList ? 1 : 0);
    } else {
        DialogItem::SetItemValLong(dialogId, IdLayerChooser, 1);
        data.layer = 1;
        DialogItem::SetItemValLong(dialogId, IdWithListCheck, 1);
        data.withList = true;
    }
    if (data.kind == CrowningKind)
        DialogItem::SetItemVisible(dialogId, IdWithListCheck, false);
}

Int16 ClickOk(Int16 dialogId, IronIdDialogData& data)
{
    GS::UniString text = DialogItem::GetItemText(dialogId, IdEdit);
    // Cut to 255 characters before conversion: 300 typed characters keep their first 255.
    if (text.GetLength() > MaxComplexIdLength)
        text = text.GetSubstring(0, MaxComplexIdLength);
    const std::string id = ToHostText(text, IdBufferSize);
    if (id.empty()) {
        HostReport(GetResString(ResStr::Messages::IdTooShort), false);
        // Returning 0 keeps the dialog open for another try.
        return 0;
    }
    DialogItem::SetItemVisible(dialogId, IdInUseWarning, false);
    // The collected IDs are checked first, and the host's drawings are queried only when they show
    // no clash.
    bool clashes = data.HasId(id);
    // A drawing the host cannot give may be the one the ID would clash
    // with: the dialog ends, and the run with its failure message.
    if (!clashes && DetailDrawingClashes(DetailDrawingName(id, data.kind), id, clashes) != NoError) {
        data.readFailed = true;
        return IdCancelButton;
    }
    if (clashes) {
        DialogItem::SetItemVisible(dialogId, IdInUseWarning, true);
        return 0;
    }
    // Appended last so that LastId gives the accepted ID.
    data.AppendId(id);
    data.withList = DialogItem::GetItemValLong(dialogId, IdWithListCheck) != 0;
    // data.layer holds the chooser's value as tracked by DG_MSG_CHANGE.
    WriteAddOnPreferences(data.withList, data.layer);
    return IdOkButton;
}
}  // namespace

Int16 ComplexIdDialogProc(Int16 message, Int16 dialogId, Int16 item, void* userData)
{
    return CallGuarded("ComplexIdDialogProc", Int16(0), [&]() -> Int16 {
        // Without the dialog data every message is ignored.
        if (userData == nullptr)
            return 0;
        IronIdDialogData& data = *static_cast<IronIdDialogData*>(userData);
        switch (message) {
        case DG_MSG_INIT:
            InitDialog(dialogId, data);
            return 0;
        case DG_MSG_CHANGE:
            if (item == IdLayerChooser)
                data.layer = DialogItem::GetItemValLong(dialogId, IdLayerChooser);
            return 0;
        case DG_MSG_CLICK:
            if (item == IdCancelButton)
                return IdCancelButton;
            if (item == IdOkButton)
                return ClickOk(dialogId, data);
            return 0;
        default:
            return 0;
        }
    });
}
