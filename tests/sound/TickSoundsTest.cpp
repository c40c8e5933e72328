#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TickVoices.h"
#include "WavWriter.h"

// In the voice's own namespace, where GoogleTest's printer finds it.
namespace synth {
void PrintTo(const Voice& voice, std::ostream* out) { *out << voice.name; }
}  // namespace synth

namespace {

void ExpectShippedAsGenerated(const std::string& dir, const synth::Voice& voice) {
    std::ifstream file(dir + "/" + voice.name + ".wav", std::ios::binary);
    ASSERT_TRUE(file) << voice.name;
    const std::vector<unsigned char> shipped{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(shipped, synth::WavBytes({}, synth::Render(voice, 48000)))
        << "regenerate with: make_sounds sound/ticks sound/bell";
}

class TickSoundTest : public ::testing::TestWithParam<synth::Voice> {};

TEST_P(TickSoundTest, TheShippedFileIsWhatTheGeneratorMakes) {
    ExpectShippedAsGenerated(TICKS_DIR, GetParam());
}

TEST_P(TickSoundTest, IsShortStartsAtOnceAndFadesOutToSilence) {
    const std::vector<double> s = synth::Render(GetParam(), 48000);
    EXPECT_LT(s.size(), 48000 * 80 / 1000u);
    // Heard from the first sample on, loud within a quarter of a millisecond.
    EXPECT_GT(std::abs(s[0]), 0.01);
    double early = 0;
    for (int i = 0; i < 12; ++i) early = std::max(early, std::abs(s[i]));
    EXPECT_GT(early, 0.3 * GetParam().peak);
    // No step at the end: it fades to silence over its last milliseconds.
    EXPECT_LT(std::abs(s.back()), 0.001);
    for (std::size_t i = s.size() - 48; i < s.size(); ++i) ASSERT_LT(std::abs(s[i]), 0.01) << i;
    double peak = 0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    EXPECT_NEAR(peak, GetParam().peak, 1e-9);
    EXPECT_LT(peak, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Voices, TickSoundTest, ::testing::ValuesIn(synth::TickVoices()),
                         [](const auto& row) { return CaseName(row.param.name); });

TEST(TickSoundsTest, KlackIsAmongThem) { EXPECT_NE(synth::FindVoice("Klack"), nullptr); }

// The bell ships apart from the ticks, so the sound list stays as it is; it is quieter than the
// ticks and rises more slowly, so a tick it rings with keeps its own onset, and it fades out
// within a beat at the start-up tempo.
TEST(BellSoundTest, ShipsApartFromTheTicksQuieterAndSofterInItsOnset) {
    const synth::Voice& bell = synth::BellVoice();
    ExpectShippedAsGenerated(BELL_DIR, bell);
    EXPECT_FALSE(std::ifstream(std::string(TICKS_DIR) + "/" + bell.name + ".wav"));
    for (const synth::Voice& tick : synth::TickVoices()) EXPECT_NE(tick.name, bell.name);
    const std::vector<double> s = synth::Render(bell, 48000);
    const std::vector<double> klack = synth::Render(*synth::FindVoice("Klack"), 48000);
    double bellEarly = 0, klackEarly = 0;  // within the first quarter of a millisecond
    for (int i = 0; i < 12; ++i) {
        bellEarly = std::max(bellEarly, std::abs(s[i]));
        klackEarly = std::max(klackEarly, std::abs(klack[i]));
    }
    EXPECT_LT(bellEarly, 0.2 * klackEarly);
    double peak = 0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    EXPECT_LT(peak, synth::FindVoice("Klack")->peak);
    EXPECT_LT(s.size(), 48000u * 480 / 1000);
    EXPECT_LT(std::abs(s.back()), 0.001);
}

// The analyser's test streams place each tick to a fraction of a sample.
TEST(TickStreamTest, StreamsHoldEachTickAtItsOnset) {
    const synth::Voice& voice = *synth::FindVoice("Klack");
    const std::vector<double> alone = synth::Render(voice, 48000);
    const double scale = alone[0] / synth::VoiceAt(voice, 0);
    const std::vector<double> stream = synth::RenderStream(voice, 48000, {0.0, 250.0}, 48000);
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_NEAR(stream[i], alone[i], 1e-9) << i;
        ASSERT_NEAR(stream[12000 + i], alone[i], 1e-9) << i;
    }
    // Half a sample after sample 4800: silence there, then the tick sampled between its samples.
    const std::vector<double> half = synth::RenderStream(voice, 48000, {100.0 + 0.5 / 48}, 48000);
    EXPECT_EQ(half[4800], 0.0);
    for (std::size_t k = 0; k + 1 < alone.size(); ++k)
        ASSERT_NEAR(half[4801 + k],
                    scale * synth::VoiceAt(voice, (static_cast<double>(k) + 0.5) / 48), 1e-9)
            << k;
}

}  // namespace
