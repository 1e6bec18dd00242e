/*
 * Paints the lettered signs and the great moth as new images, with colours looked up by name in
 * the palette, so a missing name throws. The signs fill a background pixel by pixel and lay a word
 * from letter() over it, or place the word alone. Within a pixel loop later tests overwrite
 * earlier ones, so their order is the stacking order. The burst and the moth get their ink rim
 * from outline() once their fill is complete.
 */
#include <algorithm>
#include <cmath>

#include "tools/make_assets/picture_paint.h"
#include "tools/make_assets/picture_scenes.h"

namespace assets {
namespace {

LetterStyle parchment(const Palette& p, int scale) {
    LetterStyle style;
    style.scale = scale;
    style.top = p["white"];
    style.bottom = p["gold"];
    style.highlight = p["white"];
    style.outline = p["ink"];
    style.outlineWidth = 2;
    style.shadow = p["plum"];
    style.shadowOffset = 3;
    return style;
}

}  // namespace

Image paintMenuEntry(const Font& font, const Palette& p, const std::string& text, int leftPad) {
    const Image word = letter(font, text, parchment(p, 3));
    // The leftPad columns before the word are left unpainted.
    Image entry(leftPad + word.width, word.height);
    blit(entry, word, leftPad, 0);
    return entry;
}

Image paintReadyTag(const Font& font, const Palette& p) {
    LetterStyle style = parchment(p, 3);
    style.top = p["flame"];
    style.bottom = p["ember"];
    style.shadow = p["rust"];
    style.shadowOffset = 2;
    const Image word = letter(font, "READY!", style);
    constexpr int kTagW = 150, kTagH = 40;
    Image tag(kTagW, kTagH);
    for (int y = 0; y < kTagH; ++y) {
        for (int x = 0; x < kTagW; ++x) {
            // Rings counted inwards from the nearest side, 0 being the outermost.
            const int edge = std::min({x, y, kTagW - 1 - x, kTagH - 1 - y});
            // Cuts six pixels off each corner: those where the two distances add up to 0, 1 or 2.
            if (std::min(x, kTagW - 1 - x) + std::min(y, kTagH - 1 - y) < 3) continue;
            Rgb c = mix(p["indigo"], p["night"], double(y) / kTagH);
            if (edge == 0)
                c = p["ink"];
            else if (edge == 1)
                c = p["gold"];
            else if (edge == 2)
                c = p["rust"];
            tag.at(x, y) = c;
        }
    }
    // With a spare width of 49 this leaves 25 on the left and 24 on the right; with 48, 25 and 23.
    blit(tag, word, (kTagW - word.width) / 2 + 1, (kTagH - word.height) / 2 + 1);
    return tag;
}

Image paintStartBurst(const Font& font, const Palette& p) {
    constexpr int kSize = 100;
    constexpr double kC = 50;
    Image burst(kSize, kSize);
    // A lantern burst: sixteen rays round a bright disc, in hard pixel steps so it stays bold
    // when stretched eight times.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - kC, dy = y + 0.5 - kC;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double angle = std::atan2(dy, dx);
            // Peaks eight times round the circle. Straight to the right it is 1 and the ray
            // reaches 48; at 22.5 degrees it is -1 and max() holds the edge at 36. A reach of 48
            // from the centre at 50 leaves room for the rim.
            const double wave = std::cos(angle * 8);
            const double rayR = 36 + 12 * std::max(0.0, wave);
            if (r > rayR) continue;
            Rgb c = wave > 0.2 ? p["amber"] : p["ember"];
            // The rust edge starts at 33 or further out, so the discs of 31 and 25 below never
            // cover it.
            if (r > rayR - 3) c = p["rust"];
            if (r < 31) c = p["gold"];
            if (r < 25) c = p["flame"];
            burst.at(x, y) = c;
        }
    }
    outline(burst, p["ink"]);
    LetterStyle style;
    style.scale = 5;
    style.spacing = 2;
    style.top = p["white"];
    style.bottom = p["flame"];
    style.highlight = p["white"];
    style.outline = p["ink"];
    style.outlineWidth = 3;
    style.shadow = p["ink"];
    style.shadowOffset = 3;
    const Image go = letter(font, "GO!", style);
    blit(burst, go, (kSize - go.width) / 2 + 1, (kSize - go.height) / 2 + 1);
    return burst;
}

