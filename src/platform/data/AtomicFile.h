#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Replaces `file` with `contents` so that a crash at any moment leaves either the old file or the new one:
// the text goes to a fresh temporary file in the same directory, is flushed to the disk, and is renamed over
// `file`. Creates missing parent directories. Throws std::runtime_error naming the file and the reason.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace engine
