// A sound effect as a readable recipe: layers of simple waveforms shaped by envelopes.
//
// Recipe text, one setting a line, '#' starts a comment:
//   format pcm16|pcm8|ima_adpcm     rate 44100|22050     duration SECONDS     peak DBFS
//   layer                            starts a layer; its settings follow until the next one
//     wave square|triangle|saw|noise|sine
//     duty 0.1..0.9                  square waves only
//     pitch ENVELOPE                 Hz; for noise, how often a new random value is drawn
//     volume ENVELOPE                0..1, must start and end at 0 so nothing clicks
//     lowpass ENVELOPE / highpass ENVELOPE   cut-off in Hz
//     start SECONDS   level 0..1   seed N
// An ENVELOPE is a single number or breakpoints TIME:VALUE in rising time (seconds from the
// layer's start); between them pitch and cut-offs glide evenly in octaves, volume in a line.
#pragma once

#include <string>
#include <vector>

#include "tools/make_assets/wave_writer.h"

namespace assets {

struct Breakpoint {
    double time = 0;
    double value = 0;
};

struct Envelope {
    std::vector<Breakpoint> points;  // empty: not set
    bool empty() const { return points.empty(); }
    double at(double time, bool inOctaves) const;
};

enum class Waveform { Square, Triangle, Saw, Noise, Sine };

struct SoundLayer {
    Waveform wave = Waveform::Sine;
    double duty = 0.5;
    Envelope pitch;
    Envelope volume;
    Envelope lowpass;
    Envelope highpass;
    double start = 0;
    double level = 1;
    unsigned seed = 1;
};

struct SoundRecipe {
    WaveEncoding encoding = WaveEncoding::Pcm16;
    int sampleRate = 44100;
    double duration = 0;
    double peakDb = -3;
    std::vector<SoundLayer> layers;
};

// Parses a recipe; on a fault returns false with error set to "line N: what is wrong".
bool parseSoundRecipe(const std::string& text, SoundRecipe& recipe, std::string& error);

}  // namespace assets
