#include "TickVoices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace synth {

namespace {
// Dividing by infinity gives 0, so the decay factor in VoiceAt stays exp(0) = 1.
constexpr double kSteady = std::numeric_limits<double>::infinity();

// Rounded up so that a partial last frame is kept; 40 ms at 48000 Hz is 1920 frames.
std::size_t FramesOf(const Voice& voice, int rate) {
    return static_cast<std::size_t>(std::ceil(voice.lengthMs * rate / 1000.0));
}

// Measures the samples Render would produce, at this rate. The voice needs at least one non-zero
// sample, as the loudest is the divisor.
double ScaleOf(const Voice& voice, int rate) {
    double loudest = 0;
    for (std::size_t n = 0; n < FramesOf(voice, rate); ++n)
        loudest =
            std::max(loudest, std::abs(VoiceAt(voice, static_cast<double>(n) * 1000.0 / rate)));
    return voice.peak / loudest;
}
}  // namespace

const std::vector<Voice>& TickVoices() {
    // Built once and kept until the program ends, so the pointers FindVoice returns stay valid.
    static const std::vector<Voice> voices = {
        // A dry wooden click: bright, inharmonic and over within a few milliseconds.
        {"Klack",
         {{2350, 1.0, 4.0}, {3910, 0.55, 2.2}, {5630, 0.35, 1.1}, {1180, 0.30, 7.0}},
         0.30,
         0.15,
         40,
         12,
         0.70},
        // A hollow wood block: a lower pitch that rings a little longer.
        {"Holzblock",
         {{880, 1.0, 11.0}, {2430, 0.45, 5.0}, {4120, 0.20, 1.8}},
         0.30,
         0.20,
         70,
         20,
         0.70},
        // A high electronic beep: a steady tone with a soft edge on both ends.
        {"Piep", {{2000, 1.0, kSteady}}, 0.05, 0.40, 50, 12, 0.50},
        // A soft rim click: short, high and quiet.
        {"Rand",
         {{3200, 0.60, 1.5}, {5300, 0.40, 0.8}, {1700, 0.25, 3.0}},
         0.30,
         0.10,
         25,
         8,
         0.35},
    };
    return voices;
}

const Voice& BellVoice() {
    // A small struck bell: the partials of a bell over 1568 Hz (hum, prime, minor third, fifth,
    // octave), the higher ones dying first. Its strike rises over a millisecond, so the tick it
    // sounds with keeps the sharper onset.
    static const Voice bell{"Glocke",
                            {{784, 0.35, 260},
                             {1568, 1.0, 200},
                             {1882, 0.45, 140},
                             {2352, 0.30, 110},
                             {3136, 0.40, 80},
                             {4190, 0.20, 45}},
                            0.05,
                            0.6,
                            420,
                            80,
                            0.30};
    return bell;
}

const Voice* FindVoice(const std::string& name) {
    for (const Voice& voice : TickVoices())
        if (voice.name == name) return &voice;
    return name == BellVoice().name ? &BellVoice() : nullptr;
}

double VoiceAt(const Voice& voice, double tMs) {
    if (tMs < 0 || tMs >= voice.lengthMs) return 0;
    double sum = 0;
    for (const Mode& mode : voice.modes)
        sum += mode.amplitude * std::exp(-tMs / mode.decayMs) *
               std::cos(2 * std::numbers::pi * mode.hz * tMs / 1000.0);
    // For an onset level of 0.30 this starts at 0.30 and reaches about 0.74 after attackMs.
    const double attack = 1 - (1 - voice.onsetLevel) * std::exp(-tMs / voice.attackMs);
    const double fadeStart = voice.lengthMs - voice.fadeMs;
    // With 40 ms of length and 12 of fade, the gain is 1 until 28 ms, 0.5 at 34 and 0 at 40.
    const double fade =
        tMs < fadeStart ? 1
                        : 0.5 * (1 + std::cos(std::numbers::pi * (tMs - fadeStart) / voice.fadeMs));
    return sum * attack * fade;
}

std::vector<double> Render(const Voice& voice, int rate) {
    const double scale = ScaleOf(voice, rate);
    std::vector<double> out(FramesOf(voice, rate));
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = scale * VoiceAt(voice, static_cast<double>(n) * 1000.0 / rate);
    return out;
}

std::vector<double> RenderStream(const Voice& voice, int rate, const std::vector<double>& onsetsMs,
                                 std::size_t frames) {
    const double scale = ScaleOf(voice, rate);
    std::vector<double> out(frames, 0.0);
    for (double onset : onsetsMs) {
        // The first sample at or after the onset. An onset of 10.01 ms at 48000 Hz falls at
        // 480.48, so sample 481 reads the voice about 0.011 ms in.
        const double first = std::ceil(onset * rate / 1000.0);
        const double last = std::floor((onset + voice.lengthMs) * rate / 1000.0);
        // An onset before 0 enters partway through the voice, and one near the end is cut off.
        // Overlapping ticks add up and may exceed the peak.
        for (double n = std::max(first, 0.0); n <= last && n < static_cast<double>(frames); ++n)
            out[static_cast<std::size_t>(n)] += scale * VoiceAt(voice, n * 1000.0 / rate - onset);
    }
    return out;
}

}  // namespace synth
