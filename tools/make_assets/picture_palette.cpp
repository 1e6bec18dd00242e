/*
 * Turns a palette file into two lookups, by key character for grids and by name for painting code.
 * loadPalette checks a line completely before it enters the colour in both maps, and the first bad
 * line ends the load with an exception. Two names may share one colour, but keys and names must
 * each be unique.
 */
#include "tools/make_assets/picture_palette.h"

#include <sstream>
#include <stdexcept>

#include "tools/make_assets/picture_source.h"

namespace assets {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseColour(const std::string& text, Rgb& out) {
    // out is written only on success. "#1A2b3C" gives red 1 * 16 + 10 = 26; both letter cases are
    // read.
    if (text.size() != 7 || text[0] != '#') return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hexDigit(text[std::size_t(i) + 1]);
        if (v[i] < 0) return false;
    }
    out = {std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]),
           std::uint8_t(v[4] * 16 + v[5])};
    return true;
}

}  // namespace

Rgb Palette::operator[](std::string_view name) const {
    // Unlike a map's own [], a missing name throws and is never inserted.
    const auto found = byName.find(name);
    if (found == byName.end()) {
        throw std::runtime_error("palette has no colour '" + std::string(name) + "'");
    }
    return found->second;
}

Palette loadPalette(const std::string& path) {
    const SourceFile file = readSource(path);
    Palette palette;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        // A colour's own '#' must not start a comment, so split the whole line and take
        // only later words that begin with '#' as a comment.
        std::vector<std::string> parts;
        {
            std::istringstream in(file.lines[i]);
            std::string word;
            while (in >> word) parts.push_back(word);
        }
        // This also means '#' cannot serve as a key.
        if (parts.empty() || parts[0][0] == '#') continue;
        // "k ink #101820 # dark" is cut to three words; without the second '#' the extra word
        // fails the count below.
        if (parts.size() > 3 && parts[3][0] == '#') parts.resize(3);
        if (parts.size() != 3 || parts[0].size() != 1) {
            failAt(file, i, "expected KEY NAME #RRGGBB");
        }
        const char key = parts[0][0];
        Rgb colour;
        if (!parseColour(parts[2], colour)) failAt(file, i, "bad colour '" + parts[2] + "'");
        if (key == kClearKey) failAt(file, i, "'.' is kept for the transparent pixel");
        // A palette entry of this colour could not be told from an empty pixel.
        if (colour == kClear) failAt(file, i, "magenta is kept for the transparent pixel");
        // emplace keeps the first entry and reports false for a repeat.
        if (!palette.byKey.emplace(key, colour).second) {
            failAt(file, i, std::string("key '") + key + "' is given twice");
        }
        if (!palette.byName.emplace(parts[1], colour).second) {
            failAt(file, i, "name '" + parts[1] + "' is given twice");
        }
    }
    if (palette.byKey.empty()) throw std::runtime_error(path + ": no colours");
    return palette;
}

}  // namespace assets
