#pragma once
// The shipped font's atlas, loaded once for all the text tests.
#include <memory>

#include "platform/graphics/Font.h"

namespace test {

inline const engine::FontAtlas& font() {
    static const std::unique_ptr<engine::FontAtlas> f = engine::FontAtlas::load(engine::FontAtlas::defaultFont);
    return *f;
}

}  // namespace test
