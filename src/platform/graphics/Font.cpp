/*
 * Turns a font file into a distance-field atlas and places UTF-8 text with it. FontAtlas::load
 * reads the font, then fills the glyph map and pixels either from a cache file whose key matches
 * or by rasterising; both ways must leave the same state. TextLayout decodes the text, breaks it
 * into lines and emits quads, asking the atlas for advances and kerning. Glyph measures are in
 * pixels at the atlas's own height, so layout scales them to the wanted font size.
 */
#include "platform/graphics/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

constexpr int atlasWidth = 1024;
constexpr unsigned char onEdge = 128;

// Printable ASCII, Latin-1, Latin Extended-A and the punctuation and symbols UI text tends to use.
std::vector<char32_t> atlasCharacters() {
    // Both ranges stop before their bound, which leaves out the control codes 127 to 159. Keep '?'
    // in the set: load throws without it.
    std::vector<char32_t> cs;
    for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
    for (char32_t c = 160; c < 384; ++c) cs.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190, 0x2191,
                       0x2192, 0x2193, 0x2605, 0x2713, 0x2715})
        cs.push_back(c);
    return cs;
}

// Bump when the cached file's layout or the way glyphs are built changes.
constexpr char cacheMagic[8] = {'S', 'K', 'Y', 'F', 'O', 'N', 'T', '1'};

// Takes the running hash in and returns it, so atlasKey can chain several blocks into one key.
std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

// Everything the atlas's pixels and glyphs depend on.
std::uint64_t atlasKey(const std::vector<unsigned char>& fontFile, float pixelHeight, const std::vector<char32_t>& characters) {
    std::uint64_t h = fnv1a(0xcbf29ce484222325ull, cacheMagic, sizeof cacheMagic);
    h = fnv1a(h, fontFile.data(), fontFile.size());
    h = fnv1a(h, &pixelHeight, sizeof pixelHeight);
    // The build constants are hashed too, so changing the padding or the edge value makes old
    // cache files miss.
    const int make[] = {atlasWidth, FontAtlas::padding, onEdge};
    h = fnv1a(h, make, sizeof make);
    return fnv1a(h, characters.data(), characters.size() * sizeof(char32_t));
}

// One glyph as the cache file stores it.
struct CachedGlyph {
    // Written and read as raw bytes, so the order, size and byte order of these fields are the
    // file format.
    char32_t character;
    std::int32_t index;
    float uvMin[2], uvMax[2], offset[2], size[2];
    float advance;
};

struct CacheHeader {
    char magic[8];
    std::uint64_t key;
    std::int32_t width, height;
    std::uint32_t glyphs;
};

// A drawn glyph waiting for its place in the atlas. rasterise must free pixels, which is null for
// a glyph without an outline, such as the space.
struct Bitmap {
    char32_t character;
    int index;
    int w, h, xoff, yoff;
    float advance;
    unsigned char* pixels;
};

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& file, float pixelHeight,
                                           const std::filesystem::path& cacheDirectory) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the font");
    std::unique_ptr<FontAtlas> font(new FontAtlas);
    // The bytes stay in file_ because stbtt_fontinfo points into them, and kerning still reads
    // them after a cache hit.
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
    const std::vector<char32_t> characters = atlasCharacters();
    if (cacheDirectory.empty()) {
        font->rasterise(characters);
    } else {
        const std::uint64_t key = atlasKey(font->file_, pixelHeight, characters);
        // Only the font's stem names the file, so the key decides whether it fits: the same font
        // at another height misses and the file is rewritten.
        const std::filesystem::path cached = cacheDirectory / (file.stem().string() + ".atlas");
        if (!font->readCache(cached, key)) {
            font->rasterise(characters);
            font->writeCache(cached, key);
        }
    }
    auto q = font->glyphs_.find(U'?');
    if (q == font->glyphs_.end()) throw std::runtime_error(file.string() + ": the font has no '?' glyph");
    // Taken last, since readCache and rasterise fill the map this points into.
    font->fallback_ = &q->second;
    return font;
}

