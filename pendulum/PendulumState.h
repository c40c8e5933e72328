#pragma once

#include <cstdint>

#include "common/Flag.h"

namespace pendulum {

// The pendulum's state, in face pixels (origin at the face's top-left corner, y downwards).
// The window holds it; what is arithmetic on it is here, beside it, and knows no widget.
struct PendulumState {
    // Geometry of the rod.
    double PivotX = 0, PivotY = 0, TipX = 0, TipY = 0, RodLength = 0, MaxAngle = 0, TipSwing = 0;
    std::uint32_t RodColor = 0;  // 0xRRGGBB
    // The weight: its top-left corner, where it was gripped, its radius and reach on the swing.
    double SliderLeft = 0, SliderTop = 0, SliderGrabY = 0, SliderRadius = 0, SliderSwing = 0;
    // The tempo: read-out scale, and the swing's phase and its rate per millisecond.
    double BpmPerPixel = 0, BpmOffset = 0, Phase = 0, PhaseRate = 0, PhaseFactor = 0;
    // Dragging the window by its face.
    double WindowGrabX = 0, WindowGrabY = 0;
    Flag IsStopped = kFalse;
    Flag TapArmed = kFalse;
    Flag LampToggle = kFalse;
    std::int32_t LastTapTick = 0;
};

// Where the rod stands at rest, and the weight's top at start-up (120 on the read-out). The
// pivot is in the middle of the face's width.
inline constexpr double kPivotY = 350;
constexpr double PivotXOnFace(double faceWidth) { return faceWidth / 2.0; }
inline constexpr double kRestTipY = 20;
inline constexpr double kStartTop = 131;

// The size of the weight control, which places the weight on the rod.
struct WeightSize {
    double width;
    double height;
};

// Lays the pendulum out on a face `faceWidth` wide: the rod upright from its pivot, the weight at
// the start-up top, the scales and the phase rate.
void LayOut(PendulumState& p, double faceWidth, WeightSize weight);

// What follows from SliderTop: the radius and sideways reach of the weight's swing, and the
// phase rate. SliderTop is the tempo; nothing else needs to change for a new one.
void ApplySliderTop(PendulumState& p, WeightSize weight);

// The tempo the read-out shows for the weight where it is.
double ShownBpm(const PendulumState& p);

// The rod upright and the weight's top-left corner back on the rod, as at rest.
void RestPose(PendulumState& p, WeightSize weight);

// Where sample `Sample` (the sine of the swing, -1 to 1) puts the rod's tip and the weight's
// top-left corner: both move on circles around the pivot.
struct Pose {
    double TipX, TipY, SliderLeft, SliderTop;
};
Pose SwingPose(const PendulumState& p, double Sample, WeightSize weight);

}  // namespace pendulum
