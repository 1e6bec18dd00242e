/*
 * Paints a moonlit loft by choosing a colour for each pixel, and the pictures that go over it.
 * paintLoft decides which surface a pixel belongs to, asks that surface's function for its colour,
 * then adds light and darkness. paintMoonrise and paintTitle take the finished loft and return
 * overlays that are transparent except where light or lettering falls; their lit pixels are loft
 * colours already mixed with light. paintRankingBoard dims the picture beneath it in the same way.
 * The window and patch constants are shared, so the beam, the glow and the patch on the floor line
 * up.
 */
#include <algorithm>
#include <cmath>

#include "tools/make_assets/picture_paint.h"
#include "tools/make_assets/picture_scenes.h"

namespace assets {
namespace {

constexpr int kW = 640, kH = 480;
// The peak lies above the picture, so the gable is already 63 pixels wide to each side at y 0, and
// about 319 at the tie beam's top, y 244.
constexpr double kPeakY = -60, kSlope = 1.05;  // the gable: half width grows with depth
// The floor starts 80 rows below the horizon, which keeps the division in floorAt well away from
// zero.
constexpr int kFloorY = 330, kHorizonY = 250;
constexpr double kWindowX = 320, kWindowY = 150, kWindowR = 60;
constexpr int kTieTop = 244, kTieBottom = 266;

double gableHalfWidth(double y) {
    return (y - kPeakY) * kSlope;
}

// The moonlit patch the round window throws on the floor, and the beam that draws it.
constexpr double kPatchX = 232, kPatchY = 418, kPatchRx = 120, kPatchRy = 38;

// Strength of the moonlight on the floor, 0 outside the ellipse. It stays bright over most of the
// patch and drops near the rim: halfway out d is 0.25 and the light still 0.94. The upright bar's
// shadow slants, moving 6 pixels right for every 10 rows down.
double patchLight(double x, double y) {
    const double dx = (x - kPatchX) / kPatchRx, dy = (y - kPatchY) / kPatchRy;
    const double d = dx * dx + dy * dy;
    if (d >= 1) return 0;
    // The window's cross throws its shadow into the patch.
    if (std::abs(x - kPatchX - (y - kPatchY) * 0.6) < 5 || std::abs(y - kPatchY) < 3) return 0.3;
    return 1 - d * d;
}

Rgb wallAt(const Palette& p, int x, int y) {
    // The offset sets where the planks fall: x 0 is 14 pixels into plank 29, and the first seam
    // starts at x 20.
    const int plank = (x + 1000) / 34;
    const int seam = (x + 1000) % 34;
    Rgb c = mix(p["plum"], p["indigo"], 0.35 + 0.3 * hashNoise(plank, 0, 11));
    // The noise is sampled fast across and slowly down, which draws it out into upright grain. The
    // plank number changes the last argument, so grain does not run on over a seam.
    const double grain = valueNoise(x * 3.0, y * 0.15, 6, 12 + std::uint32_t(plank));
    c = mix(c, p["mauve"], 0.18 * grain);
    if (seam < 2) c = p["night"];
    if (seam == 2) c = mix(c, p["mauve"], 0.4);
    return c;
}

Rgb roofAt(const Palette& p, int x, int y) {
    // Purlins run along the slope under the roof boards.
    const double along = (y - kPeakY) + std::abs(x - kWindowX) / kSlope;
    // The pattern repeats every 46 units: 12 of purlin, 2 of dark line, 32 of roof board. The peak
    // is above the picture, so along is positive and the remainder is too.
    const int band = int(along) % 46;
    Rgb c = mix(p["night"], p["indigo"], 0.5 * valueNoise(x, y, 24, 21));
    if (band < 12) c = mix(p["umber"], p["walnut"], 0.3 + 0.4 * valueNoise(x * 0.3, y, 8, 22));
    if (band == 12 || band == 13) c = p["ink"];
    return c;
}

Rgb floorAt(const Palette& p, int x, int y) {
    // Perspective: distance on the floor goes with 1 / (y - horizon), so y must be greater than
    // kHorizonY. A board 34 units wide covers about 30 pixels at row 330 and about 87 at row 479.
    const double depth = 1.0 / (y - kHorizonY);
    const double across = (x - 320) * depth * 90;
    const double along = 6000 * depth;
    // Left of the middle, across is negative; a plain cast would round towards zero and merge the
    // two boards beside the centre line.
    const int board = int(std::floor(across / 34));
    const double seamAcross = across / 34 - board;
    // Moves the end joints by a different amount on each board. Unmoved, a joint would fall on
    // rows 349 and 350, where along is about 60.
    const double shifted = along + 37 * hashNoise(board, 1, 31);
    Rgb c = mix(p["walnut"], p["oak"], 0.25 + 0.5 * hashNoise(board, 2, 32));
    c = mix(c, p["pine"], 0.35 * valueNoise(across * 4, shifted * 0.4, 5, 33));
    const double seamWidth = 0.06 + depth * 0.5;
    if (seamAcross < seamWidth || std::fmod(shifted, 60) < 1.2) c = p["umber"];
    return c;
}

// r is the distance from the window's centre, supplied by the caller. Later layers paint over
// earlier ones: sky, moon and its halo, stars, mullions, and last the round frame, which hides the
// mullions' ends.
Rgb windowAt(const Palette& p, int x, int y, double r) {
    Rgb sky =
        mix(p["dusk"], p["violet"], std::clamp((y - (kWindowY - kWindowR)) / 130.0, 0.0, 1.0));
    const double mx = x - (kWindowX + 18), my = y - (kWindowY - 14);
    const double md = std::sqrt(mx * mx + my * my);
    if (md < 22)
        sky = mix(p["moon"], p["moonlight"], std::clamp(1 - md / 22 + 0.3, 0.0, 1.0));
    else if (md < 40)
        sky = mix(sky, p["lilac"], 0.45 * (1 - (md - 22) / 18));
    // Stars are kept off the moon's disc but may stand in its halo.
    if (md >= 22 && hashNoise(x, y, 41) > 0.992) sky = p["moon"];
    // The mullions, and the rim of the frame.
    if (std::abs(x - kWindowX) < 3 || std::abs(y - kWindowY) < 3) sky = p["umber"];
    if (r > kWindowR - 7) sky = r > kWindowR - 2 ? p["ink"] : p["oak"];
    return sky;
}

}  // namespace

Image paintLoft(const Palette& p) {
    Image loft(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double half = gableHalfWidth(y);
            // Measured sideways from the gable's slope, the same on both sides of the window. The
            // branches below are tried in order, so the floor wins over the roof, and the tie beam
            // over the wall.
            const double edge = std::abs(x - kWindowX) - half;  // < 0 inside the gable wall
            const double wx = x - kWindowX, wy = y - kWindowY;
            const double r = std::sqrt(wx * wx + wy * wy);
            Rgb c;
            if (y >= kFloorY) {
                c = floorAt(p, x, y);
            } else if (edge > 26) {
                c = roofAt(p, x, y);
            } else if (edge > -2) {
                // The rafter: lit from the window side, dark on its outer edge.
                c = mix(p["oak"], p["walnut"], (edge + 2) / 28);
                // Dark lines close the rafter on both sides: edge -2 to 0 within and 23 to 26
                // without.
                if (edge > 23 || edge < 0) c = p["ink"];
                if (edge < 3 && edge >= 0) c = mix(c, p["pine"], 0.6);
            } else if (y >= kTieTop && y < kTieBottom) {
                c = mix(p["oak"], p["walnut"], (y - kTieTop) / 22.0);
                if (y == kTieTop) c = p["pine"];
                if (y >= kTieBottom - 2) c = p["ink"];
            } else if (r < kWindowR) {
                c = windowAt(p, x, y, r);
            } else {
                c = wallAt(p, x, y);
                if (y >= kFloorY - 8) c = mix(p["umber"], p["ink"], (y - (kFloorY - 8)) / 8.0);
            }
            // Light: a halo of moonlight round the window, the patch on the floor, night at
            // the top and in the corners.
            if (r >= kWindowR && y < kFloorY && edge <= -2) {
                // The halo is 0.28 at the window's rim and falls to about 0.10 after 45 pixels.
                // The condition leaves out the window, rafters, roof and floor.
                c = mix(c, p["lilac"], 0.28 * std::exp(-(r - kWindowR) / 45));
            }
            if (y >= kFloorY) c = mix(c, p["moon"], 0.38 * patchLight(x, y));
            const double cx = (x - 320) / 420.0, cy = (y - 250) / 330.0;
            // Applied last so it darkens the added light as well. Around the middle the factor is
            // held at 1; at the top left corner the sum gives about 0.04 and is raised to 0.35.
            c = scale(c, std::clamp(1.08 - (cx * cx + cy * cy) * 0.9, 0.35, 1.0));
            loft.at(x, y) = c;
        }
    }
    // Dust hanging in the air, brighter where the moon reaches it.
    Scatter dust(7);
    for (int n = 0; n < 170; ++n) {
        const int x = dust.upTo(kW - 1), y = dust.upTo(kH - 40);
        const Rgb m = mix(loft.at(x, y), p["haze"], 0.5);
        loft.set(x, y, m);
        if (n % 5 == 0) loft.set(x + 1, y, m);
    }
    return loft;
}

