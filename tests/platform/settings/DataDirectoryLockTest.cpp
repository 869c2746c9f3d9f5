/*
 * Checks that a data directory has one holder at a time: acquire creates missing directories,
 * gives nothing while the lock is held, and succeeds again once the first holder is reset.
 */
#include "platform/settings/DataDirectoryLock.h"

#include <gtest/gtest.h>

#include "support/GameEngine.h"

namespace {

TEST(DataDirectoryLock, HoldsTheDirectoryForOneHolderAtATime) {
    test::TempDir dir;
    const auto data = dir.path / "new" / "data";
    auto first = engine::DataDirectoryLock::acquire(data);
    ASSERT_TRUE(first) << "the missing directory is made and locked";
    EXPECT_FALSE(engine::DataDirectoryLock::acquire(data)) << "a second holder is refused";
    first.reset();
    EXPECT_TRUE(engine::DataDirectoryLock::acquire(data)) << "free again once the first lets go";
}

}  // namespace
