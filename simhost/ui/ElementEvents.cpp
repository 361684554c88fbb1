// The user's changes and deletions of elements, and the element events the
// host sends the add-on for them. Each user action is one undo step that
// also holds what the add-on changes while it handles the events.
#include "simhost/core/SimHost.hpp"
#include "simhost/ui/ScriptedUser.hpp"
#include "simhost/model/ElementRecords.hpp"
#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace SimHost {

namespace {

const char* KindText(API_NotifyElementID kind)
{
    switch (kind) {
    case APINotifyElement_Change: return "3 (changed)";
    case APINotifyElement_Edit: return "4 (edited)";
    case APINotifyElement_Delete: return "5 (deleted)";
    default: return "of another kind";
    }
}

// Keeps the before-change element at hand for exactly one notification.
class BeforeChangeScope {
public:
    BeforeChangeScope(const Element*& slot, const Element& before) : slot(slot), previous(slot) { slot = &before; }
    ~BeforeChangeScope() { slot = previous; }
    BeforeChangeScope(const BeforeChangeScope&) = delete;
    BeforeChangeScope& operator=(const BeforeChangeScope&) = delete;

private:
    const Element*& slot;
    const Element* previous;
};

// The events' line for an element the user's action leaves alone because
// its layer is hidden (the user does not see it) or locked; empty when the
// user's tools reach it.
std::string LeftAloneLine(const Model& model, const std::string& action, const Element& e)
{
    const bool hidden = model.LayerHidden(e.layer);
    if (!hidden && !model.LayerLocked(e.layer))
        return std::string();
    auto layer = model.layers.find(e.layer);
    return "the user's \"" + action + "\" is refused for " + GuidText(e.guid) + ": its layer " +
           std::to_string(e.layer) + " \"" + (layer != model.layers.end() ? layer->second.name : std::string()) +
           "\" is " + (hidden ? "hidden" : "locked");
}

}  // namespace

void ScriptedUser::SendElementEvent(API_NotifyElementID kind, const Element& before)
{
    if (host.model.links.ObserverCount(before.guid) <= 0)
        return;
    // The add-on may have deleted the element while it handled an earlier
    // event of the same action; a deleted element is still announced.
    if (kind != APINotifyElement_Delete && host.model.Find(before.guid) == nullptr)
        return;
    ElementEventSent sent;
    sent.kind = kind;
    sent.guid = before.guid;
    const std::string what = std::string("element event ") + KindText(kind) + " for " + GuidText(before.guid);
    APIElementEventHandlerProc* handler = host.session.elementEventHandler;
    if (handler == nullptr) {
        host.recorder.elementEvents.push_back(sent);
        host.recorder.events.push_back(what + ": no handler installed");
        return;
    }
    API_NotifyElementType record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.notifID = kind;
    const Element* now = host.model.Find(before.guid);
    API_Element element;
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    FillRecord(now != nullptr ? *now : before, element);
    record.elemHead = element.header;

    sent.delivered = true;
    {
        NotificationScope notification(host.undo);
        BeforeChangeScope keep(beforeChange, before);
        try {
            sent.result = handler(&record);
        } catch (...) {
            host.recorder.AddFault("an exception left the add-on's element-event handler");
            sent.result = APIERR_GENERAL;
        }
    }
    host.recorder.elementEvents.push_back(sent);
    host.recorder.events.push_back(what + ": handler result " + HexCode(static_cast<UInt32>(sent.result)));
    host.recorder.CheckBalanced();
}

