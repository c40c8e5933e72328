#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <ostream>
#include <vector>

#include "WindowFixture.h"
#include "platform/DecimalSeparator.h"
#include "ui/PushCheck.h"

namespace {

constexpr auto L = Qt::LeftButton;
constexpr auto M = Qt::MiddleButton;
constexpr auto R = Qt::RightButton;

// One press and release on TAP at a tick count, and what the window shows after it.
struct TapStep {
    Qt::MouseButton button;
    std::uint32_t ms;
    const char* label1;    // caption of Label1, with '.' for the decimal separator
    const char* shown;     // the labels shown: '<' Label2, '1' Label1, '>' Label3
    const char* readout;   // the BPM read-out
    double top;            // SliderTop and the weight's top edge
    const char* recorded;  // List1, blank between entries
};

struct Series {
    const char* name;
    std::vector<TapStep> steps;
};

void PrintTo(const Series& series, std::ostream* out) { *out << series.name; }

// The decimal separator of the user's locale, which the window writes the tempos with.
QString Local(const char* text) {
    return QString::fromLatin1(text).replace('.', QChar::fromLatin1(platform::DecimalSeparator()));
}

class ShownWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TapWith(Qt::MouseButton button, std::uint32_t ms) {
        sys.ticks = ms;
        window->List1->setFocus();  // so that the release is seen to move the focus
        QTest::mouseClick(window->Tap, button);
    }

    QStringList Recorded() const {
        QStringList entries;
        for (int row = 0; row < window->List1->count(); ++row)
            entries << window->List1->item(row)->text();
        return entries;
    }
};

class TapSeries : public ShownWindow, public ::testing::WithParamInterface<Series> {};

TEST_P(TapSeries, ShowsEachTapAsTabled) {
    for (const TapStep& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "tap at " << step.ms << " ms");
        TapWith(step.button, step.ms);
        const QString shown = QString::fromLatin1(step.shown);
        EXPECT_EQ(window->Label2->isVisible(), shown.contains('<'));
        EXPECT_EQ(window->Label1->isVisible(), shown.contains('1'));
        EXPECT_EQ(window->Label3->isVisible(), shown.contains('>'));
        EXPECT_EQ(window->Label1->text(), Local(step.label1));
        EXPECT_TRUE(ReadoutShows(QString::fromLatin1(step.readout)));
        EXPECT_EQ(window->Pendulum.SliderTop, step.top);
        EXPECT_EQ(window->PicSlider->y(), step.top);
        EXPECT_EQ(Recorded(), Local(step.recorded).split(' ', Qt::SkipEmptyParts));
        EXPECT_EQ(window->Text2->text(), "0");
        // Whichever button it was, TAP ends up raised and the unseen button has the focus.
        EXPECT_FALSE(window->Tap->Value());
        EXPECT_TRUE(window->dummy->hasFocus());
    }
}

// Each series starts from the window as start-up leaves it: read-out 120, weight at 131.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapSeries,
    ::testing::Values(
        Series{"IntervalsOf500_500_515_500",
               {{L, 0, "120", "<1>", "120", 131, ""},
                {L, 500, "120", "1>", "120", 131, "120"},
                {L, 1000, "120", "<1>", "120", 131, "120 120"},
                // Mean 356.5 / 3 = 118.833333333333.
                {L, 1515, "116.5", "<1", "119", 130, "120 120 116.5"},
                // Sum 356 + 120 = 476, mean 119.
                {L, 2015, "120", "1>", "119", 130, "120 120 116.5 120"}}},
        Series{"ThreeIntervalsOf496",
               {{L, 0, "120", "<1>", "120", 131, ""},
                {L, 496, "120.97", "1>", "121", 132, "120.97"},
                {L, 992, "120.97", "<1>", "121", 132, "120.97 120.97"},
                // Sum 120 + 120 + 120.97 = 360.97, mean 120.323333333333, Round2 120.42.
                {L, 1488, "120.97", "<1>", "120", 131, "120.97 120.97 120.97"}}},
        Series{"IntervalsOf600_590_610",
               {{L, 0, "120", "<1>", "120", 131, ""},
                {L, 600, "100", "1>", "100", 109, "100"},
                {L, 1190, "101.69", "1>", "101", 110, "100 101.69"},
                {L, 1800, "98.46", "<1", "100", 109, "100 101.69 98.46"}}},
        // No tempo yet: the labels, the read-out and the weight stay as the first tap left them,
        // and the next interval counts from the bounce.
        Series{"SecondTapAfter60ThenAfter61",
               {{L, 0, "120", "<1>", "120", 131, ""},
                {L, 60, "120", "<1>", "120", 131, ""},
                {L, 121, "983.61", "1>", "984", 131, "983.61"}}},
        Series{"BounceAfterEntriesChangesNothingShown",
               {{L, 0, "120", "<1>", "120", 131, ""},
                {L, 500, "120", "1>", "120", 131, "120"},
                {L, 1015, "116.5", "<1", "118", 129, "120 116.5"},
                {L, 1035, "116.5", "<1", "118", 129, "120 116.5"},
                {L, 1535, "120", "1>", "119", 130, "120 116.5 120"}}},
        Series{"ZeroInterval",
               {{L, 7000, "120", "<1>", "120", 131, ""},
                {L, 7000, "120", "<1>", "120", 131, ""},
                {L, 7500, "120", "1>", "120", 131, "120"},
                {L, 7500, "120", "1>", "120", 131, "120"}}},
        Series{"MeanAbove275",
               {{L, 0, "120", "<1>", "120", 131, ""}, {L, 200, "300", "1>", "300", 131, "300"}}},
        Series{"TenSecondPause",
               {{L, 0, "120", "<1>", "120", 131, ""}, {L, 10000, "6", "1>", "006", 131, "6"}}},
        Series{"MiddleButtonTaps",
               {{M, 0, "120", "<1>", "120", 131, ""}, {M, 500, "120", "1>", "120", 131, "120"}}},
        Series{"RightClickStartsOver",
               {{L, 0, "120", "<1>", "120", 131, ""},
                {L, 515, "116.5", "1>", "117", 128, "116.5"},
                {R, 600, "116.5", "", "117", 128, ""},
                {R, 700, "116.5", "", "117", 128, ""},
                {L, 1000, "116.5", "<1>", "117", 128, ""},
                {L, 1500, "120", "1>", "120", 131, "120"}}},
        Series{"AcrossTheWrapOfTheTickCounter",
               {{L, 0xFFFFFF00u, "120", "<1>", "120", 131, ""},
                {L, 244, "120", "1>", "120", 131, "120"}}}),
    [](const auto& row) { return std::string(row.param.name); });

using TapInGerman = ShownWindow;

// ctest runs this test with LC_ALL=de_DE.UTF-8; without it, the test cannot see the comma.
TEST_F(TapInGerman, WritesAndReadsTheTempoWithADecimalComma) {
    ASSERT_EQ(platform::DecimalSeparator(), ',')
        << "needs a German locale, e.g. LC_ALL=de_DE.UTF-8";
    for (const std::uint32_t ms : {0, 500, 1000, 1515}) TapWith(L, ms);
    EXPECT_EQ(window->Label1->text(), "116,5");
    EXPECT_EQ(Recorded(), QStringList({"120", "120", "116,5"}));
    // The mean 118,833333333333 was read back from its text: otherwise the read-out would
    // still show 120.
    EXPECT_TRUE(ReadoutShows("119"));
    EXPECT_EQ(window->Pendulum.SliderTop, 130);
}

}  // namespace
