/*
 * Encodes an Image as PNG bytes in memory: encodePng prepares the rows and owns the buffers,
 * writePng drives libpng, and libpng hands its output to appendToBytes piece by piece.
 */
#include <png.h>

#include <csetjmp>
#include <stdexcept>

#include "tools/make_assets/picture_encode.h"

namespace assets {
namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flush, but a null here would make libpng fall back on its stdio flush.
void flushNothing(png_structp) {}

// Runs the libpng calls; kept apart so that longjmp skips no C++ destructor.
bool writePng(const Image& image, Bytes& out, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp first returns 0; a later libpng error jumps back here with a nonzero value, so this
    // branch cleans up for both failures.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_compression_level(png, 6);
    // There is no alpha channel, so transparent pixels go out in their plain kClear colour.
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Bytes encodePng(const Image& image) {
    static_assert(sizeof(Rgb) == 3, "rows are handed to libpng as they lie");
    std::vector<png_bytep> rows(std::size_t(image.height));
    // libpng wants non-const rows. They point into this copy, which must outlive writePng.
    Image copy = image;
    for (int y = 0; y < image.height; ++y) {
        rows[std::size_t(y)] = reinterpret_cast<png_bytep>(&copy.at(0, y));
    }
    Bytes out;
    if (!writePng(copy, out, rows)) throw std::runtime_error("libpng could not encode");
    return out;
}

}  // namespace assets
