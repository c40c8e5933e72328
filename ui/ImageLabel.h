#pragma once

#include <QLabel>

// An image control: a label that shows only its picture, each picture pixel as a block of whole
// device pixels on a scaled display (nearest neighbour), never blended with its neighbours.
class ImageLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
