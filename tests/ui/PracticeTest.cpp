#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SwingLoopFixture.h"
#include "pendulum/TempoScale.h"
#include "platform/LinkSession.h"

namespace {

using practice::Accent;
using practice::Choices;

double BeatMs(double top) { return M_PI * 750000 / (36 * top); }

class Practising : public SwingLoop {
  protected:
    void SetUp() override {
        SwingLoop::SetUp();
        sys.leadMs = 120;
        sys.refreshWait = [] { return 4u; };
        bellFolder = AppPath + "bell/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(bellFolder)));
        QFile bell(QString::fromStdString(bellFolder + "Glocke.wav"));
        ASSERT_TRUE(bell.open(QIODevice::WriteOnly));
        window->BellFolders = {bellFolder};
    }
    static Choices Bars(int beats, Accent accent = Accent::Bell) {
        Choices choices;
        choices.beatsPerBar = beats;
        choices.accent = accent;
        return choices;
    }
    bool BothLampsRed() const {
        const QImage red = window->PicRed->pixmap().toImage();
        return window->Image1->pixmap().toImage() == red &&
               window->Image2->pixmap().toImage() == red;
    }

    std::string bellFolder;
};

// Four beats to the bar with the bell: the first tick and every fourth after it carry the bell
// at full level; the others are the plain tick, handed over as ever.
// With nothing chosen every tick goes the plain way, as without practising.
TEST_F(Practising, WithNothingChosenEveryTickIsThePlainOne) {
    RunBeats(9);
    ASSERT_EQ(sys.Heard().size(), 9u);
    for (const auto& tick : sys.Heard()) EXPECT_FALSE(tick.voiced);
}

TEST_F(Practising, TheBellRingsWithTheFirstTickOfEveryBar) {
    ASSERT_TRUE(window->ChoosePractice(Bars(4)));
    RunBeats(12);
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 12u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].path, SoundPath("Klack")) << i;
        EXPECT_NEAR(heard[i].instantMs, static_cast<double>(i + 1) * BeatMs(131), 1e-6) << i;
        EXPECT_EQ(heard[i].voicing.bellPath, i % 4 == 0 ? bellFolder + "Glocke.wav" : "") << i;
        EXPECT_EQ(heard[i].voicing.gain, 1.0) << i;
    }
}