// Returns five full-size overlays, from a glow round the window to the whole beam with glinting
// motes. The loft must be at least kW by kH, as it is read without a bounds check.
std::vector<Image> paintMoonrise(const Image& loft, const Palette& p) {
    // The beam runs from the window down to the patch on the floor.
    const Point topLeft{kWindowX - 52, kWindowY + 20}, topRight{kWindowX + 40, kWindowY - 30};
    const Point footLeft{kPatchX - kPatchRx, kPatchY}, footRight{kPatchX + kPatchRx, kPatchY + 10};
    constexpr double kReach[5] = {0.0, 0.35, 0.65, 0.9, 1.0};
    constexpr double kStrength[5] = {0.22, 0.3, 0.38, 0.46, 0.58};
    std::vector<Image> frames;
    for (int f = 0; f < 5; ++f) {
        Image beam(kW, kH);
        const double reach = kReach[f];
        const auto lerp = [](Point a, Point b, double t) {
            return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        // Serves only as a mask for the beam: any colour but kClear would do. In the first frame
        // the reach is 0, so the mask stays empty and only the glow shows.
        Image shape(kW, kH);
        if (reach > 0) {
            fillPolygon(shape,
                        {topLeft, topRight, lerp(topRight, footRight, reach),
                         lerp(topLeft, footLeft, reach)},
                        p["white"]);
        }
        // Grows from 74 pixels in the first frame to 162 in the last.
        const double glowR = kWindowR + 14 + 22 * f;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const double wx = x - kWindowX, wy = y - kWindowY;
                const double r = std::sqrt(wx * wx + wy * wy);
                double light = 0;
                if (r < glowR) light = (1 - r / glowR) * kStrength[f];
                if (!shape.clearAt(x, y)) {
                    // Fainter towards the floor and at the beam's sides.
                    const double down = (y - topLeft.y) / (kPatchY - topLeft.y);
                    // The factor falls from 0.9 at y 170 to 0.5 at y 418, so in the last frame the
                    // beam goes from about 0.52 to 0.29. The larger of glow and beam is taken, as
                    // adding them would leave a bright overlap.
                    light = std::max(light, kStrength[f] * (0.9 - 0.4 * down));
                }
                // The patch lights up only in the last two frames, once the beam has come down
                // nearly to the floor.
                if (y >= kFloorY && reach >= 0.9) {
                    light = std::max(light, kStrength[f] * 1.2 * patchLight(x, y));
                }
                // An overlay pixel is either there or not, so the fade is made by dithering: weak
                // light passes the varying threshold at fewer and fewer pixels.
                if (light < 0.04 + 0.08 * ditherAt(x, y)) continue;
                beam.at(x, y) = mix(loft.at(x, y), p["moonlight"], light);
            }
        }
        if (f == 4) {
            // Motes caught in the full beam glint.
            Scatter motes(99);
            for (int n = 0; n < 400; ++n) {
                const int x = motes.upTo(kW - 1), y = motes.upTo(kFloorY);
                if (shape.clearAt(x, y)) continue;
                beam.set(x, y, p["white"]);
                if (n % 3 == 0) {
                    beam.set(x + 1, y, p["moon"]);
                    beam.set(x, y + 1, p["moon"]);
                }
            }
        }
        frames.push_back(beam);
    }
    return frames;
}

