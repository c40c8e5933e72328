#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <cmath>

#include "SwingLoopFixture.h"
#include "pendulum/TempoScale.h"
#include "ui/frmMetronom.h"

namespace {

double BeatMs(double top) { return M_PI * 750000 / (36 * top); }
const double kTop120 = 131, kTop90 = *pendulum::SliderTopForBpm(90);

using CommandChoices = SwingLoop;

TEST_F(CommandChoices, ATempoAtRestMovesTheWeightAsATapSeriesWould) {
    window->ChooseTempo(90);
    EXPECT_EQ(window->Pendulum.SliderTop, kTop90);
    EXPECT_EQ(window->PicSlider->y(), static_cast<int>(kTop90));
    EXPECT_TRUE(ReadoutShows("090"));
    // What the scale refuses changes nothing.
    window->ChooseTempo(300);
    EXPECT_EQ(window->Pendulum.SliderTop, kTop90);
}

// While the pendulum swings, a tempo holds from the next beat on, and the rest pose after STOP
// shows it.
TEST_F(CommandChoices, ATempoWhileSwingingHoldsFromTheNextBeat) {
    sys.leadMs = 120;
    const double askedAt = 2.4 * BeatMs(kTop120);
    bool asked = false;
    Run([&] {
        if (!asked && sys.now >= askedAt) {
            window->ChooseTempo(90);
            asked = true;
        }
        if (sys.Heard().size() >= 8) Stop();
    });
    const auto heard = sys.Heard();
    ASSERT_GE(heard.size(), 8u);
    // Beats 1 to 3 at 120; the third is the next beat after the choice, the first at 90.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const auto beat = static_cast<double>(i);
        const double expected = i < 3 ? (beat + 1) * BeatMs(kTop120)
                                      : 3 * BeatMs(kTop120) + (beat - 2) * BeatMs(kTop90);
        EXPECT_NEAR(heard[i].instantMs, expected, 1e-6) << i;
    }
    EXPECT_EQ(window->PicSlider->y(), static_cast<int>(kTop90));
    EXPECT_EQ(window->Pendulum.SliderTop, kTop90);
}

TEST_F(CommandChoices, ATempoChosenJustBeforeStopHoldsAtRest) {
    Run([&] {
        if (sys.now >= 1.2 * BeatMs(kTop120)) {
            window->ChooseTempo(60);
            Stop();
        }
    });
    EXPECT_EQ(window->Pendulum.SliderTop, *pendulum::SliderTopForBpm(60));
    EXPECT_EQ(window->PicSlider->y(), static_cast<int>(*pendulum::SliderTopForBpm(60)));
}

// START and STOP come once the caller has returned, as a click's would; the last choice holds.
TEST_F(CommandChoices, StartStopAndToggleComeAfterTheCallerReturned) {
    window->ChooseRunning(true);
    EXPECT_FALSE(window->Running()) << "the swing must not run inside the caller";
    window->ToggleRunning();
    window->ToggleRunning();  // start, stop, start: start
    bool swung = false;
    sys.onPump = [&] {
        swung = window->Running();
        window->ToggleRunning();
        QCoreApplication::processEvents();  // the pump of the real loop delivers the STOP
    };
    QCoreApplication::processEvents();
    sys.onPump = nullptr;
    EXPECT_TRUE(swung);
    EXPECT_FALSE(window->Running());
    EXPECT_EQ(window->Pendulum.IsStopped, kTrue);
    window->ChooseRunning(false);  // already standing
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->Running());
}

TEST_F(CommandChoices, ASoundIsTypedIntoTheSoundBox) {
    window->ChooseSound("Holz");
    EXPECT_EQ(window->Combo1->currentText(), "Holz");
}

}  // namespace
