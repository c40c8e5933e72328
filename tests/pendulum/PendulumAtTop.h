#pragma once

#include "pendulum/PendulumState.h"

// The pendulum laid out on the window's face with its weight at `top`.
inline constexpr pendulum::WeightSize kWeight{32, 32};

inline pendulum::PendulumState AtTop(double top) {
    pendulum::PendulumState state;
    pendulum::LayOut(state, 308, kWeight);
    state.SliderTop = top;
    pendulum::ApplySliderTop(state, kWeight);
    return state;
}
