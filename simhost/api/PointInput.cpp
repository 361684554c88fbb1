// The point input with its rubber lines, the element highlight and the zoom.
#include "simhost/api/Requests.hpp"
#include "simhost/core/ShortestNumber.hpp"
#include <cstdio>
#include <cstring>

namespace SimHost {

namespace {

std::string PointText(const API_Coord3D& p)
{
    return "(" + ShortestNumber(p.x) + ", " + ShortestNumber(p.y) + ", " + ShortestNumber(p.z) + ")";
}

}  // namespace

GSErrCode RequestHandlers::IPOI(API_GetPointType* point, APIRubberLineInfoProc* feedback)
{
    if (point == nullptr)
        return APIERR_BADPARS;
    PointInputScript& script = host.user.pointInputs;
    // While a rubber-line callback runs, the drawing pointer is set, and a nested point input is
    // refused.
    if (script.drawing != nullptr) {
        host.recorder.AddFault("'IPOI' from inside a point input's rubber-line callback");
        return APIERR_REFUSEDCMD;
    }
    ShownPointInput shown;
    // The prompt ends at its first zero byte. Without one, the whole buffer is taken and a fault
    // is recorded.
    const void* end = std::memchr(point->prompt, 0, sizeof point->prompt);
    if (end == nullptr)
        host.recorder.AddFault("'IPOI': the prompt is not ended within its 256 bytes");
    std::string prompt(point->prompt, end != nullptr ? static_cast<const char*>(end) - point->prompt : sizeof point->prompt);
    shown.prompt = GS::UniString(prompt.c_str(), CC_Default).ToUtf8();
    shown.changeFilter = point->changeFilter;
    shown.changePlane = point->changePlane;
    std::memcpy(shown.cursorCodes, point->cursorCodes, sizeof shown.cursorCodes);
    shown.withFeedback = feedback != nullptr;
    // An input is answered when a scripted answer is queued; an empty queue counts as a cancel.
    shown.answered = !script.answers.empty();
    PointAnswer answer;
    if (shown.answered) {
        answer = script.answers.front();
        script.answers.pop_front();
    } else {
        answer.cancel = true;
    }
    shown.cancelled = answer.cancel;
    shown.click = answer.click;

    // The host hands the callback every position the cursor stops at, the
    // click's too, as the cursor moves there before the click.
    std::vector<CursorStop> stops;
    // Each path position becomes a stop, and the click is the last stop unless the answer cancels.
    // A path of 3 with a click gives 4 stops, only the last marked as the click.
    for (const API_Coord3D& at : answer.path)
        stops.push_back({at, false, {}});
    if (!answer.cancel)
        stops.push_back({answer.click, true, {}});
    for (CursorStop& stop : stops) {
        if (feedback != nullptr) {
            API_RubberLineInfo info;
            std::memset(static_cast<void*>(&info), 0, sizeof info);
            info.actCoord = stop.at;
            // The drawing pointer aims at the current stop so that DRLI calls from the callback
            // land in it. It is cleared afterwards so later DRLI calls are refused; the stop list
            // is not resized during the loop, so the pointer stays valid.
            script.drawing = &stop;
            {
                AddOnCallbackClock addOnTime(host.recorder);
                feedback(&info);
            }
            script.drawing = nullptr;
        }
    }
    // The stops are copied after the callbacks, so the shown input carries the rubber lines drawn
    // at each stop.
    shown.stops = stops;

    std::string line = "point input \"" + shown.prompt + "\" (cursor codes";
    for (Int32 code : shown.cursorCodes)
        line += " " + std::to_string(code);
    // The option shows the plane change as 1 or 0.
    line += std::string(", option ") + (shown.changePlane ? "1" : "0") + "): ";
    if (!answer.path.empty())
        line += std::to_string(answer.path.size()) + " cursor positions, ";
    if (!shown.answered)
        line += "cancelled (no answer scripted)";
    else if (answer.cancel)
        line += "cancelled";
    else
        line += "clicked " + PointText(answer.click) + ", " + std::to_string(stops.back().lines.size()) +
                " rubber lines there";
    host.recorder.events.push_back(line);
    script.shown.push_back(shown);
    if (answer.cancel)
        return APIERR_CANCEL;
    // The point is written only on success; a cancel leaves the caller's record as it was.
    std::memset(static_cast<void*>(&point->neig), 0, sizeof point->neig);
    point->pos = answer.click;
    return NoError;
}

GSErrCode RequestHandlers::DRLI(const API_RubberLineType* line)
{
    if (line == nullptr)
        return APIERR_BADPARS;
    PointInputScript& script = host.user.pointInputs;
    // Rubber lines are accepted only from inside IPOI's callback. Each line goes both to the
    // current stop and to the script's list of all lines.
    if (script.drawing == nullptr) {
        host.recorder.AddFault("'DRLI' outside a point input's rubber-line callback");
        return APIERR_REFUSEDCMD;
    }
    DrawnLine drawn{line->c1, line->c2, line->drawModes};
    script.drawing->lines.push_back(drawn);
    script.lines.push_back(drawn);
    return NoError;
}

GSErrCode RequestHandlers::HGEL(const GS::HashTable<API_Guid, API_RGBAColor>* elements, const bool* wireframe)
{
    View& view = host.view;
    // The previous highlight is always cleared first, so a null table leaves nothing highlighted.
    // A null wireframe flag counts as false.
    view.highlight.clear();
    view.highlightWireframe = wireframe != nullptr && *wireframe;
    if (elements == nullptr) {
        host.recorder.events.push_back("highlight cleared");
        return NoError;
    }
    std::string line = "highlight:";
    for (const auto& item : *elements) {
        // Unknown elements are recorded as faults and skipped; the rest are still highlighted.
        if (host.model.Find(item.first) == nullptr) {
            host.recorder.AddFault("'HGEL': element " + GuidText(item.first) + " is not in the model");
            continue;
        }
        view.highlight.push_back(item);
        char colour[96];
        // Each channel is written with three significant digits, so 0.12345 shows as 0.123.
        std::snprintf(colour, sizeof colour, " (%.3g, %.3g, %.3g, %.3g)", item.second.f_red, item.second.f_green,
                      item.second.f_blue, item.second.f_alpha);
        line += " " + GuidText(item.first) + colour;
    }
    host.recorder.events.push_back(line);
    return NoError;
}

}  // namespace SimHost
