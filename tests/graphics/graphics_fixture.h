// A back buffer of 640 x 480 and an empty image table in a private working directory, without
// the window: the drawing and loading code is tested on its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/backbuffer.h"
#include "kit/graphs.h"
#include "kit/image.h"
#include "kit/kit.h"
#include "kit/log.h"
#include "picture_files.h"

namespace graphics_test {

class GraphicsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        kit::logBegin();
        kit::backBufferCreate(640, 480);
        SetTransColor(0, 0, 0);
    }
    void TearDown() override {
        kit::graphsShutdown();
        kit::backBufferDestroy();
    }

    static std::uint16_t pixel(int x, int y) {
        const kit::BackBuffer& buffer = kit::backBuffer();
        return buffer.pixels[static_cast<std::size_t>(y) * buffer.width + x];
    }
    static void fillBackBuffer(std::uint16_t value) {
        std::fill(kit::backBuffer().pixels.begin(), kit::backBuffer().pixels.end(), value);
    }
    static std::uint16_t rgb565(Rgb colour) {
        return kit::packRgb565(colour.r, colour.g, colour.b);
    }

    // Writes the bytes to `name` and loads them with LoadGraph.
    static int loadBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        writeFile(name, bytes);
        return LoadGraph(name.c_str());
    }
    static int loadPicture(const Picture& picture) {
        return loadBytes("picture.dat", pngBytes(picture));
    }

    WorkDir workDir_;
};

}  // namespace graphics_test
