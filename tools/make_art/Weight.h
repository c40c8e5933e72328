#pragma once

#include <QImage>

// The sliding weight, in its three 32 x 32 pictures.
namespace weight {

// The weight in its own colours on pure black; no pixel of the weight itself is pure black.
QImage PaintSprite();
// Pure black where the sprite shows the weight, pure white everywhere else.
QImage MaskOf(const QImage& sprite);
// The sprite with the two mid-grey rod stubs above and below it.
QImage StillOf(const QImage& sprite);

}  // namespace weight
