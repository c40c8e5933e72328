#pragma once

#include <QWidget>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pendulum/PendulumState.h"
#include "platform/Services.h"
#include "practice/Choices.h"
#include "practice/Practice.h"
#include "practice/Settings.h"
#include "ui/WindowControls.h"

namespace pendulum {
class Swing;
}

// The metronome's only window. It owns the pendulum state and every control, and wires their
// events to the arithmetic of pendulum/ and tap/, which takes the state; its handlers are in
// one file per subsystem. Its controls are its own: of its callers only start-up, which fills
// the sound list and places the first focus, reaches them.
class frmMetronom : public QWidget, protected WindowControls {
    Q_OBJECT

  public:
    explicit frmMetronom(platform::Services& sys);
    ~frmMetronom() override;

    // Pendulum at rest and tempo scale (RestPose.cpp).
    void FirstRun();
    void GetSldrTop(double BPM);
    void GetSldrTop(const std::string& BPM);
    void ApplySliderTop();
    void ToggleRod();
    void ShowAtRest();

    // The read-outs of the tempo and of the weight's top (Readout.cpp).
    void ShowBpm(double value);
    void ShowSliderTop();

    // Swing drawing (SwingDrawing.cpp).
    void DrawSwingStart();
    void SaveUnderSlider();
    void RestoreUnderSlider();
    void PaintSliderSprite();

    // START/STOP and the beat loop (SwingLoop.cpp).
    void Check1_MouseUp(int Button, int Shift, int x, int y);

    // Choices made from outside the window, by the command line (CommandChoices.cpp): they act
    // as the same choices in the window do. A tempo of 22 to 275 moves the weight at rest at
    // once, and while the pendulum swings from its next beat on; START and STOP come after the
    // caller has returned, as a click's would.
    void ChooseTempo(int bpm);
    void ChooseSound(const std::string& name);
    void ChooseRunning(bool running);
    void ToggleRunning();
    bool Running() const;

    // Dragging the weight (SliderDrag.cpp).
    void PicSlider_MouseDown(int Button, int Shift, int x, int y);
    void PicSlider_MouseMove(int Button, int Shift, int x, int y);

    // Tap tempo (TapHandlers.cpp).
    void Tap_MouseDown(int Button, int Shift, int x, int y);
    void Tap_MouseUp(int Button, int Shift, int x, int y);

    // Window behaviour (WindowBehaviour.cpp).
    void Form_Load();
    void Check2_Click();
    void PicMet_MouseDown(int Button, int Shift, int x, int y);
    void PicMet_MouseMove(int Button, int Shift, int x, int y);

    // Practising, beyond the plain metronome (Practice.cpp): takes `choices` as if chosen in the
    // read-out's menu, while the pendulum swings from the next bar line on. Choices the menu
    // could not make (practice::IsValid) change nothing and give false.
    bool ChoosePractice(const practice::Choices& choices);
    const practice::Choices& PracticeChoices() const { return choices_; }
    // The read-out's menu, opened at `globalPos` (PracticeMenu.cpp).
    void ShowPracticeMenu(QPoint globalPos);

    // Remembering the settings (RememberSettings.cpp). At start-up: takes what the file at
    // SettingsPath keeps, if there is one; a file that cannot be read gives the defaults and
    // one line on standard error, and stays as it is until a setting changes.
    void LoadSettings();
    // Ticked, the settings are written now and whenever one changes; unticked, the file goes.
    void SetRememberSettings(bool on);
    bool RemembersSettings() const { return remember_; }
    // The settings as the window holds them now.
    practice::Settings CurrentSettings() const;

    // The rod, the weight, the tempo and the tap series.
    pendulum::PendulumState Pendulum;

    // The folders of the tick sounds, searched in this order: set by start-up.
    std::vector<std::string> SoundFolders;
    // The folders of the bar's bell, Glocke.wav, searched in the same way: set by start-up.
    std::vector<std::string> BellFolders;
    // The file that keeps the settings while "Einstellungen merken" is ticked: set by start-up;
    // empty, nothing is kept.
    std::string SettingsPath;

    friend int Main(int argc, char** argv);
    friend void FillSoundList(frmMetronom& window);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SwingLoop();
    // A tick handed over, with the sound name it went with.
    struct HandedTick {
        platform::TickTime when;
        practice::Beat beat;
        std::string name;
    };
    // The sound named in Combo1, "Klack" when it is empty.
    std::string TickName() const;
    // The tick's sound, voiced as its beat says.
    void PlayTick(const HandedTick& tick);
    // The practice's answer for a tick handed over: its voicing, and a trainer's new tempo.
    void TakeBeat(const practice::Beat& beat, double instantMs, pendulum::Swing& swing);
    // Swaps the lamps for the beat found at `nowMs`; both red on a bar's first beat.
    void SwapLamps(double nowMs);
    // The whole tempo the weight is set to, within the scale.
    int BpmSet() const;
    // Writes the settings if they are remembered and have changed since last written.
    void KeepSettings();
    // Clears and prints the read-out without refreshing it. The only writer of the read-out,
    // so that bpmShown_ is always what it shows.
    void PrintBpm(double value);
    pendulum::WeightSize Weight() const;
    void ResetTapSeries();
    void SetStartStopLook(bool running);

    // A tempo chosen from outside while the pendulum swings, for the beat loop to hand to the
    // swing; and START or STOP to come.
    std::optional<pendulum::PendulumState> chosenTempo_;
    std::optional<bool> chosenRunning_;

    platform::Services& sys_;
    bool swingOnStack_ = false;       // a START handler runs the beat loop
    bool restartSwing_ = false;       // a START came while it ran: begin a fresh run when it ends
    double bpmShown_ = std::nan("");  // the rounded value the read-out shows

    practice::Choices choices_;
    std::optional<practice::Practice> practice_;  // while the beat loop runs
    // The beats handed over and not yet shown by the lamps, the later last: a tick goes to the
    // player up to a beat ahead of its crossing.
    struct BeatAhead {
        double instantMs;
        int inBar;
    };
    std::array<std::optional<BeatAhead>, 2> ahead_;
    bool remember_ = false;
    std::optional<practice::Settings> written_;  // what the file holds, as far as we know
};
