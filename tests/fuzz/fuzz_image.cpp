// Any bytes through the three picture decoders: a picture within the kit's bounds, or a
// refusal with its reason; never a crash, a hang or a huge allocation.
#include "kit/image.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool (*decode)(const std::uint8_t*, std::size_t, kit::Image&, std::string&),
           const std::uint8_t* data, std::size_t size) {
    kit::Image image;
    std::string reason;
    if (decode(data, size, image, reason)) {
        const bool inBounds = image.width >= 1 && image.height >= 1 &&
                              image.width <= kit::kMaxImageSide &&
                              image.height <= kit::kMaxImageSide &&
                              image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                         static_cast<std::size_t>(image.height);
        if (!inBounds) std::abort();
    } else if (reason.empty()) {
        std::abort();  // every refusal names its reason for the log
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(kit::decodePng, data, size);
    Check(kit::decodeJpeg, data, size);
    Check(kit::decodeBmp, data, size);
    return 0;
}
