// Pictures for the end-to-end checks, all in PPM (ImageMagick decodes the data files and grabs
// the screen; this tool does what the game's kit does with them).
//   compose OUT WIDTH HEIGHT DRAWING...   draws over black, in order, leaving out magenta as the
//       game does; a drawing is "at FILE X Y", "cell FILE X Y CX CY CW CH" (a part of the
//       picture) or "stretch FILE X1 Y1 X2 Y2"
//   match SCREEN EXPECTED [options]       the screen shows the expected picture: exit 0 or 1
//   diff A B [options]                    prints how many pixels differ and their bounding box
//   find SCREEN PICTURE CX CY CW CH [options]   where that cell of the picture stands (its
//       top-left, searched within --region): prints "X Y PERCENT-MATCHED" or nothing; a place
//       counts when --least PERCENT (90 unless given) of the cell's opaque pixels match, since
//       overlays may hide the rest
// Options: --region X Y W H, --skip X Y W H (repeatable), --view X Y W H (where the expected
// picture stands on the screen, scaled), --near N (any expected pixel within N counts, for
// scaled pictures), --allow PERMILLE (mismatches tolerated).
// Colours are compared in the 16-bit screen format, one step of tolerance per channel.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               3;
    }
    const std::uint8_t* at(int x, int y) const { return &rgb[offset(x, y)]; }
    std::uint8_t* at(int x, int y) { return &rgb[offset(x, y)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "screen_picture: %s\n", message.c_str());
    std::exit(2);
}

int readNumber(std::FILE* file) {
    int c = std::fgetc(file);
    while (c == '#' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        if (c == '#')
            while (c != '\n' && c != EOF) c = std::fgetc(file);
        c = std::fgetc(file);
    }
    int value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        c = std::fgetc(file);
    }
    return value;
}

Picture load(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) die("cannot open " + path);
    if (std::fgetc(file) != 'P' || std::fgetc(file) != '6') die(path + " is not a binary PPM");
    Picture picture;
    picture.width = readNumber(file);
    picture.height = readNumber(file);
    int maxValue = readNumber(file);
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 10000 ||
        picture.height > 10000 || maxValue <= 0 || maxValue > 65535)
        die(path + " has a bad header");
    std::size_t samples =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
    picture.rgb.resize(samples);
    int bytesPerSample = maxValue > 255 ? 2 : 1;
    std::vector<std::uint8_t> raw(samples * static_cast<std::size_t>(bytesPerSample));
    if (std::fread(raw.data(), 1, raw.size(), file) != raw.size()) die(path + " is cut short");
    std::fclose(file);
    for (std::size_t i = 0; i < samples; i++) {
        int value = bytesPerSample == 2 ? raw[2 * i] * 256 + raw[2 * i + 1] : raw[i];
        picture.rgb[i] = static_cast<std::uint8_t>(value * 255 / maxValue);
    }
    return picture;
}

void save(const Picture& picture, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) die("cannot write " + path);
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file);
    std::fclose(file);
}

// The game's transparent colour is magenta as the 16-bit format holds it.
bool isKey(const std::uint8_t* p) {
    return (p[0] >> 3) == 31 && (p[1] >> 2) == 0 && (p[2] >> 3) == 31;
}

bool sameIn16Bits(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs((a[0] >> 3) - (b[0] >> 3)) <= 1 && std::abs((a[1] >> 2) - (b[1] >> 2)) <= 1 &&
           std::abs((a[2] >> 3) - (b[2] >> 3)) <= 1;
}

void put(Picture& target, int x, int y, const std::uint8_t* p) {
    if (!target.inside(x, y) || isKey(p)) return;
    std::memcpy(target.at(x, y), p, 3);
}

int number(char** argv, int index, int argc) {
    if (index >= argc) die("missing number");
    return std::atoi(argv[index]);
}

int compose(int argc, char** argv) {
    if (argc < 5) die("compose OUT WIDTH HEIGHT ...");
    Picture out;
    out.width = std::atoi(argv[3]);
    out.height = std::atoi(argv[4]);
    out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3,
                   0);
    for (int i = 5; i < argc;) {
        std::string op = argv[i];
        if (i + 1 >= argc) die("missing file after " + op);
        Picture source = load(argv[i + 1]);
        if (op == "at" || op == "cell") {
            int x = number(argv, i + 2, argc), y = number(argv, i + 3, argc);
            Rect cell{0, 0, source.width, source.height};
            i += 4;
            if (op == "cell") {
                cell = {number(argv, i, argc), number(argv, i + 1, argc), number(argv, i + 2, argc),
                        number(argv, i + 3, argc)};
                i += 4;
            }
            for (int sy = 0; sy < cell.h; sy++)
                for (int sx = 0; sx < cell.w; sx++)
                    if (source.inside(cell.x + sx, cell.y + sy))
                        put(out, x + sx, y + sy, source.at(cell.x + sx, cell.y + sy));
        } else if (op == "stretch") {
            int x1 = number(argv, i + 2, argc), y1 = number(argv, i + 3, argc);
            int x2 = number(argv, i + 4, argc), y2 = number(argv, i + 5, argc);
            i += 6;
            for (int y = y1; y < y2; y++)
                for (int x = x1; x < x2; x++) {
                    int sx =
                        static_cast<int>(static_cast<long long>(x - x1) * source.width / (x2 - x1));
                    int sy = static_cast<int>(static_cast<long long>(y - y1) * source.height /
                                              (y2 - y1));
                    put(out, x, y, source.at(sx, sy));
                }
        } else {
            die("unknown drawing " + op);
        }
    }
    save(out, argv[2]);
    return 0;
}

