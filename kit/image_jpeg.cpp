// JPEG pictures through libjpeg, read from memory. libjpeg's default error handler ends the
// process; ours longjmps back, so the frame that calls setjmp holds nothing that needs a
// destructor.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include "kit/image.h"

namespace kit {
namespace {

// A progressive file can declare any number of scans; each one costs a pass over the picture.
constexpr int kMaxScans = 100;

struct JpegErrors {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
    char problem[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->problem);
    std::longjmp(errors->jump, 1);
}

// A warning means corrupt or truncated data (libjpeg would fill the rest with grey): refuse it.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0) onError(cinfo);
}

void onProgress(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->problem, sizeof errors->problem, "more than %d scans", kMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

struct DecompressDeleter {
    void operator()(jpeg_decompress_struct* cinfo) const { jpeg_destroy_decompress(cinfo); }
};

bool readPicture(jpeg_decompress_struct& cinfo, JpegErrors& errors, const std::uint8_t* data,
                 std::size_t size, std::vector<JSAMPLE>& rgb, Image& image, std::string& reason) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!imageSizeAllowed(cinfo.image_width, cinfo.image_height, reason)) return false;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        reason = "unexpected colour layout";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) * 3;
    rgb.resize(rowBytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    return true;
}

}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, Image& image, std::string& reason) {
    JpegErrors errors{};
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    jpeg_create_decompress(&cinfo);
    // Without a backing store, a picture that needs more fails cleanly instead of growing.
    cinfo.mem->max_memory_to_use = 3 * kMaxDecodedBytes;
    std::unique_ptr<jpeg_decompress_struct, DecompressDeleter> owner(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;

    std::vector<JSAMPLE> rgb;
    if (!readPicture(cinfo, errors, data, size, rgb, image, reason)) {
        if (reason.empty()) reason = errors.problem;
        reason = "JPEG: " + reason;
        return false;
    }
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    const JSAMPLE* in = rgb.data();
    for (std::uint16_t& pixel : image.pixels) {
        pixel = packRgb565(in[0], in[1], in[2]);
        in += 3;
    }
    return true;
}

}  // namespace kit
