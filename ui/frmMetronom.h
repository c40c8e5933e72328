#pragma once

#include <QWidget>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "pendulum/PendulumState.h"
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
class QTimer;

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

    // The shared tempo of an Ableton Link session (LinkJoin.cpp). Joined, the session's tempo
    // moves the weight and the pendulum swings on its beats; a weight moved by hand sets it.
    // Joining a build without Link does nothing and gives false. A change of joining while the
    // pendulum swings counts from its next START.
    bool JoinLink(bool join);
    bool LinkJoined() const { return linkJoined_; }
    // "Link", or joined "Link: 2 Peers" and, for a tempo out of the rod's range, the tempo swung.
    QString LinkStatus() const;
    // The weight was set by hand (a drag step, a tap): the session takes its tempo.
    void WeightMoved();
    // Shares START and STOP with the peers that share theirs: a peer's START starts the
    // pendulum at the next bar line, a peer's STOP stops it, and ours start and stop theirs.
    void ShareStartStop(bool share);
    bool SharesStartStop() const { return shareStartStop_; }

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

  signals:
    void LinkStatusChanged(const QString& status);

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
    // The session's beats per bar.
    double LinkQuantum() const;
    // The session tempo the weight gives at its place on the rod.
    double RestWeightBpm() const;
    void LookAtSession();
    // Follows the session's tempo and peers; true when the weight moved.
    bool FollowSession(const platform::SessionNow& now);
    // The session beat of a run's first tick.
    double FirstBeatOnSession(platform::LinkSession& link);
    // START or STOP of ours, for the peers that share theirs.
    void ShareOurs(bool playing, double atMs);

    platform::Services& sys_;
    bool swingOnStack_ = false;       // a START handler runs the beat loop
    bool restartSwing_ = false;       // a START came while it ran: begin a fresh run when it ends
    double bpmShown_ = std::nan("");  // the rounded value the read-out shows
    bool linkJoined_ = false;
    QTimer* linkLook_ = nullptr;        // looks at the session while joined
    double sessionBpm_ = std::nan("");  // the session tempo followed last
    int linkPeers_ = -1;
    bool shareStartStop_ = false;
    bool sessionPlaying_ = false;  // the session's start/stop state seen or set last
    bool sessionStopped_ = false;  // a peer's STOP came while the pendulum swung
};
