#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>

#include "platform/SystemMove.h"
#include "platform/ToolWindow.h"
#include "platform/Topmost.h"
#include "ui/LayoutQt.h"
#include "ui/MouseCodes.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

namespace {

void SetTopmost(frmMetronom* window, bool on, platform::Services& sys) {
    platform::SetWindowTopmost(window, on);
    sys.DoEvents();
}

}  // namespace

void frmMetronom::Form_Load() {
    platform::MakeToolWindow(this);
    // A press on a control of the face is that control's. Qt hands presses that a control does
    // not take (lamps, labels, a disabled button) on to the face, where they would drag the window.
    for (QWidget* control : PicMet->findChildren<QWidget*>())
        control->setAttribute(Qt::WA_NoMousePropagation);
    SetTopmost(this, true, sys_);
}

void frmMetronom::Check2_Click() {
    SetTopmost(this, Check2->isChecked(), sys_);
    KeepSettings();
}

void frmMetronom::closeEvent(QCloseEvent* event) {
    event->accept();
    Pendulum.IsStopped = kTrue;
    // The tempo and the sound are kept as they are at the end, where they are remembered.
    KeepSettings();
    // Ends here, also from inside a running beat loop: no handler and no tick comes after this.
    sys_.EndProgram();
}

void frmMetronom::resizeEvent(QResizeEvent*) {
    const QSize client = ToQSize(layout::kClientSize);
    if (size() != client) resize(client);
}

void frmMetronom::PicMet_MouseDown(int, int, int x, int y) {
    Pendulum.WindowGrabY = y;
    Pendulum.WindowGrabX = x;
    // Wayland lets no program place its own window: the compositor moves it instead.
    platform::MoveByCompositor(this);
}

void frmMetronom::PicMet_MouseMove(int Button, int, int, int) {
    if (Button == mouse::kNoButton) return;
    // Goes by where the pointer is now, not by the event's x and y: in a fast drag the events
    // come faster than the window manager moves the window, so each is taken where the window
    // was, not where it was last asked to go, and adding its motion to pos() would overshoot.
    const QPoint grabbed = geometry().topLeft() + QPoint(static_cast<int>(Pendulum.WindowGrabX),
                                                         static_cast<int>(Pendulum.WindowGrabY));
    move(pos() + QCursor::pos() - grabbed);
}
