/*
 * Turns an image file into packed RGB bytes and lets a test judge it by single pixels, by how many
 * pixels meet a condition, or by how many colours it holds.
 */
#pragma once
// Reading and probing RGB frames in the display tests.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

namespace test {

struct Rgb {
    int r, g, b;
};

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows from the top

    static Frame load(const std::filesystem::path& png) {
        Frame f;
        int channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &f.width, &f.height, &channels, 3);
        // A file that can't be decoded gives a frame without pixels, on which at() must not be
        // called.
        if (!data) return f;
        f.rgb.assign(data, data + static_cast<std::size_t>(f.width * f.height * 3));
        stbi_image_free(data);
        return f;
    }

    Rgb at(int x, int y) const {
        // Unchecked, so x and y must lie inside the frame: in one 1280 wide, pixel (2, 1) starts
        // at byte (1280 + 2) * 3 = 3846.
        const unsigned char* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
        return {p[0], p[1], p[2]};
    }

    template <class Pred>
    int count(Pred pred) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }

    std::size_t distinctColours() const {
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            colours.insert(static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
        return colours.size();
    }
};

inline bool near(Rgb c, Rgb expected, int tolerance = 10) {
    // The bound is inclusive and holds for each channel by itself: at the default, 245 matches 255
    // and 244 does not.
    return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
           std::abs(c.b - expected.b) <= tolerance;
}

inline std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace test
