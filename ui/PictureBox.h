#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "ui/MouseForwarding.h"
#include "ui/direct/PassPut.h"

// A control that keeps a persistent image of its client area: its picture with everything drawn
// or printed into it since it was last cleared. The screen shows the image when the box is
// refreshed and when it repaints.
class PictureBox : public QWidget {
    Q_OBJECT

  public:
    // `sunken` gives the box a 2-pixel sunken border; the image is the area inside it.
    PictureBox(QWidget* parent, QRect geometry, QColor back, bool sunken = false);

    void SetPicture(const QImage& picture);  // also clears
    void SetForeColor(QColor fore) { fore_ = fore; }
    void SetDrawWidth(int width) { drawWidth_ = width; }
    int DrawWidth() const { return drawWidth_; }

    // Back to background and picture, print position to the top-left corner.
    void Cls();
    // Prints a line of text at the print position in the box's font and colour.
    void Print(const QString& text);
    // Shows the image now.
    void Refresh();
    // The image has changed (in `area`, or all of it): show it at the next repaint, at most once
    // per screen refresh.
    void Changed(const QRegion& area);
    void Changed() { Changed(image_.rect()); }
    // Shows what has changed at the next repaint, without waiting for the screen's refresh: for
    // a caller that already draws once per pass.
    void ShowChanged();
    // While a loop draws the box once per pass, changes wait for its ShowChanged(), which puts
    // them on the screen straight from the image, without a paint event, where the window
    // system lets it, and has Qt repaint the rest. What went to the screen that way, Qt
    // repaints before an expose would show its older copy, and when the loop ends.
    void SetDrawnPerPass(bool perPass);
    // How ShowChanged() puts pixels on the window past Qt, chosen once for the window system
    // (platform::DirectWindowPixels()); none, and Qt repaints every change. It must outlive the
    // box's drawing per pass.
    void SetWindowPixels(platform::WindowPixels* pixels) { pass_.SetPixels(pixels); }

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    const QImage& Picture() const { return picture_; }

    mouse::Handler MouseDown;
    mouse::Handler MouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void ShowDirty();
    int Border() const { return sunken_ ? 2 : 0; }

    QImage image_;
    QImage picture_;
    QColor back_;
    QColor fore_{Qt::black};
    bool sunken_;
    int drawWidth_ = 1;
    int printY_ = 0;
    QRegion dirty_;
    QElapsedTimer sincePaint_;
    qint64 refreshNs_ = 1'000'000'000 / 60;  // one refresh of the screen the box was last shown on
    QTimer repaintTimer_;
    bool perPass_ = false;
    PassPut pass_;  // while drawn per pass
};
