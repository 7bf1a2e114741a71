#pragma once
// UNDER_THE_SANITIZERS is defined in the build with AddressSanitizer, whose
// shadow memory takes terabytes of address space and whose findings end a
// program with a status of their own.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_THE_SANITIZERS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define UNDER_THE_SANITIZERS 1
#endif
