// Glyphs of the atlas and text layout: wrapping, line breaks and alignment. Extents are of the ink: glyph
// quads are shrunk by the distance-field margin they carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/graphics/DefaultFont.h"
#include "platform/graphics/Font.h"

using namespace engine;
using test::font;

namespace {

// Starts inside out, so the first quad replaces both corners. An empty range keeps min at 1e9 and
// max at -1e9, which fails the upper bounds on min and the lower bounds on max.
struct Extent {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

constexpr float fontSize = 40;

// Joins the quads in [from, to) after taking the margin off every side. The padding is in atlas
// pixels, so it is scaled by fontSize / pixelHeight to match the laid-out text. The default `to`
// is cut down to the number of quads.
Extent extentOf(const std::vector<GlyphQuad>& quads, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    const float margin = FontAtlas::padding * fontSize / font().pixelHeight();
    Extent e;
    for (std::size_t i = from; i < std::min(to, quads.size()); ++i) {
        e.min = glm::min(e.min, quads[i].min + margin);
        e.max = glm::max(e.max, quads[i].max - margin);
    }
    return e;
}

TEST(FontAtlas, HoldsSignedDistanceGlyphsWithAFallback) {
    const FontAtlas& f = font();
    EXPECT_GT(f.width(), 0);
    // One value per pixel, row after row; the lookup below relies on this layout.
    EXPECT_EQ(f.pixels().size(), static_cast<std::size_t>(f.width() * f.height()));
    const Glyph& a = f.glyph(U'A');
    EXPECT_GT(a.size.x, 0);
    EXPECT_GT(a.advance, 0);
    EXPECT_GT(f.glyph(U'é').size.x, 0);
    // Compares addresses: the fallback has to hand back the very same Glyph, not an equal copy.
    EXPECT_EQ(&f.glyph(U'\u4E00'), &f.glyph(U'?')) << "characters outside the atlas draw as '?'";
    // A space has no ink but still has an entry in the atlas. This is why the layout tests below
    // count fewer quads than characters.
    EXPECT_EQ(f.glyph(U' ').size.x, 0);
    // Inside a glyph the field is above the outline value, far outside it is zero.
    const auto at = [&](Vec2 uv) {
        // The row is cut to a whole number before it is multiplied by the width. Multiplying first
        // would let the fraction of a row shift the column.
        return f.pixels()[static_cast<std::size_t>(uv.y * static_cast<float>(f.height())) * static_cast<std::size_t>(f.width()) +
                          static_cast<std::size_t>(uv.x * static_cast<float>(f.width()))];
    };
    const Glyph& dot = f.glyph(U'.');
    // A full stop is solid at the middle of its box. A letter such as 'A' or 'o' could have a gap
    // there and read below the outline value.
    EXPECT_GT(at((dot.uvMin + dot.uvMax) * 0.5f), 128);
    EXPECT_THROW(FontAtlas::load("/nonexistent.ttf"), std::runtime_error);
}

// Compares floats exactly, because an atlas read back from the file has to equal the built one bit
// for bit. Each atlas is asked for kerning with its own glyphs.
void expectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_TRUE(a.pixels() == b.pixels());
    for (char32_t c : {U'A', U'g', U'é', U'?', U'\u2026'}) {
        EXPECT_EQ(a.glyph(c).uvMin, b.glyph(c).uvMin);
        EXPECT_EQ(a.glyph(c).size, b.glyph(c).size);
        EXPECT_EQ(a.glyph(c).advance, b.glyph(c).advance);
    }
    EXPECT_EQ(a.kerning(a.glyph(U'A'), a.glyph(U'V')), b.kerning(b.glyph(U'A'), b.glyph(U'V')));
}

// A later start reads the atlas the first one built; a file that is cut short, damaged or made for another
// font or size is never trusted: the atlas is built again and the file replaced.
TEST(FontAtlas, KeepsTheBuiltAtlasInTheCacheDirectory) {
    std::random_device rd;
    // The random number keeps runs at the same time, or a leftover directory, from supplying an
    // atlas file to this test.
    const auto dir = std::filesystem::temp_directory_path() / ("skyline-font-" + std::to_string(rd()));
    const auto file = dir / "DejaVuSans.atlas";
    const auto built = FontAtlas::load(FontAtlas::defaultFont, 40, dir);
    // font() is loaded without a size or a directory, so this also pins the default size to 40:
    // another default would give other glyphs.
    expectSameAtlas(*built, font());
    ASSERT_TRUE(std::filesystem::exists(file));
    // The length of a good file. It sets where the file is cut and is what every rewritten file
    // has to match.
    const auto size = std::filesystem::file_size(file);
    expectSameAtlas(*FontAtlas::load(FontAtlas::defaultFont, 40, dir), font());

    // Cuts the file to `at` bytes, or overwrites the single byte at `at`. Opening with both in and
    // out keeps the rest of the file, where out alone would empty it. The stream closes on return,
    // so the byte is written before the next load.
    const auto damage = [&](std::uintmax_t at, bool cut) {
        if (cut) return std::filesystem::resize_file(file, at);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.put('\x7f');
    };
    const struct {
        const char* what;
        std::uintmax_t at;
        bool cut;
    } cases[] = {{"cut short", size / 2, true}, {"empty", 0, true}, {"key changed", 9, false}};
    // The cases share one file, and each relies on the load before it having written the file back
    // whole. The size check at the end of the loop confirms that for the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        damage(c.at, c.cut);
        expectSameAtlas(*FontAtlas::load(FontAtlas::defaultFont, 40, dir), font());
        EXPECT_EQ(std::filesystem::file_size(file), size) << "rewritten whole";
    }
    const auto larger = FontAtlas::load(FontAtlas::defaultFont, 48, dir);
    EXPECT_GT(larger->glyph(U'A').size.x, font().glyph(U'A').size.x) << "another size is not read from this size's file";
    std::filesystem::remove_all(dir);
}

