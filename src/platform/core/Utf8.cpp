/*
 * Steps through UTF-8 text by taking a length from the lead byte and checking the bytes after it.
 */
#include "platform/core/Utf8.h"

namespace engine {

// `at` must be less than text.size().
std::size_t utf8CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // For example, 0xE2 >> 4 is 0xE, so three bytes are expected.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += utf8CharLength(text, at)) ++count;
    return count;
}

}  // namespace engine
