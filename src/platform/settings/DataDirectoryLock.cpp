/*
 * Takes an exclusive flock on a file inside the data directory and keeps it through an open
 * descriptor. The object that acquire returns owns that descriptor, and closing it in the
 * destructor releases the lock.
 */
#include "platform/settings/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::acquire(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    const std::filesystem::path file = directory / fileName;
    // Close-on-exec: a program the game starts (the address opener) must not keep holding the directory.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
    // Saved before the close below, which may overwrite errno, while the test and the message need
    // flock's own error.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
}

DataDirectoryLock::~DataDirectoryLock() { ::close(fd_); }

}  // namespace engine
