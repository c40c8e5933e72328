#include "platform/ServerLatency.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using platform::SoundServer;

struct LatencyCase {
    const char* setting;  // nullptr: unset
    SoundServer server;
    int ms;
    bool replaced;
};
// "setting 80, pulseaudio": what the user set, and the server that answered.
void PrintTo(const LatencyCase& c, std::ostream* out) {
    if (c.setting == nullptr)
        *out << "no setting";
    else if (*c.setting == '\0')
        *out << "empty setting";
    else
        *out << "setting " << c.setting;
    switch (c.server) {
        case SoundServer::kPulseAudio:
            *out << ", pulseaudio";
            break;
        case SoundServer::kPipeWire:
            *out << ", pipewire";
            break;
        case SoundServer::kUnknown:
            *out << ", unknown server";
            break;
    }
}

class ServerLatencyChoice : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(ServerLatencyChoice, KeepsTheRequestWithinWhatWorks) {
    const LatencyCase& c = GetParam();
    const platform::ServerLatency got = platform::ChooseServerLatency(c.setting, c.server);
    const auto* what = c.setting ? c.setting : "unset";
    EXPECT_EQ(got.ms, c.ms) << what << " " << static_cast<int>(c.server);
    EXPECT_EQ(got.replaced, c.replaced) << what << " " << static_cast<int>(c.server);
}

constexpr auto kPulse = SoundServer::kPulseAudio;
constexpr auto kPipe = SoundServer::kPipeWire;
constexpr auto kUnknown = SoundServer::kUnknown;

INSTANTIATE_TEST_SUITE_P(
    Settings, ServerLatencyChoice,
    ::testing::Values(LatencyCase{nullptr, kPulse, 160, false},
                      LatencyCase{"80", kPulse, 80, false}, LatencyCase{"40", kPulse, 40, false},
                      LatencyCase{"200", kPulse, 200, false}, LatencyCase{"abc", kPulse, 160, true},
                      LatencyCase{"", kPulse, 160, true}, LatencyCase{"0", kPulse, 160, true},
                      LatencyCase{"-5", kPulse, 160, true}, LatencyCase{"12x", kPulse, 160, true},
                      LatencyCase{"1", kPulse, 40, true}, LatencyCase{"250", kPulse, 200, true},
                      LatencyCase{"1000", kPulse, 200, true},
                      LatencyCase{"100000", kPulse, 200, true},
                      LatencyCase{"99999999999999999999", kPulse, 160, true},
                      // Where PipeWire, or a server that did not say, answers: no more than 80 ms
                      // of the user's; PipeWire with none set, the program's own buffers' 128.
                      LatencyCase{nullptr, kPipe, 128, false}, LatencyCase{"60", kPipe, 60, false},
                      LatencyCase{"80", kPipe, 80, false}, LatencyCase{"100", kPipe, 80, true},
                      LatencyCase{"1000", kPipe, 80, true}, LatencyCase{"abc", kPipe, 80, true},
                      LatencyCase{"1", kPipe, 40, true}, LatencyCase{nullptr, kUnknown, 80, false},
                      LatencyCase{"160", kUnknown, 80, true}));

// The figures a PulseAudio server logged for each latency ("Final latency 160.00 ms = 60.00 ms
// + 2*20.00 ms + 60.00 ms": the output's 60 ms, two requests and the rest of the queue).
struct BuffersCase {
    int latencyMs;
    int queueMs;
    int requestMs;
    int blockMs;
};
void PrintTo(const BuffersCase& c, std::ostream* out) { *out << "latency " << c.latencyMs; }

class StreamBuffersOfALatency : public ::testing::TestWithParam<BuffersCase> {};