Image paintTitle(const Image& loft, const Font& font, const Palette& p, const Image& bearer) {
    Image title(kW, kH);
    LetterStyle style;
    style.scale = 10;
    style.top = p["flame"];
    style.bottom = p["ember"];
    style.highlight = p["white"];
    style.outline = p["ink"];
    style.outlineWidth = 4;
    style.shadow = p["plum"];
    style.shadowOffset = 6;
    const Image name = letter(font, "Quenloft", style);
    const int nameX = (kW - name.width) / 2, nameY = 34;
    // A warm glow behind the name: the loft itself, lit, fading out from the letters.
    const Image bearerBig = enlarge(bearer, 5);
    const int bearerX = 478, bearerY = 320;
    // One distance per screen pixel, row after row, with the name at the place where it is drawn
    // below.
    const std::vector<double> glow = distanceField(name, nameX, nameY, kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            double light = 0;
            const double nd = glow[std::size_t(y) * kW + x];
            // Squared so the glow fades softly: 0.42 at the letters, about 0.1 at 17 pixels,
            // nothing from 34 on.
            if (nd < 34) light = 0.42 * (1 - nd / 34) * (1 - nd / 34);
            // The lantern's pool of light round the bearer's feet.
            const double lx = (x - (bearerX + 40)) / 130.0, ly = (y - (bearerY + 112)) / 34.0;
            const double ld = lx * lx + ly * ly;
            if (ld < 1 && y > kFloorY) light = std::max(light, 0.45 * (1 - ld));
            if (light < 0.04 + 0.1 * ditherAt(x, y)) continue;
            title.at(x, y) = mix(loft.at(x, y), p["gold"], light);
        }
    }
    // Name and bearer go on after the light, so the glow never tints them.
    blit(title, name, nameX, nameY);
    blit(title, bearerBig, bearerX, bearerY);
    return title;
}

