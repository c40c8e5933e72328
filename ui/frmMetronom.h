#pragma once

#include <QWidget>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pendulum/PendulumState.h"
#include "platform/Services.h"
#include "ui/WindowControls.h"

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

    // The rod, the weight, the tempo and the tap series.
    pendulum::PendulumState Pendulum;

    // The folders of the tick sounds, searched in this order: set by start-up.
    std::vector<std::string> SoundFolders;

    friend int Main(int argc, char** argv);
    friend void FillSoundList(frmMetronom& window);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SwingLoop();
    void PlayTick(const platform::TickTime& when);  // the sound named in Combo1, for that beat
    // Clears and prints the read-out without refreshing it. The only writer of the read-out,
    // so that bpmShown_ is always what it shows.
    void PrintBpm(double value);
    pendulum::WeightSize Weight() const;
    void ResetTapSeries();
    void SetStartStopLook(bool running);

    platform::Services& sys_;
    bool swingOnStack_ = false;       // a START handler runs the beat loop
    bool restartSwing_ = false;       // a START came while it ran: begin a fresh run when it ends
    double bpmShown_ = std::nan("");  // the rounded value the read-out shows
};
