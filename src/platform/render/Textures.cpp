/*
 * Draws the named material textures by formula and keeps them for reuse. Each pattern is a plain
 * function from a texel's place to a colour, and its randomness comes from a hash of that place,
 * so it is the same on every run. upload() runs such a function over a square and makes a
 * repeating, mipmapped GL texture of it, and get() picks the function on the first request. A
 * current GL context is needed whenever a texture may have to be made.
 */
#include "platform/render/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

struct Rgba {
    float r, g, b, a = 1;
};

// Scrambles the bits so that neighbouring inputs give unrelated results. Unsigned arithmetic makes
// the overflow wrap, which is well defined.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Takes the low ten bits, giving one of 1024 steps from 0 to 1, both included.
float noise(int x, int y) { return static_cast<float>(hash(static_cast<std::uint32_t>(x * 7919 + y * 104729)) & 1023) / 1023.0f; }

Rgba facade(int x, int y, int size) {
    const int cell = size / 4;
    const int cx = x / cell, cy = y / cell, px = x % cell, py = y % cell;
    const int margin = cell / 5;
    // At size 128 a cell is 32 texels and the margin 6, so the glass covers columns 6 to 25 and
    // rows 8 to 25, with two more rows of wall below it.
    const bool window = px >= margin && px < cell - margin && py >= margin + 2 && py < cell - margin;
    if (!window) return {0.92f + 0.08f * noise(x, y), 0.92f + 0.08f * noise(x, y), 0.92f + 0.08f * noise(x, y)};
    // Hashed by cell and not by texel, so a window is lit or dark as a whole.
    if (hash(static_cast<std::uint32_t>(cx * 31 + cy * 17)) % 5 == 0) return {1.0f, 0.86f, 0.55f};
    // Dark glass, lighter towards the top where it catches the sky.
    const float sky = static_cast<float>(py - margin) / static_cast<float>(cell - 2 * margin);
    return {0.18f + 0.12f * sky, 0.23f + 0.14f * sky, 0.32f + 0.16f * sky};
}

Rgba road(int x, int y, int size) {
    const float grain = 0.82f + 0.18f * noise(x, y);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    // At size 64 the line covers rows 30 to 33. It fills only the first half of u, and repeating
    // the texture leaves the gaps between dashes.
    const bool dash = std::abs(v - 0.5f) < 0.03f && x < size / 2;
    return dash ? Rgba{0.95f, 0.92f, 0.75f} : Rgba{grain, grain, grain};
}

Rgba tiles(int x, int y, int size) {
    const int tile = size / 4;
    // The joint is the first row and column of each slab, one texel wide; repeating closes the
    // last slab with the next copy's joint.
    const bool joint = x % tile == 0 || y % tile == 0;
    const float shade = 0.9f + 0.1f * static_cast<float>(hash(static_cast<std::uint32_t>((x / tile) * 13 + (y / tile) * 7)) % 100) / 100.0f;
    return joint ? Rgba{0.65f, 0.65f, 0.65f} : Rgba{shade, shade, shade};
}

Rgba beam(int x, int y, int size) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    const float core = std::exp(-std::pow((v - 0.5f) / 0.18f, 2.0f));
    // Four whole waves fit across u, so the stripes meet without a seam when the texture repeats.
    const float stripes = 0.75f + 0.25f * std::sin(u * 2 * 3.14159265f * 4);
    // The fourth power falls off faster than the core itself, so the whitening stays in the middle
    // of the beam.
    const float white = std::pow(core, 4.0f);
    return {std::min(1.0f, stripes * (0.6f + white)), std::min(1.0f, stripes * (0.8f + white)), 1.0f, core};
}

gl::Texture upload(int size, const std::function<Rgba(int, int, int)>& texel) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
    // Adding a half rounds to the nearest step: 0.5 becomes 128, and 1 stays at 255.
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgba c = texel(x, y, size);
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
    gl::Texture t = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The minifying filter set below reads the mipmaps; without them the texture would be
    // incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

}  // namespace

GLuint TextureLibrary::get(const std::string& name, Log& log) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    std::function<Rgba(int, int, int)> texel;
    int size = 128;
    if (name == "facade") texel = facade;
    else if (name == "road") texel = road, size = 64;
    else if (name == "tiles") texel = tiles, size = 64;
    else if (name == "beam") texel = beam;
    if (!texel) {
        // insert() reports true only for a new name, which limits the warning to one for each
        // name.
        if (!name.empty() && unknown_.insert(name).second) log.warning("no texture named '" + name + "'; drawing it white");
        if (auto white = textures_.find(""); white != textures_.end()) return white->second.get();
        return textures_.emplace("", upload(1, [](int, int, int) { return Rgba{1, 1, 1}; })).first->second.get();
    }
    // The map owns the texture, so the returned id is good for as long as the library lives.
    return textures_.emplace(name, upload(size, texel)).first->second.get();
}

}  // namespace engine
