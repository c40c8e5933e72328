#pragma once

#include <QWidget>
#include <cmath>
#include <cstdint>
#include <string>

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

// Flags are 16-bit integers holding -1 for true and 0 for false.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

// The metronome's only window. It owns the pendulum state and every control; the handlers of
// each subsystem are implemented in that subsystem's folder (pendulum/, tap/, ui/).
class frmMetronom : public QWidget {
    Q_OBJECT

public:
    explicit frmMetronom(platform::Services& sys);
    ~frmMetronom() override;

    // Pendulum at rest and tempo scale (pendulum/RestPose.cpp).
    void FirstRun();
    void GetSldrTop(double BPM);
    void GetSldrTop(const std::string& BPM);
    void ApplySliderTop();
    void ShowBpm(double value);
    void ShowSliderTop();
    void ToggleRod();
    void ShowAtRest();

    // Swing drawing (pendulum/SwingDrawing.cpp).
    void DrawSwingStart();
    void SaveUnderSlider();
    void RestoreUnderSlider();
    void PaintSliderSprite();

    // START/STOP and the beat loop (pendulum/SwingLoop.cpp).
    void Check1_MouseUp(int Button, int Shift, int x, int y);

    // Dragging the weight (pendulum/SliderDrag.cpp).
    void PicSlider_MouseDown(int Button, int Shift, int x, int y);
    void PicSlider_MouseMove(int Button, int Shift, int x, int y);

    // Tap tempo (tap/TapHandlers.cpp).
    void Tap_MouseDown(int Button, int Shift, int x, int y);
    void Tap_MouseUp(int Button, int Shift, int x, int y);

    // Window behaviour (ui/WindowBehaviour.cpp).
    void Form_Load();
    void Check2_Click();
    void PicMet_MouseDown(int Button, int Shift, int x, int y);
    void PicMet_MouseMove(int Button, int Shift, int x, int y);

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

    // Pendulum state, in face pixels; all 0 and false until FirstRun.
    double PivotX = 0, PivotY = 0, TipX = 0, TipY = 0, RodLength = 0, MaxAngle = 0, TipSwing = 0;
    std::uint32_t RodColor = 0;  // 0xRRGGBB
    double SliderLeft = 0, SliderTop = 0, SliderGrabY = 0, SliderRadius = 0, SliderSwing = 0;
    double BpmPerPixel = 0, BpmOffset = 0, Phase = 0, PhaseRate = 0, PhaseFactor = 0;
    double WindowGrabX = 0, WindowGrabY = 0;
    Flag IsStopped = kFalse;
    Flag TapArmed = kFalse;
    Flag LampToggle = kFalse;
    std::int32_t LastTapTick = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SwingLoop();
    void PlayTick(double instantMs);  // the sound named in Combo1, for the beat at that instant
    void PrintBpm(double value);  // clear and print the read-out without refreshing it
    void ResetTapSeries();
    void SetStartStopLook(bool running);

    platform::Services& sys_;
    double bpmShown_ = std::nan("");  // the rounded value the read-out shows
};