// under must cover the whole board from (kBoardX, kBoardY), as its pixels are read without a
// bounds check.
Image paintRankingBoard(const Image& under, const Font& font, const Palette& p) {
    constexpr int kBoardW = 418, kBoardH = 304;
    Image board(kBoardW, kBoardH);
    for (int y = 0; y < kBoardH; ++y) {
        for (int x = 0; x < kBoardW; ++x) {
            // Smoked glass: what lies behind shows, dimmed far below the white lines.
            Rgb c = mix(scale(under.at(kBoardX + x, kBoardY + y), 0.22), p["ink"], 0.35);
            // Distance to the nearest side, which gives four one-pixel frames, one inside the
            // other.
            const int edge = std::min({x, y, kBoardW - 1 - x, kBoardH - 1 - y});
            if (edge == 0)
                c = p["ink"];
            else if (edge == 1)
                c = p["gold"];
            else if (edge == 2)
                c = p["ember"];
            else if (edge == 3)
                c = p["ink"];
            if (y == 42 && x > 10 && x < kBoardW - 10) c = p["rust"];
            board.at(x, y) = c;
        }
    }
    // Subtracting 7 mirrors the offset of 6: on a board 418 wide, column 411 is as far from the
    // right side as column 6 from the left.
    for (const Point corner : {Point{6, 6}, Point{kBoardW - 7.0, 6}, Point{6, kBoardH - 7.0},
                               Point{kBoardW - 7.0, kBoardH - 7.0}}) {
        fillCircle(board, corner.x + 0.5, corner.y + 0.5, 2.5, p["gold"]);
        board.set(int(corner.x) - 1, int(corner.y) - 1, p["white"]);
    }
    LetterStyle style;
    style.scale = 3;
    style.top = p["flame"];
    style.bottom = p["amber"];
    style.highlight = p["white"];
    style.outline = p["ink"];
    style.outlineWidth = 2;
    style.shadow = p["rust"];
    style.shadowOffset = 2;
    // The white "HI-SCORE" stands at (290, 95), so the heading ends well left of it.
    blit(board, letter(font, "RANKING", style), 14, 8);
    return board;
}

}  // namespace assets
