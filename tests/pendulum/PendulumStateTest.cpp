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
    EXPECT_DOUBLE_EQ(p.PhaseRate, 131.0 / 750000);
    EXPECT_EQ(p.RodColor, 0x787878u);
}

TEST(PendulumLayout, ANewSliderTopMovesTheSwingAndTheTempoWithIt) {
    for (const double top : {24.0, 131.0, 300.0}) {
        auto p = LaidOut();
        p.SliderTop = top;
        pendulum::ApplySliderTop(p, kWeight);
        EXPECT_DOUBLE_EQ(p.SliderRadius, 350 - top - 16) << top;
        EXPECT_DOUBLE_EQ(p.SliderSwing, std::sin(p.MaxAngle) * p.SliderRadius) << top;
        EXPECT_DOUBLE_EQ(p.PhaseRate, top / 750000) << top;
        // Back at rest the weight sits where the new top puts it.
        pendulum::RestPose(p, kWeight);
        EXPECT_DOUBLE_EQ(p.SliderTop, top) << top;
        EXPECT_EQ(p.SliderLeft, 138) << top;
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
        EXPECT_DOUBLE_EQ(pose.TipX - p.PivotX, sample * p.TipSwing);
        const auto mirrored = pendulum::SwingPose(p, -sample, kWeight);
        EXPECT_NEAR(mirrored.TipX - p.PivotX, -(pose.TipX - p.PivotX), 1e-9);
        EXPECT_NEAR(mirrored.TipY, pose.TipY, 1e-9);
    }
    const auto upright = pendulum::SwingPose(p, 0, kWeight);
    EXPECT_EQ(upright.TipY, 20);
    EXPECT_EQ(upright.SliderTop, 131);
}
