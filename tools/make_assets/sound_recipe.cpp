/*
 * Turns recipe text into a SoundRecipe and evaluates the envelopes it contains. parseSoundRecipe
 * splits the text into lines and words and hands each line to applySoundSetting, which changes
 * either the recipe or its newest layer. Order therefore matters: a layer setting belongs to the
 * last "layer" line above it. The helpers report faults by throwing ParseError, which
 * parseSoundRecipe turns into a numbered message. The ranges enforced while parsing are what
 * Envelope::at relies on later.
 */
#include "tools/make_assets/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assets {
namespace {

// Carries a fault from any helper up to parseSoundRecipe. It does not derive from std::exception,
// so a handler for that type would miss it.
struct ParseError {
    std::string message;
};

// The whole word must be used up, so "12x" fails because strtod stops at the x. An empty word
// needs its own test, since strtod would stop at the terminator and return 0. The finite test
// refuses "inf", "nan" and overflows such as 1e999.
double parseNumber(const std::string& word, const char* what) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(value)) {
        throw ParseError{std::string(what) + ": '" + word + "' is no number"};
    }
    return value;
}

// Both bounds are allowed values. The comparisons can be trusted to catch everything outside
// because parseNumber has already refused NaN.
double parseInRange(const std::string& word, const char* what, double low, double high) {
    const double value = parseNumber(word, what);
    if (value < low || value > high) {
        std::ostringstream message;
        message << what << " " << word << " is outside " << low << " to " << high;
        throw ParseError{message.str()};
    }
    return value;
}

// words[0] is the setting's name, so values start at index 1. A lone number becomes one point at
// time 0, which Envelope::at then returns for every time.
Envelope parseEnvelope(const std::vector<std::string>& words, const char* what, double low,
                       double high) {
    if (words.size() < 2) throw ParseError{std::string(what) + " needs a value"};
    Envelope envelope;
    if (words.size() == 2 && words[1].find(':') == std::string::npos) {
        envelope.points.push_back({0, parseInRange(words[1], what, low, high)});
        return envelope;
    }
    // Each word must now be a pair: "0.1:440" gives time 0.1 and value 440. Plain numbers in a
    // row, such as "440 880", are refused, and so is a pair with one side empty.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::size_t colon = words[i].find(':');
        if (colon == std::string::npos) {
            throw ParseError{std::string(what) + ": '" + words[i] + "' is no TIME:VALUE"};
        }
        const double time = parseInRange(words[i].substr(0, colon), "time", 0, 10);
        const double value = parseInRange(words[i].substr(colon + 1), what, low, high);
        // Envelope::at finds its segment by binary search, which needs the points sorted by time.
        // Equal times are refused too.
        if (!envelope.points.empty() && time <= envelope.points.back().time) {
            throw ParseError{std::string(what) + ": times must rise"};
        }
        envelope.points.push_back({time, value});
    }
    return envelope;
}

Waveform parseWaveform(const std::string& name) {
    if (name == "square") return Waveform::Square;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "saw") return Waveform::Saw;
    if (name == "noise") return Waveform::Noise;
    if (name == "sine") return Waveform::Sine;
    throw ParseError{"unknown wave '" + name + "'"};
}

WaveEncoding parseEncoding(const std::string& name) {
    if (name == "pcm16") return WaveEncoding::Pcm16;
    if (name == "pcm8") return WaveEncoding::Pcm8;
    if (name == "ima_adpcm") return WaveEncoding::ImaAdpcm;
    throw ParseError{"unknown format '" + name + "'"};
}

// Runs only once a layer's settings are complete: when the next layer begins, or after the last
// line. A constant volume fails because two points are required, and both end values must be
// exactly 0. Noise may go without a pitch.
void checkLayer(const SoundLayer& layer) {
    if (layer.volume.empty()) throw ParseError{"layer without volume"};
    if (layer.wave != Waveform::Noise && layer.pitch.empty()) {
        throw ParseError{"layer without pitch"};
    }
    if (layer.volume.points.size() < 2 || layer.volume.points.front().value != 0 ||
        layer.volume.points.back().value != 0) {
        throw ParseError{"volume must rise from 0 and fall back to 0 (no clicks)"};
    }
}

