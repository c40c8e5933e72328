/*
 * Builds the metronome's window: the constructor creates the controls, places them from the layout
 * constants and connects their events to the window's handlers. What the user sees hangs on
 * PicMet, the face, while the working controls hang on the window itself beside it. The order of
 * creation matters, since it sets which sibling lies on top, and the focus order and connections
 * need controls that exist. Form_Load runs once all of that is done.
 */
#include "ui/frmMetronom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "ui/FileListBox.h"
#include "ui/ImageLabel.h"
#include "ui/LayoutQt.h"
#include "ui/PictureBox.h"
#include "ui/Pictures.h"
#include "ui/PushCheck.h"

namespace {

const QColor kMarkerText(128, 255, 255);

QFont SansSerif(double points, bool bold) {
    QFont font("MS Sans Serif");
    // The size is set as a fraction because callers pass values such as 8.25, which a whole point
    // size could not hold.
    font.setPointSizeF(points);
    font.setBold(bold);
    // A bitmap face of that name, where one is installed, has no bold and does not scale.
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

QFont Arial(double points, bool bold) {
    QFont font("Arial");
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Changes a copy of the widget's palette and sets it back, so the other colours stay. Both roles
// are set because widgets differ in which one they draw their text with: labels use WindowText,
// entry fields use Text.
void SetTextColor(QWidget* widget, QColor color) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    widget->setPalette(colors);
}

// Labels have no window of their own in the design: they are painted on the face, show it
// through around their text and sit under every windowed control.
QLabel* MarkerLabel(QWidget* face, const char* text, layout::Rect place, Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromLatin1(text), face);
    label->setGeometry(ToQRect(place));
    label->setFont(SansSerif(8.25, false));
    label->setAlignment(alignment | Qt::AlignTop);
    SetTextColor(label, kMarkerText);
    // Markers start hidden; whoever needs them has to show them.
    label->hide();
    return label;
}

// Serves both the lamps on the face and the hidden pair on the window; the place is relative to
// whichever parent is given.
QLabel* Lamp(QWidget* parent, const QPixmap& picture, layout::Rect place) {
    auto* lamp = new ImageLabel(parent);
    lamp->setGeometry(ToQRect(place));
    lamp->setPixmap(picture);
    return lamp;
}

}  // namespace

