#pragma once

#include <vector>

namespace sound {

// The tick at `tickGain` with the bell at `bellGain` added from the tick's first sample on, as
// long as the longer of the two (float samples, -1..1, of one layout). Where the sum would pass
// full scale the whole is scaled down until its loudest sample is full scale, so nothing clips
// and the mix keeps its shape.
std::vector<float> MixVoices(const std::vector<float>& tick, double tickGain,
                             const std::vector<float>& bell, double bellGain);

}  // namespace sound
