#include "addon/hostelements/WallGeometryJob.hpp"
#include "addon/host/Owners.hpp"
#include "platform/vomdix/VOMDIX.hpp"
#include <cstring>
#include <new>

int BeginWallGeometryJob()
{
    int job = 0;
    VOMDIX_BeginJob(&job);
    return job;
}

void EndWallGeometryJob(int job) { VOMDIX_EndJob(job); }

std::optional<std::string> FetchWallPolygonReply(int job, const std::string& request)
{
    struct EndAtExit {
        int job;
        ~EndAtExit() { EndWallGeometryJob(job); }
    } endAtExit{job};

    // A call the library reports as failed gives no reply, whatever it
    // left in the length or the buffer.
    int length = 0;
    if (VOMDIX_GetWallPolygon(job, request.c_str(), nullptr, &length) != VOMDIX_Ok)
        return std::nullopt;
    if (length <= 0 || length > MaxWallReplyLength)
        return std::nullopt;
    const int announced = length;
    HostBlockOwner buffer(GS_calloc(static_cast<USize>(announced) + 1, 1));
    if (buffer.Get() == nullptr)
        return std::nullopt;
    if (VOMDIX_GetWallPolygon(job, request.c_str(), static_cast<char*>(buffer.Get()), &length) != VOMDIX_Ok)
        return std::nullopt;
    // Whatever the library wrote back into `length`, the buffer holds the
    // announced length and its zero byte.
    const char* text = static_cast<const char*>(buffer.Get());
    try {
        return std::string(text, strnlen(text, static_cast<size_t>(announced)));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