Image paintBoss(const Palette& p) {
    constexpr int kSize = 128;
    constexpr double kMid = 64;
    Image boss(kSize, kSize);
    // One half, mirrored: forewing, hindwing, body. u runs out from the body, v down.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < 64; ++x) {
            // u runs from 63.5 in column 0 to 0.5 in column 63, beside the mirror line.
            const double u = kMid - (x + 0.5), v = y + 0.5;
            // kClear marks a pixel no part has claimed; it is skipped at the end of the loop.
            Rgb c = kClear;
            // Forewing: a broad blade swept up and out.
            const double fu = u / 60, fv = (v - 50 + u * 0.38) / 34;
            const double fore = fu * fu + fv * fv;
            // Hindwing: rounder, lower.
            const double hu = (u - 4) / 42, hv = (v - 86) / 30;
            const double hind = hu * hu + hv * hv;
            // u > 3 leaves the six middle columns of the whole moth to the body.
            if (hind < 1 && u > 3) {
                c = mix(p["mauve"], p["plum"], std::clamp(hind, 0.0, 1.0));
                if (hind > 0.78) c = p["blush"];
                const double eu = u - 26, ev = v - 92;
                const double eye = std::sqrt(eu * eu + ev * ev);
                if (eye < 8) c = eye < 4 ? p["ink"] : (eye < 6 ? p["rust"] : p["amber"]);
                if (eye < 1.8 && eu < 0) c = p["white"];
            }
            if (fore < 1 && u > 3) {
                // fore * 1.2 passes 1 before the wing ends, hence the clamp.
                c = mix(p["rose"], p["mauve"], std::clamp(fore * 1.2, 0.0, 1.0));
                // Veins fan out from the root.
                const double vein = std::atan2(v - 54, u) * 6;
                // Whole values of vein lie a sixth of a radian apart, and those near one are
                // drawn. The fore limit keeps the crowded root free.
                if (std::abs(vein - std::round(vein)) < 0.07 && fore > 0.08) c = p["plum"];
                if (fore > 0.82) c = fore > 0.92 ? p["haze"] : p["blush"];
                // The great eyespot that stares at the player.
                const double eu = u - 34, ev = v - 44 + u * 0.15;
                const double eye = std::sqrt(eu * eu + ev * ev);
                if (eye < 13) c = eye < 6 ? p["ink"] : (eye < 9 ? p["amber"] : p["gold"]);
                // Repaints the inner part of the gold ring, so gold remains from 11 to 13.
                if (eye < 11 && eye >= 9) c = p["ember"];
                if (eye < 2.6 && eu < 0 && ev < 0) c = p["white"];
            }
            // Body: head, furry thorax, banded abdomen.
            const double head = std::hypot(u / 9, (v - 24) / 8);
            const double thorax = std::hypot(u / 11, (v - 44) / 15);
            const double belly = std::hypot(u / 8, (v - 80) / 30);
            // Bands are six rows high: v = 60.5 gives 10, even, pine; 66.5 gives 11, odd, honey.
            if (belly < 1) c = (int(v) / 6) % 2 ? p["honey"] : p["pine"];
            if (thorax < 1) c = mix(p["straw"], p["honey"], thorax);
            if (head < 1) c = p["oak"];
            // Eyes that glow like coals.
            if (std::hypot(u - 5, v - 23) < 3) c = u > 5 && v < 23 ? p["flame"] : p["ember"];
            // Feathered antennae curling out from the head.
            const double au = u - 6, av = 16 - v;
            // The curve leaves the head at u = 6 and bends outwards: at a height of 8 it has
            // reached u = 14.
            if (av > 0 && av < 16 && std::abs(au - av * av / 8) < 1.2) c = p["honey"];
            // Barbs four pixels long at heights 3, 6, 9 and 12.
            if (av > 1 && av < 15 && int(av) % 3 == 0 && au > av * av / 8 && au < av * av / 8 + 4) {
                c = p["straw"];
            }
            if (c == kClear) continue;
            boss.at(x, y) = c;
            // Column 0 pairs with 127 and 63 with 64, so the halves meet without a gap or a shared
            // column.
            boss.at(kSize - 1 - x, y) = c;
        }
    }
    outline(boss, p["ink"]);
    return boss;
}

}  // namespace assets