// Expects at least one word. Recipe-wide keys are tested first, so they are accepted even between
// layer settings, and repeating a key replaces its earlier value.
void applySoundSetting(SoundRecipe& recipe, const std::vector<std::string>& words) {
    const std::string& key = words[0];
    const auto single = [&]() -> const std::string& {
        if (words.size() != 2) throw ParseError{key + " takes one value"};
        return words[1];
    };
    if (key == "layer") {
        if (words.size() != 1) throw ParseError{"layer takes no value"};
        // The previous layer is checked only now, so its fault is reported with the line number of
        // this new "layer" line.
        if (!recipe.layers.empty()) checkLayer(recipe.layers.back());
        recipe.layers.emplace_back();
        // The default seed is the layer's position, 1 for the first and 2 for the second, so that
        // noise layers do not all start from the same seed.
        recipe.layers.back().seed = static_cast<unsigned>(recipe.layers.size());
        return;
    }
    if (key == "format") {
        recipe.encoding = parseEncoding(single());
        return;
    }
    if (key == "rate") {
        const double rate = parseNumber(single(), "rate");
        if (rate != 44100 && rate != 22050) throw ParseError{"rate must be 44100 or 22050"};
        recipe.sampleRate = static_cast<int>(rate);
        return;
    }
    if (key == "duration") {
        recipe.duration = parseInRange(single(), "duration", 0.01, 5);
        return;
    }
    if (key == "peak") {
        recipe.peakDb = parseInRange(single(), "peak", -30, -0.1);
        return;
    }
    if (recipe.layers.empty()) throw ParseError{"'" + key + "' before the first layer"};
    SoundLayer& layer = recipe.layers.back();
    if (key == "wave") {
        layer.wave = parseWaveform(single());
    } else if (key == "duty") {
        layer.duty = parseInRange(single(), "duty", 0.1, 0.9);
    } else if (key == "pitch") {
        layer.pitch = parseEnvelope(words, "pitch", 10, 20000);
    } else if (key == "volume") {
        layer.volume = parseEnvelope(words, "volume", 0, 1);
    } else if (key == "lowpass") {
        layer.lowpass = parseEnvelope(words, "lowpass", 20, 20000);
    } else if (key == "highpass") {
        layer.highpass = parseEnvelope(words, "highpass", 20, 20000);
    } else if (key == "start") {
        layer.start = parseInRange(single(), "start", 0, 5);
    } else if (key == "level") {
        layer.level = parseInRange(single(), "level", 0, 1);
    } else if (key == "seed") {
        // A fraction is cut off, so 2.7 becomes 2. The lower bound of 1 keeps the result above
        // zero.
        layer.seed = static_cast<unsigned>(parseInRange(single(), "seed", 1, 1e9));
    } else {
        throw ParseError{"unknown setting '" + key + "'"};
    }
}

}  // namespace

// The envelope must not be empty, so callers test empty() first. Before the first point and after
// the last one the nearest value is held.
double Envelope::at(double time, bool inOctaves) const {
    if (time <= points.front().time) return points.front().value;
    if (time >= points.back().time) return points.back().value;
    // This finds the first point later than time. The two returns above guarantee that it exists
    // and that another point stands before it.
    const auto next = std::upper_bound(points.begin(), points.end(), time,
                                       [](double t, const Breakpoint& p) { return t < p.time; });
    const Breakpoint& a = *(next - 1);
    const Breakpoint& b = *next;
    const double share = (time - a.time) / (b.time - a.time);
    // Equal time steps multiply the value by equal factors: halfway from 200 to 800 gives 200 *
    // 4^0.5 = 400, not 500. This needs values above zero, which the lower limits for pitch and
    // cut-offs ensure.
    if (inOctaves) return a.value * std::pow(b.value / a.value, share);
    return a.value + (b.value - a.value) * share;
}

bool parseSoundRecipe(const std::string& text, SoundRecipe& recipe, std::string& error) {
    // Starting from defaults drops whatever the caller had stored. After a failure the recipe may
    // be partly filled.
    recipe = SoundRecipe{};
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    try {
        while (std::getline(lines, line)) {
            ++lineNumber;
            line = line.substr(0, line.find('#'));
            std::istringstream wordStream(line);
            std::vector<std::string> words;
            // Splitting on white space also discards the carriage return of a CRLF line. Blank and
            // comment-only lines yield no words and are skipped.
            for (std::string word; wordStream >> word;) words.push_back(word);
            if (!words.empty()) applySoundSetting(recipe, words);
        }
        // Zero can only mean that no duration was given, as the smallest accepted value is 0.01.
        if (recipe.duration == 0) throw ParseError{"no duration"};
        if (recipe.layers.empty()) throw ParseError{"no layer"};
        checkLayer(recipe.layers.back());
        // Start times are compared only here because the duration may be set after the layers.
        // Faults found after the loop carry the number of the last line read.
        for (const SoundLayer& layer : recipe.layers) {
            if (layer.start >= recipe.duration) throw ParseError{"a layer starts after the end"};
        }
    } catch (const ParseError& fault) {
        error = "line " + std::to_string(lineNumber) + ": " + fault.message;
        return false;
    }
    return true;
}

}  // namespace assets