TEST(TextLayout, WrapsWordsAtTheBoxWidthAndBreaksAtNewlines) {
    TextLayout layout;
    std::vector<GlyphQuad> q;
    // The same vector goes into every call and the counts below stay exact, so layout has to
    // replace the old quads and not add to them. "Hello world" has 11 characters, but the space
    // gives no quad.
    layout.layout(font(), "Hello world", fontSize, TextAlignment::UpperLeft, {1000, 200}, q);
    ASSERT_EQ(q.size(), 10u);
    const Extent one = extentOf(q);
    EXPECT_LT(one.max.y - one.min.y, 45) << "one line";

    layout.layout(font(), "Hello world", fontSize, TextAlignment::UpperLeft, {150, 200}, q);
    ASSERT_EQ(q.size(), 10u);
    // Quads come in text order without the space: 0 to 4 are "Hello" and 5 to 9 are "world".
    const Extent hello = extentOf(q, 0, 5), world = extentOf(q, 5);
    // Y grows upwards, so the next line has the smaller y. The 20 is slack for lines that sit
    // close together.
    EXPECT_LT(world.max.y, hello.min.y + 20) << "the second word went to the next line";
    EXPECT_LT(world.min.x, 5) << "and starts it at the left";

    // The newline gives no quad either: 2 for "Hi" and 3 for "you". The box is wide enough that
    // width alone would not break the text.
    layout.layout(font(), "Hi\nyou", fontSize, TextAlignment::UpperLeft, {1000, 200}, q);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_LT(extentOf(q, 2).max.y, extentOf(q, 0, 2).min.y + 10);

    layout.layout(font(), "Incomprehensibilities", fontSize, TextAlignment::UpperLeft, {50, 200}, q);
    EXPECT_EQ(q.size(), 21u) << "a word wider than the box stays whole on its line";
    EXPECT_LT(extentOf(q).max.y - extentOf(q).min.y, 45);
}

TEST(TextLayout, AlignsTheBlockInItsBox) {
    TextLayout layout;
    std::vector<GlyphQuad> q;
    const Vec2 box{400, 300};
    // Only the sign of a gap is used, to choose which edges are checked. The edges themselves are
    // written out in the checks: 0 on the left and bottom, the box size on the right and top.
    struct Case {
        TextAlignment alignment;
        float left, right, bottom, top;  // expected gaps to the box edges; negative: not checked
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, -1, -1, 0},
        {TextAlignment::LowerRight, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        layout.layout(font(), "Ag", fontSize, c.alignment, box, q);
        const Extent e = extentOf(q);
        if (c.left >= 0) {
            EXPECT_NEAR(e.min.x, 0, 4);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(e.max.x, box.x, 4);
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(e.min.y, 0, 12);
        }
        if (c.top >= 0) {
            EXPECT_NEAR(e.max.y, box.y, 12);
        }
    }
    layout.layout(font(), "Ag", fontSize, TextAlignment::MiddleCenter, box, q);
    const Extent e = extentOf(q);
    // Centred means equal gaps: the left one is min.x, the right one is box.x - max.x.
    EXPECT_NEAR(e.min.x, box.x - e.max.x, 3);
    EXPECT_NEAR((e.min.y + e.max.y) * 0.5f, box.y * 0.5f, 8);
}

// Covers sequences of one to four bytes and two malformed ones. For example c3 a9 carries the bits
// 00011 and 101001, which join to 0xE9. The byte ff cannot start a character and becomes one
// U+FFFD while the 'z' after it survives; a lone c3 lacks its second byte and also gives one.
TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"caf\xc3\xa9", U"caf\u00e9"},
        {"\xe2\x82\xac 5", U"\u20ac 5"},
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"a\xffz", U"a\uFFFDz"},
        {"\xc3", U"\uFFFD"},
    };
    std::vector<char32_t> out;
    for (const auto& [in, expected] : cases) {
        // `out` is reused, so decodeUtf8 has to replace its contents; appending would leave "abc"
        // in front of the second result.
        decodeUtf8(in, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), expected) << in;
    }
}

}  // namespace
