/*
 * Turns RGB565 pixels into 32-bit ones, at the same size or scaled by nearest neighbour.
 * wideFormatOf reduces a pixel format to shifts and constant bits, which the per-pixel code then
 * applies without looking at the format again. For scaling, nearestColumns has to fill the column
 * table before widenScaled reads it. No state is kept here: the table, the row buffer and the
 * pixels belong to the caller.
 */
#include "kit/screen_widen.h"

#include <SDL.h>

#include <bit>
#include <cstddef>
#include <cstring>

namespace kit {
namespace {

// The shift of an 8-bit channel's mask; false when the mask is not 8 bits side by side.
bool channelShift(Uint32 mask, unsigned& shift) {
    if (mask == 0) return false;
    shift = static_cast<unsigned>(std::countr_zero(mask));
    // The limit of 24 keeps 0xFF from losing its top bits: at shift 28 it would become 0xF0000000,
    // and a 4-bit mask would pass.
    return shift <= 24 && mask == (Uint32{0xFF} << shift);
}

// The upper 16 bits of `pixel` must be clear, as red is not masked. With the default shifts 0x8410
// splits into 16, 32 and 16, which become 132, 130 and 132: 0xFF848284.
std::uint32_t widen(std::uint32_t pixel, const WideFormat& format) {
    const std::uint32_t r = pixel >> 11;
    const std::uint32_t g = (pixel >> 5) & 0x3F;
    const std::uint32_t b = pixel & 0x1F;
    return ((r << 3 | r >> 2) << format.redShift) | ((g << 2 | g >> 4) << format.greenShift) |
           ((b << 3 | b >> 2) << format.blueShift) | format.otherBits;
}

// The source index nearest the centre of destination index i.
int nearest(int i, int sourceSize, int destinationSize) {
    // Doubling both sides keeps the half of the centre in integers. The last index stays inside
    // the source: from 320 to 800, i = 799 gives 1599 * 320 / 1600 = 319.
    return static_cast<int>((std::int64_t{2} * i + 1) * sourceSize /
                            (std::int64_t{2} * destinationSize));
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
    // Filled aside, so that a refused format leaves the caller's value as it was.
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
    const WideFormat local = format;  // kept in registers, not reread through the reference
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(destination);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const std::uint16_t*>(
            in + static_cast<std::ptrdiff_t>(y) * sourcePitchBytes);
        auto* to = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) *
                                                              destinationPitchBytes);
        for (int x = 0; x < width; ++x) to[x] = widen(from[x], local);
    }
}

void nearestColumns(int sourceWidth, int destinationWidth, int* columns) {
    for (int x = 0; x < destinationWidth; ++x) {
        columns[x] = nearest(x, sourceWidth, destinationWidth);
    }
}

void widenScaled(const std::uint16_t* source, int sourcePitchBytes, int sourceWidth,
                 int sourceHeight, std::uint32_t* wideRow, void* destination,
                 int destinationPitchBytes, int destinationWidth, int destinationHeight,
                 const int* columns, const WideFormat& format) {
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(destination);
    const std::size_t rowBytes = static_cast<std::size_t>(destinationWidth) * 4;
    // Matches no row, so the first pass builds one and previousOut is set before it is read.
    int previousRow = -1;
    const unsigned char* previousOut = nullptr;
    for (int y = 0; y < destinationHeight; ++y) {
        auto* to = out + static_cast<std::ptrdiff_t>(y) * destinationPitchBytes;
        // Rows never step back, so comparing with the one before finds every repeat. Scaling 2
        // rows to 5 gives 0, 0, 1, 1, 1: two are widened, three copied.
        const int row = nearest(y, sourceHeight, destinationHeight);
        if (row == previousRow) {
            std::memcpy(to, previousOut, rowBytes);
        } else {
            // Widened first as a whole row, which vectorises; then spread by plain moves.
            widenRows(reinterpret_cast<const std::uint16_t*>(in + static_cast<std::ptrdiff_t>(row) *
                                                                      sourcePitchBytes),
                      sourcePitchBytes, wideRow, sourceWidth * 4, sourceWidth, 1, format);
            auto* pixels = reinterpret_cast<std::uint32_t*>(to);
            for (int x = 0; x < destinationWidth; ++x) pixels[x] = wideRow[columns[x]];
            previousRow = row;
        }
        previousOut = to;
    }
}

}  // namespace kit
