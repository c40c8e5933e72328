#pragma once

#include "ui/frmMetronom.h"

// The window with its controls in a test's reach, to press and read them as a user would.
class TestWindow : public frmMetronom {
  public:
    using frmMetronom::frmMetronom;
    using WindowControls::Check1;
    using WindowControls::Check2;
    using WindowControls::Combo1;
    using WindowControls::dummy;
    using WindowControls::File1;
    using WindowControls::Image1;
    using WindowControls::Image2;
    using WindowControls::Label1;
    using WindowControls::Label2;
    using WindowControls::Label3;
    using WindowControls::List1;
    using WindowControls::PicBlue;
    using WindowControls::picBPM;
    using WindowControls::PicMet;
    using WindowControls::PicRed;
    using WindowControls::PicSlider;
    using WindowControls::PicSwingBack;
    using WindowControls::PicSwingMask;
    using WindowControls::PicSwingSlider;
    using WindowControls::Picture3;
    using WindowControls::Picture5;
    using WindowControls::Tap;
    using WindowControls::Text2;

    // For a test that names a control by a pointer to it.
    WindowControls& Controls() { return *this; }
};
