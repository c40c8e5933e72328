#include "ui/frmMetronom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/FileListBox.h"
#include "ui/ImageLabel.h"
#include "ui/PictureBox.h"
#include "ui/Pictures.h"
#include "ui/PushCheck.h"

namespace {

const QColor kMarkerText(128, 255, 255);

QFont SansSerif(double points, bool bold) {
    QFont font("MS Sans Serif");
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

void SetTextColor(QWidget* widget, QColor color) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    widget->setPalette(colors);
}

// Labels have no window of their own in the design: they are painted on the face, show it
// through around their text and sit under every windowed control.
QLabel* MarkerLabel(QWidget* face, const char* text, QRect geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromLatin1(text), face);
    label->setGeometry(geometry);
    label->setFont(SansSerif(8.25, false));
    label->setAlignment(alignment | Qt::AlignTop);
    SetTextColor(label, kMarkerText);
    label->hide();
    return label;
}

QLabel* Lamp(QWidget* parent, const QPixmap& picture, QPoint at) {
    auto* lamp = new ImageLabel(parent);
    lamp->setGeometry(QRect(at, picture.size()));
    lamp->setPixmap(picture);
    return lamp;
}

}  // namespace

frmMetronom::frmMetronom(platform::Services& sys) : sys_(sys) {
    setWindowTitle(QStringLiteral("Velkor's Ruravove"));
    setWindowIcon(pictures::AppIcon());
    setFixedSize(308, 506);

    PicMet = new PictureBox(this, QRect(0, 0, 308, 508), Qt::black);
    PicMet->SetPicture(pictures::Face());

    // Windowless controls first, so every windowed control lies above them.
    Image1 = Lamp(PicMet, pictures::BlueLamp(), QPoint(92, 375));
    Image2 = Lamp(PicMet, pictures::RedLamp(), QPoint(200, 375));
    Label2 = MarkerLabel(PicMet, "<", QRect(170, 409, 13, 17), Qt::AlignRight);
    Label1 = MarkerLabel(PicMet, "120", QRect(182, 409, 49, 17), Qt::AlignHCenter);
    Label3 = MarkerLabel(PicMet, ">", QRect(230, 408, 13, 17), Qt::AlignLeft);

    Combo1 = new QComboBox(PicMet);
    Combo1->setGeometry(215, 7, 85, 21);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(SansSerif(8.25, true));
    {
        QPalette colors = Combo1->palette();
        colors.setColor(QPalette::Base, Qt::black);
        colors.setColor(QPalette::Text, QColor(192, 255, 192));
        Combo1->setPalette(colors);
    }
    Combo1->setEditText(QStringLiteral("Klack"));

    Check2 = new QCheckBox(PicMet);
    Check2->setGeometry(250, 42, 13, 14);
    Check2->setChecked(true);
    Check2->setToolTip(QStringLiteral("Immer im Vordergrund"));

    PicSlider = new PictureBox(PicMet, QRect(136, 133, 32, 32), Qt::black);
    PicSlider->SetPicture(pictures::StillWeight());

    Picture5 = new PictureBox(PicMet, QRect(108, 342, 84, 22), Qt::black);
    Picture5->SetPicture(pictures::PivotPatch());

    picBPM = new PictureBox(PicMet, QRect(132, 368, 47, 32), Qt::black, true);
    picBPM->SetForeColor(QColor(0, 255, 0));
    picBPM->setFont(Arial(18, true));

    Check1 = new PushCheck(QStringLiteral("START"), PicMet);
    Check1->setGeometry(70, 423, 73, 26);
    Check1->setFont(Arial(14.25, false));
    Check1->SetColors(Qt::black, Qt::yellow);

    Tap = new PushCheck(QStringLiteral("TAP"), PicMet);
    Tap->setGeometry(170, 423, 73, 26);
    Tap->setFont(Arial(14.25, false));
    Tap->SetColors(Qt::black, Qt::cyan);
    Tap->setToolTip(QStringLiteral("Rechtsklick = Reset"));

    // Working controls: right of the 308-pixel client area, never seen.
    const QPalette system = QApplication::palette();
    Picture3 = new PictureBox(this, QRect(327, 303, 83, 25), system.color(QPalette::Window), true);
    Picture3->SetForeColor(system.color(QPalette::WindowText));
    PicSwingSlider = new PictureBox(this, QRect(332, 164, 32, 32), Qt::black);
    PicSwingSlider->SetPicture(pictures::SwingSprite());
    PicSwingMask = new PictureBox(this, QRect(332, 206, 32, 32), Qt::black);
    PicSwingMask->SetPicture(pictures::SwingMask());
    PicSwingBack = new PictureBox(this, QRect(331, 247, 32, 32), Qt::black);
    dummy = new QPushButton(this);
    dummy->setGeometry(377, 16, 13, 13);
    File1 = new FileListBox(this, ".wav");
    File1->setGeometry(423, 20, 108, 110);
    Text2 = new QLineEdit(QStringLiteral("0"), this);
    Text2->setGeometry(466, 227, 57, 19);
    List1 = new QListWidget(this);
    List1->setGeometry(463, 249, 65, 212);
    PicBlue = Lamp(this, pictures::BlueLamp(), QPoint(467, 204));
    PicBlue->hide();
    PicRed = Lamp(this, pictures::RedLamp(), QPoint(499, 204));
    PicRed->hide();

    const QWidget* focusOrder[] = {List1,  Text2,  File1,    dummy,   PicSwingMask, PicSwingBack,
                                   PicSwingSlider, PicMet, Combo1, Tap, Check1,     picBPM,
                                   Picture5,       PicSlider, Picture3, Check2};
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(const_cast<QWidget*>(focusOrder[i - 1]), const_cast<QWidget*>(focusOrder[i]));

    PicMet->MouseDown = [this](int b, int s, int x, int y) { PicMet_MouseDown(b, s, x, y); };
    PicMet->MouseMove = [this](int b, int s, int x, int y) { PicMet_MouseMove(b, s, x, y); };
    PicSlider->MouseDown = [this](int b, int s, int x, int y) { PicSlider_MouseDown(b, s, x, y); };
    PicSlider->MouseMove = [this](int b, int s, int x, int y) { PicSlider_MouseMove(b, s, x, y); };
    Check1->MouseUp = [this](int b, int s, int x, int y) { Check1_MouseUp(b, s, x, y); };
    Tap->MouseDown = [this](int b, int s, int x, int y) { Tap_MouseDown(b, s, x, y); };
    Tap->MouseUp = [this](int b, int s, int x, int y) { Tap_MouseUp(b, s, x, y); };
    connect(Check2, &QCheckBox::clicked, this, &frmMetronom::Check2_Click);

    Form_Load();
}

frmMetronom::~frmMetronom() = default;
