#include "sound/TickPlayer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "CaseName.h"
#include "SoundFiles.h"
#include "platform/DefaultAudioOutput.h"
#include "platform/MonotonicClock.h"
#include "platform/PulseAudioOutput.h"
#include "platform/SdlAudioOutput.h"

namespace {

using namespace std::chrono_literals;

double Now() { return platform::MonotonicMs(); }
// A tick at a clock instant only.
platform::TickTime At(double instantMs) { return {instantMs}; }

std::unique_ptr<platform::AudioOutput> Sdl() {
    return std::make_unique<platform::SdlAudioOutput>();
}

// Waits for `done` to hold, for at most `seconds`.
template <typename Done>
bool WaitFor(Done done, double seconds = 5) {
    const double until = platform::MonotonicMs() + seconds * 1000;
    while (!done()) {
        if (platform::MonotonicMs() > until) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The real player on SDL's disk driver, which writes every frame it plays to a file.
class DiskPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        player.Start();
        ASSERT_TRUE(WaitFor([&] { return player.IsOpen(); }));
    }
    void TearDown() override {
        player.Stop();
        EXPECT_TRUE(WaitFor([&] { return !player.IsOpen(); }));
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Stereo 16-bit frames written so far.
    std::int64_t FramesOut() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(output_, ec);
        return ec ? 0 : static_cast<std::int64_t>(size / 4);
    }
    // Lets the device play on until `frames` more frames are out.
    void PlayOn(std::int64_t frames) {
        const std::int64_t until = FramesOut() + frames;
        ASSERT_TRUE(WaitFor([&] { return FramesOut() >= until; }));
    }
    // Left channel of everything written so far.
    std::vector<std::int16_t> Left() const {
        std::ifstream file(output_, std::ios::binary);
        std::vector<std::int16_t> left;
        for (std::int16_t frame[2]; file.read(reinterpret_cast<char*>(frame), sizeof frame);)
            left.push_back(frame[0]);
        return left;
    }
    // A steady 16-bit mono sound of `frames` frames at `level`.
    std::string Sound(const std::string& name, double level, int frames) {
        return folder.Write(name, SteadyWav({}, {level}, frames));
    }

    TempFolder folder;
    sound::TickPlayer player{Sdl()};

  private:
    std::string output_ = folder.Path() + "out.raw";
};

// Runs of equal non-silent samples: where each sound starts, its level and length.
struct Run {
    std::int64_t start;
    std::int16_t level;
    std::int64_t length;
};
std::vector<Run> Runs(const std::vector<std::int16_t>& left) {
    std::vector<Run> runs;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(left.size()); ++i) {
        if (left[i] == 0) continue;
        if (!runs.empty() && runs.back().level == left[i] &&
            runs.back().start + runs.back().length == i)
            ++runs.back().length;
        else
            runs.push_back({i, left[i], 1});
    }
    return runs;
}

TEST_F(DiskPlayerTest, PlaysATickOnceAndThenSilence) {
    player.Play(Sound("a.wav", 0.25, 480), At(Now()));
    PlayOn(4800);
    const auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].level, 8192);
    EXPECT_EQ(runs[0].length, 480);
}

TEST_F(DiskPlayerTest, ANewPlayCutsOffTheSoundPlaying) {
    player.Play(Sound("long.wav", 0.5, 48000), At(Now()));
    ASSERT_TRUE(WaitFor([&] { return !Runs(Left()).empty(); }));
    player.Play(Sound("short.wav", -0.25, 480), At(Now()));
    PlayOn(4800);
    const auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].level, 16384);
    EXPECT_LT(runs[0].length, 48000);
    EXPECT_EQ(runs[1].start, runs[0].start + runs[0].length);
    EXPECT_EQ(runs[1].level, -8192);
    EXPECT_EQ(runs[1].length, 480);
}

