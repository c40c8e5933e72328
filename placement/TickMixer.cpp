/*
 * Lays ticks into an output's PCM buffers at given frames, and can swap the sound of a tick
 * already filled. Schedule and Cancel reach Render and Refill through atomics, while waiting_,
 * playing_ and cutOff_ are plain pointers, so Render and Refill must not overlap. A tick passes
 * from handedOver_ to waiting_ to playing_, and to cutOff_ when Render starts the next. Dropped
 * ticks join the retired_ list, which Schedule, Cancel and the destructor free, keeping deletes
 * out of the fill.
 */
#include "placement/TickMixer.h"

#include <algorithm>
#include <cmath>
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
    delete cutOff_;
}

void TickMixer::FreeRetired() {
    // Takes the whole list in one exchange, so a Retire running meanwhile starts a new list and
    // this one can be walked undisturbed.
    Tick* tick = retired_.exchange(nullptr);
    while (tick != nullptr) {
        Tick* next = tick->nextRetired;
        delete tick;
        tick = next;
    }
}

void TickMixer::Schedule(std::unique_ptr<Tick> tick) {
    FreeRetired();
    // A tick still in the slot was not picked up, so it is deleted here directly: the latest one
    // wins.
    delete handedOver_.exchange(tick.release());
}

// A tick already in playing_ is not touched and sounds to its end.
void TickMixer::Cancel() {
    FreeRetired();
    delete handedOver_.exchange(nullptr);
    cancel_.store(true);
}

TickMixer::Frames TickMixer::LastStarted() const noexcept {
    while (true) {
        const std::uint32_t before = startedWrites_.load();
        const Frames frames{startedFirst_.load(), startedEnd_.load()};
        // An odd count means PublishStarted is between its two increments; the same even count
        // before and after means both numbers belong to one start.
        if (before % 2 == 0 && startedWrites_.load() == before) return frames;
    }
}

void TickMixer::Retire(Tick* done) noexcept {
    if (done == nullptr) return;
    done->nextRetired = retired_.load();
    // A failed exchange loads the current head into nextRetired, so the loop needs no body.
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

void TickMixer::TakeHandedOver() noexcept {
    if (cancel_.exchange(false)) {
        Retire(waiting_);
        waiting_ = nullptr;
    }
    if (Tick* fresh = handedOver_.exchange(nullptr)) {
        Retire(waiting_);
        waiting_ = fresh;
    }
    if (waiting_ != nullptr && !std::isnan(waiting_->fillMs) && map_.Settled()) {
        // With BaseMs() 1000 and 48 frames a ms, fillMs 1010 becomes frame 480. The NaN then marks
        // startFrame as valid.
        waiting_->startFrame = std::llround((waiting_->fillMs - map_.BaseMs()) / map_.MsPerFrame());
        waiting_->fillMs = std::numeric_limits<double>::quiet_NaN();
    }
}

bool TickMixer::ForTheBeatSounding(const Tick* tick) const noexcept {
    return tick != nullptr && playing_ != nullptr && tick->beatMs == playing_->beatMs;
}

void TickMixer::PublishStarted(std::int64_t first) noexcept {
    startedWrites_.fetch_add(1);
    startedFirst_.store(first);
    startedEnd_.store(first + static_cast<std::int64_t>(playing_->pcm.size() / frameBytes_));
    startedWrites_.fetch_add(1);
}

int TickMixer::Refill(std::uint8_t* out, int capacity, double replaceableFromMs,
                      int align) noexcept {
    TakeHandedOver();
    if (!ForTheBeatSounding(waiting_)) return 0;
    // The new sound goes where the one it replaces began, however it was placed.
    const std::int64_t first = startedFirst_.load();
    // With first 1000, align 256 and filledEnd_ 2048, from is 768: 1280 frames are written again,
    // 232 of them before the tick.
    const std::int64_t from = first - first % std::max(align, 1);
    const std::int64_t frames = filledEnd_ - from;
    // Every frame written again is one the output can still replace, the first of them too.
    const bool replaceable =
        map_.Settled() &&
        map_.BaseMs() + static_cast<double>(from) * map_.MsPerFrame() >= replaceableFromMs;
    if (!replaceable || frames <= 0 || frames > capacity) {
        Retire(waiting_);
        waiting_ = nullptr;
        return 0;
    }
    // Before it, again what was filled there: the tail of the tick it cut off, or silence.
    const std::size_t before = static_cast<std::size_t>(first - from) * frameBytes_;
    std::memset(out, silence_, before);
    const std::int64_t tail = std::max(from, cutOffFirst_);
    if (cutOff_ != nullptr && tail < first) {
        const std::size_t at = static_cast<std::size_t>(tail - cutOffFirst_) * frameBytes_;
        const std::size_t room = static_cast<std::size_t>(first - tail) * frameBytes_;
        if (at < cutOff_->pcm.size())
            std::memcpy(out + static_cast<std::size_t>(tail - from) * frameBytes_,
                        cutOff_->pcm.data() + at, std::min(room, cutOff_->pcm.size() - at));
    }
    // cutOff_ stays as it is: the start frame has not moved, so another Refill for this beat needs
    // the same tail.
    Retire(playing_);
    playing_ = waiting_;
    waiting_ = nullptr;
    playedBytes_ = 0;
    PublishStarted(first);
    // Brings playedBytes_ up to filledEnd_, where the next Render carries on.
    Continue(out + before, static_cast<int>(filledEnd_ - first));
    return static_cast<int>(frames);
}

void TickMixer::Render(std::uint8_t* out, int frames, double nowMs) noexcept {
    if (frames <= 0) return;
    // The map must know this buffer before TakeHandedOver turns clock instants into frames with
    // it.
    map_.OnBuffer(nowMs, frames);
    filledEnd_ = map_.BufferStart() + frames;
    TakeHandedOver();
    int done = 0;
    // A tick handed over again for the beat already sounding would start it twice: only Refill
    // puts it in place.
    if (waiting_ != nullptr && std::isnan(waiting_->fillMs) && !ForTheBeatSounding(waiting_)) {
        const std::int64_t offset = waiting_->startFrame - map_.BufferStart();
        // With a buffer of 512 frames from 4800, startFrame 5000 leaves 200 frames to the old
        // tick; 5400 stays waiting for a later buffer.
        if (offset < frames) {
            // A tick whose frame has passed starts at once, at the start of this buffer.
            done = static_cast<int>(std::max<std::int64_t>(offset, 0));
            Continue(out, done);
            Retire(cutOff_);
            cutOff_ = playing_;
            // Read before PublishStarted overwrites it with the new tick's start.
            cutOffFirst_ = startedFirst_.load();
            playing_ = waiting_;
            playedBytes_ = 0;
            waiting_ = nullptr;
            PublishStarted(map_.BufferStart() + done);
        }
    }
    Continue(out + static_cast<std::size_t>(done) * frameBytes_, frames - done);
}

}  // namespace sound
