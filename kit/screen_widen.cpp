#include "kit/screen_widen.h"

#include <SDL.h>

#include <bit>
#include <cstddef>

namespace kit {
namespace {

// The shift of an 8-bit channel's mask; false when the mask is not 8 bits side by side.
bool channelShift(Uint32 mask, unsigned& shift) {
    if (mask == 0) return false;
    shift = static_cast<unsigned>(std::countr_zero(mask));
    return shift <= 24 && mask == (Uint32{0xFF} << shift);
}

}  // namespace

bool wideFormatOf(std::uint32_t sdlFormat, WideFormat& format) {
    int bits = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
    if (SDL_PixelFormatEnumToMasks(sdlFormat, &bits, &red, &green, &blue, &alpha) == SDL_FALSE) {
        return false;
    }
    WideFormat found;
    found.otherBits = ~(red | green | blue);
    if (bits != 32 || (alpha & (red | green | blue)) != 0 || SDL_BYTESPERPIXEL(sdlFormat) != 4 ||
        !channelShift(red, found.redShift) || !channelShift(green, found.greenShift) ||
        !channelShift(blue, found.blueShift)) {
        return false;
    }
    format = found;
    return true;
}

void widenRows(const std::uint16_t* source, int sourcePitchBytes, void* destination,
               int destinationPitchBytes, int width, int height, const WideFormat& format) {
    const unsigned redShift = format.redShift;
    const unsigned greenShift = format.greenShift;
    const unsigned blueShift = format.blueShift;
    const std::uint32_t other = format.otherBits;
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(destination);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const std::uint16_t*>(
            in + static_cast<std::ptrdiff_t>(y) * sourcePitchBytes);
        auto* to = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) *
                                                              destinationPitchBytes);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = from[x];
            const std::uint32_t r = pixel >> 11;
            const std::uint32_t g = (pixel >> 5) & 0x3F;
            const std::uint32_t b = pixel & 0x1F;
            to[x] = ((r << 3 | r >> 2) << redShift) | ((g << 2 | g >> 4) << greenShift) |
                    ((b << 3 | b >> 2) << blueShift) | other;
        }
    }
}

}  // namespace kit