// Reads and checks everything in local variables and moves it into the members at the end, so a
// false return leaves the font untouched for rasterise.
bool FontAtlas::readCache(const std::filesystem::path& file, std::uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    // rasterise makes only power-of-two heights, which have a single bit set: 512 & 511 is 0,
    // while 600 & 599 is not. The limits on height and glyph count bound the allocations below.
    const bool heightValid = h.height > 0 && h.height <= 8192 && (h.height & (h.height - 1)) == 0;
    if (std::memcmp(h.magic, cacheMagic, sizeof cacheMagic) != 0 || h.key != key || h.width != atlasWidth || !heightValid ||
        h.glyphs == 0 || h.glyphs > 65536)
        return false;
    std::vector<CachedGlyph> glyphs(h.glyphs);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height));
    // A short file fails a read and a longer one fails the end check, so the length must match the
    // header exactly.
    if (!in.read(reinterpret_cast<char*>(glyphs.data()), static_cast<std::streamsize>(glyphs.size() * sizeof(CachedGlyph))) ||
        !in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size())) ||
        in.peek() != std::ifstream::traits_type::eof())
        return false;
    std::unordered_map<char32_t, Glyph> map;
    for (const CachedGlyph& c : glyphs) {
        Glyph g;
        g.index = c.index;
        g.uvMin = {c.uvMin[0], c.uvMin[1]};
        g.uvMax = {c.uvMax[0], c.uvMax[1]};
        g.offset = {c.offset[0], c.offset[1]};
        g.size = {c.size[0], c.size[1]};
        g.advance = c.advance;
        const bool inside = g.uvMin.x >= 0 && g.uvMin.y >= 0 && g.uvMax.x <= 1 && g.uvMax.y <= 1 && g.uvMin.x <= g.uvMax.x &&
                            g.uvMin.y <= g.uvMax.y;
        if (!inside) return false;
        map[c.character] = g;
    }
    width_ = h.width;
    height_ = h.height;
    pixels_ = std::move(pixels);
    glyphs_ = std::move(map);
    return true;
}

// Written beside the final name and renamed over it, so another copy of the game starting at the same time
// reads either no file or a whole one. The cache is only a saving: a failure leaves the next start to rebuild.
void FontAtlas::writeCache(const std::filesystem::path& file, std::uint64_t key) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The process id keeps two running copies from writing the same partial file.
    const std::filesystem::path partial = file.string() + ".partial-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        CacheHeader h{};
        std::memcpy(h.magic, cacheMagic, sizeof cacheMagic);
        h.key = key;
        h.width = width_;
        h.height = height_;
        h.glyphs = static_cast<std::uint32_t>(glyphs_.size());
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (const auto& [character, g] : glyphs_) {
            const CachedGlyph c{character, g.index, {g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMax.y}, {g.offset.x, g.offset.y},
                                {g.size.x, g.size.y}, g.advance};
            out.write(reinterpret_cast<const char*>(&c), sizeof c);
        }
        out.write(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
        // Flushing first brings a late write error, such as a full disk, into the stream state
        // tested next.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(partial, ec);
            return;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) std::filesystem::remove(partial, ec);
}

// Defined here, where stb_truetype.h makes stbtt_fontinfo a complete type, as deleting info_
// requires.
FontAtlas::~FontAtlas() = default;