// A tick goes to the frame its instant maps to, not to the next buffer after the call.
TEST_F(DiskPlayerTest, TicksAreAsFarApartAsTheirInstants) {
    // The disk driver paces itself with a sleep per buffer, so its frames run slower than the
    // clock, and unevenly on a busy machine; the player follows that, and so does this test.
    const double rateFrom = Now();
    const std::int64_t framesFrom = FramesOut();
    std::this_thread::sleep_for(1s);  // the frame map settles, as before a first START
    const double first = Now();
    player.Play(Sound("a.wav", 0.25, 100), At(first));
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + 20ms);
    // Handed over long before its place: played at once it would be some 3000 frames early.
    player.Play(Sound("b.wav", -0.25, 100), At(first + 87.5));
    PlayOn(9600);
    const double framesPerMs = static_cast<double>(FramesOut() - framesFrom) / (Now() - rateFrom);
    const auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(static_cast<double>(runs[1].start - runs[0].start), 87.5 * framesPerMs, 240);
}

// The first tick of a run goes over before the new stream's frames have a map: it waits for
// the map and goes to the frame its instant maps to, rather than playing at once.
TEST_F(DiskPlayerTest, ATickHandedOverBeforeTheMapWaitsForItsPlace) {
    player.Stop();
    ASSERT_TRUE(WaitFor([&] { return !player.IsOpen(); }));
    const double start = Now();
    player.Start();
    player.Play(Sound("a.wav", 0.25, 480), At(start + 150));
    PlayOn(48000 * 4 / 10);
    const auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 1u);
    // The disk driver runs slower than the clock, and its stream opened a little after START.
    EXPECT_GT(runs[0].start, 48 * 100);
    EXPECT_LT(runs[0].start, 48 * 170);
}

// A voiced tick: the level scales the tick, and the bell is mixed in from its first frame,
// the whole scaled down only where the sum would pass full scale.
TEST_F(DiskPlayerTest, AVoicedTickPlaysAtItsLevelWithTheBellFromItsFirstFrame) {
    player.Play(Sound("half.wav", 0.5, 480), At(Now()), {0.5, "", 1});
    PlayOn(4800);
    auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].level, 8192);
    EXPECT_EQ(runs[0].length, 480);

    const std::string bell = Sound("bell.wav", 0.25, 960);
    player.Play(Sound("tick.wav", 0.25, 480), At(Now()), {1, bell, 0.5});
    PlayOn(4800);
    runs = Runs(Left());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].level, 12288);  // 0.25 + 0.5 * 0.25
    EXPECT_EQ(runs[1].length, 480);
    EXPECT_EQ(runs[2].start, runs[1].start + 480);
    EXPECT_EQ(runs[2].level, 4096);  // the bell rings on
    EXPECT_EQ(runs[2].length, 480);

    // 0.75 + 0.5 would clip: scaled to full scale, the bell's ring in the same proportion.
    player.Play(Sound("loud.wav", 0.75, 480), At(Now()), {1, Sound("b2.wav", 0.5, 960), 1});
    PlayOn(4800);
    runs = Runs(Left());
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[3].level, 32767);
    EXPECT_NEAR(runs[4].level, 32768 * 0.5 / 1.25, 1);
    // A bell that cannot be read leaves the tick alone, at its level.
    player.Play(Sound("t3.wav", 0.5, 480), At(Now()), {0.5, folder.Path() + "none.wav", 1});
    PlayOn(4800);
    runs = Runs(Left());
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[5].level, 8192);
    EXPECT_EQ(runs[5].length, 480);
}

// A bell that cannot be decoded (a broken one of the user's) gives way to the spare, the
// shipped bell, at every bar; it is said once.
TEST_F(DiskPlayerTest, ABellThatCannotBeDecodedGivesWayToTheSpare) {
    const std::vector<unsigned char> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'j', 'u', 'n', 'k'};
    const std::string broken = folder.Write("Glocke.wav", junk);
    const platform::TickVoicing voicing{1, broken, 0.5, Sound("spare.wav", 0.25, 960)};
    testing::internal::CaptureStderr();
    for (int bar = 0; bar < 2; ++bar) {
        player.Play(Sound("tick.wav", 0.25, 480), At(Now()), voicing);
        PlayOn(4800);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    const auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 4u);
    for (std::size_t bar = 0; bar < 2; ++bar) {
        EXPECT_EQ(runs[2 * bar].level, 12288) << bar;  // 0.25 + 0.5 * 0.25
        EXPECT_EQ(runs[2 * bar + 1].level, 4096) << bar;
        EXPECT_EQ(runs[2 * bar + 1].length, 480) << bar;
    }
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(broken), std::string::npos) << errors;
}

