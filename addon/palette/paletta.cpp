// (paletta.cpp: the palette's file, named in the add-on's earlier versions.)
// DirizizPaletta: the palette object, its entries, its lifetime and the
// host's palette messages.
#include "addon/palette/paletta.hpp"
#include <memory>
#include "addon/services/AddOnGlobals.hpp"
#include "addon/services/Boundary.hpp"
#include "addon/services/ResStrings.hpp"
#include "addon/host/HostCalls.hpp"
#include "addon/host/HostQueries.hpp"
#include "platform/gs/Memory.hpp"

namespace {

// PaletteWidth and PaletteHeight are the palette's size when it is built. The constructor stacks
// the entries in one column, each EntryPitch below the last, with ControlSize-square controls and
// LabelWidth by LabelHeight labels, until LayoutPalette rearranges them to fit the client area.
constexpr Int16 PaletteWidth = 111;
constexpr Int16 PaletteHeight = 350;
constexpr Int16 MinClientSize = 40;
constexpr Int16 EntryPitch = 49;
constexpr Int16 ControlSize = 30;
constexpr Int16 LabelWidth = 52;
constexpr Int16 LabelHeight = 16;
// Each entry's icon (a push menu's create item), in palette order, and the
// push menus' edit items.
constexpr GSResID Icons[PaletteEntryCount] = {
    ResIcon::CreateCrowning, ResIcon::CreateBeam, ResIcon::CreateColumn, ResIcon::Slab,
    ResIcon::Wall,           ResIcon::Roof,       ResIcon::CuttingList,  ResIcon::Export,
};
// Only the entries built as push menus have an edit icon, so this table covers the indices the
// constructor's first loop walks, up to ColumnEntry.
constexpr GSResID EditIcons[ColumnEntry + 1] = {ResIcon::EditCrowning, ResIcon::EditBeam, ResIcon::EditColumn};
constexpr RSStringId Labels[PaletteEntryCount] = {
    ResStr::PaletteLabels::Crowning, ResStr::PaletteLabels::Beam,        ResStr::PaletteLabels::Column,
    ResStr::PaletteLabels::Slab,     ResStr::PaletteLabels::Wall,        ResStr::PaletteLabels::Roof,
    ResStr::PaletteLabels::CuttingList, ResStr::PaletteLabels::Export,
};

}  // namespace

// Each entry holds either an icon button or a push menu. Control gives the layout and the lookups
// one item to work with either way, so every entry must have been built by CreatePushMenuEntry or
// CreateButtonEntry.
DG::Item& PaletteEntry::Control() const
{
    if (iconButton != nullptr)
        return *iconButton;
    return *pushMenu;
}

// AddEntry appends in call order, so the two loops' order sets each entry's position in entries.
// FindEntry returns that position, and the layout reads entries[CrowningEntry].
DirizizPaletta::DirizizPaletta()
    : DG::Palette(DG::Point(0, 0), PaletteWidth, PaletteHeight, PaletteGuid(), DG::HVGrow, DG::Close, DG::TopCaption,
                  DG::NoFrame, DG::NoSpecialFeatures)
{
    SetTitle(GetResUniString(ResStr::AddOnName::Name));
    // Attaching as panel observer routes the close, resize and open events to the handlers below.
    // The destructor detaches before it releases anything.
    Attach(static_cast<DG::PanelObserver&>(*this));
    for (Int32 index = CrowningEntry; index <= ColumnEntry; ++index)
        CreatePushMenuEntry(0, static_cast<Int16>(index * EntryPitch), Icons[index], EditIcons[index],
                            GetResUniString(Labels[index]));
    for (Int32 index = SlabEntry; index <= ExportEntry; ++index)
        CreateButtonEntry(0, static_cast<Int16>(index * EntryPitch), Icons[index], GetResUniString(Labels[index]));
}

DirizizPaletta::~DirizizPaletta()
{
    // Detaching first keeps panel events from reaching this object while its entries are being
    // released.
    Detach(static_cast<DG::PanelObserver&>(*this));
    entries.clear();
    disabledEntries.clear();
}

