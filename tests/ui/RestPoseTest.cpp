/*
 * Pins down the window before any swing: where the weight and the controls stand, what they show,
 * the Tab order, and how the rod is drawn. Later tests move the weight with GetSldrTop or redraw
 * the rod with ToggleRod and compare the Pendulum's numbers, the slider's position and the face's
 * pixels. GoogleTest builds a new fixture for each test, so what one test moves does not carry
 * over to the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "WindowFixture.h"
#include "ui/FileListBox.h"
#include "ui/LayoutQt.h"
#include "ui/PushCheck.h"

using RestPose = WindowFixture;

// The numbers hang together: with the top at 131 the radius is 350 - (131 + 16) = 203, and the two
// swings stand in the ratio 330 to 203, so 143.1816 * 203 / 330 = 88.0784.
TEST_F(RestPose, StartsAt120WithTheWeightOnTheRod) {
    EXPECT_EQ(window->PicSlider->pos(), QPoint(138, 131));
    EXPECT_TRUE(window->PicSlider->isVisibleTo(window.get()));
    EXPECT_TRUE(ReadoutShows("120"));
    EXPECT_EQ(window->Pendulum.SliderTop, 131);
    EXPECT_EQ(window->Pendulum.SliderRadius, 203);
    // The expected rate is 131 / 750000 rounded to 15 decimals, so the tolerance has to leave room
    // for that rounding.
    EXPECT_NEAR(window->Pendulum.PhaseRate, 0.000174666666667, 1e-15);
    EXPECT_NEAR(window->Pendulum.TipSwing, 143.1816, 1e-4);
    EXPECT_NEAR(window->Pendulum.SliderSwing, 88.0784, 1e-4);
    EXPECT_EQ(window->Pendulum.IsStopped, kTrue);
    EXPECT_EQ(window->Pendulum.LampToggle, kFalse);
    EXPECT_TRUE(SliderTopShows(" 131 SliderTop"));
}

TEST_F(RestPose, ControlsStartAsDesigned) {
    // isHidden asks about the control's own state, so it holds whether or not the window itself is
    // on the screen.
    EXPECT_TRUE(window->Label1->isHidden());
    EXPECT_TRUE(window->Label2->isHidden());
    EXPECT_TRUE(window->Label3->isHidden());
    EXPECT_EQ(window->Combo1->currentText(), "Klack");
    EXPECT_TRUE(window->Check2->isChecked());
    EXPECT_EQ(window->Check2->toolTip(), "Immer im Vordergrund");
    EXPECT_EQ(window->Tap->toolTip(), "Rechtsklick = Reset");
    EXPECT_EQ(window->Check1->text(), "START");
    EXPECT_EQ(window->Check1->palette().color(QPalette::ButtonText), QColor(Qt::yellow));
    EXPECT_EQ(window->Check1->palette().color(QPalette::Button), QColor(Qt::black));
    EXPECT_TRUE(window->Tap->isEnabled());
    EXPECT_FALSE(window->Tap->Value());
    // The lamps are compared as images because QImage's == looks at the pixels. At rest the left
    // lamp is blue and the right one red.
    EXPECT_EQ(window->Image1->pixmap().toImage(), window->PicBlue->pixmap().toImage());
    EXPECT_EQ(window->Image2->pixmap().toImage(), window->PicRed->pixmap().toImage());
    EXPECT_EQ(window->Text2->text(), "0");
    EXPECT_EQ(window->List1->count(), 0);
    EXPECT_EQ(window->size(), ToQSize(layout::kClientSize));
    EXPECT_EQ(window->windowTitle(), "Velkor's Ruravove");
}

TEST_F(RestPose, WorkingControlsLieRightOfTheClientArea) {
    const QWidget* working[] = {window->Picture3,     window->PicSwingSlider, window->PicSwingMask,
                                window->PicSwingBack, window->dummy,          window->File1,
                                window->Text2,        window->List1,          window->PicBlue,
                                window->PicRed};
    for (const QWidget* control : working) {
        // x() counts from the parent's left edge, so this bound means something only together with
        // the parent check below.
        EXPECT_GE(control->x(), 327) << control->metaObject()->className();
        EXPECT_EQ(control->parentWidget(), window.get());
    }
    // The focus can rest on them, so they are shown and enabled.
    EXPECT_TRUE(window->dummy->isVisibleTo(window.get()));
    EXPECT_TRUE(window->dummy->isEnabled());
}

TEST_F(RestPose, TabWalksTheUnseenControlsFirst) {
    const QWidget* order[] = {
        window->List1,        window->Text2,        window->File1,          window->dummy,
        window->PicSwingMask, window->PicSwingBack, window->PicSwingSlider, window->PicMet,
        window->Combo1,       window->Tap,          window->Check1,         window->picBPM,
        window->Picture5,     window->PicSlider,    window->Picture3,       window->Check2};
    const QWidget* at = window->List1;
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // Qt's focus chain is a ring that also holds widgets Tab never stops at. The loop passes
        // over those without a focus policy, the window itself and widgets of other windows, those
        // that hand their focus to a proxy, and the inner parts of Combo1.
        do at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !window->isAncestorOf(at) ||
               at->focusProxy() != nullptr || at->parentWidget() == window->Combo1);
        // The walk goes on from the widget found, not from the one expected, so one control too
        // many or too few shifts the steps after it; look at the first failure.
        EXPECT_EQ(at, order[i]) << "step " << i;
    }
}

// Each row worked out by hand: the top of the tempo (or 300, the bottom, for one that is no
// whole tempo of the scale), the radius from the pivot at 350 to the weight's centre 16 below
// its top, and the phase rate top / 750000.
TEST_F(RestPose, GetSldrTopMovesTheWeightForWholeTempos) {
    // For 85 the top is 93, the radius 350 - (93 + 16) = 241 and the rate 93 / 750000 = 0.000124.
    // 275 reaches 300 as a proper tempo, the same place that 21, 276 and 120.5 fall back to. 85
    // comes last and shows that the weight leaves the bottom again.
    const struct {
        double bpm;
        double top;
        double radius;
        double phaseRate;
    } rows[] = {{120, 131, 203, 0.000174666666667},
                {22, 24, 310, 0.000032},
                {275, 300, 34, 0.0004},
                {21, 300, 34, 0.0004},
                {276, 300, 34, 0.0004},
                {120.5, 300, 34, 0.0004},
                {85, 93, 241, 0.000124}};
    for (const auto& row : rows) {
        window->GetSldrTop(row.bpm);
        EXPECT_EQ(window->Pendulum.SliderTop, row.top) << row.bpm;
        EXPECT_EQ(window->PicSlider->y(), row.top) << row.bpm;
        EXPECT_EQ(window->Pendulum.SliderRadius, row.radius) << row.bpm;
        EXPECT_NEAR(window->Pendulum.PhaseRate, row.phaseRate, 1e-15) << row.bpm;
    }
}

TEST_F(RestPose, GetSldrTopReadsTextAsItsNumber) {
    window->GetSldrTop(std::string("085"));
    EXPECT_EQ(window->Pendulum.SliderTop, 93);
    // Text without a number leaves the weight where it is, unlike a number off the scale, which
    // sends it to 300. The 93 from the step before differs from the starting 131, so a reset would
    // show.
    window->GetSldrTop(std::string("no number"));
    EXPECT_EQ(window->Pendulum.SliderTop, 93);
    EXPECT_EQ(window->PicSlider->y(), 93);
}

TEST_F(RestPose, TheRodIsAnXorLineThatASecondDrawingErases) {
    const QImage bare = BareFace(*window);
    const QImage& face = window->PicMet->Image();
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const bool onRod = x >= 152 && x <= 156 && y >= 20 && y <= 349;
            // The mask's top byte is zero, so the alpha stays as it was. A white pixel turns from
            // 0xFFFFFF to 0x878787, and the same XOR turns it back.
            const QRgb expected = onRod ? bare.pixel(x, y) ^ 0x787878 : bare.pixel(x, y);
            ASSERT_EQ(face.pixel(x, y), expected) << x << "," << y;
            if (onRod && (bare.pixel(x, y) & 0xFFFFFF) == 0) {
                ASSERT_EQ(face.pixel(x, y) & 0xFFFFFF, 0x787878u);
            }
        }
    }
    window->ToggleRod();
    EXPECT_EQ(window->PicMet->Image(), bare);
    window->ToggleRod();
    // The tip moves while the upright rod is still drawn, so the next ToggleRod adds a second,
    // slanting line instead of erasing the first. Erasing works only with the tip unchanged since
    // the drawing.
    window->Pendulum.TipX = 40.3;
    window->Pendulum.TipY = 77.7;
    // This has to be a copy, since the face is drawn on again below. The last comparison then also
    // covers pixels where the two lines cross.
    const QImage upright = window->PicMet->Image();
    window->ToggleRod();
    EXPECT_NE(window->PicMet->Image(), upright);
    window->ToggleRod();
    EXPECT_EQ(window->PicMet->Image(), upright);
}
