#pragma once

// ENGINE_TESTING_LEAK_CHECKED is defined when the build runs under AddressSanitizer and so its
// leak checker; GCC and clang say so in different ways.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_TESTING_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_TESTING_LEAK_CHECKED 1
#endif
#endif