TEST_F(DiskPlayerTest, PlayBeforeStartIsSilence) {
    sound::TickPlayer unstarted(Sdl());
    unstarted.Play(Sound("a.wav", 0.25, 480), At(Now()));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(unstarted.IsOpen());
}

// STOP and START in one pump: the tick handed over before the STOP never sounds.
TEST_F(DiskPlayerTest, StopDropsATickThatHasNotStarted) {
    player.Play(Sound("a.wav", 0.25, 480), At(Now() + 300));
    player.Stop();
    player.Start();
    PlayOn(48000 * 6 / 10);
    EXPECT_TRUE(Runs(Left()).empty());
}

// STOP while a tick sounds: it plays to its end, and the tick handed over after it does not
// sound.
TEST_F(DiskPlayerTest, StopLetsTheTickSoundingPlayToItsEnd) {
    player.Play(Sound("long.wav", 0.5, 48000), At(Now()));
    ASSERT_TRUE(WaitFor([&] { return !Runs(Left()).empty(); }));
    PlayOn(4800);
    player.Play(Sound("next.wav", -0.25, 480), At(Now() + 300));
    player.Stop();
    ASSERT_TRUE(WaitFor([&] { return !player.IsOpen(); }));
    const auto runs = Runs(Left());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].level, 16384);
    EXPECT_EQ(runs[0].length, 48000);
}

struct FileCase {
    const char* what;
    const char* name;
    std::function<std::vector<unsigned char>()> bytes;  // nullptr: no such file
    std::int64_t soundFrames;                           // 0: silence
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.what; }

class DiskPlayerFiles : public DiskPlayerTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DiskPlayerFiles, PlayOrStaySilentWithoutHarm) {
    const FileCase& c = GetParam();
    std::string path = folder.Path() + c.name;
    if (c.bytes) folder.Write(c.name, c.bytes());
    if (std::string(c.name) == "dir.wav") std::filesystem::create_directory(path);
    player.Play(path, At(Now()));
    PlayOn(4800);
    std::int64_t sounding = 0;
    for (std::int16_t s : Left()) sounding += s != 0;
    EXPECT_EQ(sounding, c.soundFrames) << c.what;
    EXPECT_TRUE(player.IsOpen()) << c.what;
}

std::vector<unsigned char> Cut(std::vector<unsigned char> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DiskPlayerFiles,
    ::testing::Values(FileCase{"missing", "none.wav", nullptr, 0},
                      FileCase{"a directory", "dir.wav", nullptr, 0},
                      FileCase{"truncated to 40 bytes", "t.wav",
                               [] { return Cut(SteadyWav({}, {0.5}, 480), 40); }, 0},
                      FileCase{"garbage", "g.wav",
                               [] { return std::vector<unsigned char>(500, 0x5a); }, 0},
                      FileCase{"8-bit mono", "u8.wav",
                               [] {
                                   return SteadyWav({1, 48000, 8}, {0.5}, 480);
                               },
                               480},
                      FileCase{"16-bit stereo", "s16.wav",
                               [] {
                                   return SteadyWav({2, 48000, 16}, {0.5, 0.5}, 480);
                               },
                               480},
                      FileCase{"24-bit mono", "s24.wav",
                               [] {
                                   return SteadyWav({1, 48000, 24}, {0.5}, 480);
                               },
                               480},
                      FileCase{"32-bit float stereo", "f32.wav",
                               [] {
                                   return SteadyWav({2, 48000, 32, true}, {0.5, 0.5}, 480);
                               },
                               480}),
    [](const auto& row) { return CaseName(row.param.what); });

struct DriverCase {
    const char* what;
    const char* driver;
    const char* server;
};
void PrintTo(const DriverCase& c, std::ostream* out) { *out << c.what; }

class NoDeviceTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(NoDeviceTest, TheProgramRunsSilent) {
    const DriverCase& c = GetParam();
    TempFolder folder;
    const std::string sound = folder.Write("a.wav", SteadyWav({}, {0.5}, 480));
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("PULSE_SERVER", c.server, 1);
    {
        sound::TickPlayer player(Sdl());
        player.Start();
        player.Play(sound, At(Now()));
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(player.IsOpen()) << c.what;
        player.Play(sound, At(Now()));
        player.Stop();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("PULSE_SERVER");
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoDeviceTest,
                         ::testing::Values(DriverCase{"no such driver", "nosuchdriver", ""},
                                           DriverCase{"no sound server", "pulseaudio",
                                                      "unix:/nonexistent/native"}),
                         [](const auto& row) { return CaseName(row.param.what); });

// A sound server of our own (scripts/lib/soundserver.sh) that the test can start late, take
// away and bring back.
class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("PULSE_SERVER", ("unix:" + Server() + "native").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    }
    void TearDown() override {
        KillServer();
        EXPECT_EQ(std::system(("'" SOUNDSERVER "' stop " + Server()).c_str()), 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("PULSE_SERVER");
    }
    void StartServer() {
        ASSERT_EQ(std::system(("'" SOUNDSERVER "' start " + Server()).c_str()), 0);
        std::ifstream(Server() + "server.pid") >> server_;
        ASSERT_GT(server_, 0);
    }
    // Kills the server that speaks to the program, at once.
    void KillServer() {
        if (server_ > 0) ::kill(server_, SIGKILL);
        server_ = 0;
    }
    std::string Server() const { return folder.Path() + "server/"; }
    // What `pactl ARGS` prints of the server.
    std::string Pactl(const std::string& args) {
        const std::string listing = folder.Path() + "pactl.txt";
        EXPECT_EQ(std::system(("pactl " + args + " > '" + listing + "'").c_str()), 0);
        std::ifstream file(listing);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Takes the server's only sink away ("off") or brings it back ("on").
    void Sink(const std::string& state) {
        ASSERT_EQ(std::system(("'" SOUNDSERVER "' sink " + Server() + " " + state).c_str()), 0);
    }

    TempFolder folder;
    pid_t server_ = 0;
};

// The outputs that reach the server: SDL's, the program's own stream, and the program's choice
// between them.
struct OutputCase {
    const char* what;
    std::unique_ptr<platform::AudioOutput> (*make)();
};
void PrintTo(const OutputCase& output, std::ostream* out) { *out << output.what; }

class ServerOutputs : public ServerTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ServerOutputs, ALostServerIsSilenceUntilItComesBack) {
    StartServer();
    const std::string sound = folder.Write("a.wav", SteadyWav({}, {0.5}, 4800));
    sound::TickPlayer player(GetParam().make());
    player.Start();
    ASSERT_TRUE(WaitFor([&] { return player.IsOpen(); }));
    player.Play(sound, At(Now()));
    std::this_thread::sleep_for(50ms);

