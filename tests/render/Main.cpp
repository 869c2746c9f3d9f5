#include <gtest/gtest.h>

#include "platform/core/LeakCheck.h"

// The display tests' own main, so that the leak check runs once every test is done rather than at exit.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    engine::checkLeaksNow();
    return status;
}