struct Options {
    Rect region{0, 0, 1 << 20, 1 << 20};
    std::vector<Rect> skips;
    Rect view{0, 0, 0, 0};
    int near = 0;
    int allowPermille = 0;
    int leastPercent = 90;
};

Options parseOptions(int argc, char** argv, int first) {
    Options options;
    for (int i = first; i < argc;) {
        std::string name = argv[i];
        auto rect = [&] {
            Rect r{number(argv, i + 1, argc), number(argv, i + 2, argc), number(argv, i + 3, argc),
                   number(argv, i + 4, argc)};
            i += 5;
            return r;
        };
        if (name == "--region") {
            options.region = rect();
        } else if (name == "--skip") {
            options.skips.push_back(rect());
        } else if (name == "--view") {
            options.view = rect();
        } else if (name == "--near") {
            options.near = number(argv, i + 1, argc);
            i += 2;
        } else if (name == "--least") {
            options.leastPercent = number(argv, i + 1, argc);
            i += 2;
        } else if (name == "--allow") {
            options.allowPermille = number(argv, i + 1, argc);
            i += 2;
        } else {
            die("unknown option " + name);
        }
    }
    return options;
}

bool skipped(const Options& options, int x, int y) {
    if (!options.region.contains(x, y)) return true;
    for (const Rect& skip : options.skips)
        if (skip.contains(x, y)) return true;
    return false;
}

std::string hex(const std::uint8_t* p) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

int match(int argc, char** argv) {
    if (argc < 4) die("match SCREEN EXPECTED [options]");
    Picture screen = load(argv[2]);
    Picture expected = load(argv[3]);
    Options options = parseOptions(argc, argv, 4);
    if (options.view.w == 0) options.view = {0, 0, expected.width, expected.height};
    long samples = 0;
    long mismatches = 0;
    for (int y = 0; y < expected.height; y++)
        for (int x = 0; x < expected.width; x++) {
            if (skipped(options, x, y)) continue;
            // The screen pixel at the middle of where expected pixel (x, y) lands.
            int sx = options.view.x +
                     static_cast<int>((2LL * x + 1) * options.view.w / (2LL * expected.width));
            int sy = options.view.y +
                     static_cast<int>((2LL * y + 1) * options.view.h / (2LL * expected.height));
            if (!screen.inside(sx, sy)) die("the expected picture reaches past the screen");
            samples++;
            bool found = false;
            for (int dy = -options.near; dy <= options.near && !found; dy++)
                for (int dx = -options.near; dx <= options.near && !found; dx++)
                    found = expected.inside(x + dx, y + dy) &&
                            sameIn16Bits(screen.at(sx, sy), expected.at(x + dx, y + dy));
            if (found) continue;
            if (mismatches < 5)
                std::printf("  at (%d, %d): screen %s, expected %s\n", x, y,
                            hex(screen.at(sx, sy)).c_str(), hex(expected.at(x, y)).c_str());
            mismatches++;
        }
    std::printf("%ld of %ld pixels differ\n", mismatches, samples);
    if (samples == 0) return 1;
    return mismatches * 1000 <= options.allowPermille * samples ? 0 : 1;
}

int diff(int argc, char** argv) {
    if (argc < 4) die("diff A B [options]");
    Picture a = load(argv[2]);
    Picture b = load(argv[3]);
    if (a.width != b.width || a.height != b.height) die("the two pictures differ in size");
    Options options = parseOptions(argc, argv, 4);
    long changed = 0;
    Rect box{a.width, a.height, -1, -1};  // as x0, y0, x1, y1
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            if (skipped(options, x, y) || sameIn16Bits(a.at(x, y), b.at(x, y))) continue;
            changed++;
            if (x < box.x) box.x = x;
            if (y < box.y) box.y = y;
            if (x > box.w) box.w = x;
            if (y > box.h) box.h = y;
        }
    if (changed == 0)
        std::printf("0\n");
    else
        std::printf("%ld %d %d %d %d\n", changed, box.x, box.y, box.w, box.h);
    return 0;
}

int find(int argc, char** argv) {
    if (argc < 8) die("find SCREEN PICTURE CX CY CW CH [options]");
    Picture screen = load(argv[2]);
    Picture source = load(argv[3]);
    Rect cell{std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
    Options options = parseOptions(argc, argv, 8);
    std::vector<std::pair<int, int>> opaque;
    for (int y = 0; y < cell.h; y++)
        for (int x = 0; x < cell.w; x++)
            if (source.inside(cell.x + x, cell.y + y) && !isKey(source.at(cell.x + x, cell.y + y)))
                opaque.emplace_back(x, y);
    if (opaque.empty()) die("the cell has no opaque pixel");
    long best = 0;
    int bestX = 0, bestY = 0;
    for (int y = 0; y + cell.h <= screen.height; y++)
        for (int x = 0; x + cell.w <= screen.width; x++) {
            if (skipped(options, x, y)) continue;
            long matches = 0;
            for (auto [px, py] : opaque)
                if (sameIn16Bits(screen.at(x + px, y + py), source.at(cell.x + px, cell.y + py)))
                    matches++;
            if (matches > best) {
                best = matches;
                bestX = x;
                bestY = y;
            }
        }
    long percent = best * 100 / static_cast<long>(opaque.size());
    if (percent >= options.leastPercent) std::printf("%d %d %ld\n", bestX, bestY, percent);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) die("compose | match | diff | find");
    std::string command = argv[1];
    if (command == "compose") return compose(argc, argv);
    if (command == "match") return match(argc, argv);
    if (command == "diff") return diff(argc, argv);
    if (command == "find") return find(argc, argv);
    die("unknown command " + command);
}
