// Missing, empty, truncated, garbage and hostile files: each is a -1 and one log line naming
// the file, never a crash, a hang or a huge allocation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

// Pseudo-random pixels compress badly, so the PNG's and JPEG's data run long enough to cut.
Picture noisePicture(int width, int height) {
    // The solid colour only gives the picture its size, as every pixel is overwritten below.
    Picture picture = solidPicture(width, height, Rgb{});
    // The fixed seed makes the same bytes in every run, so cuts at a given place always hit the
    // same data.
    std::uint32_t state = 12345;
    for (Rgb& p : picture.pixels) {
        // A linear congruential step that wraps at 32 bits. The colours come from the upper three
        // bytes because the low bits of such a generator repeat after a short period.
        state = state * 1664525u + 1013904223u;
        p = Rgb{static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                static_cast<std::uint8_t>(state >> 8)};
    }
    return picture;
}

// Takes its bytes by value, so the shared pictures stay whole. The min stops resize from padding
// with zeros when keep is larger than the file.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// The CRC-32 that PNG chunks use, computed bit by bit: it starts with all bits set and is inverted
// at the end.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 100000 is written as 00 01 86 A0. The four
// bytes from at on must already exist.
void putBig32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A PNG whose header declares another size, with a correct checksum, so libpng believes it.
std::vector<std::uint8_t> pngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = pngBytes(solidPicture(4, 4, Rgb{1, 2, 3}));
    putBig32(bytes, 16, width);  // IHDR data starts after signature, length and type
    putBig32(bytes, 20, height);
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, and is
    // stored right behind them at 29. It has to be computed after both sizes are written.
    putBig32(bytes, 29, crc32(bytes.data() + 12, 17));
    return bytes;
}

// A JPEG whose frame header declares another size.
std::vector<std::uint8_t> jpegDeclaring(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> bytes = jpegBytes(solidPicture(8, 8, Rgb{1, 2, 3}));
    // Skips the two-byte start marker and looks for FF C0, the baseline frame header. Two length
    // bytes and one precision byte follow it, which puts the height at i + 5 and the width at i +
    // 7. The bound keeps i + 8 inside the file.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            return bytes;
        }
    }
    // Reached when no baseline header was found. Both cases that use this function also require
    // the words too large in the log, so a file that fails for another reason doesn't satisfy
    // them.
    return {};
}

// Overwrites four header bytes at a byte offset: 10 is the pixel offset, 14 the header size, 18
// the width, 22 the height, 28 the bit count, 30 the compression and 46 the number of colours. The
// rest of the file stays valid, so one field alone is at fault.
std::vector<std::uint8_t> bmpWith(std::size_t field, std::uint32_t value, int bits = 24) {
    std::vector<std::uint8_t> bytes = bmpBytes(noisePicture(6, 4), bits == 8 ? 24 : bits);
    // An 8-bit file is made from a single-colour picture, and the noise file built above is
    // dropped.
    if (bits == 8) bytes = bmpBytes(solidPicture(6, 4, Rgb{9, 9, 9}), 8);
    put32(bytes, field, value);
    return bytes;
}

// The bytes are made by a function that runs only when its case is tested, so the table itself
// holds no file contents.
struct BadFile {
    const char* what;
    std::function<std::vector<std::uint8_t>()> bytes;  // empty function: no file at all
    const char* reason = "";                           // a word the log line must hold
};

const std::vector<std::uint8_t> kPng = pngBytes(noisePicture(64, 64));
const std::vector<std::uint8_t> kJpeg = jpegBytes(noisePicture(64, 64));
const std::vector<std::uint8_t> kProgressive =
    jpegBytes(noisePicture(64, 64), JpegKind::Progressive);
const std::vector<std::uint8_t> kBmp = bmpBytes(noisePicture(64, 64), 24);

