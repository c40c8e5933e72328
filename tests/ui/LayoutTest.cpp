// The window puts every control where the layout says, before start-up moves the weight.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "FakeServices.h"
#include "TestWindow.h"
#include "ui/FileListBox.h"
#include "ui/LayoutQt.h"
#include "ui/PictureBox.h"
#include "ui/PushCheck.h"

namespace {

// Nothing runs between building the window and measuring it, so the geometry compared is what
// construction alone left; a start-up call added here could shift the weight off its layout place.
TEST(Layout, EveryControlLiesWhereTheLayoutPutsIt) {
    // Declared before the window because locals are destroyed in reverse order, so the services
    // outlive the window built on them.
    FakeServices sys;
    TestWindow window(sys);
    EXPECT_EQ(window.size(), ToQSize(layout::kClientSize));
    // The rows are kept by hand: a control missing here goes unchecked, since the test doesn't
    // search the window's children. The QWidget base pointer lets labels, lists and buttons share
    // one table.
    const struct {
        const char* name;
        const QWidget* control;
        layout::Rect place;
    } controls[] = {
        {"PicMet", window.PicMet, layout::PicMet},
        {"Combo1", window.Combo1, layout::Combo1},
        {"Check2", window.Check2, layout::Check2},
        {"PicSlider", window.PicSlider, layout::PicSlider},
        {"Picture5", window.Picture5, layout::Picture5},
        {"picBPM", window.picBPM, layout::picBPM},
        {"Image1", window.Image1, layout::Image1},
        {"Image2", window.Image2, layout::Image2},
        {"Label2", window.Label2, layout::Label2},
        {"Label1", window.Label1, layout::Label1},
        {"Label3", window.Label3, layout::Label3},
        {"Check1", window.Check1, layout::Check1},
        {"Tap", window.Tap, layout::Tap},
        {"Picture3", window.Picture3, layout::Picture3},
        {"PicSwingSlider", window.PicSwingSlider, layout::PicSwingSlider},
        {"PicSwingMask", window.PicSwingMask, layout::PicSwingMask},
        {"PicSwingBack", window.PicSwingBack, layout::PicSwingBack},
        {"dummy", window.dummy, layout::dummy},
        {"File1", window.File1, layout::File1},
        {"Text2", window.Text2, layout::Text2},
        {"List1", window.List1, layout::List1},
        {"PicBlue", window.PicBlue, layout::PicBlue},
        {"PicRed", window.PicRed, layout::PicRed},
    };
    // geometry() is relative to the control's parent, so a nested control's rectangle must be too.
    // EXPECT continues after a mismatch, and the name tells which row failed.
    for (const auto& c : controls) EXPECT_EQ(c.control->geometry(), ToQRect(c.place)) << c.name;
}

}  // namespace
