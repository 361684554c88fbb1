// The three C functions of a wall-geometry library, around what makes the
// library its own. Both the real library and its scripted stand-in answer
// the same way on what they share: job handles from the ledger, the
// argument checks, the unknown job, and no exception leaving the library.
//
// A library defines its exports with VOMDIX_DEFINE_ENTRY_POINTS(Library),
// where `Library` gives, as static functions:
//   void Received(const char* request)      sees every request with a job
//   std::string Reply(const char* request)  the reply's bytes
//   int Announce(const std::string& reply, int& length)
//                                           answers the length query
//   int Fetch(const std::string& reply, char* buffer, int length)
//                                           writes the reply into the buffer
#pragma once
#include "platform/vomdix/JobLedger.hpp"
#include "platform/vomdix/VOMDIX.hpp"
#include <string>

namespace VOMDIX {

template <typename Library> struct EntryPoints {
    static int BeginJob(int* job)
    {
        if (job == nullptr)
            return VOMDIX_BadArguments;
        try {
            *job = LedgerBeginJob();
            return VOMDIX_Ok;
        } catch (...) {
            return VOMDIX_InternalError;
        }
    }

    // A length query (reply null) or a fetch; a query for an unknown job, or
    // one that fails with an exception, answers the length 0.
    static int GetWallPolygon(int job, const char* request, char* reply, int* length)
    {
        if (request == nullptr || length == nullptr)
            return VOMDIX_BadArguments;
        try {
            Library::Received(request);
            if (!LedgerJobIsOpen(job)) {
                if (reply == nullptr)
                    *length = 0;
                return VOMDIX_UnknownJob;
            }
            const std::string text = Library::Reply(request);
            if (reply == nullptr)
                return Library::Announce(text, *length);
            return Library::Fetch(text, reply, *length);
        } catch (...) {
            if (reply == nullptr)
                *length = 0;
            return VOMDIX_InternalError;
        }
    }

    static int EndJob(int job)
    {
        try {
            return LedgerEndJob(job) ? VOMDIX_Ok : VOMDIX_UnknownJob;
        } catch (...) {
            return VOMDIX_InternalError;
        }
    }
};

}  // namespace VOMDIX

// The library's three exported C functions, on `Library`.
#define VOMDIX_DEFINE_ENTRY_POINTS(Library)                                                                \
    extern "C" int VOMDIX_BeginJob(int* job) { return VOMDIX::EntryPoints<Library>::BeginJob(job); }       \
    extern "C" int VOMDIX_GetWallPolygon(int job, const char* request, char* reply, int* length)           \
    {                                                                                                      \
        return VOMDIX::EntryPoints<Library>::GetWallPolygon(job, request, reply, length);                  \
    }                                                                                                      \
    extern "C" int VOMDIX_EndJob(int job) { return VOMDIX::EntryPoints<Library>::EndJob(job); }
