// sanitizer.h: whether this build checks memory with AddressSanitizer (under g++ or
// clang), and marking memory that an allocator of the program's own holds but has not
// handed out, so that the checks report any use of it. Elsewhere the marks cost nothing.
#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef PLATFORM_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

inline void SanitizerPoison(const void *at, size_t size)
{
#ifdef PLATFORM_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(at, size);
#else
    (void)at, (void)size;
#endif
}

inline void SanitizerUnpoison(const void *at, size_t size)
{
#ifdef PLATFORM_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(at, size);
#else
    (void)at, (void)size;
#endif
}
