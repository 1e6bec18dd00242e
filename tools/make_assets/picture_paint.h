// Painting the large pictures: a noise source of our own with a fixed seed, shapes, and the
// dark rim that makes a figure stand out from the floor.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/make_assets/picture_image.h"

namespace assets {

// Hash noise: the same (x, y, seed) always gives the same value in [0, 1).
double hashNoise(int x, int y, std::uint32_t seed);
// Smooth noise over cells of the given size, in [0, 1).
double valueNoise(double x, double y, double cell, std::uint32_t seed);

// A little generator for scattering things (stars, dust, nails), xorshift32.
struct Scatter {
    std::uint32_t state;
    explicit Scatter(std::uint32_t seed) : state(seed ? seed : 1u) {}
    std::uint32_t next();
    int upTo(int n) { return int(next() % std::uint32_t(n + 1)); }  // 0..n
};

// 4 x 4 ordered dither threshold in [0, 1): gradients in steps, as old consoles drew them.
double ditherAt(int x, int y);

void fillRect(Image& image, int x, int y, int w, int h, Rgb colour);
void fillCircle(Image& image, double cx, double cy, double r, Rgb colour);
struct Point {
    double x, y;
};
void fillPolygon(Image& image, const std::vector<Point>& points, Rgb colour);

// For a width x height canvas with `shape` placed at (x, y): each pixel's distance to the
// nearest visible pixel of the shape (0 on it), by a two-pass chamfer.
std::vector<double> distanceField(const Image& shape, int x, int y, int width, int height);

// Gives every transparent pixel that touches a visible one (sideways or up and down) the
// outline colour.
void outline(Image& image, Rgb colour);

}  // namespace assets
