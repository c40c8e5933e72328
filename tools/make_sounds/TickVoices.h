#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace synth {

// One resonance of a struck body: a cosine that dies away exponentially.
struct Mode {
    double hz;
    double amplitude;
    double decayMs;  // time to fall to 1/e; infinite for a steady tone
};

// A tick sound as a function of time: its modes under an attack that starts at `onsetLevel`
// of full strength at the very first sample, and a raised-cosine fade to exactly zero over the
// last `fadeMs`, so the sound neither waits before it begins nor clicks where it ends.
struct Voice {
    std::string name;
    std::vector<Mode> modes;
    double onsetLevel;
    double attackMs;
    double lengthMs;
    double fadeMs;
    double peak;  // loudest sample, as a fraction of full scale
};

// The ticks shipped beside the program.
const std::vector<Voice>& TickVoices();
// The bell that marks a bar's first beat, mixed in with the tick: shipped apart from the ticks,
// so it is no choice of the sound list.
const Voice& BellVoice();
// nullptr when no voice has that name.
const Voice* FindVoice(const std::string& name);

// The voice `tMs` after its onset, before scaling to its peak; 0 outside its length.
double VoiceAt(const Voice& voice, double tMs);

// The voice from its onset at sample 0, scaled so its loudest sample is voice.peak.
std::vector<double> Render(const Voice& voice, int rate);

// `frames` samples of silence with the voice, scaled as by Render(), starting at each onset
// (milliseconds from the first sample; fractions of a sample are kept).
std::vector<double> RenderStream(const Voice& voice, int rate, const std::vector<double>& onsetsMs,
                                 std::size_t frames);

}  // namespace synth
