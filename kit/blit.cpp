#include "kit/blit.h"

#include <array>
#include <cstring>

namespace kit {
namespace {

// Source columns of a stretched draw, worked out once a call for up to this many destination
// columns at a time.
constexpr int kColumnChunk = 1024;

struct StretchState {
    std::array<std::uint16_t, kColumnChunk> sourceColumn;
};
StretchState stretch;

// The source pixel whose centre the centre of destination pixel `offset` maps to.
int sourceIndex(std::int64_t offset, std::int64_t destinationSize, int sourceSize) {
    return static_cast<int>((2 * offset + 1) * sourceSize / (2 * destinationSize));
}

// Fixed-size moves the compiler turns into plain loads and stores: a short run costs no library
// call. Two moves of the same size overlap in the middle to cover every length in between.
template <std::size_t Bytes>
void copyOverlapping(std::uint16_t* destination, const std::uint16_t* source, std::size_t bytes) {
    auto* to = reinterpret_cast<unsigned char*>(destination);
    const auto* from = reinterpret_cast<const unsigned char*>(source);
    std::memcpy(to, from, Bytes);
    std::memcpy(to + bytes - Bytes, from + bytes - Bytes, Bytes);
}

// Most runs of the game's pictures are a few pixels long.
inline void copyRun(std::uint16_t* destination, const std::uint16_t* source, int count) {
    const auto bytes = static_cast<std::size_t>(count) * 2;
    if (count >= 16) {
        std::memcpy(destination, source, bytes);
    } else if (count >= 8) {
        copyOverlapping<16>(destination, source, bytes);
    } else if (count >= 4) {
        copyOverlapping<8>(destination, source, bytes);
    } else if (count >= 2) {
        copyOverlapping<4>(destination, source, bytes);
    } else {
        *destination = *source;
    }
}

}  // namespace

void blitPicture(BackBuffer& buffer, const Image& image, const RunRows& opaque, std::int64_t x,
                 std::int64_t y, bool keyed) {
    const VisibleRect visible = clipPicture(buffer.clip, x, y, image.width, image.height);
    if (visible.width <= 0 || visible.height <= 0) return;
    if (keyed && opaque.anyTransparent) {
        forEachVisibleRun(
            buffer, opaque, visible,
            [&image](std::uint16_t* destination, int row, int start, int count) {
                copyRun(destination,
                        image.pixels.data() + static_cast<std::size_t>(row) * image.width + start,
                        count);
            });
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(visible.width) * 2;
    for (int row = 0; row < visible.height; ++row) {
        std::memcpy(
            buffer.pixels.data() + static_cast<std::size_t>(visible.destTop + row) * buffer.width +
                visible.destLeft,
            image.pixels.data() + static_cast<std::size_t>(visible.sourceTop + row) * image.width +
                visible.sourceLeft,
            bytes);
    }
}

void stretchPicture(BackBuffer& buffer, const Image& image, std::int64_t x1, std::int64_t y1,
                    std::int64_t x2, std::int64_t y2, bool keyed, std::uint16_t transparent) {
    const std::int64_t width = x2 - x1;
    const std::int64_t height = y2 - y1;
    if (width <= 0 || height <= 0 || image.width < 1 || image.height < 1) return;
    const ClipArea& clip = buffer.clip;
    const int left = static_cast<int>(std::max<std::int64_t>(x1, clip.left));
    const int right = static_cast<int>(std::min<std::int64_t>(x2, clip.right));
    const int top = static_cast<int>(std::max<std::int64_t>(y1, clip.top));
    const int bottom = static_cast<int>(std::min<std::int64_t>(y2, clip.bottom));
    if (left >= right || top >= bottom) return;

    for (int chunkLeft = left; chunkLeft < right; chunkLeft += kColumnChunk) {
        const int count = std::min(kColumnChunk, right - chunkLeft);
        for (int i = 0; i < count; ++i) {
            stretch.sourceColumn[i] =
                static_cast<std::uint16_t>(sourceIndex(chunkLeft + i - x1, width, image.width));
        }
        const std::uint16_t* columns = stretch.sourceColumn.data();
        int previousSourceRow = -1;
        for (int y = top; y < bottom; ++y) {
            const int sourceRow = sourceIndex(y - y1, height, image.height);
            std::uint16_t* out =
                buffer.pixels.data() + static_cast<std::size_t>(y) * buffer.width + chunkLeft;
            // Without a key a repeated source row gives the row just written.
            if (!keyed && sourceRow == previousSourceRow) {
                std::memcpy(out, out - buffer.width, static_cast<std::size_t>(count) * 2);
                continue;
            }
            previousSourceRow = sourceRow;
            const std::uint16_t* in =
                image.pixels.data() + static_cast<std::size_t>(sourceRow) * image.width;
            if (keyed) {
                for (int i = 0; i < count; ++i) {
                    const std::uint16_t pixel = in[columns[i]];
                    out[i] = pixel == transparent ? out[i] : pixel;
                }
            } else {
                for (int i = 0; i < count; ++i) out[i] = in[columns[i]];
            }
        }
    }
}

}  // namespace kit