void DirizizPaletta::CreatePushMenuEntry(Int16 x, Int16 y, GSResID createIcon, GSResID editIcon, const GS::UniString& label)
{
    PaletteEntry entry;
    entry.pushMenu =
        std::make_shared<DG::PushMenuCheck>(*this, DG::Rect(DG::Point(static_cast<Int16>(x + 11), y), ControlSize, ControlSize),
                                            DG::BevelEdge);
    // Push-menu items are numbered from 1: item 1 carries the create icon and item 2 the edit
    // icon. SelectItem(1) makes create the shown choice.
    entry.pushMenu->AppendItem();
    entry.pushMenu->AppendItem();
    entry.pushMenu->SetItemIcon(1, DG::Icon(OwnResourceModule(), createIcon));
    entry.pushMenu->SetItemIcon(2, DG::Icon(OwnResourceModule(), editIcon));
    entry.pushMenu->Check();
    entry.pushMenu->Enable();
    entry.pushMenu->SelectItem(1);
    entry.pushMenu->Attach(static_cast<DG::PushMenuObserver&>(*this));
    AddEntry(std::move(entry), x, y, label);
}

void DirizizPaletta::CreateButtonEntry(Int16 x, Int16 y, GSResID icon, const GS::UniString& label)
{
    PaletteEntry entry;
    entry.iconButton = std::make_shared<DG::IconButton>(
        *this, DG::Rect(DG::Point(static_cast<Int16>(x + 11), y), ControlSize, ControlSize), DG::BevelEdge, DG::NoFrame);
    entry.iconButton->SetIcon(DG::Icon(OwnResourceModule(), icon));
    entry.iconButton->Enable();
    entry.iconButton->Attach(static_cast<DG::ButtonItemObserver&>(*this));
    AddEntry(std::move(entry), x, y, label);
}

// The two labels of an entry, then the entry itself.
void DirizizPaletta::AddEntry(PaletteEntry entry, Int16 x, Int16 y, const GS::UniString& label)
{
    // Both labels are built for every entry, with the same text and font. The layout then shows
    // one set or neither. The below label's y + 31 matches LabelBelowTop, and the controls' x + 11
    // matches ControlIndent.
    entry.labelBeside = std::make_shared<DG::LeftText>(
        *this, DG::Rect(DG::Point(static_cast<Int16>(x + 44), static_cast<Int16>(y + 8)), LabelWidth, LabelHeight),
        DG::NoFrame, DG::VTop, DG::EndTruncate);
    entry.labelBelow = std::make_shared<DG::CenterText>(
        *this, DG::Rect(DG::Point(x, static_cast<Int16>(y + 31)), LabelWidth, LabelHeight), DG::NoFrame, DG::VTop,
        DG::EndTruncate);
    for (DG::StaticText* text : {static_cast<DG::StaticText*>(entry.labelBeside.get()),
                                 static_cast<DG::StaticText*>(entry.labelBelow.get())}) {
        text->SetText(label);
        text->SetFontSize(DG::LargeFont);
    }
    entries.push_back(std::move(entry));
}

// A linear search by control id. It returns -1 when no entry's control has that id.
Int32 DirizizPaletta::FindEntry(Int16 controlId) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Control().GetId() == controlId)
            return static_cast<Int32>(i);
    return -1;
}

// Records the entries that are already disabled before the host disables everything.
// EnableAfterHost enables all items and then sets those recorded entries' status to false again. A
// second call replaces the list.
void DirizizPaletta::DisableForHost()
{
    disabledEntries.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].Control().IsEnabled())
            disabledEntries.push_back(static_cast<Int32>(i));
    DisableItems();
}

void DirizizPaletta::EnableAfterHost()
{
    EnableItems();
    for (Int32 index : disabledEntries)
        SetEntryStatus(index, false);
}

void DirizizPaletta::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool*)
{
    // Closing only hides the palette; the host's close message deletes it.
    CallGuarded("PanelCloseRequested", [&] { Hide(); });
}

// Each panel handler runs its work through CallGuarded under its own name.
void DirizizPaletta::PanelResized(const DG::PanelResizeEvent&)
{
    CallGuarded("PanelResized", [&] { LayoutPalette(); });
}

void DirizizPaletta::PaletteOpened(const DG::PanelOpenEvent&)
{
    CallGuarded("PaletteOpened", [&] { HandlePaletteOpened(); });
}

void DirizizPaletta::DisableAllButCuttingList()
{
    // Walks every index from CrowningEntry below PaletteEntryCount and skips only
    // CuttingListEntry.
    for (Int32 index = CrowningEntry; index < PaletteEntryCount; ++index)
        if (index != CuttingListEntry)
            SetEntryStatus(index, false);
}