// The cuts follow the formats' layouts. A PNG has 8 signature bytes and its header chunk ends at 8
// + 4 + 4 + 13 + 4 = 33, so 20 lies inside it. A BMP has a 14-byte file header and a 40-byte info
// header, so 10, 30 and 54 end in the first, in the second and right behind both.
const BadFile kBadFiles[] = {
    {"missing file", nullptr, "open"},
    {"empty file", [] { return std::vector<std::uint8_t>{}; }, "empty"},
    {"text", [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}; }, "not a"},
    {"PNG signature only", [] { return cut(kPng, 8); }},
    {"PNG cut inside its header", [] { return cut(kPng, 20); }},
    {"PNG cut after its header", [] { return cut(kPng, 33); }},
    {"PNG cut in its pixels", [] { return cut(kPng, kPng.size() / 2); }},
    {"PNG with a broken checksum",
     [] {
         auto bytes = kPng;
         // Bytes 29 to 32 hold the header chunk's checksum, and flipping all bits of one of them
         // is sure to change it.
         bytes[30] ^= 0xFF;
         return bytes;
     }},
    {"PNG of 100000 x 10", [] { return pngDeclaring(100000, 10); }},
    {"PNG of 8000 x 8000 (too many bytes)", [] { return pngDeclaring(8000, 8000); }, "too large"},
    {"JPEG start marker only", [] { return cut(kJpeg, 3); }},
    {"JPEG cut in its tables", [] { return cut(kJpeg, 100); }},
    {"JPEG cut in its pixels", [] { return cut(kJpeg, kJpeg.size() / 2); }},
    {"JPEG without its end marker", [] { return cut(kJpeg, kJpeg.size() - 2); }},
    {"progressive JPEG cut", [] { return cut(kProgressive, kProgressive.size() * 2 / 3); }},
    {"JPEG of 60000 x 60000", [] { return jpegDeclaring(60000, 60000); }, "too large"},
    {"JPEG of 8000 x 8000 (too many bytes)", [] { return jpegDeclaring(8000, 8000); }, "too large"},
    {"JPEG of 190 scans",
     [] { return jpegBytes(noisePicture(16, 16), JpegKind::EveryCoefficientScan); }, "scans"},
    {"BMP magic only", [] { return cut(kBmp, 2); }},
    {"BMP cut in its file header", [] { return cut(kBmp, 10); }},
    {"BMP cut in its info header", [] { return cut(kBmp, 30); }},
    {"BMP headers only", [] { return cut(kBmp, 54); }},
    {"BMP one byte short", [] { return cut(kBmp, kBmp.size() - 1); }},
    {"BMP pixel offset past the end", [] { return bmpWith(10, 1000000); }, "past the end"},
    {"BMP pixel offset 0xFFFFFFFF", [] { return bmpWith(10, 0xFFFFFFFFu); }},
    {"BMP header size 0xFFFFFFFF", [] { return bmpWith(14, 0xFFFFFFFFu); }},
    {"BMP of 100000 x 100000",
     [] {
         // bmpWith sets one field only, so the height is written separately. The product of 10^10
         // pixels doesn't fit in 32 bits.
         auto bytes = bmpWith(18, 100000);
         put32(bytes, 22, 100000);
         return bytes;
     },
     "too large"},
    {"BMP of 8000 x 8000 (too many bytes)",
     [] {
         auto bytes = bmpWith(18, 8000);
         put32(bytes, 22, 8000);
         return bytes;
     },
     "too large"},
    {"BMP of width 0", [] { return bmpWith(18, 0); }, "empty"},
    {"BMP of height -2^31", [] { return bmpWith(22, 0x80000000u); }, "too large"},
    {"BMP of 16 bits", [] { return bmpWith(28, 16); }, "bits"},
    {"BMP run-length compressed", [] { return bmpWith(30, 1, 8); }, "compressed"},
    {"BMP palette of 2^32-1 colours", [] { return bmpWith(46, 0xFFFFFFFFu, 8); }},
    {"BMP palette overlapping its pixels",
     [] {
         auto bytes = bmpBytes(solidPicture(40, 20, Rgb{9, 9, 9}), 8);
         // 200 colours of four bytes after 54 header bytes would end at 854, behind the start of
         // the pixels.
         put32(bytes, 46, 200);
         return bytes;
     },
     "palette"},
};

