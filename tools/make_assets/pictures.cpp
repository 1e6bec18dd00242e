// Files 1 to 26: the game's pictures, painted and drawn from the sources in assets/pictures/.
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "tools/make_assets/build.h"
#include "tools/make_assets/picture_encode.h"
#include "tools/make_assets/picture_font.h"
#include "tools/make_assets/picture_scenes.h"
#include "tools/make_assets/picture_sprite.h"

namespace assets {
namespace {

enum class Format { Jpeg, Png, Bmp24, Bmp8 };

// Names the file after its number, so 7 becomes 7.dat in outDir. The image is checked before any
// encoding, and a fault leaves as an exception, so nothing is written for that number.
void save(const BuildPaths& paths, int number, const Image& image, Format format) {
    const std::string name = std::to_string(number) + ".dat";
    checkNoFalseClear(image, name.c_str());
    Bytes bytes;
    switch (format) {
        // JPEG has no transparency, so a single kClear pixel stops the build here instead of
        // turning into some visible colour.
        case Format::Jpeg:
            for (const Rgb c : image.pixels) {
                if (c == kClear) throw std::runtime_error(name + " must be opaque");
            }
            bytes = encodeJpeg(image);
            break;
        case Format::Png:
            bytes = encodePng(image);
            break;
        case Format::Bmp24:
            bytes = encodeBmp24(image);
            break;
        case Format::Bmp8:
            bytes = encodeBmp8(image);
            break;
    }
    writeBytes(paths.outDir + "/" + name, bytes);
}

void buildAll(const BuildPaths& paths) {
    const std::string dir = paths.sourceDir + "/pictures/";
    const Palette palette = loadPalette(dir + "palette.txt");
    const Font font = loadFont(dir + "font.txt");
    const auto sprite = [&](const char* file) { return loadSprite(dir + file, palette); };

    const Image player = sprite("player.txt");
    // This check comes before the crop below, which cuts the piece for the title out of the same
    // sheet.
    if (player.width < 64 || player.height < 100) {
        throw std::runtime_error("player.txt: the sheet must be at least 64 x 100");
    }
    const Image loft = paintLoft(palette);
    const Image title = paintTitle(loft, font, palette, crop(player, 0, 50, 16, 25));
    // The title is laid over a copy because the plain loft is still needed for file 1 and for
    // paintMoonrise. The combined picture only serves the ranking board.
    Image loftAndTitle = loft;
    blit(loftAndTitle, title, 0, 0);

    save(paths, 1, loft, Format::Jpeg);
    // The menu's words all start at x 124, whatever x each entry is drawn at.
    save(paths, 2, paintMenuEntry(font, palette, "START", 124 - 91), Format::Png);
    // The last argument is the word's offset inside its own picture. This entry is drawn at x 47,
    // so 124 - 47 = 77 puts the word at 124, while QUIT, drawn at 119, needs only 5.
    save(paths, 3, paintMenuEntry(font, palette, "RANKING", 124 - 47), Format::Png);
    save(paths, 4, paintMenuEntry(font, palette, "QUIT", 124 - 119), Format::Png);
    const auto moonrise = paintMoonrise(loft, palette);
    // The index runs from 0 to 4 and fills files 5 to 9, so moonrise must hold at least five
    // images.
    for (int i = 0; i < 5; ++i) save(paths, 5 + i, moonrise[std::size_t(i)], Format::Png);
    save(paths, 10, title, Format::Png);
    save(paths, 11, sprite("cursor.txt"), Format::Png);
    save(paths, 12, paintRankingBoard(loftAndTitle, font, palette), Format::Bmp24);
    save(paths, 13, sprite("shot.txt"), Format::Png);
    save(paths, 14, player, Format::Png);
    const Image enemy = sprite("enemy.txt");
    save(paths, 15, enemy, Format::Png);
    save(paths, 16, paintBoss(palette), Format::Png);
    save(paths, 17, paintField(palette), Format::Jpeg);
    const Image bullet = sprite("bullet.txt");
    save(paths, 18, bullet, Format::Png);
    save(paths, 19, sprite("life_full.txt"), Format::Png);
    save(paths, 20, sprite("life_empty.txt"), Format::Png);
    save(paths, 21, paintPanel(palette), Format::Bmp8);
    save(paths, 22, paintFrame(palette), Format::Png);
    // Files 23 and 24 repeat the images of 18 and 15, so a change to bullet.txt or enemy.txt
    // alters both files of its pair.
    save(paths, 23, bullet, Format::Png);
    save(paths, 24, enemy, Format::Png);
    save(paths, 25, paintReadyTag(font, palette), Format::Png);
    save(paths, 26, paintStartBurst(font, palette), Format::Png);
}

}  // namespace

// Turns the exceptions of the loaders, painters and save into one message and a false result. The
// first fault ends the run, and files saved before it stay on disk.
bool buildPictures(const BuildPaths& paths) {
    try {
        buildAll(paths);
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_assets: pictures: %s\n", error.what());
        return false;
    }
}

}  // namespace assets