// On opening, the entries are set from the whole selection and only ever
// disabled; SelectionChangeHandler sets them from the first selected item
// on every later change, enabling as well.
void DirizizPaletta::HandlePaletteOpened()
{
    // With a failed read, the entries are reduced to the cutting list before the other checks. A
    // selectionKind of 0 then returns, and even with a successful read it returns before the empty
    // check, so nothing is disabled then. An empty item list disables all but the cutting list.
    LayoutPalette();

    GS::Array<API_Neig> items;
    Int32 selectionKind = 0;
    GSErrCode err = ReadSelection(items, selectionKind);
    if (err != NoError)
        DisableAllButCuttingList();
    if (selectionKind == 0)
        return;
    if (items.IsEmpty()) {
        DisableAllButCuttingList();
        return;
    }
    if (err != NoError)
        return;

    // Each flag survives only if every item has that one type. For two selected walls, wall stays
    // true, and the slab, roof and cutting-list entries are set false. For a wall plus a slab, all
    // four are set false.
    bool slab = true, wall = true, roof = true, cuttingList = true;
    for (const API_Neig& item : items) {
        // An item whose type the host cannot tell counts as a foreign one.
        API_ElemTypeID type = API_ZombieElemID;
        ElementTypeOf(item, type);
        slab = slab && type == API_SlabID;
        wall = wall && type == API_WallID;
        roof = roof && type == API_RoofID;
        cuttingList = cuttingList && type == API_ObjectID;
    }
    if (!slab)
        SetSlabEntryStatus(false);
    if (!wall)
        SetWallEntryStatus(false);
    if (!roof)
        SetRoofEntryStatus(false);
    if (!cuttingList)
        SetCuttingListEntryStatus(false);
}

void OpenPalette()
{
    // A palette already held by the owner makes this a no-op, so repeated opening never builds a
    // second one.
    if (PaletteOwner::Get() != nullptr)
        return;
    auto palette = std::make_unique<DirizizPaletta>();
    // Event processing starts and the minimum client size is set before ownership passes to
    // PaletteOwner.
    palette->BeginEventProcessing();
    palette->SetMinClientSize(MinClientSize, MinClientSize);
    PaletteOwner::Adopt(std::move(palette));
}

// The owner only ever holds what OpenPalette gave it.
DirizizPaletta* GetPalette() { return static_cast<DirizizPaletta*>(PaletteOwner::Get()); }

void ShowPalette()
{
    OpenPalette();
    if (DirizizPaletta* palette = GetPalette())
        palette->Show(DG::TopMost);
}

GSErrCode PaletteControlCallback(Int32 referenceID, Int32 messageID, GS::IntPtr param)
{
    return CallGuarded("PaletteControlCallback", APIERR_GENERAL, [&] {
        // Messages for any other palette reference are ignored and answered with NoError.
        if (referenceID != PaletteRefId)
            return NoError;
        DirizizPaletta* palette = GetPalette();
        // Visibility is taken once, before the message is handled. HidePalette_End shows the
        // palette only when it exists and was hidden at that moment. The DisableItems pair acts
        // only on a visible palette.
        bool visible = palette != nullptr && palette->IsVisible();
        switch (messageID) {
        case APIPalMsg_ClosePalette:
            if (palette != nullptr) {
                palette->Hide();
                // After deletion GetPalette gives nullptr, so a later OpenPalette message builds a
                // fresh palette.
                PaletteOwner::Delete();
            }
            break;
        case APIPalMsg_HidePalette_Begin:
            if (visible)
                palette->Hide();
            break;
        case APIPalMsg_HidePalette_End:
            if (palette != nullptr && !visible)
                palette->Show(DG::TopMost);
            break;
        case APIPalMsg_DisableItems_Begin:
            if (visible)
                palette->DisableForHost();
            break;
        case APIPalMsg_DisableItems_End:
            if (visible)
                palette->EnableAfterHost();
            break;
        case APIPalMsg_OpenPalette:
            ShowPalette();
            break;
        case APIPalMsg_IsPaletteVisible:
            // The host hands a bool to fill; without one there is nothing to answer.
            if (param != 0)
                *reinterpret_cast<bool*>(param) = visible;
            break;
        default:
            break;
        }
        return NoError;
    });
}