// Keeps a reference to `sys`, not a copy, so the services must outlive the window.
frmMetronom::frmMetronom(platform::Services& sys) : sys_(sys) {
    setWindowTitle(QStringLiteral("Velkor's Ruravove"));
    setWindowIcon(pictures::AppIcon());
    // The size never changes, which keeps the working controls placed beyond the right edge out of
    // sight.
    setFixedSize(ToQSize(layout::kClientSize));

    PicMet = new PictureBox(this, ToQRect(layout::PicMet), Qt::black);
    PicMet->SetPicture(pictures::Face());

    // Windowless controls first, so every windowed control lies above them.
    Image1 = Lamp(PicMet, pictures::BlueLamp(), layout::Image1);
    Image2 = Lamp(PicMet, pictures::RedLamp(), layout::Image2);
    Label2 = MarkerLabel(PicMet, "<", layout::Label2, Qt::AlignRight);
    Label1 = MarkerLabel(PicMet, "120", layout::Label1, Qt::AlignHCenter);
    Label3 = MarkerLabel(PicMet, ">", layout::Label3, Qt::AlignLeft);

    Combo1 = new QComboBox(PicMet);
    Combo1->setGeometry(ToQRect(layout::Combo1));
    Combo1->setEditable(true);
    // Pressing Enter on a typed name leaves the list as it is; the text still counts as the chosen
    // sound.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(SansSerif(8.25, true));
    {
        QPalette colors = Combo1->palette();
        colors.setColor(QPalette::Base, Qt::black);
        colors.setColor(QPalette::Text, QColor(192, 255, 192));
        Combo1->setPalette(colors);
    }
    // Only the text is set, no list entry is added: the list is still empty here. TickName falls
    // back to the same name when the field is empty.
    Combo1->setEditText(QStringLiteral("Klack"));

    Check2 = new QCheckBox(PicMet);
    Check2->setGeometry(ToQRect(layout::Check2));
    // Ticking the box from code does not emit clicked, so Check2_Click does not run for this
    // initial state, whatever the order of connecting.
    Check2->setChecked(true);
    Check2->setToolTip(QStringLiteral("Immer im Vordergrund"));

    PicSlider = new PictureBox(PicMet, ToQRect(layout::PicSlider), Qt::black);
    PicSlider->SetPicture(pictures::StillWeight());

    // Made after PicSlider and with the same parent, so it covers the weight wherever the two
    // overlap.
    Picture5 = new PictureBox(PicMet, ToQRect(layout::Picture5), Qt::black);
    Picture5->SetPicture(pictures::PivotPatch());

    picBPM = new PictureBox(PicMet, ToQRect(layout::picBPM), Qt::black, true);
    picBPM->SetForeColor(QColor(0, 255, 0));
    picBPM->setFont(Arial(18, true));

    Check1 = new PushCheck(QStringLiteral("START"), PicMet);
    Check1->setGeometry(ToQRect(layout::Check1));
    Check1->setFont(Arial(14.25, false));
    Check1->SetColors(Qt::black, Qt::yellow);

    Tap = new PushCheck(QStringLiteral("TAP"), PicMet);
    Tap->setGeometry(ToQRect(layout::Tap));
    Tap->setFont(Arial(14.25, false));
    Tap->SetColors(Qt::black, Qt::cyan);
    Tap->setToolTip(QStringLiteral("Rechtsklick = Reset"));

    // Working controls: right of the client area, never seen.
    const QPalette system = QApplication::palette();
    // Takes its colours from the application's palette, unlike the other picture boxes, whose
    // colours are fixed.
    Picture3 =
        new PictureBox(this, ToQRect(layout::Picture3), system.color(QPalette::Window), true);
    Picture3->SetForeColor(system.color(QPalette::WindowText));
    PicSwingSlider = new PictureBox(this, ToQRect(layout::PicSwingSlider), Qt::black);
    PicSwingSlider->SetPicture(pictures::SwingSprite());
    PicSwingMask = new PictureBox(this, ToQRect(layout::PicSwingMask), Qt::black);
    PicSwingMask->SetPicture(pictures::SwingMask());
    PicSwingBack = new PictureBox(this, ToQRect(layout::PicSwingBack), Qt::black);
    dummy = new QPushButton(this);
    dummy->setGeometry(ToQRect(layout::dummy));
    File1 = new FileListBox(this, ".wav");
    File1->setGeometry(ToQRect(layout::File1));
    Text2 = new QLineEdit(QStringLiteral("0"), this);
    Text2->setGeometry(ToQRect(layout::Text2));
    List1 = new QListWidget(this);
    List1->setGeometry(ToQRect(layout::List1));
    PicBlue = Lamp(this, pictures::BlueLamp(), layout::PicBlue);
    PicBlue->hide();
    PicRed = Lamp(this, pictures::RedLamp(), layout::PicRed);
    PicRed->hide();

    // The Tab key's path through the controls. Each pointer listed must already be set, so a new
    // control has to be created above this point before it is added.
    const QWidget* focusOrder[] = {
        List1,  Text2, File1,  dummy,  PicSwingMask, PicSwingBack, PicSwingSlider, PicMet,
        Combo1, Tap,   Check1, picBPM, Picture5,     PicSlider,    Picture3,       Check2};
    // Chains neighbours pairwise: List1 to Text2, then Text2 to File1, and so on, so 16 entries
    // take 15 calls. They must run in this order, since each call places the second widget right
    // after the first.
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(const_cast<QWidget*>(focusOrder[i - 1]), const_cast<QWidget*>(focusOrder[i]));

    // The callbacks capture the window without owning it, which holds because the controls are its
    // descendants and go when it goes.
    PicMet->MouseDown = [this](int b, int s, int x, int y) { PicMet_MouseDown(b, s, x, y); };
    PicMet->MouseMove = [this](int b, int s, int x, int y) { PicMet_MouseMove(b, s, x, y); };
    PicSlider->MouseDown = [this](int b, int s, int x, int y) { PicSlider_MouseDown(b, s, x, y); };
    PicSlider->MouseMove = [this](int b, int s, int x, int y) { PicSlider_MouseMove(b, s, x, y); };
    // START/STOP acts when the button is released, whereas TAP below handles both press and
    // release.
    Check1->MouseUp = [this](int b, int s, int x, int y) { Check1_MouseUp(b, s, x, y); };
    Tap->MouseDown = [this](int b, int s, int x, int y) { Tap_MouseDown(b, s, x, y); };
    Tap->MouseUp = [this](int b, int s, int x, int y) { Tap_MouseUp(b, s, x, y); };
    connect(Check2, &QCheckBox::clicked, this, &frmMetronom::Check2_Click);
    // The practice menu: a right click on the read-out, or the menu key or Shift+F10 anywhere
    // in the window, which opens it under the read-out.
    picBPM->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position within the read-out, while ShowPracticeMenu expects a global
    // one.
    connect(picBPM, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { ShowPracticeMenu(picBPM->mapToGlobal(at)); });
    // One shortcut per key, owned by the window. A shortcut's default context is the whole window,
    // so it works whichever control has the focus.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this] { ShowPracticeMenu(picBPM->mapToGlobal(picBPM->rect().bottomLeft())); });

    // Comes last, so that every control, handler and shortcut is in place when it runs.
    Form_Load();
}

// Nothing is deleted by hand: QWidget's destructor deletes the child controls, and they delete
// theirs.
frmMetronom::~frmMetronom() = default;
