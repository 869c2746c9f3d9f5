#pragma once
// Under the address sanitizer, looks for leaks now instead of at exit. A program that draws calls it just before
// it returns from main: at exit the display stack's threads are being torn down while the leak checker stops
// every thread to scan their stacks, and the checker itself now and then crashes on one ("Tracer caught signal
// 11"). What main still holds is reachable from its stack, so nothing alive is reported. Without the sanitizer
// it does nothing.
#if defined(__SANITIZE_ADDRESS__)
#define SKYLINE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYLINE_LEAK_CHECK 1
#endif
#endif
#ifdef SKYLINE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

inline void checkLeaksNow() {
#ifdef SKYLINE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

}  // namespace engine