    KillServer();
    // Beats go on while the player notices; each call returns, and then it stays silent.
    EXPECT_TRUE(WaitFor([&] {
        player.Play(sound, At(Now()));
        return !player.IsOpen();
    }));
    StartServer();
    EXPECT_TRUE(WaitFor([&] { return player.IsOpen(); }));
}

// The program's own stream names itself for the desktop's mixer: name, id and icon, and a
// media role, as the server lists them.
TEST_F(ServerTest, TheOwnStreamNamesItselfForTheDesktopsMixer) {
    StartServer();
    sound::TickPlayer player(std::make_unique<platform::PulseAudioOutput>());
    player.Start();
    ASSERT_TRUE(WaitFor([&] { return player.IsOpen(); }));
    const std::string text = Pactl("list sink-inputs");
    for (const char* line :
         {"application.name = \"Velkor's Ruravove\"",
          "application.id = \"io.github.velkor.ruravove\"",
          "application.icon_name = \"io.github.velkor.ruravove\"", "media.role = \"music\""})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// The stream asks for buffers that let the server wake seldom: PulseAudio queues 100 ms of its
// 160; PipeWire's pulse server runs the graph at a quantum of 2048 frames, as for gtick's
// stream (at 80 ms of latency it ran at 960 asked, 512 granted).
TEST_F(ServerTest, TheOwnStreamLetsTheServerWakeSeldom) {
    StartServer();
    sound::TickPlayer player(std::make_unique<platform::PulseAudioOutput>());
    player.Start();
    ASSERT_TRUE(WaitFor([&] { return player.IsOpen(); }));
    const bool pipeWire = Pactl("info").find("on PipeWire") != std::string::npos;
    const std::string text = Pactl("list sink-inputs");
    const char* line = pipeWire ? "node.latency = \"2048/48000\"" : "Buffer Latency: 100000 usec";
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_P(ServerOutputs, AServerThatStartsAfterTheProgramIsFound) {
    sound::TickPlayer player(GetParam().make());
    player.Start();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(player.IsOpen());
    StartServer();
    EXPECT_TRUE(WaitFor([&] { return player.IsOpen(); }));
}

// A server with no sink (a headless one, or its last device gone): silence while it has none,
// from START and when the sink goes mid-run, and the sound back once a sink comes. PulseAudio
// ends the stream whose sink went; PipeWire keeps it, stalled, or puts a stand-in in its place:
// each is no sink. With the stand-in loaded, the last sink gone leaves a null sink.
struct SinklessCase {
    const char* what;
    bool standIn;
};
void PrintTo(const SinklessCase& row, std::ostream* out) { *out << row.what; }

class SinklessServer : public ServerTest,
                       public ::testing::WithParamInterface<std::tuple<OutputCase, SinklessCase>> {
};

TEST_P(SinklessServer, IsSilenceUntilASinkComes) {
    const auto& [output, sinkless] = GetParam();
    StartServer();
    if (sinkless.standIn) {
        // PipeWire 0.3's pulse server has it loaded from the start.
        ASSERT_EQ(std::system("pactl list short modules | grep -q module-always-sink || "
                              "pactl load-module module-always-sink >/dev/null"),
                  0);
    }
    Sink("off");
    sound::TickPlayer player(output.make());
    player.Start();
    std::this_thread::sleep_for(1500ms);  // the first opening and a retry
    EXPECT_FALSE(player.IsOpen());
    Sink("on");
    EXPECT_TRUE(WaitFor([&] { return player.IsOpen(); }));
    Sink("off");
    EXPECT_TRUE(WaitFor([&] { return !player.IsOpen(); }));
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(player.IsOpen());
    Sink("on");
    EXPECT_TRUE(WaitFor([&] { return player.IsOpen(); }));
}

const auto kServerOutputs =
    ::testing::Values(OutputCase{"sdl", &Sdl},
                      OutputCase{"pulse_stream",
                                 []() -> std::unique_ptr<platform::AudioOutput> {
                                     return std::make_unique<platform::PulseAudioOutput>();
                                 }},
                      OutputCase{"default", &platform::DefaultAudioOutput});

INSTANTIATE_TEST_SUITE_P(Outputs, ServerOutputs, kServerOutputs,
                         [](const auto& row) { return std::string(row.param.what); });

INSTANTIATE_TEST_SUITE_P(Outputs, SinklessServer,
                         ::testing::Combine(kServerOutputs,
                                            ::testing::Values(SinklessCase{"none", false},
                                                              SinklessCase{"stand_in", true})),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).what) + "_" +
                                    std::get<1>(row.param).what;
                         });

