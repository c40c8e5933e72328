#include "ui/PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "platform/Raster.h"
#include "platform/RefreshTiming.h"
#include "ui/Bevel.h"

PictureBox::PictureBox(QWidget* parent, QRect geometry, QColor back, bool sunken)
    : QWidget(parent), back_(back), sunken_(sunken) {
    setGeometry(geometry);
    image_ = QImage(geometry.size() - QSize(2 * Border(), 2 * Border()), QImage::Format_RGB32);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    repaintTimer_.setSingleShot(true);
    repaintTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repaintTimer_, &QTimer::timeout, this, [this] { ShowDirty(); });
    Cls();
}

void PictureBox::SetPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    Cls();
}

void PictureBox::Cls() {
    image_.fill(back_);
    platform::BitBlt(image_, 0, 0, picture_.width(), picture_.height(), picture_, 0, 0,
                     platform::RasterOp::SRCCOPY);
    printY_ = 0;
    Changed();
}

void PictureBox::Print(const QString& text) {
    QPainter painter(&image_);
    painter.setFont(font());
    painter.setPen(fore_);
    const QFontMetrics metrics(font());
    painter.drawText(0, printY_ + metrics.ascent(), text);
    printY_ += metrics.height();
    Changed();
}

void PictureBox::Refresh() {
    repaintTimer_.stop();
    dirty_ = QRegion();
    repaint();
}

void PictureBox::ShowDirty() {
    if (dirty_.isEmpty()) return;
    QRegion area = dirty_.translated(Border(), Border());
    // What opaque controls on the box cover is never seen: leaving it out keeps them from
    // repainting with it.
    for (const QObject* child : children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control != nullptr && control->isVisible() &&
            control->testAttribute(Qt::WA_OpaquePaintEvent) && area.intersects(control->geometry()))
            area -= control->geometry();
    }
    update(area);
    dirty_ = QRegion();
}

void PictureBox::ShowChanged() {
    repaintTimer_.stop();
    if (perPass_) pass_.Put(*this, image_, QPoint(Border(), Border()), dirty_);
    ShowDirty();
}

void PictureBox::Changed(const QRegion& area) {
    if (perPass_) {
        pass_.Add(area);
        return;
    }
    dirty_ += area;
    if (repaintTimer_.isActive()) return;
    // No screen shows more pictures than its refresh rate; painting faster only costs CPU.
    const qint64 waitNs = sincePaint_.isValid() ? refreshNs_ - sincePaint_.nsecsElapsed() : 0;
    if (waitNs <= 0)
        ShowDirty();
    else
        repaintTimer_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    sincePaint_.start();
    refreshNs_ = static_cast<qint64>(platform::RefreshPeriodMs(screen()) * 1e6);
    pass_.Painted(event->region());
    QPainter painter(this);
    if (sunken_) {
        const QPalette& colors = palette();
        Bevel{colors.color(QPalette::Mid), colors.color(QPalette::Shadow),
              colors.color(QPalette::Midlight), colors.color(QPalette::Light)}
            .Draw(painter, rect());
    }
    // In bands under 96 rows: Qt hands taller blits to its thread pool, which costs more in
    // waking threads than the copy itself.
    constexpr int kBand = 64;
    for (const QRect& area : event->region()) {
        const QRect source = area.translated(-Border(), -Border()) & image_.rect();
        for (int y = source.top(); y <= source.bottom(); y += kBand) {
            const QRect band(source.left(), y, source.width(),
                             std::min(kBand, source.bottom() + 1 - y));
            painter.drawImage(band.topLeft() + QPoint(Border(), Border()), image_, band);
        }
    }
}

// Drawn once per pass, the box's changes go straight from the image to the window where they
// can, and Qt's backing store, which has not seen them, is repainted before Qt shows it again.
void PictureBox::SetDrawnPerPass(bool perPass) {
    if (perPass == perPass_) return;
    if (QWindow* native = window()->windowHandle()) {
        if (perPass)
            native->installEventFilter(this);
        else
            native->removeEventFilter(this);
    }
    perPass_ = perPass;
    if (!perPass) {
        pass_.Drop(dirty_);
        update(pass_.Unpainted());
        ShowDirty();
    }
}

bool PictureBox::eventFilter(QObject*, QEvent* event) {
    // Before Qt puts its store on the screen for an expose: the first comes as an expose event,
    // those of a window already shown as a paint event of the window.
    const bool exposed = event->type() == QEvent::Expose || event->type() == QEvent::Paint;
    if (exposed && !pass_.Unpainted().isEmpty()) update(pass_.Unpainted());
    return false;
}

void PictureBox::mousePressEvent(QMouseEvent* event) { mouse::Forward(MouseDown, event); }

void PictureBox::mouseMoveEvent(QMouseEvent* event) { mouse::Forward(MouseMove, event); }
