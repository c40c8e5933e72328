/*
 * Turns the weight's top edge into tempo and geometry, and a swing sample into a pose. LayOut sets
 * the pivot and maximum angle before ApplySliderTop, which derives the weight's radius, reach and
 * phase rate from them. RestPose works back from that radius, while SwingPose leaves the state
 * untouched.
 */
#include "pendulum/PendulumState.h"

#include <cmath>

#include "common/Pi.h"

namespace pendulum {

void LayOut(PendulumState& p, double faceWidth, WeightSize weight) {
    p.RodColor = 0x787878;
    p.PivotX = PivotXOnFace(faceWidth);
    p.PivotY = kPivotY;
    p.TipX = p.PivotX;
    p.TipY = kRestTipY;
    p.RodLength = p.PivotY - p.TipY;
    p.PhaseFactor = 36;
    p.MaxAngle = common::Pi / 7;
    p.TipSwing = std::sin(p.MaxAngle) * p.RodLength;
    p.SliderLeft = p.PivotX - weight.width / 2.0;
    p.SliderTop = kStartTop;
    p.BpmPerPixel = 0.9166;
    p.BpmOffset = -0.05;
    ApplySliderTop(p, weight);
}

void ApplySliderTop(PendulumState& p, WeightSize weight) {
    p.SliderRadius = p.PivotY - (p.SliderTop + weight.height / 2.0);
    p.SliderSwing = std::sin(p.MaxAngle) * p.SliderRadius;
    // At top 131 the angle grows by 131 / 750000 * 36 = 0.006288 per millisecond, so pi takes
    // about 500 ms: 120 beats a minute.
    p.PhaseRate = p.SliderTop / 750000;
}

double ShownBpm(const PendulumState& p) { return p.BpmOffset + p.SliderTop * p.BpmPerPixel; }

void RestPose(PendulumState& p, WeightSize weight) {
    p.TipX = p.PivotX;
    p.TipY = kRestTipY;
    p.SliderLeft = p.PivotX - weight.width / 2.0;
    p.SliderTop = p.PivotY - p.SliderRadius - weight.height / 2.0;
}

Pose SwingPose(const PendulumState& p, double Sample, WeightSize weight) {
    Pose pose{};
    pose.TipX = p.PivotX + Sample * p.TipSwing;
    // A sample within -1 to 1 keeps the root's operand from going negative.
    pose.TipY = p.PivotY - std::sqrt(p.RodLength * p.RodLength -
                                     (pose.TipX - p.PivotX) * (pose.TipX - p.PivotX));
    const double SliderCentreX = p.PivotX + Sample * p.SliderSwing;
    pose.SliderLeft = SliderCentreX - weight.width / 2.0;
    const double SliderCentreY =
        p.PivotY - std::sqrt(p.SliderRadius * p.SliderRadius -
                             (SliderCentreX - p.PivotX) * (SliderCentreX - p.PivotX));
    pose.SliderTop = SliderCentreY - weight.height / 2.0;
    return pose;
}

}  // namespace pendulum