// The user's own Glocke.wav, in the first of the bell's folders, rings in the program's place;
// without any bell the first beat is the plain tick.
TEST_F(Practising, AUsersOwnBellTakesThePlaceOfTheProgramsAndNoneLeavesThePlainTick) {
    const std::string own = AppPath + "own/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(own)));
    QFile file(QString::fromStdString(own + "Glocke.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    window->BellFolders = {own, bellFolder};
    ASSERT_TRUE(window->ChoosePractice(Bars(2)));
    RunBeats(3);
    EXPECT_EQ(sys.Heard()[0].voicing.bellPath, own + "Glocke.wav");
    EXPECT_EQ(sys.Heard()[2].voicing.bellPath, own + "Glocke.wav");
    // Should the user's not decode, the player rings the program's instead.
    EXPECT_EQ(sys.Heard()[0].voicing.spareBellPath, bellFolder + "Glocke.wav");

    window->BellFolders = {AppPath + "none/"};
    sys.played.clear();
    RunBeats(3);
    EXPECT_TRUE(sys.Heard()[0].voicing.Plain());
}

TEST_F(Practising, VolumeAndTheLouderAccentSetTheTicksLevel) {
    Choices choices = Bars(3, Accent::Louder);
    choices.volumePercent = 50;
    ASSERT_TRUE(window->ChoosePractice(choices));
    RunBeats(6);
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 6u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_DOUBLE_EQ(heard[i].voicing.gain, i % 3 == 0 ? 0.5 * practice::kLouderGain : 0.5);
        EXPECT_TRUE(heard[i].voicing.bellPath.empty());
    }
}

// On a bar's first beat both lamps are red; in between they swap as ever, and each run begins
// with the left one.
TEST_F(Practising, BothLampsLightOnTheFirstBeatOfABar) {
    ASSERT_TRUE(window->ChoosePractice(Bars(3)));
    std::vector<std::string> seen;  // at each beat found: "both", "left" or "right"
    std::size_t found = 0;
    Run([&] {
        if (sys.Heard().size() > found) {
            found = sys.Heard().size();
            seen.push_back(BothLampsRed() ? "both" : LeftLampRed() ? "left" : "right");
        }
        if (seen.size() >= 7) Stop();
    });
    EXPECT_EQ(seen,
              (std::vector<std::string>{"both", "right", "left", "both", "left", "right", "both"}));
    EXPECT_TRUE(window->Image1->pixmap().toImage() == window->PicBlue->pixmap().toImage());
}

// Silent bars 2:2 with bars of two: the ticks of bars three and four, seven and eight are not
// handed over, the others on the grid; the rod moves and the lamps swap as in a run without
// silence, pass for pass.
TEST_F(Practising, SilentBarsLeaveOutTheirTicksAndTheSwingGoesOn) {
    struct Seen {
        std::vector<double> tips;
        std::vector<bool> leftRed;
    };
    const auto run = [&](const Choices& choices) {
        window->ChoosePractice(choices);
        sys.played.clear();
        sys.now = 0;
        Seen seen;
        Run([&] {
            seen.tips.push_back(window->Pendulum.TipX);
            seen.leftRed.push_back(window->Image1->pixmap().toImage() ==
                                   window->PicRed->pixmap().toImage());
            if (window->Pendulum.Phase * 36 > 16.2 * M_PI) Stop();  // past the 16th beat
        });
        return seen;
    };
    const Seen plain = run(Bars(2));
    Choices choices = Bars(2);
    choices.silent = practice::SilentBars{2, 2};
    const Seen silent = run(choices);
    std::vector<int> beats;
    for (const auto& tick : sys.Heard())
        beats.push_back(static_cast<int>(std::lround(tick.instantMs / BeatMs(131))));
    EXPECT_EQ(beats, (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12}));
    EXPECT_EQ(silent.tips, plain.tips);
    EXPECT_EQ(silent.leftRed, plain.leftRed);
    // With bars of two the left lamp is red on "1" (both are) and blue on "2".
    EXPECT_GE(std::count(silent.leftRed.begin(), silent.leftRed.end(), false), 100);
}

// +4 BPM every 2 bars of 4 from 100: the ticks step to the new tempo's beat at the bar lines,
// the weight swings lower on the rod, and STOP brings it back to the tempo set.
TEST_F(Practising, TheTrainerStepsTheTempoAtTheBarLinesAndStopGoesBackToTheTempoSet) {
    window->GetSldrTop(100);
    const double top100 = *pendulum::SliderTopForBpm(100);
    const double top104 = *pendulum::SliderTopForBpm(104);
    const double top108 = *pendulum::SliderTopForBpm(108);
    Choices choices = Bars(4);
    choices.ramp = practice::Ramp{4, 2, 275};
    ASSERT_TRUE(window->ChoosePractice(choices));
    std::vector<double> highestByStep(3, 1e9);  // the weight's highest top in each stretch
    Run([&] {
        // Each stretch from a beat after its step, when the weight has slid into its place.
        const std::size_t beats = sys.Heard().size();
        const int step = beats <= 8 ? 0 : beats >= 10 && beats <= 16 ? 1 : beats >= 18 ? 2 : -1;
        if (step >= 0)
            highestByStep[static_cast<std::size_t>(step)] =
                std::min(highestByStep[static_cast<std::size_t>(step)], window->Pendulum.SliderTop);
        if (beats >= 20) Stop();
    });
    const auto heard = sys.Heard();
    ASSERT_GE(heard.size(), 20u);
    double expected = 0;
    for (std::size_t i = 0; i < 20; ++i) {
        // Each bar line's crossing keeps the old tempo's beat; the bar it begins is faster.
        expected += BeatMs(i <= 8 ? top100 : i <= 16 ? top104 : top108);
        EXPECT_NEAR(heard[i].instantMs, expected, 1e-6) << i;
    }
    EXPECT_NEAR(highestByStep[0], top100, 0.5);
    EXPECT_NEAR(highestByStep[1], top104, 0.5);
    EXPECT_NEAR(highestByStep[2], top108, 0.5);
    EXPECT_EQ(window->Pendulum.SliderTop, top100);
    EXPECT_TRUE(ReadoutShows("108"));
}

