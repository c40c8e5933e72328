#pragma once

#include <QPushButton>
#include <functional>

// A check box drawn as a push button: it looks pressed while ticked or held down, raised otherwise.
// It draws itself: its background is its button colour, flat in every state, under a thin bevel,
// since the widget styles shade and lighten the colour they are given. MouseDown and MouseUp
// report the button that changed (1 left, 2 right, 4 middle), the shift state and the position.
class PushCheck : public QPushButton {
    Q_OBJECT

  public:
    PushCheck(const QString& caption, QWidget* parent);

    bool Value() const { return isChecked(); }
    void SetValue(bool ticked) { setChecked(ticked); }
    void SetColors(QColor back, QColor fore);

    std::function<void(int button, int shift, int x, int y)> MouseDown;
    std::function<void(int button, int shift, int x, int y)> MouseUp;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
