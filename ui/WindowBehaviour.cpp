#include <QCheckBox>
#include <QCloseEvent>

#include "platform/Topmost.h"
#include "ui/frmMetronom.h"

namespace {

void SetTopmost(frmMetronom* window, bool on, platform::Services& sys) {
    platform::SetWindowTopmost(window, on);
    sys.DoEvents();
}

}  // namespace

void frmMetronom::Form_Load() {
    // A tool window: title and close button only, no taskbar button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetTopmost(this, true, sys_);
}

void frmMetronom::Check2_Click() { SetTopmost(this, Check2->isChecked(), sys_); }

void frmMetronom::closeEvent(QCloseEvent* event) {
    event->accept();
    IsStopped = kTrue;
    // Ends here, also from inside a running beat loop: no handler and no tick comes after this.
    sys_.EndProgram();
}

void frmMetronom::resizeEvent(QResizeEvent*) {
    if (size() != QSize(308, 506)) resize(308, 506);
}

void frmMetronom::PicMet_MouseDown(int, int, int x, int y) {
    WindowGrabY = y;
    WindowGrabX = x;
}

void frmMetronom::PicMet_MouseMove(int Button, int, int x, int y) {
    if (Button == 0) return;
    move(pos() + QPoint(static_cast<int>(x - WindowGrabX), static_cast<int>(y - WindowGrabY)));
}
