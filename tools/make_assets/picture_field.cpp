#include <algorithm>
#include <cmath>

#include "tools/make_assets/picture_paint.h"
#include "tools/make_assets/picture_scenes.h"

namespace assets {
namespace {

constexpr int kW = 640, kH = 480;
constexpr int kBoardH = 30;
constexpr int kTopStrip = 34;  // the score texts stand in it, white on dark
constexpr int kSide = 6;

// Moonlight through two skylights, thrown slanting onto the boards.
double skylight(int x, int y) {
    double light = 0;
    for (const Point at : {Point{170, 166}, Point{450, 316}}) {
        const double u = (x - at.x) - (y - at.y) * 0.45, v = y - at.y;
        if (std::abs(u) < 70 && std::abs(v) < 48) {
            if (std::abs(u) < 3 || std::abs(v) < 3) continue;  // the skylight's cross bars
            const double soft = std::min({70 - std::abs(u), 48 - std::abs(v), 8.0}) / 8.0;
            light = std::max(light, soft);
        }
    }
    return light;
}

// The roof beam across the top of the play screen: dark wood, so the white texts read. The
// field carries it too, because the frame overlay is drawn again over the texts and so must
// let them through: where they stand, the beam seen is the field's.
Rgb roofBeamAt(const Palette& p, int x, int y) {
    Rgb c = mix(p["night"], p["umber"], 0.5 + 0.4 * valueNoise(x * 0.1, y * 1.5, 3, 61));
    if (y == 1) c = p["walnut"];
    if (y == 0 || y == kTopStrip - 1) c = p["ink"];
    if (y == kTopStrip - 3) c = p["ember"];
    if (y == kTopStrip - 2) c = p["rust"];
    return c;
}

// Where "SCORE:%d" (10, 10) and "HI-SCORE:%d" (280, 10) stand, 16 pixels high.
bool textSlot(int x, int y) {
    return y >= 6 && y < 29 && ((x >= 6 && x < 272) || (x >= 276 && x < 634));
}

}  // namespace

Image paintField(const Palette& p) {
    Image field(kW, kH);
    for (int y = 0; y < kH; ++y) {
        const int row = y / kBoardH;
        const int inRow = y % kBoardH;
        for (int x = 0; x < kW; ++x) {
            // Board ends are staggered from row to row.
            const int shifted = x + int(hashNoise(row, 0, 51) * 200);
            const int board = shifted / 210;
            const int inBoard = shifted % 210;
            Rgb c = mix(p["walnut"], p["oak"], 0.3 + 0.45 * hashNoise(row, board, 52));
            const double grain = valueNoise(shifted * 0.08, y * 1.3, 2, 53 + std::uint32_t(row));
            c = mix(c, p["umber"], 0.3 * grain);
            if (valueNoise(shifted * 0.05, y * 0.9, 3, 54) > 0.8) c = mix(c, p["pine"], 0.3);
            if (inRow == 0 || inBoard == 0)
                c = p["ink"];
            else if (inRow == 1)
                c = mix(c, p["pine"], 0.45);  // the lit edge of each board
            else if (inRow == kBoardH - 1)
                c = mix(c, p["umber"], 0.7);
            // Two nails at each board end.
            if ((inBoard == 4 || inBoard == 205) && (inRow == 7 || inRow == 22)) c = p["iron"];
            c = mix(c, p["lilac"], 0.22 * skylight(x, y));
            const double cx = (x - 320) / 360.0, cy = (y - 250) / 300.0;
            c = scale(c, std::clamp(1.1 - (cx * cx + cy * cy) * 0.55, 0.55, 1.0));
            field.at(x, y) = y < kTopStrip ? roofBeamAt(p, x, y) : c;
        }
    }
    // Knots in the wood, a dark eye with a ring of lighter grain.
    Scatter knots(23);
    for (int n = 0; n < 14; ++n) {
        const int x = 20 + knots.upTo(kW - 40), y = kTopStrip + 8 + knots.upTo(kH - kTopStrip - 16);
        if (y % kBoardH < 6 || y % kBoardH > kBoardH - 6) continue;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const double d = std::hypot(dx / 6.0, dy / 3.0);
                if (d > 1) continue;
                const Rgb under = field.at(x + dx, y + dy);
                field.at(x + dx, y + dy) =
                    d < 0.45 ? mix(under, p["ink"], 0.6) : mix(under, p["pine"], 0.25);
            }
        }
    }
    Scatter dust(17);
    for (int n = 0; n < 90; ++n) {
        const int x = dust.upTo(kW - 1), y = kTopStrip + dust.upTo(kH - 1 - kTopStrip);
        field.set(x, y, mix(field.at(x, y), p["haze"], 0.35));
    }
    return field;
}

Image paintFrame(const Palette& p) {
    Image frame(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int side = std::min({x, kW - 1 - x, kH - 1 - y});
            if (y < kTopStrip) {
                if (!textSlot(x, y)) frame.at(x, y) = roofBeamAt(p, x, y);
            } else if (side < kSide) {
                Rgb c = mix(p["night"], p["umber"], 0.6);
                if (side == 1) c = p["walnut"];
                if (side == 0 || side == kSide - 1) c = p["ink"];
                frame.at(x, y) = c;
            } else if (side < kSide + 3 || y < kTopStrip + 3) {
                // A stippled shadow inside the border, half the pixels dark.
                const int depth = std::min(side - kSide, y - kTopStrip);
                if ((x + y) % 2 == 0 && depth < 2 + (x * 7 + y * 3) % 2) frame.at(x, y) = p["ink"];
            }
        }
    }
    return frame;
}

Image paintPanel(const Palette& p) {
    constexpr int kPanelW = 150, kPanelH = 40;
    Image panel(kPanelW, kPanelH);
    for (int y = 0; y < kPanelH; ++y) {
        for (int x = 0; x < kPanelW; ++x) {
            const int edge = std::min({x, y, kPanelW - 1 - x, kPanelH - 1 - y});
            Rgb c = p["night"];
            if (edge == 0)
                c = p["ink"];
            else if (edge == 1)
                c = p["pine"];
            else if (edge == 2)
                c = p["oak"];
            else if (edge == 3)
                c = p["ink"];
            // Rounded corners.
            if (std::min(x, kPanelW - 1 - x) + std::min(y, kPanelH - 1 - y) < 2) c = kClear;
            panel.at(x, y) = c;
        }
    }
    // A dark socket behind each of the five lanterns (drawn at x 13 + 30 k, y 435).
    for (int k = 0; k < 5; ++k) fillCircle(panel, 4 + 30 * k + 12, 7 + 12, 12.5, p["indigo"]);
    return panel;
}

}  // namespace assets
