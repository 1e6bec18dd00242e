// The three picture formats the kit reads, encoded to bytes. Fixed settings and no time stamps,
// so the same picture always gives the same bytes. Each throws std::runtime_error on failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_assets/picture_image.h"

namespace assets {

using Bytes = std::vector<std::uint8_t>;

Bytes encodePng(const Image& image);    // 8-bit RGB, zlib level 6
Bytes encodeJpeg(const Image& image);   // baseline, quality 92, full-resolution colour
Bytes encodeBmp24(const Image& image);  // BITMAPINFOHEADER, bottom-up rows
Bytes encodeBmp8(const Image& image);   // paletted; throws when it has more than 256 colours

void writeBytes(const std::string& path, const Bytes& bytes);

}  // namespace assets