bool ScriptedUser::ChangeElements(const std::string& action, API_NotifyElementID kind, const std::vector<API_Guid>& guids,
                                  const ElementChange& change, std::string& why)
{
    ModelState start = host.model.Capture();
    std::vector<Element> before;
    std::vector<std::string> refused;
    std::unordered_set<API_Guid, GuidHash> seen;
    for (const API_Guid& guid : guids) {
        if (!seen.insert(guid).second)
            continue;
        Element* e = host.model.Find(guid);
        if (e == nullptr) {
            why = GuidText(guid) + " is not in the model";
            host.model.Restore(start);
            return false;
        }
        // The host's tools leave an element on a hidden or locked layer as
        // it is, and the add-on hears nothing of it; a change that could not
        // be made to it anyway is still the script's mistake.
        const std::string leftAlone = LeftAloneLine(host.model, action, *e);
        if (!leftAlone.empty()) {
            Element scratch = *e;
            if (!change(scratch, why)) {
                host.model.Restore(start);
                return false;
            }
            refused.push_back(leftAlone);
            continue;
        }
        before.push_back(*e);
        if (!change(*e, why)) {
            host.model.Restore(start);
            return false;
        }
    }
    for (const std::string& line : refused)
        host.recorder.events.push_back(line);
    if (before.empty()) {
        host.recorder.events.push_back("the user's \"" + action + "\": no element changed, no undo step");
        return true;
    }
    host.recorder.events.push_back("the user's \"" + action + "\": " + std::to_string(before.size()) +
                                   " element(s) changed");
    for (const Element& e : before)
        SendElementEvent(kind, e);
    host.undo.Add({action, std::move(start)});
    host.recorder.events.push_back("undo step \"" + action + "\"");
    return true;
}

bool ScriptedUser::DeleteElements(const std::string& action, const std::vector<API_Guid>& guids, std::string& why)
{
    std::vector<Element> before;
    std::unordered_set<API_Guid, GuidHash> seen;
    for (const API_Guid& guid : guids) {
        if (!seen.insert(guid).second)
            continue;
        const Element* e = host.model.Find(guid);
        if (e == nullptr) {
            why = GuidText(guid) + " is not in the model";
            return false;
        }
        before.push_back(*e);
    }
    // Elements on hidden or locked layers stay, unannounced.
    for (auto it = before.begin(); it != before.end();) {
        const std::string leftAlone = LeftAloneLine(host.model, action, *it);
        if (!leftAlone.empty()) {
            host.recorder.events.push_back(leftAlone);
            it = before.erase(it);
        } else {
            ++it;
        }
    }
    if (before.empty()) {
        host.recorder.events.push_back("the user's \"" + action + "\": no element deleted, no undo step");
        return true;
    }
    ModelState start = host.model.Capture();
    host.recorder.events.push_back("the user's \"" + action + "\": " + std::to_string(before.size()) +
                                   " element(s) deleted");
    for (const Element& e : before)
        SendElementEvent(APINotifyElement_Delete, e);
    for (const Element& e : before)
        host.model.Remove(e.guid);
    host.undo.Add({action, std::move(start)});
    host.recorder.events.push_back("undo step \"" + action + "\"");
    return true;
}

void ScriptedUser::SelectElements(const std::vector<API_Guid>& named, bool all)
{
    std::vector<API_Guid> guids;
    // Select All takes what the window shows: the elements of the current
    // database on shown layers, not the copies in a detail drawing.
    if (all)
        for (const Element& e : host.model.Elements())
            if (e.database == host.model.currentDatabase && !host.model.LayerHidden(e.layer))
                guids.push_back(e.guid);
    // The user points at the elements named; one on a hidden layer is not
    // there to point at. One taken by Select All too is selected once.
    bool leftOut = false;
    for (const API_Guid& guid : named) {
        const Element* e = host.model.Find(guid);
        if (e != nullptr && host.model.LayerHidden(e->layer)) {
            host.recorder.events.push_back(LeftAloneLine(host.model, "Select", *e));
            leftOut = true;
            continue;
        }
        if (std::find(guids.begin(), guids.end(), guid) == guids.end())
            guids.push_back(guid);
    }
    if (leftOut && guids.empty() && !all) {
        host.recorder.events.push_back("the user's \"Select\": no element selected, the selection stays");
        return;
    }
    ChangeSelection(guids);
}

}  // namespace SimHost
