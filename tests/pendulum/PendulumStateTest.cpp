#include "pendulum/PendulumState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr pendulum::WeightSize kWeight{32, 32};

pendulum::PendulumState LaidOut() {
    pendulum::PendulumState p;
    pendulum::LayOut(p, 308, kWeight);
    return p;
}

}  // namespace

TEST(PendulumLayout, StandsUprightWithTheWeightAt120OnTheReadout) {
    const auto p = LaidOut();
    EXPECT_EQ(p.PivotX, 154);
    EXPECT_EQ(p.PivotY, 350);
    EXPECT_EQ(p.TipX, 154);
    EXPECT_EQ(p.TipY, 20);
    EXPECT_EQ(p.SliderLeft, 138);
    EXPECT_EQ(p.SliderTop, 131);
    EXPECT_EQ(p.SliderRadius, 203);  // from the pivot to the weight's centre
    EXPECT_NEAR(pendulum::ShownBpm(p), 120.0246, 1e-9);
    EXPECT_NEAR(p.PhaseRate, 0.000174666666667, 1e-15);  // 131 px / 750000 = 0.0001746 recurring
    EXPECT_EQ(p.RodColor, 0x787878u);
}

// Worked out by hand for a 32 x 32 weight: the radius runs from the pivot (y 350) to the
// weight's centre (top + 16); the reach is radius x sin(180 deg / 7), sin(180 deg / 7) =
// 0.433883739117558; the phase rate is top / 750000 per millisecond.
TEST(PendulumLayout, ANewSliderTopMovesTheSwingAndTheTempoWithIt) {
    struct Case {
        double top, radius, reach, phaseRate;
    };
    const Case cases[] = {
        {24, 310, 134.503959126443, 0.000032},
        {131, 203, 88.078399040864, 0.000174666666667},
        {300, 34, 14.752047129997, 0.0004},
    };
    for (const auto& c : cases) {
        auto p = LaidOut();
        p.SliderTop = c.top;
        pendulum::ApplySliderTop(p, kWeight);
        EXPECT_EQ(p.SliderRadius, c.radius) << c.top;
        EXPECT_NEAR(p.SliderSwing, c.reach, 1e-9) << c.top;
        EXPECT_NEAR(p.PhaseRate, c.phaseRate, 1e-15) << c.top;
        // Back at rest the weight sits where the new top puts it.
        pendulum::RestPose(p, kWeight);
        EXPECT_DOUBLE_EQ(p.SliderTop, c.top) << c.top;
        EXPECT_EQ(p.SliderLeft, 138) << c.top;
    }
}

// Tip and weight move on circles around the pivot, as far out as the sample says, mirrored
// left and right.
TEST(SwingPose, TipAndWeightStayOnTheirCircles) {
    const auto p = LaidOut();
    for (const double sample : {-1.0, -0.5, 0.0, 0.25, 1.0}) {
        const auto pose = pendulum::SwingPose(p, sample, kWeight);
        EXPECT_NEAR(std::hypot(pose.TipX - p.PivotX, pose.TipY - p.PivotY), p.RodLength, 1e-9);
        const double centreX = pose.SliderLeft + 16, centreY = pose.SliderTop + 16;
        EXPECT_NEAR(std::hypot(centreX - p.PivotX, centreY - p.PivotY), p.SliderRadius, 1e-9);
        const auto mirrored = pendulum::SwingPose(p, -sample, kWeight);
        EXPECT_NEAR(mirrored.TipX - p.PivotX, -(pose.TipX - p.PivotX), 1e-9);
        EXPECT_NEAR(mirrored.TipY, pose.TipY, 1e-9);
    }
    const auto upright = pendulum::SwingPose(p, 0, kWeight);
    EXPECT_EQ(upright.TipY, 20);
    EXPECT_EQ(upright.SliderTop, 131);
}

// Poses worked out by hand at the start-up tempo: the rod is 330 long and the weight's centre
// 203 from the pivot (154, 350); a sample s swings the tip sideways by s x 330 x sin(180 deg / 7)
// and the weight's centre by s x 203 x sin(180 deg / 7), and each stands at the height of its
// circle there, 350 - sqrt(r^2 - dx^2). The weight's corner is 16 up and left of its centre.
TEST(SwingPose, PutsTipAndWeightWhereTheSampleSays) {
    struct Case {
        double sample, tipX, tipY, sliderLeft, sliderTop;
    };
    const Case cases[] = {
        // Full swing right: the rod at its whole angle, 350 - 330 x cos(180 deg / 7) high.
        {1.0, 297.181633908794, 52.680273592202, 226.078399040864, 151.103319815809},
        {-0.5, 82.409183045603, 27.859107023337, 93.960800479568, 135.834541593144},
        {0.25, 189.795408477199, 21.947125097263, 160.019599760216, 132.197776953771},
    };
    const auto p = LaidOut();
    for (const auto& c : cases) {
        const auto pose = pendulum::SwingPose(p, c.sample, kWeight);
        EXPECT_NEAR(pose.TipX, c.tipX, 1e-9) << c.sample;
        EXPECT_NEAR(pose.TipY, c.tipY, 1e-9) << c.sample;
        EXPECT_NEAR(pose.SliderLeft, c.sliderLeft, 1e-9) << c.sample;
        EXPECT_NEAR(pose.SliderTop, c.sliderTop, 1e-9) << c.sample;
    }
}
