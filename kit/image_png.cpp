// PNG pictures through libpng, read from memory. libpng reports errors by longjmp, so the
// frame that calls setjmp holds nothing that needs a destructor.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/image.h"

namespace kit {
namespace {

// Given to libpng both as the read source and as the error target, so it must outlive the png
// struct; decodePng declares it first for that reason.
struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
    char problem[160];
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // The position never passes the size, so the subtraction cannot wrap. png_error does not
    // return, so the copy below stays within the data.
    if (length > source->size - source->position) png_error(png, "file ends early");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// libpng requires that an error handler never returns. The message is copied, cut to fit, before
// the jump back to readPicture.
void onError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->problem, sizeof source->problem, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on; libpng's default handler would print them to stderr.
void onWarning(png_structp, png_const_charp) {}

// Frees the info struct together with the read struct. Until decodePng fills in `info`, only the
// read struct is destroyed.
struct PngReadDeleter {
    png_infop info = nullptr;
    void operator()(png_structp png) {
        png_structp pointer = png;
        png_destroy_read_struct(&pointer, info ? &info : nullptr, nullptr);
    }
};

// Reads the header, checks the size and decodes into `rgb` (3 or 4 bytes a pixel). Returns
// false on any libpng error; `source.problem` or `reason` then says why.
bool readPicture(png_structp png, png_infop info, PngSource& source, std::vector<png_byte>& rgb,
                 std::vector<png_bytep>& rows, Image& image, int& channels, std::string& reason) {
    // Any libpng error in the calls below comes back here as a second, nonzero return. The vectors
    // belong to the caller, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, readFromMemory);
    // Set before the header is read, so libpng itself refuses an oversized side.
    png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide),
                        static_cast<png_uint_32>(kMaxImageSide));
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The limits above bound only the sides. An 8192 x 8192 picture passes them but needs 256 MiB
    // at 4 bytes a pixel, and is refused here.
    if (!imageSizeAllowed(width, height, reason)) return false;

    // Palette, grey, 16-bit and alpha all become 8-bit RGB; alpha is left out, the colour key
    // does the masking.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Applies the conversions requested above to `info`. The channel count, bit depth and row size
    // read next describe the output only after this call.
    png_read_update_info(png, info);
    channels = png_get_channels(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    if ((channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8 ||
        rowBytes < static_cast<png_size_t>(width) * static_cast<png_size_t>(channels)) {
        reason = "unexpected pixel layout after expansion";
        return false;
    }
    // Must have its final size before the row pointers are taken, since a later resize could move
    // the buffer and leave them dangling.
    rgb.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 row = 0; row < height; ++row) rows[row] = rgb.data() + rowBytes * row;
    // Takes pointers to all rows at once, because an interlaced picture is filled in over several
    // passes.
    png_read_image(png, rows.data());
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}

}  // namespace

bool decodePng(const std::uint8_t* data, std::size_t size, Image& image, std::string& reason) {
    PngSource source{data, size, 0, {}};
    std::unique_ptr<png_struct, PngReadDeleter> png(
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning));
    if (!png) {
        reason = "PNG: out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png.get());
    // Handed over at once, so every later return frees both structs.
    png.get_deleter().info = info;
    if (!info) {
        reason = "PNG: out of memory";
        return false;
    }
    std::vector<png_byte> rgb;
    std::vector<png_bytep> rows;
    int channels = 0;
    if (!readPicture(png.get(), info, source, rgb, rows, image, channels, reason)) {
        // A filled `reason` comes from readPicture's own checks, an empty one means libpng's
        // message applies. This relies on the caller passing `reason` in empty.
        if (reason.empty()) reason = source.problem;
        reason = "PNG: " + reason;
        return false;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const png_byte* in = rows[y];
        std::uint16_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        // Steps by the channel count, so a fourth byte, if present, is passed over.
        for (int x = 0; x < image.width; ++x, in += channels)
            out[x] = packRgb565(in[0], in[1], in[2]);
    }
    return true;
}

}  // namespace kit
