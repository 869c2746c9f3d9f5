#include <gtest/gtest.h>

#include "platform/core/Utf8.h"

using engine::utf8CharLength;
using engine::utf8Length;

TEST(Utf8, StepsByWholeCharactersAndCountsMalformedBytesAsOne) {
    struct Case { const char* text; std::size_t first; std::size_t characters; };
    for (const Case c : {Case{"a", 1, 1}, {"ñu", 2, 2}, {"€5", 3, 2}, {"😀!", 4, 2},
                         {"\xC3", 1, 1},           // a lead byte cut off at the end
                         {"\xE2\x82" "x", 1, 3},   // a three-byte lead with one continuation
                         {"\x82" "a", 1, 2},       // a stray continuation byte
                         {"\xF8\x88\x80\x80\x80", 1, 5}}) {
        EXPECT_EQ(utf8CharLength(c.text, 0), c.first) << c.text;
        EXPECT_EQ(utf8Length(c.text), c.characters) << c.text;
    }
}
