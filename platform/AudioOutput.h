#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace platform {

// How an output stores one sample.
struct SampleFormat {
    enum class Kind : std::uint8_t { kUnsigned, kSigned, kFloat };
    Kind kind = Kind::kSigned;
    int bits = 16;
    bool bigEndian = std::endian::native == std::endian::big;
    bool operator==(const SampleFormat&) const = default;
};

// What an open output plays: interleaved frames of `frameBytes` bytes.
struct AudioFormat {
    int framesPerSecond = 0;
    int frameBytes = 0;
    int channels = 2;
    SampleFormat sampleFormat;
    std::uint8_t silence = 0;
    int bufferFrames = 0;
    // From the moment a buffer is filled to the moment its first frame sounds, as far as the
    // output knows it; 0 when it does not.
    double soundDelayMs = 0;
    // How long before it sounds a frame handed over can still be filled again (FillAgain); NaN
    // where the output cannot.
    double refillLeadMs = std::numeric_limits<double>::quiet_NaN();
};

// Where an output's frame count stands: frame `frame` (fractional between the callbacks) of
// stream `stream`, counted from 0 when the stream opened. Every opening of the output is a new
// stream, numbered from 1. The frame is the one being filled for the output at that moment.
struct OutputFrame {
    std::uint64_t stream = 0;
    double frame = 0;
    double framesPerMs = 0;
    double atMs = 0;  // the monotonic clock (MonotonicMs) at which the count stood at `frame`
};

// When a tick sounds: a fixed latency after the frame `frame` of stream `stream` is filled,
// while that stream plays; otherwise (stream 0, or a stream since closed) the same latency after
// the clock instant `instantMs` (timeGetTime's units, may be fractional and beyond 2^32).
struct TickTime {
    double instantMs = 0;
    std::uint64_t stream = 0;
    std::int64_t frame = 0;
};

// How a tick sounds: at `gain` of its file's own level, and with the WAV at `bellPath` (none
// when empty) mixed in from its first frame at `bellGain`; the WAV at `spareBellPath` (the
// shipped bell, behind the user's own) rings instead when `bellPath` cannot be decoded. The
// defaults play the file as it is.
struct TickVoicing {
    double gain = 1;
    std::string bellPath;
    double bellGain = 1;
    std::string spareBellPath = {};
    bool Plain() const { return gain == 1 && bellPath.empty(); }
};

// One audio output stream, filled by a callback on its own thread. Open() and Close() may
// block for as long as the sound server takes, or for ever when it hangs: call them off the
// window's thread.
class AudioOutput {
  public:
    // Fills `frames` frames at `out`; `nowMs` is the monotonic clock when the buffer is filled.
    // Runs on the audio thread: it allocates nothing, frees nothing, takes no lock and waits
    // for nothing.
    using Fill = void (*)(void* context, std::uint8_t* out, int frames, double nowMs) noexcept;
    // Writes at `out` the last frames filled so far again, at most `capacity` of them and from a
    // multiple of `align` frames on, as they now sound, and returns how many (0: none); `nowMs`
    // is the monotonic clock. Runs while the output holds its fills off, allocating, freeing and
    // waiting for nothing.
    using Refill = int (*)(void* context, std::uint8_t* out, int capacity, int align,
                           double nowMs) noexcept;

    virtual ~AudioOutput() = default;
    // Opens the default output, paused; nothing when there is none.
    virtual std::optional<AudioFormat> Open(Fill fill, void* context) = 0;
    // Starts the callbacks of the output opened.
    virtual void Resume() = 0;
    // True when the output that was opened has stopped playing (its server went away).
    virtual bool Lost() = 0;
    virtual void Close() = 0;
    // Puts what `refill` writes in place of the frames handed over last, where the output can
    // still replace them (its format's refillLeadMs); does nothing where it cannot. Call it
    // off the audio thread.
    virtual void FillAgain(Refill refill, void* context) {
        (void)refill;
        (void)context;
    }
    // The format Open() is expected to give, for planning before it is open.
    virtual AudioFormat Expected() = 0;
};

}  // namespace platform
