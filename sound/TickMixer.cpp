#include "sound/TickMixer.h"

#include <algorithm>
#include <cstring>

namespace sound {

TickMixer::TickMixer(int frameBytes, std::uint8_t silence, double framesPerSecond,
                     double bandwidthHz)
    : frameBytes_(frameBytes), silence_(silence), clock_(framesPerSecond, bandwidthHz) {}

TickMixer::~TickMixer() {
    delete handedOver_.load();
    delete retired_.load();
    delete waiting_;
    delete playing_;
}

void TickMixer::Schedule(std::unique_ptr<Tick> tick) {
    // Ticks the audio thread is done with are freed here, off the audio thread.
    delete retired_.exchange(nullptr);
    delete handedOver_.exchange(tick.release());
}

void TickMixer::Retire(Tick* done) {
    if (done == nullptr) return;
    // Only when two ticks finish between two Schedule() calls is one freed here.
    delete retired_.exchange(done);
}

void TickMixer::Continue(std::uint8_t* out, int frames) {
    const std::size_t want = static_cast<std::size_t>(frames) * frameBytes_;
    std::size_t copied = 0;
    if (playing_ != nullptr) {
        copied = std::min(want, playing_->pcm.size() - playedBytes_);
        std::memcpy(out, playing_->pcm.data() + playedBytes_, copied);
        playedBytes_ += copied;
    }
    std::memset(out + copied, silence_, want - copied);
}

void TickMixer::Render(std::uint8_t* out, int frames, double nowMs) {
    clock_.OnBuffer(nowMs, frames);
    if (Tick* fresh = handedOver_.exchange(nullptr)) {
        Retire(waiting_);
        waiting_ = fresh;
    }
    int done = 0;
    if (waiting_ != nullptr) {
        const std::int64_t offset = clock_.FrameAt(waiting_->startMs) - clock_.BufferStart();
        if (offset < frames) {
            // A tick whose frame has passed starts at once, at the start of this buffer.
            done = static_cast<int>(std::max<std::int64_t>(offset, 0));
            Continue(out, done);
            Retire(playing_);
            playing_ = waiting_;
            playedBytes_ = 0;
            waiting_ = nullptr;
        }
    }
    Continue(out + static_cast<std::size_t>(done) * frameBytes_, frames - done);
}

}  // namespace sound
