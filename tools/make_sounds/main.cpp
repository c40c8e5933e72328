// Writes the tick sounds, or a stream of one of them at given onsets for testing the
// timing analyser. Every run gives the same bytes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "TickVoices.h"
#include "WavWriter.h"

namespace {

// WriteVoice() and WriteStream() pass an empty WavFormat, whose default rate is 48000 too. The two
// must stay equal, or the sound would play back at another speed and pitch than it was computed
// for.
constexpr int kRate = 48000;

// Returns 2 for the caller to hand on as the exit code, apart from the 1 of a failed write.
int Usage() {
    std::fprintf(stderr,
                 "usage: make_sounds DIR [BELL_DIR]\n"
                 "         writes each tick sound as DIR/NAME.wav (16-bit mono, 48 kHz), and\n"
                 "         the bar's bell as BELL_DIR/Glocke.wav\n"
                 "       make_sounds --stream OUT.wav NAME SECONDS\n"
                 "         writes SECONDS of the tick NAME starting at each onset read from\n"
                 "         standard input (milliseconds, one a line, fractions allowed)\n");
    return 2;
}

bool WriteVoice(const std::string& dir, const synth::Voice& voice) {
    const std::string path = dir + "/" + voice.name + ".wav";
    if (synth::WriteWav(path, {}, synth::Render(voice, kRate))) return true;
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    return false;
}

// Stops at the first file that fails; those written before it stay. An empty `bellDir` skips the
// bell.
int WriteTicks(const std::string& dir, const std::string& bellDir) {
    for (const synth::Voice& voice : synth::TickVoices())
        if (!WriteVoice(dir, voice)) return 1;
    if (!bellDir.empty() && !WriteVoice(bellDir, synth::BellVoice())) return 1;
    return 0;
}

int WriteStream(const std::string& path, const std::string& name, double seconds) {
    const synth::Voice* voice = synth::FindVoice(name);
    // The negated comparison turns away NaN as well as zero and below, and text that atof() reads
    // as 0.
    if (voice == nullptr || !(seconds > 0)) return Usage();
    std::vector<double> onsets;
    // Reading ends at the end of the input or at the first text that is no number; without onsets
    // the file is silent.
    for (double ms; std::cin >> ms;) onsets.push_back(ms);
    // 0.5 seconds give 24000 frames; a tick still sounding there is cut off.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
    if (!synth::WriteWav(path, {}, synth::RenderStream(*voice, kRate, onsets, frames))) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 || (argc == 3 && std::string(argv[1]) != "--stream"))
        return WriteTicks(argv[1], argc == 3 ? argv[2] : "");
    if (argc == 5 && std::string(argv[1]) == "--stream")
        return WriteStream(argv[2], argv[3], std::atof(argv[4]));
    return Usage();
}
