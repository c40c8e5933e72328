/*
 * Carries the choices of a second start into the copy that already runs. The second start sends
 * its canonical words and the launcher's token, and retries until the copy has answered, the time
 * is up or the lock has become free. In the running copy, WindowChoices reads the words with the
 * same parser as the command line and passes them to ApplyOptions, which the first start uses for
 * its own options as well.
 */
#include "app/SecondStart.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/HandOver.h"
#include "platform/Process.h"
#include "platform/RaiseWindow.h"
#include "platform/SingleInstance.h"
#include "platform/X11Window.h"
#include "ui/frmMetronom.h"

namespace {

// The time for all attempts together, not for one; the watchdog thread waits 200 ms longer, so the
// loop normally reports first.
constexpr int kHandOverMs = 2000;

class WindowChoices final : public platform::HandOverReceiver {
  public:
    explicit WindowChoices(frmMetronom& window) : window_(window) {}

    void Activate(const std::string& token) override { platform::RaiseWindow(window_, token); }

    // Gives nothing on success, else the reason as one line without the program's name: "ruravove:
    // unrecognized option '--x'" becomes "unrecognized option '--x'". For --help the error text is
    // empty, hence the fixed sentence.
    std::optional<std::string> Apply(const std::vector<std::string>& words) override {
        const ArgumentsRead read = ReadCommandLine(words);
        if (read.answer) {
            const std::string& err = read.answer->err;
            const std::string line = err.substr(0, err.find('\n'));
            return line.empty() ? "only the metronome's choices can be handed over"
                                : line.substr(line.find(": ") + 2);
        }
        // Plain words and Qt's options leave no entry in handOver, so differing sizes reveal them.
        // A value sent as a separate word is refused as well: --tempo 90 is two words but one
        // entry. An empty list passes and changes nothing.
        if (read.handOver.size() != words.size())
            return "only options can be handed over, not \"" + words.front() + "\"";
        ApplyOptions(window_, read.options);
        return std::nullopt;
    }

  private:
    frmMetronom& window_;
};

std::string LaunchersToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* token = std::getenv(name); token && *token) return token;
    return {};
}

void Say(const std::string& line) { std::fputs(("ruravove: " + line + "\n").c_str(), stderr); }

}  // namespace

namespace {

// The practice choices of the window with those of `options` in their place.
practice::Choices PracticeWith(practice::Choices choices, const StartOptions& options) {
    if (options.beats) choices.beatsPerBar = *options.beats;
    if (options.accent) choices.accent = *options.accent;
    if (options.volume) choices.volumePercent = *options.volume;
    // An option with zero bars switches the trainer off, which is why the old ramp is cleared
    // first. The ramp's starting tempo is not kept here; ApplyOptions sets it.
    if (options.ramp) {
        choices.ramp.reset();
        if (options.ramp->bars > 0)
            choices.ramp = practice::Ramp{options.ramp->step, options.ramp->bars, options.ramp->to};
    }
    if (options.silent) {
        choices.silent.reset();
        if (options.silent->play > 0)
            choices.silent = practice::SilentBars{options.silent->play, options.silent->mute};
    }
    return choices;
}

}  // namespace

void ApplyOptions(frmMetronom& window, const StartOptions& options) {
    if (options.sound) window.ChooseSound(*options.sound);
    // Joined first, so that a tempo given with it becomes the session's.
    if (options.link) window.JoinLink(*options.link);
    // The trainer starts from the tempo set: FROM sets it, unless --tempo does.
    if (options.tempo) {
        window.ChooseTempo(*options.tempo);
    } else if (options.ramp && options.ramp->bars > 0) {
        window.ChooseTempo(options.ramp->from);
    }
    // Choosing again starts the bars anew: only when a practice option is given.
    if (options.beats || options.accent || options.volume || options.ramp || options.silent)
        window.ChoosePractice(PracticeWith(window.PracticeChoices(), options));
    // Comes last, so that a swing started here already has the sound, tempo and bars chosen with
    // it.
    switch (options.run) {
        case StartOptions::Run::Keep:
            break;
        case StartOptions::Run::Start:
        case StartOptions::Run::Stop:
            window.ChooseRunning(options.run == StartOptions::Run::Start);
            break;
        case StartOptions::Run::Toggle:
            window.ToggleRunning();
            break;
    }
}

void ServeSecondStarts(frmMetronom& window) {
    // Static, so that the receiver outlives this call. It stays bound to the window of the first
    // call.
    static WindowChoices choices(window);
    platform::ServeSecondStarts(RURAVOVE_APP_ID, choices);
}

std::optional<int> HandOverToRunningCopy(const ArgumentsRead& arguments) {
    // Whatever the bus or the copy does, this start ends in time.
    static std::atomic<bool> handingOver{true};
    // The thread is detached and may outlast this function, so its flag is static and it captures
    // nothing.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHandOverMs + 200));
        if (!handingOver) return;
        Say("the running copy did not answer in time");
        platform::EndProcessNow(1);
    }).detach();

    // Qt gets a made-up command line, leaving the real one untouched for the QApplication that
    // follows if this start becomes the first. This object is gone by then, as Qt allows one
    // application object at a time.
    int argc = 1;
    char name[] = "ruravove";
    char* argv[] = {name, nullptr};
    const QCoreApplication core(argc, argv);
    const platform::HandOverRequest request{arguments.handOver, LaunchersToken()};
    // Options change the running copy and show nothing: the launch is over.
    if (!request.options.empty()) platform::x11::EndOwnLaunch();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandOverMs);
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Each attempt gets what is left of the time, and at least 1 ms once it has run out.
        const platform::HandOverResult result =
            platform::HandOver(RURAVOVE_APP_ID, request, static_cast<int>(std::max<long>(left, 1)));
        using Outcome = platform::HandOverResult::Outcome;
        if (result.outcome == Outcome::Delivered) return 0;
        if (result.outcome == Outcome::Refused) {
            Say("the running copy refused the options: " + result.message);
            return 2;
        }
        if (result.outcome == Outcome::NoAnswer || left <= 0) {
            // A running copy that answers ends the launch when it brings its window forward.
            if (request.options.empty()) platform::x11::EndOwnLaunch();
            Say("the running copy did not answer in time");
            return 1;
        }
        // It ended meanwhile: the lock is free once its process is gone.
        if (platform::AcquireSingleInstance(RURAVOVE_APP_ID) == platform::InstanceLock::Own) {
            // Without this the watchdog would end the new first copy about two seconds into its
            // run.
            handingOver = false;
            return std::nullopt;
        }
        // The lock is still held or could not be taken, so the hand-over is tried again after a
        // short pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
