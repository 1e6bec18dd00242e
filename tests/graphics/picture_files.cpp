/*
 * Encodes a Picture in memory as a complete PNG, JPEG or BMP file, and gives a test a temporary
 * working directory to put it in. The encoders read the pixels row after row from the top and
 * return the file's bytes, which a test can alter before writeFile stores them. Relative paths
 * land in the WorkDir folder while one is alive, because it changes the current directory of the
 * whole process. PNG and JPEG go through libpng and libjpeg, while the BMP is laid out by hand
 * with put32.
 */
#include "picture_files.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace graphics_test {

Picture solidPicture(int width, int height, Rgb colour) {
    Picture picture{width, height, {}};
    picture.pixels.assign(static_cast<std::size_t>(width) * height, colour);
    return picture;
}

namespace {

// libpng calls this repeatedly with successive pieces of the file. The io pointer is the vector
// given to png_set_write_fn, which has to outlive the writing.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

// Builds each row as raw bytes in the layout of `kind` and leaves compression to libpng.
// Interlaced shares the Rgb layout because png_write_png splits the full rows into passes itself.
std::vector<std::uint8_t> pngBytes(const Picture& picture, PngKind kind) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("png write failed");
    png_set_write_fn(png, &out, appendToVector, nullptr);

    const auto width = static_cast<png_uint_32>(picture.width);
    const auto height = static_cast<png_uint_32>(picture.height);
    std::vector<std::vector<png_byte>> rows(height);
    std::map<std::uint32_t, png_byte> paletteIndex;
    std::vector<png_color> palette;
    for (png_uint_32 y = 0; y < height; ++y) {
        for (png_uint_32 x = 0; x < width; ++x) {
            const Rgb& p = picture.pixels[y * width + x];
            auto& row = rows[y];
            switch (kind) {
                case PngKind::Rgb:
                case PngKind::Interlaced:
                    row.insert(row.end(), {p.r, p.g, p.b});
                    break;
                case PngKind::RgbAlpha:  // alpha varies; the colour alone must count
                    // The alpha is 0 in column 0, then 37, 74 and so on, wrapping at 256, so a
                    // decoder that applied it would change the colours.
                    row.insert(row.end(), {p.r, p.g, p.b, static_cast<png_byte>(x * 37)});
                    break;
                case PngKind::Rgb16:
                    // PNG stores 16-bit samples high byte first: 200 becomes 0xC855, which comes
                    // back as 200 whether the low byte is dropped or the value is rescaled.
                    row.insert(row.end(), {p.r, 0x55, p.g, 0x55, p.b, 0x55});
                    break;
                case PngKind::Gray:
                    row.push_back(p.r);
                    break;
                case PngKind::Palette: {
                    const std::uint32_t key = (p.r << 16) | (p.g << 8) | p.b;
                    auto found = paletteIndex.find(key);
                    if (found == paletteIndex.end()) {
                        // The index is the palette size before the push, which is where the new
                        // colour then lands. Colours are numbered by first appearance, and the
                        // one-byte index allows at most 256 of them.
                        found = paletteIndex.emplace(key, palette.size()).first;
                        palette.push_back({p.r, p.g, p.b});
                    }
                    row.push_back(found->second);
                    break;
                }
            }
        }
    }
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    if (kind == PngKind::RgbAlpha) colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    if (kind == PngKind::Gray) colourType = PNG_COLOR_TYPE_GRAY;
    if (kind == PngKind::Palette) colourType = PNG_COLOR_TYPE_PALETTE;
    if (kind == PngKind::Rgb16) depth = 16;
    png_set_IHDR(png, info, width, height, depth, colourType,
                 kind == PngKind::Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind == PngKind::Palette) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    // libpng keeps these pointers and does not copy the rows, so `rows` must stay unchanged until
    // png_write_png returns.
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> jpegBytes(const Picture& picture, JpegKind kind) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one prints a message and exits the process.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed. `buffer`
    // and `size` are final only after jpeg_finish_compress, and the caller must free the buffer.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets quality and scan settings, so both are
    // chosen after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
    std::vector<jpeg_scan_info> scans;
    if (kind == JpegKind::EveryCoefficientScan) {
        // The first scan carries coefficient 0 of all three components together. Progressive JPEG
        // allows only one component in a scan of higher coefficients, hence 3 x 63 more, 190 in
        // total. The final zeros send each value at full precision in one go.
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int component = 0; component < 3; ++component) {
            for (int k = 1; k < 64; ++k) scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
        }
        // Only the pointer is stored, so `scans` must live until compression has finished.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
    // loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& p =
                picture.pixels[static_cast<std::size_t>(cinfo.next_scanline) * picture.width + x];
            row[x * 3] = p.r;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.b;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Stores the low byte first, as BMP requires: 62 becomes 62, 0, 0, 0. It overwrites and never
// grows the vector, so at + 3 must be a valid index.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> bmpBytes(const Picture& picture, int bits, bool topDown) {
    std::vector<Rgb> palette;
    std::map<std::uint32_t, std::uint32_t> paletteIndex;
    if (bits <= 8) {
        for (const Rgb& p : picture.pixels) {
            const std::uint32_t key = (p.r << 16) | (p.g << 8) | p.b;
            // emplace reports true only for a colour not seen before, so the palette and the index
            // map grow in step.
            if (paletteIndex.emplace(key, palette.size()).second) palette.push_back(p);
        }
        if (palette.size() > (1u << bits)) throw std::runtime_error("too many colours for bmp");
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 words, so 16 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * bits + 31) / 32 * 4;
    const std::size_t pixelOffset = 14 + 40 + palette.size() * 4;
    // Filling with zeros matters: header fields not set below, row padding and spare palette bytes
    // stay 0, and the |= for packed pixels needs empty bytes.
    std::vector<std::uint8_t> out(pixelOffset + rowBytes * picture.height, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(out.size()));
    put32(out, 10, static_cast<std::uint32_t>(pixelOffset));
    put32(out, 14, 40);
    put32(out, 18, static_cast<std::uint32_t>(picture.width));
    // A negative height marks rows stored from the top. The cast keeps its two's complement bits,
    // so -3 is written as 0xFFFFFFFD.
    put32(out, 22, static_cast<std::uint32_t>(topDown ? -picture.height : picture.height));
    out[26] = 1;
    out[28] = static_cast<std::uint8_t>(bits);
    put32(out, 46, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        out[54 + i * 4] = palette[i].b;
        out[54 + i * 4 + 1] = palette[i].g;
        out[54 + i * 4 + 2] = palette[i].r;
    }
    for (int y = 0; y < picture.height; ++y) {
        // Bottom-up files start with the lowest row: in a picture 3 high, y 0 goes to file row 2.
        const int fileRow = topDown ? y : picture.height - 1 - y;
        std::uint8_t* row = out.data() + pixelOffset + rowBytes * fileRow;
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            if (bits == 24 || bits == 32) {
                std::uint8_t* at = row + x * (bits / 8);
                at[0] = p.b;
                at[1] = p.g;
                at[2] = p.r;
                continue;
            }
            const std::uint32_t index = paletteIndex.at((p.r << 16) | (p.g << 8) | p.b);
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits of a byte. At 4 bits, x 0 shifts by 4 and
            // x 1 by 0; at 1 bit, x 2 shifts by 5.
            row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
        }
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Replaces an existing file, so a name can be reused. The stream closes on return, so the file
    // can be loaded straight afterwards.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

WorkDir::WorkDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenloft-gfx-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    std::filesystem::current_path(folder_);
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    // Leaves the folder before deleting it, so the process does not end up in a directory that is
    // gone. The error_code overloads keep file system errors from throwing out of the destructor.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace graphics_test
