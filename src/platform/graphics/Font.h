#pragma once
// Fonts for UI text: a TrueType font rasterised once into an atlas of signed-distance glyphs (so one atlas
// draws sharp text at every size), and the layout of a label's text into glyph quads.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Ui.h"

struct stbtt_fontinfo;

namespace engine {

struct Glyph {
    int index = 0;         // in the font, for kerning
    Vec2 uvMin, uvMax;     // area of the atlas, v down
    Vec2 offset;           // from the pen on the baseline to the bitmap's top-left corner, y down, atlas pixels
    Vec2 size;             // of the bitmap, atlas pixels
    float advance = 0;     // atlas pixels
};

class FontAtlas {
public:
    static constexpr const char* defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The margin of distance field around each glyph's outline, atlas pixels; glyph quads include it.
    static constexpr int padding = 5;

    // Rasterises the font's Latin glyphs (and common punctuation) at `pixelHeight`; throws
    // std::runtime_error naming the file when it cannot be read. Building the distance fields takes a good part
    // of the program's start, so with a `cacheDirectory` the atlas is kept there, keyed by a hash of the font
    // file and the atlas's make-up, and read back on later starts; a missing, stale or damaged file is rebuilt.
    static std::unique_ptr<FontAtlas> load(const std::filesystem::path& file, float pixelHeight = 40,
                                           const std::filesystem::path& cacheDirectory = {});
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // One byte per pixel, rows from the top: 128 on a glyph's outline, more inside, less outside.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }    // atlas pixels above the baseline
    float descent() const { return descent_; }  // atlas pixels below the baseline, negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // The glyph of a character, or of '?' when the atlas has none.
    const Glyph& glyph(char32_t c) const;
    float kerning(const Glyph& left, const Glyph& right) const;

private:
    FontAtlas() = default;
    void rasterise(const std::vector<char32_t>& characters);
    bool readCache(const std::filesystem::path& file, std::uint64_t key);
    void writeCache(const std::filesystem::path& file, std::uint64_t key) const;

    std::vector<unsigned char> file_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float pixelHeight_ = 0;
    float scale_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    const Glyph* fallback_ = nullptr;
};

struct GlyphQuad {
    Vec2 min, max;      // in the text box, y up, from its bottom-left corner
    Vec2 uvMin, uvMax;  // atlas area, v down
};

// Lays out text in a box: words wrap at the box's width (a word wider than the box keeps a line of its
// own), '\n' breaks lines, and the block of lines is aligned in the box. Reuses its buffers between calls.
class TextLayout {
public:
    void layout(const FontAtlas& font, std::string_view utf8, float fontSize, TextAlignment alignment, Vec2 box,
                std::vector<GlyphQuad>& out);

private:
    struct Line {
        std::size_t begin, end;  // characters, trailing spaces excluded
        float width;
    };
    float width(const FontAtlas& font, std::size_t begin, std::size_t end) const;

    std::vector<char32_t> text_;
    std::vector<Line> lines_;
};

// Decodes UTF-8, replacing malformed bytes with U+FFFD.
void decodeUtf8(std::string_view utf8, std::vector<char32_t>& out);

}  // namespace engine