// A choice made while swinging waits for the next bar line.
TEST_F(Practising, AChoiceWhileSwingingTakesEffectAtTheNextBarLine) {
    ASSERT_TRUE(window->ChoosePractice(Bars(4)));
    Run([&] {
        if (sys.Heard().size() == 2 && window->PracticeChoices().beatsPerBar == 4)
            window->ChoosePractice(Bars(3));
        if (sys.Heard().size() >= 11) Stop();
    });
    std::string bells;
    for (const auto& tick : sys.Heard()) bells += tick.voicing.bellPath.empty() ? 'x' : 'B';
    EXPECT_EQ(bells.substr(0, 11), "BxxxBxxBxxB");
}

TEST_F(Practising, ChoicesTheMenuCannotMakeChangeNothing) {
    Choices bad = Bars(4);
    bad.volumePercent = 60;
    EXPECT_FALSE(window->ChoosePractice(bad));
    EXPECT_EQ(window->PracticeChoices(), Choices{});
}

}  // namespace

namespace {

class PracticeMenu : public WindowFixture {
  protected:
    QMenu* OpenMenu() const {
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->isVisible() && menu->parentWidget() == window.get()) return menu;
        return nullptr;
    }
    static QStringList Texts(const QMenu* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

// A right click on the read-out opens the menu there, in German; the keyboard picks a choice.
TEST_F(PracticeMenu, ARightClickOnTheReadoutOpensItAndTheKeyboardChooses) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint at(10, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, window->picBPM->mapToGlobal(at));
    QApplication::sendEvent(window->picBPM, &click);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts{"Takt", "Betonung", "Lautstärke", "Üben", "-"};
    if (platform::LinkBuiltIn())
        texts << "Link"
              << "START/STOP mit Link teilen"
              << "-";
    texts << "Einstellungen merken";
    EXPECT_EQ(Texts(menu), texts);
    EXPECT_FALSE(menu->actions()[1]->isEnabled());  // no accent without bars
    const QMenu* practise = menu->actions()[3]->menu();
    ASSERT_NE(practise, nullptr);
    EXPECT_EQ(Texts(practise), (QStringList{"Tempo steigern", "Stumme Takte"}));
    EXPECT_EQ(Texts(menu->actions()[0]->menu()),
              (QStringList{"Aus", "2 Schläge", "3 Schläge", "4 Schläge", "5 Schläge", "6 Schläge",
                           "7 Schläge", "8 Schläge", "9 Schläge", "12 Schläge"}));
    EXPECT_TRUE(menu->actions()[0]->menu()->actions()[0]->isChecked());

    // Down to "Takt", into it, down to "4 Schläge", and take it.
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
        QWidget* active = QApplication::activePopupWidget();
        ASSERT_NE(active, nullptr);
        QTest::keyClick(active, key);
    }
    EXPECT_EQ(window->PracticeChoices().beatsPerBar, 4);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The silent bars' presets count bars, or beats while bars are off, in the singular for one.
TEST_F(PracticeMenu, TheSilentBarsCountInTheSingularForOne) {
    const auto silentTexts = [&](const Choices& choices) {
        EXPECT_TRUE(window->ChoosePractice(choices));
        window->ShowPracticeMenu(window->mapToGlobal(QPoint(10, 10)));
        QMenu* menu = OpenMenu();
        EXPECT_NE(menu, nullptr);
        if (!menu) return QStringList();
        const QStringList texts = Texts(menu->actions()[3]->menu()->actions()[1]->menu());
        menu->close();
        return texts;
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(silentTexts(Choices{}),
              (QStringList{"Aus", "2 Schläge spielen, 2 stumm", "3 Schläge spielen, 1 stumm",
                           "4 Schläge spielen, 4 stumm", "1 Schlag spielen, 1 stumm"}));
    Choices bars;
    bars.beatsPerBar = 4;
    bars.silent = practice::SilentBars{1, 3};  // from the command line: no preset
    EXPECT_EQ(silentTexts(bars),
              (QStringList{"Aus", "2 Takte spielen, 2 stumm", "3 Takte spielen, 1 stumm",
                           "4 Takte spielen, 4 stumm", "1 Takt spielen, 1 stumm",
                           "1 Takt spielen, 3 stumm"}));
}

// Shift+F10 and the menu key open it under the read-out; its choices show what is chosen.
TEST_F(PracticeMenu, ShiftF10AndTheMenuKeyOpenItWithTheChoicesTicked) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    Choices choices;
    choices.beatsPerBar = 3;
    choices.volumePercent = 35;
    choices.ramp = practice::Ramp{3, 5, 180};  // from the command line: no preset
    ASSERT_TRUE(window->ChoosePractice(choices));
    for (const QKeyCombination keys : {QKeyCombination(Qt::ShiftModifier, Qt::Key_F10),
                                       QKeyCombination(Qt::NoModifier, Qt::Key_Menu)}) {
        QTest::keyClick(window.get(), keys.key(), keys.keyboardModifiers());
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions()[1]->isEnabled());
        const auto ticked = [](const QMenu* sub) {
            for (const QAction* action : sub->actions())
                if (action->isChecked()) return action->text();
            return QString();
        };
        EXPECT_EQ(ticked(menu->actions()[0]->menu()), "3 Schläge");
        EXPECT_EQ(ticked(menu->actions()[1]->menu()), "Glocke");
        EXPECT_EQ(ticked(menu->actions()[2]->menu()), "35 %");
        const QMenu* practise = menu->actions()[3]->menu();
        EXPECT_EQ(ticked(practise->actions()[0]->menu()), "+3 BPM alle 5 Takte bis 180");
        EXPECT_EQ(ticked(practise->actions()[1]->menu()), "Aus");
        EXPECT_FALSE(menu->actions().last()->isChecked());
        EXPECT_FALSE(menu->actions().last()->isEnabled());  // no settings file in this test
        menu->close();
    }
}

}  // namespace