// An output whose server hangs: Open() or Close() never return until the test lets them.
class HungOutput final : public platform::AudioOutput {
  public:
    struct Gate {
        std::mutex lock;
        std::condition_variable opened;
        bool release = false;
        int opens = 0;
    };
    explicit HungOutput(std::shared_ptr<Gate> gate, bool hangInOpen)
        : gate_(std::move(gate)), hangInOpen_(hangInOpen) {}
    std::optional<platform::AudioFormat> Open(Fill, void*) override {
        std::unique_lock<std::mutex> held(gate_->lock);
        ++gate_->opens;
        gate_->opened.notify_all();
        if (hangInOpen_) gate_->opened.wait(held, [&] { return gate_->release; });
        return Expected();
    }
    void Resume() override {}
    bool Lost() override { return false; }
    void Close() override {
        std::unique_lock<std::mutex> held(gate_->lock);
        if (!hangInOpen_) gate_->opened.wait(held, [&] { return gate_->release; });
    }
    platform::AudioFormat Expected() override { return {48000, 4, 2, {}, 0, 480, 0}; }

  private:
    std::shared_ptr<Gate> gate_;
    bool hangInOpen_;
};

class HungServer : public ::testing::TestWithParam<bool> {};

TEST_P(HungServer, NoCallWaitsForItAndThePlayerLetsGoWithinASecond) {
    auto gate = std::make_shared<HungOutput::Gate>();
    const double before = Now();
    {
        sound::TickPlayer player(std::make_unique<HungOutput>(gate, GetParam()));
        player.Start();
        {
            std::unique_lock<std::mutex> held(gate->lock);
            ASSERT_TRUE(gate->opened.wait_for(held, 5s, [&] { return gate->opens == 1; }));
        }
        for (int beat = 0; beat < 3; ++beat) player.Play("/nonexistent.wav", At(Now()));
        player.Stop();
        player.Start();
        player.Stop();
    }
    EXPECT_LT(Now() - before, 3000);
    {
        std::lock_guard<std::mutex> held(gate->lock);
        EXPECT_EQ(gate->opens, 1);  // never a second attempt while one is in flight
        gate->release = true;
    }
    gate->opened.notify_all();
}

INSTANTIATE_TEST_SUITE_P(InOpenOrClose, HungServer, ::testing::Values(true, false),
                         [](const auto& row) { return row.param ? "in_open" : "in_close"; });

// A START right after a STOP opens the output again at once, not after the wait that follows an
// opening that failed.
TEST(TickPlayerRestart, AStartRightAfterAStopOpensAtOnce) {
    auto gate = std::make_shared<HungOutput::Gate>();
    gate->release = true;  // nothing hangs
    sound::TickPlayer player(std::make_unique<HungOutput>(gate, false));
    const auto opens = [&](int count) {
        std::unique_lock<std::mutex> held(gate->lock);
        return gate->opened.wait_for(held, 5s, [&] { return gate->opens == count; });
    };
    const auto openIs = [&](bool open) {
        for (int i = 0; i < 5000 && player.IsOpen() != open; ++i) std::this_thread::sleep_for(1ms);
        return player.IsOpen() == open;
    };
    player.Start();
    ASSERT_TRUE(opens(1));
    ASSERT_TRUE(openIs(true));
    player.Stop();
    ASSERT_TRUE(openIs(false));
    const double restarted = Now();
    player.Start();
    ASSERT_TRUE(opens(2));
    EXPECT_LT(Now() - restarted, 500);
}

// A START while the player waits to retry an opening that failed tries again at once: the run's
// first beats are not lost to the wait.
TEST(TickPlayerRestart, AStartDuringTheRetryWaitOpensAtOnce) {
    struct FailsFirst final : platform::AudioOutput {
        std::atomic<int> opens{0};
        std::optional<platform::AudioFormat> Open(Fill, void*) override {
            if (opens.fetch_add(1) == 0) return std::nullopt;
            return Expected();
        }
        void Resume() override {}
        bool Lost() override { return false; }
        void Close() override {}
        platform::AudioFormat Expected() override { return {48000, 4, 2, {}, 0, 480, 0}; }
    };
    auto output = std::make_unique<FailsFirst>();
    const FailsFirst& opened = *output;
    sound::TickPlayer player(std::move(output));
    player.Start();
    ASSERT_TRUE(WaitFor([&] { return opened.opens.load() == 1; }));
    player.Stop();
    const double restarted = Now();
    player.Start();
    ASSERT_TRUE(WaitFor([&] { return player.IsOpen(); }));
    EXPECT_LT(Now() - restarted, 500);
}

}  // namespace
