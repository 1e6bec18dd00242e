/*
 * Encodes a picture as an uncompressed Windows bitmap, at 24 bits per pixel or with a palette of
 * up to 256 colours. Both encoders work out the padded row length first, since the headers state
 * the file size before any pixel is written, then append the rows from the bottom one up. The put
 * helpers append to one growing buffer, so the order of calls is the file layout.
 */
#include <map>
#include <stdexcept>

#include "tools/make_assets/picture_encode.h"

namespace assets {
namespace {

void put16(Bytes& out, unsigned v) {
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}

void put32(Bytes& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER for a bottom-up picture.
void putHeaders(Bytes& out, const Image& image, unsigned bitsPerPixel, unsigned paletteSize,
                unsigned rowBytes) {
    // The pixels follow a 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry: 54 without a palette, 1078 with 256 colours.
    const unsigned pixelOffset = 14 + 40 + paletteSize * 4;
    const unsigned pixelBytes = rowBytes * unsigned(image.height);
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + pixelBytes);
    put32(out, 0);
    put32(out, pixelOffset);
    put32(out, 40);
    put32(out, unsigned(image.width));
    put32(out, unsigned(image.height));
    put16(out, 1);
    put16(out, bitsPerPixel);
    put32(out, 0);  // BI_RGB
    put32(out, pixelBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, paletteSize);
    put32(out, 0);
}

unsigned paddedRow(unsigned bytes) {
    // BMP rows fill whole 4-byte units: 450 bytes become 452, and 452 stay as they are.
    return (bytes + 3) & ~3u;
}

unsigned packed(Rgb c) {
    return unsigned(c.r) << 16 | unsigned(c.g) << 8 | c.b;
}

}  // namespace

Bytes encodeBmp24(const Image& image) {
    const unsigned rowBytes = paddedRow(unsigned(image.width) * 3);
    Bytes out;
    putHeaders(out, image, 24, 0, rowBytes);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        // Pads the row with zeros to the length that the headers already promised.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

Bytes encodeBmp8(const Image& image) {
    // Palette in order of first appearance, so the bytes depend only on the picture.
    std::map<unsigned, unsigned> index;
    std::vector<Rgb> palette;
    for (const Rgb c : image.pixels) {
        // A colour seen before is not inserted again, so it keeps its first index and the palette
        // gets no duplicates.
        if (index.emplace(packed(c), unsigned(palette.size())).second) palette.push_back(c);
    }
    if (palette.size() > 256) {
        throw std::runtime_error("has " + std::to_string(palette.size()) +
                                 " colours, too many for an 8-bit BMP");
    }
    const unsigned rowBytes = paddedRow(unsigned(image.width));
    Bytes out;
    putHeaders(out, image, 8, unsigned(palette.size()), rowBytes);
    for (const Rgb c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            // The palette check above keeps each index within a byte, and the first pass entered
            // every pixel's colour, so the lookup finds it.
            out.push_back(std::uint8_t(index.at(packed(image.at(x, y)))));
        }
        out.resize(start + rowBytes, 0);
    }
    return out;
}

}  // namespace assets
