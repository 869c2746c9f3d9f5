#include "platform/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what, int error) {
    throw std::runtime_error(file.string() + ": " + what + " (" + std::strerror(error) + ")");
}

// Writes everything and flushes it to the disk; 0, or the errno of the failure.
int writeAndFlush(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        contents.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(file, "cannot create a temporary file beside it", errno);
    if (const int error = writeAndFlush(fd, contents)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(file, "cannot write it", error);
    }
    // mkstemp makes the file private; the file it replaces was an ordinary one.
    ::fchmod(fd, 0644);
    ::close(fd);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(file, "cannot replace it", error);
    }
    // The rename itself reaches the disk with the directory.
    const std::string directory = file.has_parent_path() ? file.parent_path().string() : ".";
    if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace engine
