/*
 * Runs the probe against a sound server that a shell script starts, strips of its sink and stops,
 * and checks the two name-reading helpers without a server. The fixture points PULSE_SERVER at a
 * socket in its own temporary folder, so the probe meets the test's server and not the desktop's.
 * Each test calls StartServer itself, which lets the give-up test begin with nobody there to
 * answer.
 */
#include "platform/SoundServerProbe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "SoundFiles.h"
#include "platform/MonotonicClock.h"

namespace {

using platform::ProbeSoundServer;
using platform::SoundServer;

// What scripts/lib/soundserver.sh starts on this machine.
SoundServer Installed() {
    std::array<char, 64> kind{};
    FILE* out = popen("'" SOUNDSERVER "' kind", "r");
    const bool read = out != nullptr && std::fgets(kind.data(), kind.size(), out) != nullptr;
    if (out != nullptr) pclose(out);
    if (!read) return SoundServer::kUnknown;
    // fgets keeps the newline, so only the beginning of the line is compared; any other answer
    // counts as PulseAudio.
    return std::string(kind.data()).starts_with("pipewire") ? SoundServer::kPipeWire
                                                            : SoundServer::kPulseAudio;
}

class SoundServerProbe : public ::testing::Test {
  protected:
    void SetUp() override { setenv("PULSE_SERVER", ("unix:" + Server() + "native").c_str(), 1); }
    void TearDown() override {
        // A process held by SIGSTOP does not act on an ordinary terminate signal until it is
        // continued, so it is woken before the stop command. The check matters: kill with pid 0
        // would signal the test's whole process group.
        if (server_ > 0) ::kill(server_, SIGCONT);
        EXPECT_EQ(std::system(("'" SOUNDSERVER "' stop " + Server()).c_str()), 0);
        unsetenv("PULSE_SERVER");
    }
    void StartServer() {
        ASSERT_EQ(std::system(("'" SOUNDSERVER "' start " + Server()).c_str()), 0);
        std::ifstream(Server() + "server.pid") >> server_;
        ASSERT_GT(server_, 0);
    }
    std::string Server() const { return folder.Path() + "server/"; }

    TempFolder folder;
    pid_t server_ = 0;
};

TEST_F(SoundServerProbe, NamesTheServerThatAnswersAndWhetherItHasASink) {
    StartServer();
    EXPECT_EQ(ProbeSoundServer(2000).server, Installed());
    EXPECT_TRUE(ProbeSoundServer(2000).hasSink);
    ASSERT_EQ(std::system(("'" SOUNDSERVER "' sink " + Server() + " off").c_str()), 0);
    const platform::ProbedServer sinkless = ProbeSoundServer(2000);
    EXPECT_EQ(sinkless.server, Installed());
    EXPECT_FALSE(sinkless.hasSink);
}

// The default sink's names of a server without a sink that sounds: none, PipeWire 1.x's
// placeholder, and the null sink either server puts in place of the last one gone.
TEST(NamesASink, OnlyASinkOfItsOwn) {
    for (const char* none : {static_cast<const char*>(nullptr), "", "@DEFAULT_SINK@", "auto_null"})
        EXPECT_FALSE(platform::NamesASink(none)) << (none != nullptr ? none : "(null)");
    // The last name shows that auto_null is compared as a whole name, not as a beginning.
    for (const char* sink : {"ticks", "alsa_output.pci-0000_00_1f.3.analog-stereo", "auto_null2"})
        EXPECT_TRUE(platform::NamesASink(sink)) << sink;
}

// What servers call themselves: PipeWire's pulse server names PipeWire after PulseAudio.
TEST(ServerOfName, TellsPipeWiresPulseServerFromPulseAudio) {
    EXPECT_EQ(platform::ServerOfName("PulseAudio (on PipeWire 1.4.2)"), SoundServer::kPipeWire);
    EXPECT_EQ(platform::ServerOfName("PulseAudio (on PipeWire 0.3.65)"), SoundServer::kPipeWire);
    EXPECT_EQ(platform::ServerOfName("pulseaudio"), SoundServer::kPulseAudio);
    EXPECT_EQ(platform::ServerOfName(nullptr), SoundServer::kUnknown);
}

// None there, or one that stopped answering: unknown, and no longer than the time given.
TEST_F(SoundServerProbe, GivesUpOnAServerThatDoesNotAnswer) {
    // No server yet: that has to be noticed early, in under half of the 2000 ms allowed.
    const double before = platform::MonotonicMs();
    EXPECT_EQ(ProbeSoundServer(2000).server, SoundServer::kUnknown);
    EXPECT_LT(platform::MonotonicMs() - before, 1000);

    StartServer();
    ::kill(server_, SIGSTOP);
    const double stopped = platform::MonotonicMs();
    EXPECT_EQ(ProbeSoundServer(300).server, SoundServer::kUnknown);
    const double took = platform::MonotonicMs() - stopped;
    // A stopped server must use up the wait of 300 ms, less some slack; the upper bound leaves
    // room for a busy machine.
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 1500);
}

}  // namespace
