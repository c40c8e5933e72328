#include <QComboBox>
#include <QLineEdit>

#include "TextInk.h"
#include "WindowFixture.h"
#include "platform/Fonts.h"

namespace {

class Fonts : public WindowFixture {
  protected:
    void SetUp() override {
        platform::LoadFonts();  // the program's own fonts, as start-up sets them up
        WindowFixture::SetUp();
        window->show();
    }

    Ink SoundBoxText() const {
        const QImage drawn = window->Combo1->lineEdit()->grab().toImage();
        return Ink::Of(drawn, drawn.rect(), Qt::black);
    }
};

TEST_F(Fonts, TheSoundBoxTextIsDrawnBold) {
    ASSERT_EQ(window->Combo1->currentText(), "Klack");
    const Ink bold = SoundBoxText();
    QFont regular = window->Combo1->font();
    regular.setBold(false);
    window->Combo1->setFont(regular);
    const Ink plain = SoundBoxText();

    ASSERT_GT(plain.mass, 20);
    // Bold strokes are about twice as wide as regular ones.
    EXPECT_GT(bold.mass, 1.3 * plain.mass) << "bold " << bold.mass << ", regular " << plain.mass;
}

}  // namespace