namespace {

// The settings file in a folder of the test's own.
class RememberedSettings : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(config.isValid());
        path = config.path().toStdString() + "/ruravove/settings";
        window->SettingsPath = path;
    }
    void Plant(const std::string& text) const {
        ASSERT_TRUE(QDir().mkpath(config.path() + "/ruravove"));
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string FileText() const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Everything below the configuration folder, with each file's text.
    QStringList Listing() const {
        QStringList listing;
        QDirIterator entries(config.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString entry = entries.next();
            QFile file(entry);
            listing << entry + (file.open(QIODevice::ReadOnly) ? ":" + file.readAll() : "");
        }
        listing.sort();
        return listing;
    }
    // What stderr got while `run` ran.
    static std::string ErrorsOf(const std::function<void()>& run) {
        testing::internal::CaptureStderr();
        run();
        return testing::internal::GetCapturedStderr();
    }

    QTemporaryDir config;
    std::string path;
};

// Opens the FIFO at `fifo` from the other end when the test is still busy after a few seconds,
// so that a call which waits on it returns and the test fails instead of hanging.
class FifoWatch {
  public:
    FifoWatch(const std::string& fifo, int otherEnd)
        : thread_([this, fifo, otherEnd] {
              std::unique_lock<std::mutex> held(lock_);
              if (wake_.wait_for(held, std::chrono::seconds(3), [this] { return done_; })) return;
              blocked_ = true;
              const int fd = ::open(fifo.c_str(), otherEnd | O_NONBLOCK);
              std::this_thread::sleep_for(std::chrono::milliseconds(500));
              char drain[8192];
              while (fd >= 0 && ::read(fd, drain, sizeof drain) > 0) {
              }
              if (fd >= 0) ::close(fd);
          }) {}
    // True when the call had to be set free.
    bool Blocked() {
        {
            std::lock_guard<std::mutex> held(lock_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
        return blocked_;
    }

  private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    bool blocked_ = false;
    std::thread thread_;
};

// Unticked, nothing is written, whatever the user changes and however the run ends.
TEST_F(RememberedSettings, UntickedTheConfigurationFolderIsLeftAsItIs) {
    const QStringList before = Listing();
    EXPECT_EQ(ErrorsOf([&] { window->LoadSettings(); }), "");
    EXPECT_FALSE(window->RemembersSettings());
    Choices choices;
    choices.beatsPerBar = 4;
    window->ChoosePractice(choices);
    window->GetSldrTop(90);
    window->Check2->click();
    window->close();
    EXPECT_EQ(Listing(), before);
    EXPECT_TRUE(before.isEmpty());
}

// Ticked, every setting is written, taken by the next start and removed when unticked.
TEST_F(RememberedSettings, TickedTheSettingsAreKeptForTheNextStartUntilUnticked) {
    window->SetRememberSettings(true);
    ASSERT_TRUE(window->RemembersSettings());
    EXPECT_NE(FileText().find("version=1\n"), std::string::npos);
    Choices choices;
    choices.beatsPerBar = 3;
    choices.accent = practice::Accent::Louder;
    choices.volumePercent = 50;
    choices.ramp = practice::Ramp{2, 4, 200};
    choices.silent = practice::SilentBars{3, 1};
    window->ChoosePractice(choices);
    window->GetSldrTop(90);
    window->Combo1->setEditText("Holz");
    window->Check2->click();  // no longer on top
    window->close();          // the tempo and the sound are kept at the end
    const std::string kept = FileText();
    for (const char* line :
         {"slider-top=98\n", "sound=Holz\n", "beats-per-bar=3\n", "accent=louder\n", "volume=50\n",
          "ramp=2 4 200\n", "silent-bars=3 1\n", "always-on-top=no\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;

    TestWindow next(sys);
    next.SoundFolders = window->SoundFolders;
    next.SettingsPath = path;
    next.FirstRun();
    EXPECT_EQ(ErrorsOf([&] { next.LoadSettings(); }), "");
    EXPECT_TRUE(next.RemembersSettings());
    EXPECT_EQ(next.PracticeChoices(), choices);
    EXPECT_EQ(next.Pendulum.SliderTop, 98);
    EXPECT_EQ(next.PicSlider->y(), 98);
    EXPECT_EQ(next.Combo1->currentText(), "Holz");
    EXPECT_FALSE(next.Check2->isChecked());
    EXPECT_EQ(FileText(), kept);  // taken, not written again

    next.SetRememberSettings(false);
    EXPECT_FALSE(std::ifstream(path));
    EXPECT_TRUE(QDir(config.path() + "/ruravove").exists());  // only the file goes
}

// A file that cannot be read gives the defaults and one line on stderr, and stays as it is
// until a setting changes, which writes a good one in its place.
TEST_F(RememberedSettings, ABrokenFileGivesTheDefaultsAndStaysUntilASettingChanges) {
    const std::string broken[] = {
        "version=1\nbeats-per-bar=4\nvolume=6",  // cut off
        "version=7\nbeats-per-bar=4\n",          // newer
        "version=1\nbeats-per-bar=400\n",        // nonsense
        std::string("\x89PNG\r\n\x1a\n\0\0", 10),
    };
    for (const std::string& text : broken) {
        Plant(text);
        TestWindow start(sys);
        start.SettingsPath = path;
        start.FirstRun();
        const std::string errors = ErrorsOf([&] { start.LoadSettings(); });
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(path), std::string::npos) << errors;
        EXPECT_EQ(start.PracticeChoices(), Choices{});
        EXPECT_EQ(start.Pendulum.SliderTop, 131);
        EXPECT_TRUE(start.RemembersSettings());
        start.close();  // nothing changed: closing writes nothing
        EXPECT_EQ(FileText(), text);
    }
    TestWindow start(sys);
    start.SettingsPath = path;
    start.FirstRun();
    ErrorsOf([&] { start.LoadSettings(); });
    Choices choices;
    choices.volumePercent = 70;
    start.ChoosePractice(choices);
    EXPECT_NE(FileText().find("volume=70\n"), std::string::npos) << FileText();
}

// A settings path that is a folder cannot be read: the defaults and one line, nothing removed.
TEST_F(RememberedSettings, AFolderInTheFilesPlaceIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    const std::string errors = ErrorsOf([&] { window->LoadSettings(); });
    EXPECT_NE(errors.find("cannot be read"), std::string::npos) << errors;
    EXPECT_EQ(window->PracticeChoices(), Choices{});
    EXPECT_TRUE(QDir(QString::fromStdString(path)).exists());
}

// A FIFO in the file's place is never opened to wait for a writer: the defaults and one line.
TEST_F(RememberedSettings, AFifoInTheFilesPlaceIsNotWaitedFor) {
    ASSERT_TRUE(QDir().mkpath(config.path() + "/ruravove"));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    FifoWatch watch(path, O_WRONLY);
    const std::string errors = ErrorsOf([&] { window->LoadSettings(); });
    EXPECT_FALSE(watch.Blocked());
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(path + ": cannot be read"), std::string::npos) << errors;
    EXPECT_EQ(window->PracticeChoices(), Choices{});
    EXPECT_EQ(window->Pendulum.SliderTop, 131);
    struct stat info {};
    EXPECT_TRUE(::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

// Writing opens nothing already in the folder: a link or a FIFO under any name beside the file
// is neither followed nor waited on, and the file is the user's own.
TEST_F(RememberedSettings, WritingFollowsNoLinkAndWaitsOnNoFifoBesideTheFile) {
    const auto pipe = std::signal(SIGPIPE, SIG_IGN);  // should the FIFO be opened
    QTemporaryDir elsewhere;
    const std::string target = elsewhere.path().toStdString() + "/precious";
    std::ofstream(target) << "mine\n";
    const std::string beside = path + ".new";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link");
        ASSERT_TRUE(QDir().mkpath(config.path() + "/ruravove"));
        ::unlink(beside.c_str());
        ::unlink(path.c_str());
        ASSERT_EQ(fifo ? ::mkfifo(beside.c_str(), 0600) : ::symlink(target.c_str(), beside.c_str()),
                  0);
        FifoWatch watch(beside, O_RDONLY);
        const std::string errors = ErrorsOf([&] { window->SetRememberSettings(true); });
        EXPECT_FALSE(watch.Blocked());
        EXPECT_EQ(errors, "");
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        ASSERT_TRUE(S_ISREG(info.st_mode));
        EXPECT_NE(FileText().find("version=1\n"), std::string::npos) << FileText();
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::lstat(beside.c_str(), &info), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode));
        EXPECT_EQ(
            QDir(config.path() + "/ruravove")
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"settings", "settings.new"}));
        window->SetRememberSettings(false);
    }
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine\n");
    std::signal(SIGPIPE, pipe);
}

// A file that cannot be put in place: one line, and nothing left behind in the folder.
TEST_F(RememberedSettings, AFileThatCannotBeWrittenSaysSoAndLeavesNothing) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path + "/full")));
    const std::string errors = ErrorsOf([&] { window->SetRememberSettings(true); });
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(path + ": cannot be written"), std::string::npos) << errors;
    EXPECT_EQ(QDir(config.path() + "/ruravove")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"settings"}));
}

}  // namespace
