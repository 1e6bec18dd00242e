/*
 * Finds a bold monospace font through fontconfig and turns its printable ASCII characters into
 * runs of ink with FreeType. loadDefaultFont gets the path and face index from findFontFile, opens
 * the face, and hands each rendered glyph to keepGlyph. The library objects live in unique_ptrs
 * and are gone on return; the cache keeps its own copy of the glyph data.
 */
#include "kit/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Our own configuration rather than fontconfig's lazily made global one, so that nothing of it
// outlives the search.
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
// A face must be released before its library. loadDefaultFont declares the face after the library,
// so reverse destruction gives that order.
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

bool findFontFile(std::string& file, int& index, std::string& reason) {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>("monospace:bold")));
    if (!config || !wanted || !FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern)) {
        reason = "fontconfig is not available";
        return false;
    }
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // rules, this one fills in what the pattern still leaves open.
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), wanted.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) {
        reason = "fontconfig found no font for monospace:bold";
        return false;
    }
    // The path points into `match`, so it is copied before the pattern is destroyed on return.
    file = reinterpret_cast<const char*>(path);
    // One font file can hold several faces; the index picks the matched one, and 0 is the first.
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return true;
}

// The rendered 1-bit bitmap as pixels (1 ink, 0 none), then as runs of ink.
void keepGlyph(const FT_GlyphSlot slot, Glyph& glyph) {
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    std::vector<std::uint16_t> ink(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are stepped by the pitch, since a row may be padded beyond the bytes its pixels
        // need.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            // The top bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
            ink[static_cast<std::size_t>(y) * glyph.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    glyph.ink = encodeRuns(ink.data(), glyph.width, glyph.height, glyph.width, 0);
}

}  // namespace

bool loadDefaultFont(FontCache& font, std::string& file, std::string& reason) {
    int index = 0;
    if (!findFontFile(file, index, reason)) return false;

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        reason = "FreeType did not start";
        return false;
    }
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), index, &rawFace) != 0) {
        reason = "FreeType cannot open the font file";
        return false;
    }
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    // A width of 0 tells FreeType to use the same value as the height.
    if (FT_Set_Pixel_Sizes(face.get(), 0, kFontPixelHeight) != 0) {
        reason = "the font has no 16 px size";
        return false;
    }
    // FreeType metrics count 64ths of a pixel. Adding 63 rounds up, so 833 (just over 13 pixels)
    // becomes 14.
    font.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    font.advance = 0;
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
        Glyph& glyph = font.glyphs[static_cast<std::size_t>(c - kFirstGlyph)];
        // Clears what an earlier load left, so a character skipped below has no ink.
        glyph = {};
        const FT_UInt glyphIndex = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(c));
        if (FT_Load_Glyph(face.get(), glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
            continue;  // drawn as a blank
        }
        keepGlyph(face->glyph, glyph);
        // The widest advance serves for all characters, rounded to the nearest pixel: 615 / 64 is
        // about 9.6 and becomes 10.
        font.advance = std::max(font.advance, static_cast<int>((face->glyph->advance.x + 32) >> 6));
    }
    if (font.advance <= 0) {
        reason = "the font has no printable glyphs";
        return false;
    }
    return true;
}

}  // namespace kit
