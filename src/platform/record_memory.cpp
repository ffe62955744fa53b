// record_memory.cpp: the room mapped and populated in one call. The page has no pages to
// map: there it is a plain allocation; so it is under AddressSanitizer, whose leak check
// finds records linked from mapped room only in memory it handed out itself.
#include "platform/record_memory.h"

#include "platform/sanitizer.h"

#if defined(__EMSCRIPTEN__) || defined(PLATFORM_ADDRESS_SANITIZER)
#include <cstdlib>

void *MapRecordMemory(size_t bytes)
{
    return calloc(1, bytes);
}

void UnmapRecordMemory(void *at, size_t)
{
    free(at);
}
#else
#include <sys/mman.h>

#include <cerrno>

void *MapRecordMemory(size_t bytes)
{
    void *at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        return nullptr;
    // Large pages where the system grants them, then every page at once. A system
    // without the populating call leaves the pages to come on first touch.
    madvise(at, bytes, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    if (madvise(at, bytes, MADV_POPULATE_WRITE) != 0 && errno == ENOMEM) {
        munmap(at, bytes);
        return nullptr;
    }
#endif
    return at;
}

void UnmapRecordMemory(void *at, size_t bytes)
{
    munmap(at, bytes);
}
#endif
