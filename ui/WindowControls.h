#pragma once

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class FileListBox;
class PictureBox;
class PushCheck;

// The window's controls, by their names; the window owns them. Working controls lie right of
// the client area, never seen.
struct WindowControls {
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
};
