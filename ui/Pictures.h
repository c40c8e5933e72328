#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The pictures built into the program.
namespace pictures {

QImage Face();
QImage PivotPatch();
QImage StillWeight();
QImage SwingSprite();
QImage SwingMask();
QPixmap BlueLamp();
QPixmap RedLamp();
QIcon AppIcon();

}  // namespace pictures
