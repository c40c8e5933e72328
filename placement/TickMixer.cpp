#include "placement/TickMixer.h"

#include <algorithm>
#include <cstring>

namespace sound {

TickMixer::TickMixer(int frameBytes, std::uint8_t silence, double framesPerSecond)
    : frameBytes_(static_cast<std::size_t>(std::max(frameBytes, 1))),
      silence_(silence),
      map_(framesPerSecond) {}

TickMixer::~TickMixer() {
    FreeRetired();
    delete handedOver_.load();
    delete waiting_;
    delete playing_;
}

void TickMixer::FreeRetired() {
    Tick* tick = retired_.exchange(nullptr);
    while (tick != nullptr) {
        Tick* next = tick->nextRetired;
        delete tick;
        tick = next;
    }
}

void TickMixer::Schedule(std::unique_ptr<Tick> tick) {
    FreeRetired();
    delete handedOver_.exchange(tick.release());
}

void TickMixer::Cancel() {
    FreeRetired();
    delete handedOver_.exchange(nullptr);
    cancel_.store(true);
}

void TickMixer::Retire(Tick* done) noexcept {
    if (done == nullptr) return;
    done->nextRetired = retired_.load();
    while (!retired_.compare_exchange_weak(done->nextRetired, done)) {
    }
}

void TickMixer::Continue(std::uint8_t* out, int frames) noexcept {
    const std::size_t want = static_cast<std::size_t>(frames) * frameBytes_;
    std::size_t copied = 0;
    if (playing_ != nullptr) {
        copied = std::min(want, playing_->pcm.size() - playedBytes_);
        // An empty tick has no bytes to copy from, not even a null pointer's worth.
        if (copied > 0) std::memcpy(out, playing_->pcm.data() + playedBytes_, copied);
        playedBytes_ += copied;
    }
    std::memset(out + copied, silence_, want - copied);
}

void TickMixer::Render(std::uint8_t* out, int frames, double nowMs) noexcept {
    if (frames <= 0) return;
    map_.OnBuffer(nowMs, frames);
    if (cancel_.exchange(false)) {
        Retire(waiting_);
        waiting_ = nullptr;
    }
    if (Tick* fresh = handedOver_.exchange(nullptr)) {
        Retire(waiting_);
        waiting_ = fresh;
    }
    int done = 0;
    if (waiting_ != nullptr) {
        const std::int64_t offset = waiting_->startFrame - map_.BufferStart();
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