// Draws and measures the glyphs first, then packs them, because the atlas height must be known
// before pixels can be copied or texture coordinates computed.
void FontAtlas::rasterise(const std::vector<char32_t>& characters) {
    std::vector<Bitmap> bitmaps;
    for (char32_t c : characters) {
        const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c));
        // Index 0 is the font's missing glyph. Leaving the character out of the map makes glyph()
        // answer with '?'.
        if (index == 0) continue;
        // The zero sizes matter: for an empty outline stbtt_GetGlyphSDF returns null without
        // setting them, and a space then keeps only its advance.
        Bitmap b{c, index, 0, 0, 0, 0, 0, nullptr};
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
        b.advance = static_cast<float>(advance) * scale_;
        // The stored value drops by onEdge over the padding: 128 on the outline, 64 at half the
        // padding outside it and 0 at the full padding.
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
        // One texel stays free between neighbours. With x at 1000, a glyph 30 wide needs 1031 of
        // 1024, so it starts a new row; below a first row 40 tall that row begins at y 41.
        if (x + b.w + 1 > atlasWidth) x = 0, y += rowHeight + 1, rowHeight = 0;
        places.push_back({x, y});
        x += b.w + 1;
        rowHeight = std::max(rowHeight, b.h);
    }
    width_ = atlasWidth;
    // Doubles until the last row fits, so 300 used rows give a height of 512.
    height_ = 1;
    while (height_ < y + rowHeight) height_ *= 2;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    const Vec2 atlasSize{static_cast<float>(width_), static_cast<float>(height_)};
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const Place p = places[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.pixels + row * b.w, b.w, pixels_.begin() + (p.y + row) * width_ + p.x);
        // The pixels are in the atlas by now; freeing the null of an empty glyph does nothing.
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
}

const Glyph& FontAtlas::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? *fallback_ : it->second;
}

float FontAtlas::kerning(const Glyph& left, const Glyph& right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left.index, right.index)) * scale_;
}

// The lead byte gives the length and the top bits, and each continuation byte adds six more. E2 82
// AC starts as 2, becomes 0x82 and ends as 0x20AC, the euro sign.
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
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still found. The atlas holds no U+FFFD, so it draws as '?'.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
}

// Measures a range of text_, so the text must be decoded first. The result is unscaled, and
// kerning counts only between glyphs inside the range.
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

// Works in two passes: the first finds the lines, the second places them once their number and
// widths are known. text_ and lines_ are working storage overwritten by each call, so two threads
// must not share one TextLayout.
void TextLayout::layout(const FontAtlas& font, std::string_view utf8, float fontSize, TextAlignment alignment, Vec2 box,
                        std::vector<GlyphQuad>& out) {
    out.clear();
    decodeUtf8(utf8, text_);
    lines_.clear();
    const float s = fontSize / font.pixelHeight();
    const std::size_t n = text_.size();
    for (std::size_t start = 0;;) {
        // The defaults describe a last line that runs to the end: next beyond n stops the outer
        // loop, and breakAt equal to n means no space seen yet. Empty text therefore gives one
        // empty line, and so does the end of a text after a final newline.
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
                // A space is only remembered and never causes a break itself, so spaces may hang
                // over the edge. A word wider than the box with no space before it runs on.
                breakAt = i;
            } else if (pen * s > box.x && breakAt < n) {
                end = breakAt, next = breakAt + 1;
                while (next < n && text_[next] == U' ') ++next;
                break;
            }
        }
        while (end > start && text_[end - 1] == U' ') --end;
        // Measured again because pen may include the word that moved to the next line, and trimmed
        // spaces must not shift centred or right-aligned text.
        lines_.push_back({start, end, width(font, start, end) * s});
        if (next > n) break;
        start = next;
    }

    // The alignment's number is read as row times 3 plus column, so 4 is the middle of both.
    // Reordering the enum would break this.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float lineHeight = font.lineHeight() * s;
    const float block = lineHeight * static_cast<float>(lines_.size());
    // y grows upwards from the bottom of the box. In a box 100 high, a block of 40 has its top at
    // 100, 70 or 40 for rows 0, 1 and 2.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + block) * 0.5f : block;
    float baseline = top - font.ascent() * s;
    for (const Line& line : lines_) {
        float pen = column == 0 ? 0 : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
        const Glyph* prev = nullptr;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.glyph(text_[i]);
            if (prev) pen += font.kerning(*prev, g) * s;
            // Glyphs without pixels, such as the space, move the pen but make no quad.
            if (g.size.x > 0) {
                // offset.y counts downwards from the baseline to the bitmap's top, so adding the
                // height gives its lower edge: an offset of -20 and a height of 24 end 4 below the
                // baseline, before scaling.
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
