// A picture in memory: 8-bit RGB pixels, row after row. Magenta marks what must not show.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kClear{255, 0, 255};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill = kClear)
        : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool clearAt(int x, int y) const { return !contains(x, y) || at(x, y) == kClear; }
    void set(int x, int y, Rgb c) {
        if (contains(x, y)) at(x, y) = c;
    }
};

// Copies the visible pixels of src with its top-left corner at (x, y), mirrored left to right
// when asked; pixels outside the target are dropped.
void blit(Image& target, const Image& src, int x, int y, bool mirrored = false);

// The part of src at (x, y) of size w by h.
Image crop(const Image& src, int x, int y, int w, int h);

// Each source pixel becomes a factor by factor block: pixel art stays crisp when enlarged.
Image enlarge(const Image& src, int factor);

// Colour arithmetic for light and shade, clamped to 0..255.
Rgb mix(Rgb a, Rgb b, double t);  // t 0 gives a, 1 gives b
Rgb scale(Rgb c, double factor);

// The kit compares pixels in the 16-bit screen format, so a colour near magenta would vanish
// as well. Throws when a visible pixel would read as the transparent colour there.
void checkNoFalseClear(const Image& image, const char* name);

}  // namespace assets
