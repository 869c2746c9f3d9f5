#include <gtest/gtest.h>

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

// The display tests' own main: under the address sanitizer the leak check runs here, once every test is done,
// rather than at exit. At exit the display stack's threads are being torn down while the checker stops every
// thread to scan their stacks, and the checker itself now and then crashes on one ("Tracer caught signal 11").
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
#ifdef SKYLINE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    return status;
}
