/*
 * Paints shapes into an Image in place and supplies the noise, dither and distance values to build
 * pictures from. The noise and dither functions depend on their arguments alone, while Scatter
 * carries state, so the order of its calls decides what it yields. Circles and polygons judge a
 * pixel by its centre, at +0.5. distanceField and outline both tell shape from background through
 * clearAt, and ask it about places off the picture too.
 */
#include "tools/make_assets/picture_paint.h"

#include <algorithm>
#include <cmath>

namespace assets {

double hashNoise(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        seed * 0x9E3779B9u ^ std::uint32_t(x) * 0x85EBCA6Bu ^ std::uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits over 2^24 stay below 1; the largest result is 16777215 / 16777216.
    return double(h >> 8) / double(1u << 24);
}

double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    // floor rather than a plain cast keeps cells even left of zero: -0.5 falls in cell -1 with tx
    // 0.5.
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    // This curve is flat at 0 and 1, so neighbouring cells meet without a crease.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = hashNoise(x0, y0, seed), b = hashNoise(x0 + 1, y0, seed);
    const double c = hashNoise(x0, y0 + 1, seed), d = hashNoise(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

std::uint32_t Scatter::next() {
    // A state of zero would stay zero for ever, which is why the constructor swaps a zero seed for
    // 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double ditherAt(int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kBayer[y & 3][x & 3] + 0.5) / 16.0;
}

void fillRect(Image& image, int x, int y, int w, int h, Rgb colour) {
    for (int yy = y; yy < y + h; ++yy) {
        for (int xx = x; xx < x + w; ++xx) image.set(xx, yy, colour);
    }
}

void fillCircle(Image& image, double cx, double cy, double r, Rgb colour) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y) {
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) image.set(x, y, colour);
        }
    }
}

void fillPolygon(Image& image, const std::vector<Point>& points, Rgb colour) {
    for (int y = 0; y < image.height; ++y) {
        const double sy = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i], b = points[(i + 1) % points.size()];
            // The half-open test counts a corner shared by two edges just once as the outline
            // passes through it, and level edges drop out before the division.
            if ((a.y <= sy) != (b.y <= sy)) {
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes centres from the left crossing up to, but not on, the right one: 2.3 and 5.5
            // give pixels 2 to 4.
            for (int x = int(std::ceil(crossings[i] - 0.5));
                 x < int(std::ceil(crossings[i + 1] - 0.5)); ++x) {
                image.set(x, y, colour);
            }
        }
    }
}

std::vector<double> distanceField(const Image& shape, int x, int y, int width, int height) {
    constexpr double kFar = 1e9, kStraight = 1.0, kDiagonal = 1.4142;
    std::vector<double> d(std::size_t(width) * height, kFar);
    const auto at = [&](int xx, int yy) -> double& { return d[std::size_t(yy) * width + xx]; };
    for (int yy = 0; yy < height; ++yy) {
        for (int xx = 0; xx < width; ++xx) {
            if (!shape.clearAt(xx - x, yy - y)) at(xx, yy) = 0;
        }
    }
    const auto relax = [&](int xx, int yy, int dx, int dy, double step) {
        const int nx = xx + dx, ny = yy + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height) {
            at(xx, yy) = std::min(at(xx, yy), at(nx, ny) + step);
        }
    };
    // This pass carries distances down and right, the next one up and left, reading neighbours
    // already settled in that pass. Three across and one down gives 3.4142 against a true 3.1623.
    // With no visible pixel the field stays at kFar.
    for (int yy = 0; yy < height; ++yy) {
        for (int xx = 0; xx < width; ++xx) {
            relax(xx, yy, -1, 0, kStraight);
            relax(xx, yy, 0, -1, kStraight);
            relax(xx, yy, -1, -1, kDiagonal);
            relax(xx, yy, 1, -1, kDiagonal);
        }
    }
    for (int yy = height - 1; yy >= 0; --yy) {
        for (int xx = width - 1; xx >= 0; --xx) {
            relax(xx, yy, 1, 0, kStraight);
            relax(xx, yy, 0, 1, kStraight);
            relax(xx, yy, 1, 1, kDiagonal);
            relax(xx, yy, -1, 1, kDiagonal);
        }
    }
    return d;
}

void outline(Image& image, Rgb colour) {
    // Tests run on a copy, otherwise pixels just coloured would count as visible and the rim would
    // spread.
    const Image before = image;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!before.clearAt(x, y)) continue;
            if (!before.clearAt(x - 1, y) || !before.clearAt(x + 1, y) ||
                !before.clearAt(x, y - 1) || !before.clearAt(x, y + 1)) {
                image.at(x, y) = colour;
            }
        }
    }
}

}  // namespace assets