TEST_P(StreamBuffersOfALatency, AreWhatTheServerGrants) {
    const BuffersCase& c = GetParam();
    const platform::StreamBuffers expected = platform::ExpectedBuffers(c.latencyMs * 48, 48000);
    EXPECT_EQ(expected.queueFrames, c.queueMs * 48) << c.latencyMs;
    EXPECT_EQ(expected.requestFrames, c.requestMs * 48) << c.latencyMs;
    EXPECT_EQ(expected.blockFrames, c.blockMs * 48) << c.latencyMs;
    // Read back from what was granted, the same.
    const platform::StreamBuffers granted =
        platform::GrantedBuffers(c.latencyMs * 48, c.queueMs * 48, c.requestMs * 48);
    EXPECT_EQ(granted.queueFrames, expected.queueFrames) << c.latencyMs;
    EXPECT_EQ(granted.requestFrames, expected.requestFrames) << c.latencyMs;
    EXPECT_EQ(granted.blockFrames, expected.blockFrames) << c.latencyMs;
}

INSTANTIATE_TEST_SUITE_P(Latencies, StreamBuffersOfALatency,
                         ::testing::Values(BuffersCase{40, 30, 10, 10}, BuffersCase{80, 60, 20, 20},
                                           BuffersCase{160, 100, 20, 60},
                                           BuffersCase{200, 120, 20, 80}));

// Only PipeWire with no latency of the user's gets the program's own buffers, which a
// PULSE_LATENCY_MSEC set would replace.
TEST(OwnBuffers, OnlyOnPipeWireWithNoLatencySet) {
    EXPECT_TRUE(platform::OwnBuffers(nullptr, kPipe));
    for (const char* setting : {"80", "60", "abc", ""})
        EXPECT_FALSE(platform::OwnBuffers(setting, kPipe));
    EXPECT_FALSE(platform::OwnBuffers(nullptr, kPulse));
    EXPECT_FALSE(platform::OwnBuffers(nullptr, kUnknown));
}

// Buffered frames are written over on PulseAudio whatever its latency, and on PipeWire only
// with the program's own buffers; never on a server that did not say what it is.
TEST(WritesOver, PulseAudioAndPipeWireWithItsOwnBuffers) {
    for (const char* setting : {static_cast<const char*>(nullptr), "80", "200", "abc"})
        EXPECT_TRUE(platform::WritesOver(setting, kPulse)) << (setting ? setting : "unset");
    EXPECT_TRUE(platform::WritesOver(nullptr, kPipe));
    for (const char* setting : {"80", "40", "abc"})
        EXPECT_FALSE(platform::WritesOver(setting, kPipe)) << setting;
    EXPECT_FALSE(platform::WritesOver(nullptr, kUnknown));
    EXPECT_FALSE(platform::WritesOver("80", kUnknown));
}

// PipeWire's pulse server gives the stream half of what its latency holds beyond two requests
// as its quantum and grants the queue the rest: 6144 frames asked with requests of 1024 make
// (6144 - 2048) / 2 = 2048, PipeWire's largest quantum by default and gtick's, and a queue of
// 4096; each quantum is filled by two whole requests.
TEST(PipeWireBuffers, RunTheGraphAtTwoThousandFortyEightFrames) {
    const platform::StreamBuffers own = platform::PipeWireBuffers();
    EXPECT_EQ(own.queueFrames + own.blockFrames, 6144);
    EXPECT_EQ(own.requestFrames, 1024);
    EXPECT_EQ(own.blockFrames, 2048);
    EXPECT_EQ(own.queueFrames, 4096);
    const platform::StreamBuffers granted = platform::GrantedBuffers(6144, 4096, 1024);
    EXPECT_EQ(granted.blockFrames, 2048);
    EXPECT_EQ(granted.requestFrames, 1024);
    EXPECT_EQ(granted.queueFrames, 4096);
}

// A server that grants otherwise (another server, a sink with a latency range of its own): the
// block is never less than a request nor more than the queue, and nothing is zero.
TEST(StreamBuffersGranted, StayWithinTheQueue) {
    const platform::StreamBuffers all = platform::GrantedBuffers(9600, 9600, 960);
    EXPECT_EQ(all.blockFrames, 960);
    const platform::StreamBuffers more = platform::GrantedBuffers(9600, 1920, 960);
    EXPECT_EQ(more.blockFrames, 1920);
    const platform::StreamBuffers none = platform::GrantedBuffers(9600, 0, 0);
    EXPECT_EQ(none.requestFrames, 1);
    EXPECT_EQ(none.queueFrames, 1);
    EXPECT_EQ(none.blockFrames, 1);
}

}  // namespace
