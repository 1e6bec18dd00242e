// The back buffer's RGB565 widened to a 32-bit texture format with 8-bit channels, written
// straight into the locked texture: no allocation and no library call per frame.
#pragma once

#include <cstdint>

namespace kit {

// Where a 32-bit format keeps its 8-bit channels.
struct WideFormat {
    unsigned redShift = 16;
    unsigned greenShift = 8;
    unsigned blueShift = 0;
    std::uint32_t otherBits = 0xFF000000;  // alpha or unused: set, as SDL's conversion does
};

// The layout of an SDL pixel format; false when it is not 32 bits of 8-bit channels.
bool wideFormatOf(std::uint32_t sdlFormat, WideFormat& format);

// Each 5- and 6-bit channel repeats its top bits below itself, so that 0 stays 0 and the
// largest value gives 255.
void widenRows(const std::uint16_t* source, int sourcePitchBytes, void* destination,
               int destinationPitchBytes, int width, int height, const WideFormat& format);

}  // namespace kit

namespace kit {

// For each of destinationWidth columns, the source column nearest its centre.
void nearestColumns(int sourceWidth, int destinationWidth, int* columns);

// The source picture scaled to destinationWidth x destinationHeight by nearest neighbour and
// widened on the way; `columns` comes from nearestColumns, `wideRow` holds sourceWidth pixels.
// Output rows that show the same source row are copied from the first of them.
void widenScaled(const std::uint16_t* source, int sourcePitchBytes, int sourceWidth,
                 int sourceHeight, std::uint32_t* wideRow, void* destination,
                 int destinationPitchBytes, int destinationWidth, int destinationHeight,
                 const int* columns, const WideFormat& format);

}  // namespace kit
