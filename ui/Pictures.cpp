/*
 * Builds each picture from the Qt resources under :/assets; a path that cannot be loaded gives a
 * null image or pixmap, not an error.
 */
#include "ui/Pictures.h"

#include <QIcon>

namespace pictures {

QImage Face() { return QImage(":/assets/face.png"); }
QImage PivotPatch() { return QImage(":/assets/pivot.png"); }
QImage StillWeight() { return QImage(":/assets/weight.png"); }
QImage SwingSprite() { return QImage(":/assets/swing_sprite.png"); }
QImage SwingMask() { return QImage(":/assets/swing_mask.png"); }
QPixmap BlueLamp() { return QPixmap(":/assets/lamp_blue.png"); }
QPixmap RedLamp() { return QPixmap(":/assets/lamp_red.png"); }

// Holds two sizes, so Qt can pick the better match for each use.
QIcon AppIcon() {
    QIcon icon;
    icon.addFile(":/assets/icon16.png", QSize(16, 16));
    icon.addFile(":/assets/icon32.png", QSize(32, 32));
    return icon;
}

}  // namespace pictures
