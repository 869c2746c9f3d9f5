#include "platform/graphics/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

namespace {

constexpr int atlasWidth = 1024;
constexpr unsigned char onEdge = 128;

// Printable ASCII, Latin-1, Latin Extended-A and the punctuation and symbols UI text tends to use.
std::vector<char32_t> atlasCharacters() {
    std::vector<char32_t> cs;
    for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
    for (char32_t c = 160; c < 384; ++c) cs.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190, 0x2191,
                       0x2192, 0x2193, 0x2605, 0x2713, 0x2715})
        cs.push_back(c);
    return cs;
}

struct Bitmap {
    char32_t character;
    int index;
    int w, h, xoff, yoff;
    float advance;
    unsigned char* pixels;
};

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& file, float pixelHeight) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the font");
    std::unique_ptr<FontAtlas> font(new FontAtlas);
    font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->info_ = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(font->file_.data(), 0);
    if (font->file_.empty() || offset < 0 || !stbtt_InitFont(font->info_.get(), font->file_.data(), offset))
        throw std::runtime_error(file.string() + ": not a TrueType font");
    font->pixelHeight_ = pixelHeight;
    font->scale_ = stbtt_ScaleForPixelHeight(font->info_.get(), pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(font->info_.get(), &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(lineGap) * font->scale_;
    font->rasterise(atlasCharacters());
    return font;
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::rasterise(const std::vector<char32_t>& characters) {
    std::vector<Bitmap> bitmaps;
    for (char32_t c : characters) {
        const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c));
        if (index == 0) continue;
        Bitmap b{c, index, 0, 0, 0, 0, 0, nullptr};
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
        b.advance = static_cast<float>(advance) * scale_;
        b.pixels = stbtt_GetGlyphSDF(info_.get(), scale_, index, padding, onEdge, static_cast<float>(onEdge) / padding,
                                     &b.w, &b.h, &b.xoff, &b.yoff);
        bitmaps.push_back(b);
    }
    // Shelf packing: left to right in rows as tall as their tallest glyph.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const Bitmap& b : bitmaps) {
        if (x + b.w + 1 > atlasWidth) x = 0, y += rowHeight + 1, rowHeight = 0;
        places.push_back({x, y});
        x += b.w + 1;
        rowHeight = std::max(rowHeight, b.h);
    }
    width_ = atlasWidth;
    height_ = 1;
    while (height_ < y + rowHeight) height_ *= 2;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    const Vec2 atlasSize{static_cast<float>(width_), static_cast<float>(height_)};
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const Place p = places[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.pixels + row * b.w, b.w, pixels_.begin() + (p.y + row) * width_ + p.x);
        stbtt_FreeSDF(b.pixels, nullptr);
        Glyph g;
        g.index = b.index;
        g.uvMin = Vec2(static_cast<float>(p.x), static_cast<float>(p.y)) / atlasSize;
        g.uvMax = Vec2(static_cast<float>(p.x + b.w), static_cast<float>(p.y + b.h)) / atlasSize;
        g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
        g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
        g.advance = b.advance;
        glyphs_[b.character] = g;
    }
    auto q = glyphs_.find(U'?');
    if (q == glyphs_.end()) throw std::runtime_error("the font has no '?' glyph");
    fallback_ = &q->second;
}

const Glyph& FontAtlas::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? *fallback_ : it->second;
}

float FontAtlas::kerning(const Glyph& left, const Glyph& right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left.index, right.index)) * scale_;
}

void decodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : char32_t{0xFFFD});
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
}

float TextLayout::width(const FontAtlas& font, std::size_t begin, std::size_t end) const {
    float pen = 0;
    const Glyph* prev = nullptr;
    for (std::size_t i = begin; i < end; ++i) {
        const Glyph& g = font.glyph(text_[i]);
        if (prev) pen += font.kerning(*prev, g);
        pen += g.advance;
        prev = &g;
    }
    return pen;
}

void TextLayout::layout(const FontAtlas& font, std::string_view utf8, float fontSize, TextAlignment alignment, Vec2 box,
                        std::vector<GlyphQuad>& out) {
    out.clear();
    decodeUtf8(utf8, text_);
    lines_.clear();
    const float s = fontSize / font.pixelHeight();
    const std::size_t n = text_.size();
    for (std::size_t start = 0;;) {
        std::size_t end = n, next = n + 1, breakAt = n;
        float pen = 0;
        const Glyph* prev = nullptr;
        for (std::size_t i = start; i < n; ++i) {
            const char32_t c = text_[i];
            if (c == U'\n') {
                end = i, next = i + 1;
                break;
            }
            const Glyph& g = font.glyph(c);
            if (prev) pen += font.kerning(*prev, g);
            pen += g.advance;
            prev = &g;
            if (c == U' ') {
                breakAt = i;
            } else if (pen * s > box.x && breakAt < n) {
                end = breakAt, next = breakAt + 1;
                while (next < n && text_[next] == U' ') ++next;
                break;
            }
        }
        while (end > start && text_[end - 1] == U' ') --end;
        lines_.push_back({start, end, width(font, start, end) * s});
        if (next > n) break;
        start = next;
    }

    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float lineHeight = font.lineHeight() * s;
    const float block = lineHeight * static_cast<float>(lines_.size());
    const float top = row == 0 ? box.y : row == 1 ? (box.y + block) * 0.5f : block;
    float baseline = top - font.ascent() * s;
    for (const Line& line : lines_) {
        float pen = column == 0 ? 0 : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
        const Glyph* prev = nullptr;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.glyph(text_[i]);
            if (prev) pen += font.kerning(*prev, g) * s;
            if (g.size.x > 0) {
                const Vec2 min{pen + g.offset.x * s, baseline - (g.offset.y + g.size.y) * s};
                out.push_back({min, min + g.size * s, g.uvMin, g.uvMax});
            }
            pen += g.advance * s;
            prev = &g;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
