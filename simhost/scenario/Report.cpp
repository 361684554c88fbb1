/*
 * Turns a simulated host's recorded state into a plain-text report made of sections headed by "--
 * ". WriteReport is the entry point and the only function outside the anonymous namespace. It
 * walks the host's recorder, session, model, undo history, detail drawings, view and user script
 * in a fixed order, calling one helper per section. The helpers only read the Host and write to
 * the given stream; numbers go through ShortestNumber, ids through GuidText, and UTF-16 texts are
 * encoded as UTF-8. Each element line is built in three steps: WriteModel writes the common head,
 * a type-specific writer finishes the line, and WriteElementExtras adds indented lines.
 */
#include "simhost/core/ShortestNumber.hpp"
#include "simhost/scenario/Scenario.hpp"
#include "simhost/scenario/StateQueries.hpp"
#include "simhost/scenario/Steps.hpp"
#include "platform/gs/CH.hpp"
#include "platform/gs/MathConstants.hpp"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <sstream>

namespace SimHost {

namespace {

// "Load library / start toolbar^E3^ES^EE^EI^ED^EL^EW^ET^32600": the item
// text before the first '^', and the icon number after the last one.
std::string MenuItemText(const std::string& raw, std::string* icon)
{
    // The first caret ends the item text; with no caret at all, the whole raw string is the text.
    size_t caret = raw.find('^');
    if (icon != nullptr) {
        // An icon is taken only when a digit directly follows the last caret, and it runs to the
        // end of the string. A trailing caret, or a non-digit after it, leaves the icon empty.
        // With a single caret the first and last carets are the same, so "Open^12" gives the text
        // "Open" and the icon "12".
        size_t last = raw.find_last_of('^');
        *icon = (last != std::string::npos && last + 1 < raw.size() && std::isdigit(static_cast<unsigned char>(raw[last + 1])))
                    ? raw.substr(last + 1)
                    : "";
    }
    return caret == std::string::npos ? raw : raw.substr(0, caret);
}

// Writes one registered menu: its resource ids, position and flags on a heading line, then one
// indented line per item text.
void WriteMenu(const MenuRegistration& m, std::ostream& out)
{
    out << "  menu " << m.menuStrResID << " (prompts " << m.promptStrResID << ", position " << m.position
        << ", flags " << m.flags << ")";
    const std::vector<std::string>& entries = m.texts;
    // For an own menu, the first two texts go on the heading line joined by " > ", and the items
    // start at the third text; otherwise every text is an item.
    if (m.OwnMenu()) {
        out << ": \"" << entries[0] << "\" > \"" << entries[1] << "\"\n";
        for (USize i = 2; i < entries.size(); ++i) {
            std::string icon;
            std::string text = MenuItemText(entries[i], &icon);
            // Item numbers start at 1 in both branches: here index 2 prints as item 1. The icon,
            // when MenuItemText found one, follows the quoted text.
            out << "    item " << i - 1 << ": \"" << text << "\"" << (icon.empty() ? "" : " icon " + icon) << "\n";
        }
    } else {
        out << "\n";
        // No icon is looked for here (nullptr is passed), so only the text before the first caret
        // is shown.
        for (USize i = 0; i < entries.size(); ++i)
            out << "    item " << i + 1 << ": \"" << MenuItemText(entries[i], nullptr) << "\"\n";
    }
}

// Every UTF-16 text in the report passes through here, so the stream only receives UTF-8.
std::string ReportUtf8(const std::u16string& text) { return GS::EncodeText(text, CC_UTF8); }

// A parameter's value: a number, a quoted text, or a table as "RxC:" and its
// cells, the rows apart by " /"; four or more equal cells in a row as one,
// with how many ("0 (1022 times)": the wide tables the add-on writes stay
// readable).
std::string ParamText(const GdlParam& p)
{
    // Single values return at once; both table kinds break out of the switch and share the cell
    // loop below.
    switch (p.kind) {
    case GdlParam::Kind::Number: return ShortestNumber(p.number);
    case GdlParam::Kind::Text: return '"' + ReportUtf8(p.text) + '"';
    case GdlParam::Kind::Numbers:
    case GdlParam::Kind::Texts: break;
    }
    const bool numbers = p.kind == GdlParam::Kind::Numbers;
    const USize cells = numbers ? p.numbers.size() : p.texts.size();
    // A cell is rendered the same way a single value of its kind is: numbers by ShortestNumber,
    // texts quoted.
    auto cell = [&](USize i) { return numbers ? ShortestNumber(p.numbers[i]) : '"' + ReportUtf8(p.texts[i]) + '"'; };
    // A dim2 of zero or less is treated as one row holding every cell, so no " /" is ever written
    // for it; the header still shows the stored dim2.
    const USize perRow = p.dim2 > 0 ? USize(p.dim2) : cells;
    std::string out = std::to_string(p.dim1) + "x" + std::to_string(p.dim2) + ":";
    for (USize i = 0; i < cells;) {
        // A new row begins at each multiple of perRow: with dim2 3, cells 3 and 6 are preceded by
        // " /".
        if (i > 0 && i % perRow == 0)
            out += " /";
        const std::string text = cell(i);
        USize run = 1;
        // A run grows only while the next cell is in the same row and renders to the same text, so
        // runs never cross a row boundary. Equality is on the printed text, not on the stored
        // value.
        while (i + run < cells && (i + run) % perRow != 0 && cell(i + run) == text)
            ++run;
        // Runs of two or three are not collapsed: run drops back to 1, only the first cell is
        // written, and the loop restarts at the next cell. For a 1x6 table of 7 7 7 7 2 2 the
        // output is "1x6: 7 (4 times) 2 2".
        if (run < 4)
            run = 1;
        out += " " + text + (run > 1 ? " (" + std::to_string(run) + " times)" : "");
        i += run;
    }
    return out;
}

// Decides, for WriteObject, whether an object's parameter equals the part's default. The kinds
// must match first.
bool SameParamValue(const GdlParam& a, const GdlParam& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    // x != x holds only for NaN, so two NaNs count as equal here; with == alone, a NaN default
    // would always be reported as changed.
    case GdlParam::Kind::Number: return a.number == b.number || (a.number != a.number && b.number != b.number);
    case GdlParam::Kind::Text: return a.text == b.text;
    case GdlParam::Kind::Numbers:
        // Tables must match in both dimensions and in cell count before the cells are compared one
        // by one with the same NaN rule. The size check keeps std::equal within b's cells.
        return a.dim1 == b.dim1 && a.dim2 == b.dim2 && a.numbers.size() == b.numbers.size() &&
               std::equal(a.numbers.begin(), a.numbers.end(), b.numbers.begin(),
                          [](double x, double y) { return x == y || (x != x && y != y); });
    case GdlParam::Kind::Texts: return a.dim1 == b.dim1 && a.dim2 == b.dim2 && a.texts == b.texts;
    }
    // Reached only for a kind value outside the four enumerators.
    return false;
}

// A coordinate prints as "x y" in the shortest number form. ReportPoints joins points with ", ",
// and ReportGuids joins ids with single spaces.
std::string ReportPoint(const API_Coord& c) { return ShortestNumber(c.x) + " " + ShortestNumber(c.y); }

std::string ReportPoints(const std::vector<API_Coord>& points)
{
    std::string out;
    for (USize i = 0; i < points.size(); ++i)
        out += (i == 0 ? "" : ", ") + ReportPoint(points[i]);
    return out;
}

std::string ReportGuids(const std::vector<API_Guid>& guids)
{
    std::string out;
    for (USize i = 0; i < guids.size(); ++i)
        out += (i == 0 ? "" : " ") + GuidText(guids[i]);
    return out;
}

// The outer contour comes first, then each hole on a line of its own, all at the given indent.
void WriteRings(const PolygonRings& rings, const char* indent, std::ostream& out)
{
    out << indent << "outline " << ReportPoints(rings.contour) << "\n";
    for (const auto& hole : rings.holes)
        out << indent << "hole " << ReportPoints(hole) << "\n";
}

// The view's zooms, resets and rebuilds, and the pictures saved from it
// (paths in the temporary folder shown as "<temp>/name"); nothing when the
// view was not touched.
void WriteView(const Host& host, std::ostream& out)
{
    const View& view = host.view;
    if (view.zoomCount == 0 && view.resetCount == 0 && view.rebuildCount == 0 && view.pictures.empty())
        return;
    out << "-- view: zoomed " << view.zoomCount << " times, zoom reset " << view.resetCount << " times, rebuilt "
        << view.rebuildCount << " times\n";
    for (const SavedPicture& p : view.pictures)
        out << "  picture " << view.temporaryFolder.Shown(p.path) << ": " << p.width << " x " << p.height
            << (p.section ? ", a section shown" : "") << "\n";
}

// The parameters that tell the add-on's objects apart, on the object's
// line; the others follow on lines of their own where they differ from the
// part's defaults.
const char* const KeyParams[] = {"strIronID", "iPosition", "minApiVersion", "maxApiVersion"};

// A linear search of the KeyParams list, using exact, case-sensitive comparison.
bool IsKeyParam(const std::string& name)
{
    return std::find_if(std::begin(KeyParams), std::end(KeyParams), [&](const char* k) { return name == k; }) !=
           std::end(KeyParams);
}

// A wall's record: what is at its default (upright, straight, basic, not
// flipped) is left out.
void WriteWall(const WallPart& wall, std::ostream& out)
{
    using GS::HalfPi;
    // The begin and end points, thickness, height and bottom offset are always written; the other
    // values only when they differ from their defaults.
    const API_WallType& w = wall.record;
    out << " from " << ReportPoint(w.begC) << " to " << ReportPoint(w.endC) << " thickness " << ShortestNumber(w.thickness)
        << " height " << ShortestNumber(w.height) << " bottom " << ShortestNumber(w.bottomOffset);
    if (w.flipped)
        out << " flipped";
    if (w.angle != 0)
        out << " arc " << ShortestNumber(w.angle);
    // Slant is written when any of its three values differs. The angles are compared exactly with
    // HalfPi, so a value that differs only by rounding is still written.
    if (w.slantCode != 0 || w.slantAlpha != HalfPi || w.slantBeta != HalfPi)
        out << " slant " << w.slantCode << " " << ShortestNumber(w.slantAlpha) << " " << ShortestNumber(w.slantBeta);
    // A structureKind of 1 prints as composite with its index, 2 as profiled, and any other
    // nonzero value by its number.
    if (w.structureKind == 1)
        out << " composite " << w.compositeIndex;
    else if (w.structureKind == 2)
        out << " profiled";
    else if (w.structureKind != 0)
        out << " structure " << w.structureKind;
    // A nonzero composite index on a wall whose structure is not composite is still shown, in
    // parentheses, after the structure.
    if (w.structureKind != 1 && w.compositeIndex != 0)
        out << " (composite " << w.compositeIndex << ")";
    out << " reference " << w.referenceLineLocation << " " << ShortestNumber(w.offsetFromOutside);
    // Only body counts other than 1 are written.
    if (wall.bodies != 1)
        out << " bodies " << wall.bodies;
    // Each opening prints as along, then sill, then width x height.
    for (const WallOpening& o : wall.openings)
        out << " opening " << ShortestNumber(o.along) << " " << ShortestNumber(o.sill) << " " << ShortestNumber(o.width) << "x" << ShortestNumber(o.height);
    if (!wall.joinedWith.empty())
        out << " joined with " << ReportGuids(wall.joinedWith);
    out << "\n";
}

// A plane's values, as a plane roof and each plane of a roof of several
// have them; angles in radians.
template <typename Plane> std::string PlaneText(const Plane& plane)
{
    // Works for any type that has level, thickness, angle, pivotBegin, pivotEnd and posSign. A
    // true posSign prints "rises left", false prints "rises right".
    return "level " + ShortestNumber(plane.level) + " thickness " + ShortestNumber(plane.thickness) + " slope " + ShortestNumber(plane.angle) +
           " pivot " + ReportPoint(plane.pivotBegin) + " to " + ReportPoint(plane.pivotEnd) + " rises " +
           (plane.posSign ? "left" : "right");
}

void WriteRoof(const RoofPart& roof, std::ostream& out)
{
    // A roof class of zero writes no class and no plane count; otherwise, for example, class 2
    // with one plane writes " class 2 1 plane,".
    if (roof.roofClass != 0)
        out << " class " << roof.roofClass << " " << roof.planes.size() << " plane"
            << (roof.planes.size() == 1 ? "" : "s") << ",";
    // The roof's own plane values are written whatever its class.
    out << " " << PlaneText(roof) << "\n";
    // The roof's outline is always written for class 0, and for other classes only when its
    // contour has points.
    if (roof.roofClass == 0 || !roof.outline.contour.empty())
        WriteRings(roof.outline, "    ", out);
    for (const RoofPlaneDef& plane : roof.planes) {
        // Each plane is identified by the three parts of its partId, then gets its plane values
        // and its own rings, one indent deeper.
        out << "    plane [" << plane.partId.main << ", " << plane.partId.sub << ", " << plane.partId.floor << "] "
            << PlaneText(plane) << "\n";
        WriteRings(plane.outline, "      ", out);
    }
}

void WriteObject(const Host& host, const ObjectPart& object, std::ostream& out)
{
    // PartOfIndex may return null. The object then prints "?" with its library index, and there
    // are no defaults to compare with below.
    const LibraryPartDef* part = host.libraries.PartOfIndex(object.libInd);
    out << " part " << (part != nullptr ? part->name : "? (library index " + std::to_string(object.libInd) + ")");
    // Key parameters follow the KeyParams order, not the object's order, and only those the object
    // has are written.
    for (const char* name : KeyParams)
        if (const GdlParam* p = FindParam(object.params, name))
            out << " " << name << "=" << ParamText(*p);
    out << " at " << ReportPoint(object.pos) << " level " << ShortestNumber(object.level) << " angle " << ShortestNumber(object.angle)
        << (object.mirrored ? " mirrored" : "") << "\n";
    // The remaining parameters are written only when they differ from the part's default or the
    // part has no such default; without a part, every one is written.
    for (const GdlParam& p : object.params) {
        if (IsKeyParam(p.name))
            continue;
        // A list's table is under "-- cutting lists", row by row.
        if (p.name == "tableContentTexts" && p.kind == GdlParam::Kind::Texts) {
            // Only the table's dimensions appear here. WriteListTables writes the cells, and only
            // for parts named rf_list.
            out << "    " << p.name << " " << p.dim1 << "x" << p.dim2 << " (the cutting list below)\n";
            continue;
        }
        const GdlParam* byDefault = part != nullptr ? FindParam(part->defaults, p.name) : nullptr;
        // SameParamValue needs both the kind and the value to match; any mismatch writes the
        // object's value.
        if (byDefault == nullptr || !SameParamValue(*byDefault, p))
            out << "    " << p.name << " " << ParamText(p) << "\n";
    }
    // A parameter of the part's that the object lacks.
    if (part != nullptr)
        for (const GdlParam& d : part->defaults)
            if (FindParam(object.params, d.name) == nullptr)
                out << "    " << d.name << " missing\n";
}

// What every element may carry beside its type's values.
void WriteElementExtras(const Host& host, const Element& e, std::ostream& out)
{
    // The info text is written only when it is not empty.
    if (!e.infoString.empty())
        out << "    info \"" << ReportUtf8(e.infoString) << "\"\n";
    if (e.userData) {
        // Bytes become lowercase hex, two digits each with the high nibble first: byte 0xA5 gives
        // "a5", so n bytes give 2n characters.
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (char c : e.userData->bytes) {
            // The cast to unsigned char keeps bytes above 127 from shifting as negative values, so
            // both indexes stay within 0 to 15.
            const unsigned char b = static_cast<unsigned char>(c);
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        // An empty byte string writes a count of 0 and no colon.
        out << "    user data version " << e.userData->version << " sign " << HexCode(e.userData->platformSign) << " "
            << e.userData->bytes.size() << " bytes" << (hex.empty() ? "" : ": " + hex) << "\n";
    }
    if (!e.connected.empty())
        out << "    connected " << ReportGuids(e.connected) << "\n";
    // Links are looked up in the model's link table by the element's guid; a null or empty list
    // writes nothing.
    if (const std::vector<API_Guid>* linked = host.model.links.LinkedTo(e.guid))
        if (!linked->empty())
            out << "    linked " << ReportGuids(*linked) << "\n";
    // The condition tests the count itself, so a count of zero writes no line.
    if (const Int32 observers = host.model.links.ObserverCount(e.guid))
        out << "    observers " << observers << "\n";
}

// The elements with every value a command or the user can change, so that
// two reports differ wherever the models do; then the layers, the
// selection and the location offset.
void WriteModel(const Host& host, std::ostream& out)
{
    const Model& model = host.model;
    // The element count comes from the same Elements() list that the loop walks.
    out << "-- model: " << model.Elements().size() << " elements\n";
    for (const auto& e : model.Elements()) {
        // Every element line starts with its type, guid and layer. The story is added only when
        // nonzero, the detail number only when the element's database is found, and the group only
        // when it is not APINULLGuid.
        out << "  " << ElementTypeName(e.type) << " " << GuidText(e.guid) << " layer " << e.layer;
        if (e.story != 0)
            out << " story " << e.story;
        if (const DetailDrawing* d = model.databases.Find(e.database))
            out << " in detail " << d->number;
        if (e.groupGuid != APINULLGuid)
            out << " group " << GuidText(e.groupGuid);
        // The first part type that matches writes the rest of the line and its newline. An element
        // of none of these types gets only the newline.
        if (const ObjectPart* object = e.As<ObjectPart>())
            WriteObject(host, *object, out);
        else if (const WallPart* wall = e.As<WallPart>())
            WriteWall(*wall, out);
        else if (const SlabPart* slab = e.As<SlabPart>()) {
            out << " level " << ShortestNumber(slab->level) << " offset " << ShortestNumber(slab->offset) << " thickness "
                << ShortestNumber(slab->thickness) << "\n";
            WriteRings(slab->outline, "    ", out);
        } else if (const RoofPart* roof = e.As<RoofPart>())
            WriteRoof(*roof, out);
        else if (const OpeningPart* opening = e.As<OpeningPart>())
            out << " outline " << ReportPoints(opening->shape) << "\n";
        else
            out << "\n";
        // The extras follow on indented lines, after any lines the type's writer added.
        WriteElementExtras(host, e, out);
    }
    // Layers are written in model.layers order, each under its key, layer.first.
    for (const auto& layer : model.layers)
        out << "  layer " << layer.first << " \"" << layer.second.name << "\"" << (layer.second.hidden ? " hidden" : "")
            << (layer.second.locked ? " locked" : "") << "\n";
    if (!model.selection.empty())
        out << "  selected " << ReportGuids(model.selection) << "\n";
    // A zero offset writes nothing.
    if (model.locationOffset.x != 0 || model.locationOffset.y != 0)
        out << "  location offset " << ReportPoint(model.locationOffset) << "\n";
}

// The undo history, and what the add-on created and deleted.
void WriteUndo(const Host& host, std::ostream& out)
{
    // "step" stays singular only for exactly one step; the steps are numbered from 1.
    out << "-- undo history: " << host.undo.steps.size() << " step" << (host.undo.steps.size() == 1 ? "" : "s") << "\n";
    for (USize i = 0; i < host.undo.steps.size(); ++i)
        out << "  " << i + 1 << ". \"" << host.undo.steps[i].name << "\"\n";
    for (const auto& name : host.undo.undone)
        out << "  undone: \"" << name << "\"\n";
    // The created-and-deleted section appears only when either list has an entry.
    if (!host.recorder.createdElements.empty() || !host.recorder.deletedElements.empty()) {
        out << "-- created and deleted elements\n";
        for (const API_Guid& g : host.recorder.createdElements)
            out << "  created " << GuidText(g) << "\n";
        for (const API_Guid& g : host.recorder.deletedElements)
            out << "  deleted " << GuidText(g) << "\n";
    }
}

// The detail drawings with their names, references and how many elements
// each holds; the window's database.
void WriteDatabases(const Host& host, std::ostream& out)
{
    const Databases& dbs = host.model.databases;
    // With no detail drawings, the whole section, including the window line, is left out.
    if (dbs.details.empty())
        return;
    out << "-- detail drawings\n";
    for (const DetailDrawing& d : dbs.details) {
        // Each drawing's count scans all elements for a matching database id, so the work grows
        // with drawings times elements.
        USize count = 0;
        for (const auto& e : host.model.Elements())
            count += e.database == d.id ? 1 : 0;
        out << "  " << d.number << " \"" << GS::EncodeText(d.name, CC_UTF8) << "\" reference \""
            << GS::EncodeText(d.ref, CC_UTF8) << "\": " << count << " element" << (count == 1 ? "" : "s") << "\n";
    }
    // A current database that matches no detail drawing is shown as the floor plan.
    const DetailDrawing* shown = dbs.Find(host.model.currentDatabase);
    out << "  window: " << (shown == nullptr ? std::string("floor plan") : "detail " + std::to_string(shown->number))
        << "\n";
}

// The table every cutting-list object computed, a line per row, the cells
// separated by " | ".
void WriteListTables(const Host& host, std::ostream& out)
{
    // first lets the heading be written once, before the first qualifying list, and only if such a
    // list exists.
    bool first = true;
    for (const auto& e : host.model.Elements()) {
        const ObjectPart* object = e.As<ObjectPart>();
        const LibraryPartDef* part = object != nullptr ? host.libraries.PartOfIndex(object->libInd) : nullptr;
        // Only objects whose library part is named "rf_list" and that carry tableContentTexts as a
        // text table are written.
        if (part == nullptr || part->name != "rf_list")
            continue;
        const GdlParam* table = FindParam(object->params, "tableContentTexts");
        if (table == nullptr || table->kind != GdlParam::Kind::Texts)
            continue;
        if (first)
            out << "-- cutting lists\n";
        first = false;
        out << "  " << GuidText(e.guid) << "\n";
        // The table holds dim1 rows of dim2 columns, stored row by row: cell r, c sits at r * dim2
        // + c, so with dim2 4, row 1 column 2 is cell 6.
        for (Int32 r = 0; r < table->dim1; ++r) {
            out << "   ";
            for (Int32 c = 0; c < table->dim2; ++c) {
                // The index is computed in size_t, so the product is not formed in Int32.
                const size_t i = static_cast<size_t>(r) * static_cast<size_t>(table->dim2) + static_cast<size_t>(c);
                // A cell past the end of texts prints as empty, so a short table still gives full
                // rows of separators.
                out << (c == 0 ? " " : " | ") << (i < table->texts.size() ? GS::EncodeText(table->texts[i], CC_UTF8) : "");
            }
            out << "\n";
        }
    }
}

void WriteProgress(const Host& host, std::ostream& out)
{
    if (host.recorder.progressWindows.empty())
        return;
    out << "-- progress windows\n";
    for (const auto& w : host.recorder.progressWindows) {
        // Each window shows its title, its phase count ("phase" singular for 1), then cancelled or
        // left open; each phase prints as value/maximum.
        out << "  \"" << w.title << "\" (" << w.phaseCount << " phase" << (w.phaseCount == 1 ? "" : "s") << ")"
            << (w.cancelled ? " cancelled" : "") << (w.open ? " left open" : "") << "\n";
        for (const auto& ph : w.phases)
            out << "    \"" << ph.text << "\" " << ph.value << "/" << ph.maximum << (ph.warning ? " with warning" : "") << "\n";
    }
}

// tolower is given an unsigned char value, as the C library requires, so bytes above 127 are not
// passed as negative numbers. Here it prints palette GUIDs in lower case.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Writes the sections in a fixed order. Events, add-on, menus, handlers, palettes, model, undo
// history, alerts and faults always get their headings; the other sections appear only when they
// have content.
void WriteReport(const Host& host, std::ostream& out)
{
    out << "-- events\n";
    // One line each, whatever texts of the scenario or the add-on they show.
    for (const auto& e : host.recorder.events)
        out << "  " << Printable(e) << "\n";
    out << "-- add-on\n";
    out << "  name: \"" << host.session.addOnName << "\"\n";
    out << "  description: \"" << host.session.addOnDescription << "\"\n";
    // The add-on's name, description and keep-in-memory request count are printed as the session
    // holds them.
    out << "  keep-in-memory requests: " << host.session.keepInMemoryCalls << "\n";
    out << "-- menus\n";
    for (const auto& m : host.session.menus)
        WriteMenu(m, out);
    out << "-- handlers\n";
    for (const auto& h : host.session.menuHandlers)
        out << "  menu handler for " << h.first << "\n";
    // Handlers are reported only as installed or none, judged by null checks.
    out << "  element events: " << (host.session.elementEventHandler != nullptr ? "installed" : "none") << "\n";
    out << "  selection change: " << (host.session.selectionChangeHandler != nullptr ? "installed" : "none") << "\n";
    out << "-- palettes\n";
    for (const auto& p : host.session.paletteHistory)
        out << "  registered: reference id " << HexCode(static_cast<UInt32>(p.referenceID)) << ", flags "
            << HexCode(static_cast<UInt32>(p.flags)) << ", GUID {" << Lower(p.guid) << "}\n";
    for (Int32 id : host.session.unregisteredPalettes)
        out << "  unregistered: reference id " << HexCode(static_cast<UInt32>(id)) << "\n";
    // paletteAtUnload is streamed as it stands, with whatever text and line breaks it holds.
    out << host.session.paletteAtUnload;
    WriteModel(host, out);
    WriteUndo(host, out);
    WriteDatabases(host, out);
    WriteListTables(host, out);
    WriteProgress(host, out);
    WriteView(host, out);
    // The suspend-groups line appears only after at least one toggle, and it shows the model's
    // final state.
    if (host.recorder.suspendGroupToggles > 0)
        out << "-- suspend groups toggled " << host.recorder.suspendGroupToggles << " times, now " << (host.model.suspendGroups ? "on" : "off") << "\n";
    out << "-- alerts\n";
    for (USize i = 0; i < host.recorder.alerts.size(); ++i)
        out << "  " << i + 1 << ". " << host.recorder.alerts[i] << "\n";
    if (!host.user.alertsShown.empty()) {
        out << "-- alerts from the add-on's resources\n";
        for (USize i = 0; i < host.user.alertsShown.size(); ++i) {
            const ShownAlert& a = host.user.alertsShown[i];
            out << "  " << i + 1 << ". " << a.resourceId << " \"" << a.title << "\": \"" << a.text << "\" \""
                << a.detail << "\"; pressed " << a.result << " \""
                << (a.result >= 1 && static_cast<size_t>(a.result) <= a.buttons.size() ? a.buttons[static_cast<size_t>(a.result) - 1] : std::string())
                << "\"\n";
        }
    }
    if (!host.recorder.sleeps.empty()) {
        out << "-- waits\n";
        for (UInt32 ms : host.recorder.sleeps)
            out << "  Sleep " << ms << " ms\n";
    }
    // The commands are built from the host by Queries::CommandsRun, numbered from 1 and printed
    // with CommandText; with none, the section is left out.
    std::vector<Queries::CommandRun> commands = Queries::CommandsRun(host);
    if (!commands.empty()) {
        out << "-- commands\n";
        for (USize i = 0; i < commands.size(); ++i)
            out << "  " << i + 1 << ". " << Queries::CommandText(commands[i]) << "\n";
    }
    if (!host.recorder.debugLines.empty()) {
        out << "-- debug output\n";
        for (const auto& l : host.recorder.debugLines)
            out << "  " << l << "\n";
    }
    // The fault count is always written, 0 included, followed by each fault's text on its own
    // line.
    out << "-- add-on faults: " << host.recorder.faults.size() << "\n";
    for (const auto& f : host.recorder.faults)
        out << "  " << f.what << "\n";
}

}  // namespace SimHost
