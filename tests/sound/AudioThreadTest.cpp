// What the audio thread runs allocates nothing, frees nothing and loses no tick. This test
// program replaces the global operator new and delete with ones that count, per thread: the
// thread that plays the output's part counts only while it is inside the player's callback.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "SoundFiles.h"
#include "placement/TickMixer.h"
#include "platform/MonotonicClock.h"
#include "sound/TickPlayer.h"

namespace {

thread_local bool inCallback = false;
std::atomic<long> callbackNews{0}, callbackDeletes{0};
std::atomic<long> live{0};  // blocks allocated and not yet freed, every thread

void* Allocate(std::size_t size) {
    if (inCallback) ++callbackNews;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    ++live;
    return block;
}
void Free(void* block) noexcept {
    if (block == nullptr) return;
    if (inCallback) ++callbackDeletes;
    --live;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }

namespace {

int* volatile kept = nullptr;

// The counting itself: an allocation inside the callback is seen.
TEST(AudioThreadTest, TheCountSeesAnAllocationInTheCallback) {
    const long before = callbackNews.load();
    std::thread([] {
        inCallback = true;
        kept = new int(1);
        inCallback = false;
    }).join();
    delete kept;
    EXPECT_EQ(callbackNews.load() - before, 1);
}

// An output on a thread of the test's own, that fills its buffers in scripted time, 20 ms of
// frames a step, as many steps as the test lets it run. It keeps the left channel of what it
// filled, and writes a refill over the end of it as a sound server writes over what it holds.
class ScriptedDevice final : public platform::AudioOutput {
  public:
    ~ScriptedDevice() override { Close(); }
    std::optional<platform::AudioFormat> Open(Fill fill, void* context) override {
        Close();
        fill_ = fill;
        context_ = context;
        return Expected();
    }
    void Resume() override {
        quit_ = false;
        thread_ = std::thread([this] { Play(); });
    }
    bool Lost() override { return false; }
    void Close() override {
        {
            std::lock_guard<std::mutex> held(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    platform::AudioFormat Expected() override { return {48000, 4, 2, {}, 0, 960, 60, 20}; }
    void FillAgain(Refill refill, void* context) override {
        std::lock_guard<std::mutex> held(lock_);
        std::vector<std::uint8_t> buffer(4 * 960 * 5);
        inCallback = true;
        const int frames = refill(context, buffer.data(), 960 * 5, 960, NowMs());
        inCallback = false;
        const std::size_t from = left_.size() - static_cast<std::size_t>(frames);
        for (int i = 0; i < frames; ++i)
            std::memcpy(&left_[from + static_cast<std::size_t>(i)], &buffer[4 * i], 2);
        ++refillsAsked_;
        refilled_ += frames;
    }

    // Lets the device fill `buffers` buffers and waits until it has, or is closed.
    void Run(int buffers) {
        std::unique_lock<std::mutex> held(lock_);
        if (!thread_.joinable()) return;
        allowed_ += buffers;
        wake_.notify_all();
        done_.wait(held, [&] { return filled_ >= allowed_ || quit_; });
    }
    long SoundingFrames() const { return sounding_.load(); }
    double NowMs() const { return static_cast<double>(filled_) * 20.0; }
    // Every frame filled so far, left channel, as it sounds.
    std::vector<std::int16_t> Left() {
        std::lock_guard<std::mutex> held(lock_);
        return left_;
    }
    // Refills asked for, and the frames written over.
    long RefillsAsked() {
        std::lock_guard<std::mutex> held(lock_);
        return refillsAsked_;
    }
    long Refilled() {
        std::lock_guard<std::mutex> held(lock_);
        return refilled_;
    }

  private:
    void Play() {
        std::vector<std::uint8_t> buffer(960 * 4);
        std::unique_lock<std::mutex> held(lock_);
        while (true) {
            wake_.wait(held, [&] { return quit_ || filled_ < allowed_; });
            if (quit_) break;
            const double now = static_cast<double>(filled_) * 20.0;
            // Under the lock, which holds a refill off meanwhile.
            inCallback = true;
            fill_(context_, buffer.data(), 960, now);
            inCallback = false;
            long sounding = 0;
            for (std::size_t i = 0; i < buffer.size(); i += 4)
                sounding += buffer[i] != 0 || buffer[i + 1] != 0;
            sounding_ += sounding;
            for (std::size_t i = 0; i < buffer.size(); i += 4) {
                std::int16_t sample = 0;
                std::memcpy(&sample, &buffer[i], 2);
                left_.push_back(sample);
            }
            ++filled_;
            done_.notify_all();
        }
        done_.notify_all();
    }

    Fill fill_ = nullptr;
    void* context_ = nullptr;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    bool quit_ = false;
    long allowed_ = 0, filled_ = 0;  // buffers, over every stream
    std::atomic<long> sounding_{0};
    std::vector<std::int16_t> left_;
    long refillsAsked_ = 0, refilled_ = 0;
};

// A minute of swinging, STOP and START every 30 beats, each beat voiced by `voicing` (given the
// bell's path and the beat): the callback allocates and frees nothing, and the ticks sound.
void SwingAMinute(
    const std::function<platform::TickVoicing(const std::string& bell, int beat)>& voicing) {
    const long newsBefore = callbackNews.load(), deletesBefore = callbackDeletes.load();
    TempFolder folder;
    const std::string tick = folder.Write("t.wav", SteadyWav({2, 48000, 16}, {0.5, 0.5}, 2400));
    const std::string bell = folder.Write("b.wav", SteadyWav({1, 44100, 16}, {0.25}, 9000));
    auto owned = std::make_unique<ScriptedDevice>();
    ScriptedDevice& device = *owned;
    sound::TickPlayer player(std::move(owned));
    const auto waitOpen = [&] {
        for (int i = 0; i < 500 && !player.IsOpen(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(player.IsOpen());
    };
    player.Start();
    waitOpen();
    std::uint64_t stream = 1;
    long streamStart = 0;  // the device's buffer count when the stream opened
    for (int beat = 0; beat < 120; ++beat) {
        if (beat % 30 == 29) {
            player.Stop();
            for (int i = 0; i < 500 && player.IsOpen(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            player.Start();
            waitOpen();
            ++stream;
            streamStart = static_cast<long>(device.NowMs() / 20);
        }
        // Every other tick by its frame on the stream, the others by their instant alone.
        const long sounded = device.SoundingFrames();
        const double instant = device.NowMs() + 200;
        const auto frame = static_cast<std::int64_t>(
            (static_cast<double>(static_cast<long>(device.NowMs() / 20) - streamStart) * 20 + 200) *
            48);
        player.Play(tick,
                    beat % 2 == 0 ? platform::TickTime{instant, stream, frame}
                                  : platform::TickTime{instant},
                    voicing(bell, beat));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the player loads it
        device.Run(25);                                             // half a second
        // The player loads each tick on its own thread, in its own time, which a sanitizer and a
        // busy machine stretch: the device plays on until the tick has sounded, and past its end.
        if (device.SoundingFrames() == sounded) {
            for (int i = 0; i < 250 && device.SoundingFrames() == sounded; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                device.Run(1);
            }
            device.Run(3);
        }
    }
    player.Stop();
    EXPECT_EQ(callbackNews.load() - newsBefore, 0);
    EXPECT_EQ(callbackDeletes.load() - deletesBefore, 0);
    EXPECT_GT(device.SoundingFrames(), 100 * 2400);
}

TEST(AudioThreadTest, AMinuteOfSwingingAllocatesNothingInTheCallback) {
    SwingAMinute([](const std::string&, int) { return platform::TickVoicing{}; });
}

// Bars of four with the bell at half the level: mixed on the player's thread, the callback
// copies each tick as ever.
TEST(AudioThreadTest, AMinuteWithTheBellAndHalfTheLevelAllocatesNothingInTheCallback) {
    SwingAMinute([](const std::string& bell, int beat) {
        return platform::TickVoicing{0.5, beat % 4 == 0 ? bell : std::string(), 0.5};
    });
}

// Waits up to five seconds for `done` to hold.
template <typename Done>
bool WaitUntil(Done done) {
    for (int i = 0; i < 2500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

struct RefillCase {
    const char* what;
    bool sameName;    // the file replaced under its name, or another sound handed over
    int buffersLate;  // buffers filled after the one with the tick's first frame, before that
    bool writtenOver;
};
void PrintTo(const RefillCase& c, std::ostream* out) { *out << c.what; }

class Refill : public ::testing::TestWithParam<RefillCase> {};

// The sound of a tick changed after its first frames were filled: where they sound at least the
// output's refill lead (20 ms) after the change, the new sound is written over them from the
// tick's first frame on, and the refill allocates and frees nothing; later, the tick sounds as
// it went out.
TEST_P(Refill, ASoundChangedAfterItsFirstFramesWentOutIsWrittenOverThemWhileInReach) {
    const RefillCase& c = GetParam();
    const long newsBefore = callbackNews.load(), deletesBefore = callbackDeletes.load();
    TempFolder folder;
    const std::string tick = folder.Write("t.wav", SteadyWav({2, 48000, 16}, {0.5, 0.5}, 2400));
    const std::vector<unsigned char> other = SteadyWav({2, 48000, 16}, {-0.25, -0.25}, 1200);
    auto owned = std::make_unique<ScriptedDevice>();
    ScriptedDevice& device = *owned;
    sound::TickPlayer player(std::move(owned));
    player.Start();
    ASSERT_TRUE(WaitUntil([&] { return player.IsOpen(); }));
    device.Run(10);  // the frame map settles
    // Its crossing far ahead on the clock, so that its file is looked at meanwhile; its frame
    // 100 ms after the buffers filled so far.
    const platform::TickTime when{platform::MonotonicMs() + 10000, 1, 10 * 960 + 4800};
    player.Play(tick, when);
    for (int i = 0; i < 500 && device.SoundingFrames() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        device.Run(1);
    }
    ASSERT_GT(device.SoundingFrames(), 0);
    device.Run(c.buffersLate);
    const long asked = device.RefillsAsked();
    if (c.sameName) {
        folder.Write("t.wav.new", other);
        std::filesystem::rename(tick + ".new", tick);
    } else {
        player.Play(folder.Write("other.wav", other), when);
    }
    ASSERT_TRUE(WaitUntil([&] { return device.RefillsAsked() > asked; }));
    device.Run(10);
    player.Stop();
    const std::vector<std::int16_t> left = device.Left();
    const auto first =
        std::find_if(left.begin(), left.end(), [](std::int16_t v) { return v != 0; });
    ASSERT_NE(first, left.end());
    const std::int16_t level = c.writtenOver ? -8192 : 16384;
    const std::ptrdiff_t length = c.writtenOver ? 1200 : 2400;
    ASSERT_LE(length, left.end() - first);
    EXPECT_EQ(std::count(first, first + length, level), length) << c.what;
    EXPECT_EQ(std::count(first + length, left.end(), 0), left.end() - first - length) << c.what;
    EXPECT_EQ(callbackNews.load() - newsBefore, 0);
    EXPECT_EQ(callbackDeletes.load() - deletesBefore, 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, Refill,
                         ::testing::Values(RefillCase{"another sound at once", false, 0, true},
                                           RefillCase{"the file replaced at once", true, 0, true},
                                           RefillCase{"another sound 60 ms later", false, 3, false},
                                           RefillCase{"the file replaced 60 ms later", true, 3,
                                                      false}),
                         [](const auto& row) { return CaseName(row.param.what); });

// Ticks scheduled, replaced and cancelled from one thread while another renders millions of
// buffers and refills some: every tick handed over is freed, and what plays is only ever a
// tick's own frames.
TEST(TickMixerStress, EveryTickHandedOverIsFreed) {
    constexpr long kBuffers = 2'000'000;
    constexpr int kFrames = 32;
    const long before = live.load();
    const long newsBefore = callbackNews.load(), deletesBefore = callbackDeletes.load();
    std::atomic<long> rendered{0};
    std::atomic<long> foreign{0};
    std::atomic<long> refills{0};
    long scheduled = 0;
    {
        sound::TickMixer mixer(2, 0, 48000);
        std::thread audio([&] {
            std::vector<std::int16_t> buffer(kFrames), again(4 * kFrames);
            for (long i = 0; i < kBuffers; ++i) {
                const double now = static_cast<double>(i) * kFrames / 48.0;
                inCallback = true;
                mixer.Render(reinterpret_cast<std::uint8_t*>(buffer.data()), kFrames, now);
                // Now and then the tick handed over again for the beat sounding is written
                // over it.
                const int refilled =
                    i % 3 == 0 ? mixer.Refill(reinterpret_cast<std::uint8_t*>(again.data()),
                                              4 * kFrames, now - 1)
                               : 0;
                inCallback = false;
                for (std::int16_t s : buffer) foreign += s != 0 && s != 1234;
                for (int f = 0; f < refilled; ++f) foreign += again[f] != 0 && again[f] != 1234;
                refills += refilled > 0;
                rendered.store(i + 1);
            }
        });
        std::mt19937 random(5);
        while (rendered.load() < kBuffers) {
            const int what = std::uniform_int_distribution<int>(0, 9)(random);
            if (what == 0) {
                mixer.Cancel();
            } else if (what == 1) {
                mixer.FreeRetired();
            } else {
                auto tick = std::make_unique<sound::Tick>();
                tick->pcm.resize(2 * std::uniform_int_distribution<std::size_t>(1, 80)(random));
                for (std::size_t i = 0; i < tick->pcm.size(); i += 2) {
                    const std::int16_t value = 1234;
                    std::memcpy(tick->pcm.data() + i, &value, 2);
                }
                tick->startFrame = rendered.load() * kFrames +
                                   std::uniform_int_distribution<int>(-40, 200)(random);
                tick->beatMs = std::uniform_int_distribution<int>(0, 2)(random);
                mixer.Schedule(std::move(tick));
                ++scheduled;
            }
        }
        audio.join();
    }
    EXPECT_GT(scheduled, 1000);
    EXPECT_GT(refills.load(), 100);
    EXPECT_EQ(foreign.load(), 0);
    EXPECT_EQ(callbackNews.load() - newsBefore, 0);
    EXPECT_EQ(callbackDeletes.load() - deletesBefore, 0);
    EXPECT_EQ(live.load(), before);
}

}  // namespace
