// The wall-geometry library's exports: job handles from the ledger in the
// class libraries, replies computed from the wall description.
#define VOMDIX_BUILDING
#include "platform/vomdix/VOMDIX.hpp"
#include "platform/vomdix/EntryPoints.hpp"
#include "platform/vomdix/WallFace.hpp"
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The reply is computed afresh on both calls; the computation is
// deterministic, so the length of the first call fits the second.
struct WallFaceLibrary {
    static void Received(const char*) {}
    static std::string Reply(const char* request) { return VOMDIX::ComputeWallFaceReply(request); }
    static int Announce(const std::string& reply, int& length)
    {
        if (reply.size() > static_cast<size_t>(INT_MAX))
            return VOMDIX_InternalError;
        length = static_cast<int>(reply.size());
        return VOMDIX_Ok;
    }
    static int Fetch(const std::string& reply, char* buffer, int length)
    {
        if (reply.size() > static_cast<size_t>(INT_MAX))
            return VOMDIX_InternalError;
        if (length < 0)
            return VOMDIX_BadArguments;
        std::memcpy(buffer, reply.data(), std::min(reply.size(), static_cast<size_t>(length)));
        return VOMDIX_Ok;
    }
};

}  // namespace

VOMDIX_DEFINE_ENTRY_POINTS(WallFaceLibrary)
