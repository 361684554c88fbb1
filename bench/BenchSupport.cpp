#include "bench/BenchSupport.hpp"
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
size_t g_current = 0;
size_t g_peak = 0;

void Took(void* p)
{
    if (p == nullptr)
        return;
    g_current += malloc_usable_size(p);
    if (g_current > g_peak)
        g_peak = g_current;
}

void Gives(void* p)
{
    if (p == nullptr)
        return;
    const size_t size = malloc_usable_size(p);
    g_current = size < g_current ? g_current - size : 0;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc: only what operator new takes is counted there.
void* operator new(size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    Took(p);
    return p;
}

void operator delete(void* p) noexcept
{
    Gives(p);
    std::free(p);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }
#else
// Every block of the C heap counted by the size malloc gave it, without a
// header of our own, so that counting changes neither the layout nor the
// speed much. The C heap, not only operator new: the host's memory
// functions (GS_calloc, the handles) live in the class library and take
// their blocks from malloc, and the add-on keeps its groups and records
// there.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size)
{
    void* p = __libc_malloc(size);
    Took(p);
    return p;
}

void* calloc(size_t count, size_t size)
{
    void* p = __libc_calloc(count, size);
    Took(p);
    return p;
}

void* realloc(void* old, size_t size)
{
    Gives(old);
    void* p = __libc_realloc(old, size);
    // A failed realloc leaves the old block in place.
    Took(p != nullptr || size == 0 ? p : old);
    return p;
}

void* memalign(size_t alignment, size_t size)
{
    void* p = __libc_memalign(alignment, size);
    Took(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12;  // ENOMEM
    Took(p);
    *out = p;
    return 0;
}

void free(void* p)
{
    Gives(p);
    __libc_free(p);
}
}
#endif

namespace Bench {
size_t CurrentBytes() { return g_current; }
size_t PeakBytes() { return g_peak; }
void StartPeak() { g_peak = g_current; }
}  // namespace Bench