// Counts lines, not occurrences: a line that names the word twice counts once. A last line without
// a newline is counted too.
std::size_t linesHolding(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(word) != std::string::npos) ++count;
        start = end + 1;
    }
    return count;
}

TEST_F(GraphicsTest, BadFilesGiveMinusOneAndOneLogLine) {
    for (const BadFile& bad : kBadFiles) {
        // Removes the previous case's file, as the missing-file case writes none and would
        // otherwise load that one.
        std::filesystem::remove("bad.dat");
        if (bad.bytes) writeFile("bad.dat", bad.bytes());
        // The log grows over the cases, and the LoadDivGraph call below may add to it as well, so
        // the count is taken anew for each case.
        const std::size_t before = linesHolding(readText("AppLog.txt"), "bad.dat");

        EXPECT_EQ(LoadGraph("bad.dat"), -1) << bad.what << ": LoadGraph";
        const std::string log = readText("AppLog.txt");
        EXPECT_EQ(linesHolding(log, "bad.dat"), before + 1)
            << bad.what << ": one new log line naming the file; log:\n"
            << log;
        // Starts at the last mention of the file, so the reason is searched for only behind the
        // name in the newest entry.
        const std::string lastLine = log.substr(log.rfind("bad.dat"));
        EXPECT_NE(lastLine.find(bad.reason), std::string::npos)
            << bad.what << ": the log line gives the reason '" << bad.reason << "': " << lastLine;

        // -7 is neither a valid handle nor the error value, so any write to the array shows.
        int cells[2] = {-7, -7};
        EXPECT_EQ(LoadDivGraph("bad.dat", 2, 2, 1, 1, 1, cells), -1)
            << bad.what << ": LoadDivGraph";
        EXPECT_EQ(cells[0], -7) << bad.what << ": LoadDivGraph wrote a handle";
    }
    writeFile("good.dat", pngBytes(solidPicture(2, 2, Rgb{9, 9, 9})));
    // Handles are given out from 0, so getting 0 here proves that the failed loads above kept
    // none.
    EXPECT_EQ(LoadGraph("good.dat"), 0) << "no failed load used up a handle";
}

TEST_F(GraphicsTest, AFolderIsNoPicture) {
    std::filesystem::create_directory("folder.dat");
    EXPECT_EQ(LoadGraph("folder.dat"), -1) << "LoadGraph of a folder";
    EXPECT_EQ(LoadGraph(nullptr), -1) << "LoadGraph(nullptr)";
    // The nullptr load has no name to log, so only the folder's own load may be counted.
    EXPECT_EQ(linesHolding(readText("AppLog.txt"), "folder.dat"), 1u) << "one log line";
}

// A data file replaced by a FIFO must not hold the game at its load. Should a load block
// anyway, the test opens the FIFO's other end, so that the load ends and the test fails
// instead of hanging.
TEST_F(GraphicsTest, AFifoIsNoPictureAndDoesNotBlock) {
    ASSERT_EQ(mkfifo("fifo.dat", 0600), 0) << "mkfifo";
    const struct {
        const char* what;
        std::function<int()> load;
    } cases[] = {
        {"LoadGraph", [] { return LoadGraph("fifo.dat"); }},
        {"LoadDivGraph",
         [] {
             int cell = -7;
             return LoadDivGraph("fifo.dat", 1, 1, 1, 1, 1, &cell);
         }},
    };
    for (const auto& c : cases) {
        // The async policy forces a thread of its own. A deferred task would not start until get()
        // and could never be seen to block.
        auto result = std::async(std::launch::async, c.load);
        const bool blocked =
            result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
        // Opening the write end releases a reader stuck in open, and closing it gives that reader
        // the end of the file. Without this, get() below would wait for ever.
        if (blocked) ::close(::open("fifo.dat", O_WRONLY));
        EXPECT_FALSE(blocked) << c.what << " of a FIFO waited for a writer";
        EXPECT_EQ(result.get(), -1) << c.what << " of a FIFO";
    }
    EXPECT_EQ(linesHolding(readText("AppLog.txt"), "fifo.dat"), 2u) << "a log line per load";
}

}  // namespace
}  // namespace graphics_test
