#include <QComboBox>
#include <QTest>
#include <cstdio>
#include <fstream>

#include "WindowFixture.h"
#include "app/AppModul.h"
#include "app/Environment.h"
#include "ui/PushCheck.h"
#include "ui/SoundName.h"

namespace {

// Two names that are not valid UTF-8 and show as the same text, beside the fixture's sounds.
const std::string kBad = "bad\xff";
const std::string kOtherBad = "bad\xfe";

class SoundNameTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        for (const std::string& name : {kBad, kOtherBad}) std::ofstream(AppPath + name + ".wav");
        FillSoundList(*window);
    }
    // The folder cannot remove names that are not valid UTF-8: they go by their bytes.
    void TearDown() override {
        for (const std::string& name : {kBad, kOtherBad})
            std::remove((AppPath + name + ".wav").c_str());
        WindowFixture::TearDown();
    }
    int Index(const std::string& bytes) const {
        for (int i = 0; i < window->Combo1->count(); ++i)
            if (window->Combo1->itemData(i).toByteArray().toStdString() == bytes) return i;
        return -1;
    }
    // Presses START and STOP after the first tick, or after two beats' time without one; the
    // path it played.
    std::string FirstTick() {
        sys.pumps = 0;
        sys.onPump = [this] {
            if ((!sys.played.empty() || sys.pumps > 1000) && window->Pendulum.IsStopped == kFalse)
                QTest::mouseClick(window->Check1, Qt::LeftButton);
        };
        QTest::mouseClick(window->Check1, Qt::LeftButton);
        sys.onPump = nullptr;
        return sys.played.empty() ? std::string() : sys.played[0].path;
    }
};

TEST_F(SoundNameTest, APickedNameThatIsNotUtf8PlaysItsOwnFile) {
    ASSERT_EQ(window->Combo1->count(), 4);
    for (const std::string& name : {kBad, kOtherBad}) {
        ASSERT_GE(Index(name), 0);
        window->Combo1->setCurrentIndex(Index(name));
        sys.played.clear();
        EXPECT_EQ(FirstTick(), AppPath + name + ".wav");
    }
}

TEST_F(SoundNameTest, TheUsersOwnSoundOfTheSameNamePlaysInsteadOfTheProgramsOne) {
    QTemporaryDir user;
    UserSoundPath = user.path().toStdString() + "/";
    std::ofstream(UserSoundPath + "Klack.wav");
    window->SoundFolders = SoundFolders();
    UserSoundPath.clear();
    EXPECT_EQ(FirstTick(), user.path().toStdString() + "/Klack.wav");
}

TEST_F(SoundNameTest, GivesTheListedBytesOnlyForTheListedText) {
    QComboBox& box = *window->Combo1;
    struct Case {
        const char* what;
        int picked;        // the index picked from the list, -1 for none
        QString typed;     // the text typed afterwards; null for none
        std::string name;  // what SoundName gives
    };
    const QString badText = QString::fromLocal8Bit(kBad);
    const std::vector<Case> cases = {
        {"the start-up text", -1, {}, "Klack"},
        {"a picked name", Index("Holz"), {}, "Holz"},
        {"the second of two names that show alike, picked", Index(kBad), {}, kBad},
        {"their text typed: the first listed", Index("Holz"), badText, kOtherBad},
        {"its text edited", Index(kBad), badText + "x", (badText + "x").toStdString()},
        {"a typed name", -1, "Neu", "Neu"},
        {"a typed name that is not UTF-8 the list lacks", -1, "anders\uFFFD", "anders\xef\xbf\xbd"},
        {"nothing", -1, "", ""},
    };
    for (const Case& c : cases) {
        box.setCurrentIndex(c.picked);
        if (c.picked < 0) box.setEditText("Klack");
        if (!c.typed.isNull()) box.setEditText(c.typed);
        EXPECT_EQ(SoundName(box), c.name) << c.what;
    }
}

}  // namespace
