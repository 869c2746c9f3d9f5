#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// The number of bytes of the UTF-8 character that starts at `at` in `text`: 1 to 4, or 1 for a byte that
// does not start a well-formed character (so a malformed byte counts as a character of its own).
std::size_t utf8CharLength(std::string_view text, std::size_t at);
// The number of characters of `text`, counted as utf8CharLength steps through it.
std::size_t utf8Length(std::string_view text);

}  // namespace engine
