/*
 * Renders each layer sample by sample and adds it to a shared mix, which is then faded at the ends
 * and scaled to the requested peak. For each sample the oscillator runs first, then the optional
 * low-pass and high-pass filters, then volume and level. Phase, noise and filter memory live in a
 * LayerVoice made afresh for each layer, so samples must be produced in order and one at a time.
 * The recipe is expected to have passed parseSoundRecipe, since a layer's volume is read without a
 * test for emptiness.
 */
#include "tools/make_assets/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace assets {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Softens the jump of a square or saw edge within one sample of it, which keeps high notes from
// folding back as harsh aliases.
double edgeCorrection(double phase, double step) {
    // Just after the wrap the result climbs from -1 at phase 0 to 0 one step later; just before
    // the wrap it climbs from 0 to 1. Subtracted from a saw, it brings both sides of the jump to 0
    // at the edge.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// A xorshift generator whose state must never be zero, because shifts and xors would then yield
// zero for ever. Results lie between -1 and 1, and held keeps the last draw for pitched noise.
struct NoiseSource {
    std::uint32_t state;
    double held = 0;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1;
    }
};

// One-pole filters; two in a row give a gentler, rounder slope than one.
struct OnePole {
    double state = 0;
    double lowpass(double input, double cutoff, double rate) {
        // k is the share of the remaining distance covered in one sample, so it depends on the
        // rate. The cut-off is capped at 0.45 of the rate, which at 22050 means 9922.5 Hz.
        const double k = 1 - std::exp(-kTwoPi * std::min(cutoff, rate * 0.45) / rate);
        state += k * (input - state);
        return state;
    }
};

struct LayerVoice {
    double phase = 0;
    NoiseSource noise;
    OnePole low1, low2, high1, high2;

    double oscillate(const SoundLayer& layer, double frequency, double rate) {
        const double step = frequency / rate;
        double value = 0;
        switch (layer.wave) {
            case Waveform::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Waveform::Triangle:
                value = 1 - 4 * std::abs(phase - 0.5);
                break;
            case Waveform::Saw:
                value = 2 * phase - 1 - edgeCorrection(phase, step);
                break;
            case Waveform::Square: {
                // This is the phase measured from the falling edge, wrapped into 0 to 1. With duty
                // 0.25, phase 0.25 gives 1.0 and wraps to 0, so the second correction lands on
                // that edge.
                double shifted = phase + 1 - layer.duty;
                shifted -= std::floor(shifted);
                value = (phase < layer.duty ? 1 : -1) + edgeCorrection(phase, step) -
                        edgeCorrection(shifted, step);
                break;
            }
            case Waveform::Noise:
                if (layer.pitch.empty()) return noise.next();
                // A new value is drawn only when the phase is about to wrap: a pitch of 441 at
                // rate 44100 holds each one for about 100 samples. Until the first wrap, held is 0
                // and the layer is silent.
                if (phase + step >= 1) noise.held = noise.next();
                value = noise.held;
                break;
        }
        phase += step;
        phase -= std::floor(phase);
        return value;
    }
};

}  // namespace

std::vector<float> synthesiseSound(const SoundRecipe& recipe) {
    const double rate = recipe.sampleRate;
    const auto length = static_cast<std::size_t>(std::lround(recipe.duration * rate));
    std::vector<double> mix(length, 0.0);
    for (const SoundLayer& layer : recipe.layers) {
        LayerVoice voice;
        // Setting the lowest bit keeps the state from being zero, whatever the seed.
        voice.noise.state = layer.seed * 2654435761u | 1u;
        const auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
        for (std::size_t i = first; i < length; ++i) {
            const double t = static_cast<double>(i - first) / rate;
            // Only noise may lack a pitch, and oscillate then returns a fresh value before using
            // this frequency for the phase.
            const double frequency = layer.pitch.empty() ? rate : layer.pitch.at(t, true);
            double value = voice.oscillate(layer, frequency, rate);
            if (!layer.lowpass.empty()) {
                const double cutoff = layer.lowpass.at(t, true);
                value = voice.low2.lowpass(voice.low1.lowpass(value, cutoff, rate), cutoff, rate);
            }
            if (!layer.highpass.empty()) {
                const double cutoff = layer.highpass.at(t, true);
                // Subtracting the low-passed signal leaves the high part; the second pass does the
                // same to that result.
                value -= voice.high1.lowpass(value, cutoff, rate);
                value -= voice.high2.lowpass(value, cutoff, rate);
            }
            mix[i] += value * layer.volume.at(t, false) * layer.level;
        }
    }
    // Short ramps at both ends guard against a click even where a layer is cut off by the end.
    const std::size_t rampIn = static_cast<std::size_t>(rate * 0.002);
    const std::size_t rampOut = static_cast<std::size_t>(rate * 0.006);
    for (std::size_t i = 0; i < length; ++i) {
        double gain = 1;
        if (i < rampIn) gain = static_cast<double>(i) / static_cast<double>(rampIn);
        // The last sample gets gain 0. At 44100 the ramps last 88 and 264 samples, and in a sound
        // short enough for them to overlap the smaller gain wins.
        if (length - 1 - i < rampOut) {
            gain =
                std::min(gain, static_cast<double>(length - 1 - i) / static_cast<double>(rampOut));
        }
        mix[i] *= gain;
    }
    double loudest = 0;
    for (double value : mix) loudest = std::max(loudest, std::abs(value));
    // A peak of -3 dB is a factor of about 0.708, so a loudest value of 2 gives a scale of 0.354.
    // A silent mix gets 0, which avoids dividing by zero.
    const double scale = loudest > 0 ? std::pow(10.0, recipe.peakDb / 20) / loudest : 0;
    std::vector<float> samples;
    samples.reserve(length);
    for (double value : mix) samples.push_back(static_cast<float>(value * scale));
    return samples;
}

}  // namespace assets
