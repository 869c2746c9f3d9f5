#pragma once
#include <filesystem>
#include <memory>

namespace engine {

// An exclusive hold on a data directory for as long as it lives, so that two copies of the game never
// play on one store. The lock dies with the process, so a crash never leaves the directory locked.
class DataDirectoryLock {
public:
    static constexpr const char* fileName = "skyline.lock";

    // Creates the directory when missing. Returns null when another process holds the directory; throws
    // std::runtime_error when the lock file cannot be made.
    static std::unique_ptr<DataDirectoryLock> acquire(const std::filesystem::path& directory);

    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
