// BMP pictures: uncompressed 1, 4, 8, 24 and 32 bits a pixel, bottom-up or top-down. Every
// field that leads to a read is checked against the file's size before any pixel is touched.
#include <array>
#include <cstdint>
#include <string>

#include "kit/image.h"

namespace kit {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the old OS/2 header: 16-bit sizes
constexpr std::uint32_t kNoCompression = 0;

// BMP numbers are little-endian; joining single bytes works at any alignment and on any host byte
// order.
std::uint32_t read16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t read32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, since 0x80 << 24 does not fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// What readLayout learns from the headers. Once it has returned true, decodeRow reads rows and
// palette without further bounds checks.
struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here
    bool topDown = false;
    unsigned bits = 0;
    std::uint64_t pixelOffset = 0;
    // Length of a row as stored, padding included.
    std::uint64_t rowBytes = 0;
    std::array<std::uint16_t, 256> palette{};  // entries past the file's palette stay black
};

bool readLayout(const std::uint8_t* data, std::size_t size, BmpLayout& layout,
                std::string& reason) {
    // The 4 extra bytes cover the header size field at offset 14, which is read before the
    // header's length is known.
    if (size < kFileHeaderSize + 4) {
        reason = "file ends inside the header";
        return false;
    }
    layout.pixelOffset = read32(data + 10);
    const std::uint32_t headerSize = read32(data + 14);
    // Headers longer than 40 bytes are accepted, as the fields used here sit at the same offsets
    // in them.
    if (headerSize != kCoreHeaderSize && headerSize < 40) {
        reason = "unknown header size " + std::to_string(headerSize);
        return false;
    }
    // Subtracting from the size, already known to be at least 18, avoids a sum that could wrap.
    if (headerSize > size - kFileHeaderSize) {
        reason = "file ends inside the header";
        return false;
    }
    const std::uint8_t* header = data + kFileHeaderSize;
    std::uint32_t planes = 0;
    std::uint32_t compression = kNoCompression;
    std::uint64_t paletteCount = 0;
    std::uint64_t paletteEntryBytes = 4;
    if (headerSize == kCoreHeaderSize) {
        // Sizes in this header are unsigned, so such a picture is never top-down. It has no
        // compression or palette count field, so the defaults above stand.
        layout.width = read16(header + 4);
        layout.height = read16(header + 6);
        planes = read16(header + 8);
        layout.bits = read16(header + 10);
        paletteEntryBytes = 3;
    } else {
        // Read as signed, because a negative height marks a top-down picture.
        layout.width = static_cast<std::int32_t>(read32(header + 4));
        layout.height = static_cast<std::int32_t>(read32(header + 8));
        planes = read16(header + 12);
        layout.bits = read16(header + 14);
        compression = read32(header + 16);
        paletteCount = read32(header + 32);
    }
    if (layout.height < 0) {
        layout.topDown = true;
        // The field is 64 bits wide, so even -2147483648 can be negated.
        layout.height = -layout.height;
    }
    if (planes != 1) {
        reason = "bad plane count " + std::to_string(planes);
        return false;
    }
    if (compression != kNoCompression) {
        reason = "compressed BMP (method " + std::to_string(compression) + ") not supported";
        return false;
    }
    if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24 &&
        layout.bits != 32) {
        reason = std::to_string(layout.bits) + " bits a pixel not supported";
        return false;
    }
    // Has to precede the size sums below, which rely on both sides being positive and bounded.
    if (!imageSizeAllowed(layout.width, layout.height, reason)) return false;

    if (layout.bits <= 8) {
        const std::uint64_t most = 1u << layout.bits;
        // A count of 0 means a full palette, such as 16 entries at 4 bits. Larger counts are cut
        // to that, which keeps the index below within 256.
        if (paletteCount == 0 || paletteCount > most) paletteCount = most;
        const std::uint64_t paletteStart = kFileHeaderSize + headerSize;
        const std::uint64_t paletteEnd = paletteStart + paletteCount * paletteEntryBytes;
        if (paletteEnd > size || paletteEnd > layout.pixelOffset) {
            reason = "palette runs past the pixels or the end of the file";
            return false;
        }
        for (std::uint64_t i = 0; i < paletteCount; ++i) {
            const std::uint8_t* entry = data + paletteStart + i * paletteEntryBytes;
            // Entries are stored blue, green, red; the fourth byte of the longer form is not used.
            layout.palette[i] = packRgb565(entry[2], entry[1], entry[0]);
        }
    }
    if (layout.pixelOffset < kFileHeaderSize + headerSize) {
        reason = "pixel data overlaps the header";
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, and 271 / 32 *
    // 4 gives 32 bytes for 30 of data.
    layout.rowBytes = (static_cast<std::uint64_t>(layout.width) * layout.bits + 31) / 32 * 4;
    const std::uint64_t pixelBytes = layout.rowBytes * static_cast<std::uint64_t>(layout.height);
    // The offset is compared first, so the subtraction after it cannot wrap.
    if (layout.pixelOffset > size || pixelBytes > size - layout.pixelOffset) {
        reason = "pixel data runs past the end of the file";
        return false;
    }
    return true;
}

// Turns one stored row into 16-bit pixels. Palette indexes need no check: a byte reaches 255 at
// most, and the palette has 256 entries.
void decodeRow(const BmpLayout& layout, const std::uint8_t* in, std::uint16_t* out) {
    const auto width = static_cast<int>(layout.width);
    switch (layout.bits) {
        case 32:
            // The fourth byte of each pixel is skipped, so any alpha is ignored.
            for (int x = 0; x < width; ++x, in += 4) out[x] = packRgb565(in[2], in[1], in[0]);
            break;
        case 24:
            for (int x = 0; x < width; ++x, in += 3) out[x] = packRgb565(in[2], in[1], in[0]);
            break;
        case 8:
            for (int x = 0; x < width; ++x) out[x] = layout.palette[in[x]];
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                // The left pixel of a pair is in the high half: byte 0x3A gives entry 3, then
                // entry 10.
                out[x] = layout.palette[(in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
            }
            break;
        default:  // 1 bit
            for (int x = 0; x < width; ++x) {
                // The top bit is the leftmost pixel: x = 9 reads byte 1 shifted right by 6.
                out[x] = layout.palette[(in[x / 8] >> (7 - x % 8)) & 1];
            }
            break;
    }
}

}  // namespace

bool decodeBmp(const std::uint8_t* data, std::size_t size, Image& image, std::string& reason) {
    BmpLayout layout;
    // The image is not touched until the whole layout has passed, so a refused file leaves it
    // unchanged.
    if (!readLayout(data, size, layout, reason)) {
        reason = "BMP: " + reason;
        return false;
    }
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Bottom-up files store the last row first: with height 3, y = 0 takes file row 2.
        const int fileRow = layout.topDown ? y : image.height - 1 - y;
        decodeRow(layout, data + layout.pixelOffset + layout.rowBytes * fileRow,
                  image.pixels.data() + static_cast<std::size_t>(y) * image.width);
    }
    return true;
}

}  // namespace kit
