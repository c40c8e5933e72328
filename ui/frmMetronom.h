#pragma once

#include <QWidget>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pendulum/PendulumState.h"
#include "pendulum/Swing.h"
#include "platform/Services.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class FileListBox;
class PictureBox;
class PushCheck;

// The metronome's only window. It owns the pendulum state and every control, and wires their
// events to the arithmetic of pendulum/ and tap/, which takes the state; its handlers are in
// one file per subsystem.
class frmMetronom : public QWidget {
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

    // The rod, the weight, the tempo and the tap series.
    pendulum::PendulumState Pendulum;

    // Controls, by their names. Working controls lie right of the client area, never seen.
    PictureBox* PicMet;
    QComboBox* Combo1;
    QCheckBox* Check2;
    PictureBox* PicSlider;
    PictureBox* Picture5;
    PictureBox* picBPM;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label3;
    PushCheck* Check1;
    PushCheck* Tap;
    PictureBox* Picture3;
    PictureBox* PicSwingSlider;
    PictureBox* PicSwingMask;
    PictureBox* PicSwingBack;
    QPushButton* dummy;
    FileListBox* File1;
    QLineEdit* Text2;
    QListWidget* List1;
    QLabel* PicBlue;
    QLabel* PicRed;

    // The folders of the tick sounds, searched in this order: set by start-up.
    std::vector<std::string> SoundFolders;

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
    // The tempo chosen from outside while the pendulum swings, until the swing takes it up.
    void TakeChosenTempo(pendulum::Swing& swing, std::optional<double>& asked);

    std::optional<double> chosenTop_;   // the weight's top of that tempo
    std::optional<bool> chosenRunning_;  // START or STOP to come

    platform::Services& sys_;
    bool swingOnStack_ = false;       // a START handler runs the beat loop
    bool restartSwing_ = false;       // a START came while it ran: begin a fresh run when it ends
    double bpmShown_ = std::nan("");  // the rounded value the read-out shows
};
