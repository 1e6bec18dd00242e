/*
 * Compresses a picture to JPEG in memory with libjpeg. Errors inside the library are turned into
 * C++ exceptions, which encodeJpeg catches to release the library's state before passing them on.
 */
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <stdexcept>

#include "tools/make_assets/picture_encode.h"

namespace assets {
namespace {

// libjpeg's own error_exit ends the process, and a replacement must not return to the library;
// throwing meets both needs.
[[noreturn]] void failJpeg(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    throw std::runtime_error(std::string("libjpeg: ") + message);
}

}  // namespace

Bytes encodeJpeg(const Image& image) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    errors.error_exit = failJpeg;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg takes rows through non-const pointers, so it is given a copy.
    Image copy = image;
    try {
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = JDIMENSION(image.width);
        cinfo.image_height = JDIMENSION(image.height);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space and overwrite other settings, so quality, sampling
        // and coding are set afterwards.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 92, TRUE);
        // Full-resolution colour: chroma subsampling smears the thin warm highlights.
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
        cinfo.optimize_coding = TRUE;
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // Hands over a row of Rgb as plain bytes, which relies on Rgb being exactly three
            // bytes in r, g, b order.
            JSAMPROW row = reinterpret_cast<JSAMPROW>(&copy.at(0, int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
    } catch (...) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw;
    }
    // The bytes are copied out before the library's buffer is freed.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace assets
