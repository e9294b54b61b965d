#pragma once
// Whether this test program was built with the address sanitizer, which reserves far
// more address space than the program uses: a test under an address-space limit
// cannot run under it. GCC says so with a macro, clang through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define VEK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_ADDRESS_SANITIZER 1
#endif
#endif
