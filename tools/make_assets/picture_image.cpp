/*
 * Copies, cuts and enlarges pictures, mixes colours, and checks for colours that would be lost on
 * screen. Transparency is a single reserved colour, kClear, not an alpha value, so copying skips
 * pixels that equal it and new pictures start filled with it.
 */
#include "tools/make_assets/picture_image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assets {

void blit(Image& target, const Image& src, int x, int y, bool mirrored) {
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            const Rgb c = src.at(mirrored ? src.width - 1 - sx : sx, sy);
            if (c != kClear) target.set(x + sx, y + sy, c);
        }
    }
}

Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int dy = 0; dy < h; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
            // Parts of the rectangle outside the source keep the transparent fill.
            if (src.contains(x + dx, y + dy)) out.at(dx, dy) = src.at(x + dx, y + dy);
        }
    }
    return out;
}

Image enlarge(const Image& src, int factor) {
    Image out(src.width * factor, src.height * factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) out.at(x, y) = src.at(x / factor, y / factor);
    }
    return out;
}

static std::uint8_t clampByte(double v) {
    // Rounds before clamping, so 254.6 gives 255, and a t outside 0..1 or a factor above 1 cannot
    // wrap round.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t),
            clampByte(a.b + (b.b - a.b) * t)};
}

Rgb scale(Rgb c, double factor) {
    return {clampByte(c.r * factor), clampByte(c.g * factor), clampByte(c.b * factor)};
}

void checkNoFalseClear(const Image& image, const char* name) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            // These shifts keep the top 5, 6 and 5 bits. (250, 2, 249) becomes 31, 0, 31, the same
            // as kClear, and is refused; exact kClear is meant to vanish and passes.
            if (c != kClear && (c.r >> 3) == 31 && (c.g >> 2) == 0 && (c.b >> 3) == 31) {
                throw std::runtime_error(std::string(name) + ": pixel (" + std::to_string(x) +
                                         ", " + std::to_string(y) +
                                         ") is so near magenta that it would not show");
            }
        }
    }
}

}  // namespace assets
