/*
 * Feeds MixVoices a tick and a bell, each with its own gain, and compares the mix sample by sample
 * with worked results. The longer of the two sets the length, and a peak past full scale scales
 * the whole mix down instead of clipping it.
 */
#include "placement/MixVoices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sound::MixVoices;
using Samples = std::vector<float>;

TEST(MixVoicesTest, AddsTheBellFromTheFirstSampleAtEachLevel) {
    struct Row {
        const char* what;
        Samples tick;
        double tickGain;
        Samples bell;
        double bellGain;
        // In the row past full scale the peak is 0.8 + 0.7 = 1.5, so the second sample, 0.2 - 0.3
        // = -0.1, is divided by 1.5 too.
        Samples mixed;
    } rows[] = {
        {"the tick alone", {0.5f, -0.25f}, 1, {}, 1, {0.5f, -0.25f}},
        {"half the level", {0.5f, -0.25f}, 0.5, {}, 1, {0.25f, -0.125f}},
        {"a longer bell rings on", {0.5f}, 1, {0.25f, 0.25f, -0.5f}, 0.5, {0.625f, 0.125f, -0.25f}},
        {"a longer tick", {0.5f, 0.5f, 0.5f}, 0.5, {0.5f}, 0.5, {0.5f, 0.25f, 0.25f}},
        {"the sum passes full scale: all scaled",
         {0.8f, 0.2f},
         1,
         {0.7f, -0.3f},
         1,
         {1.0f, -0.1f / 1.5f}},
        {"louder past full scale, downwards", {-0.8f, 0.4f}, 1.4, {}, 1, {-1.0f, 0.5f}},
        {"full scale itself stays", {1.0f, -1.0f}, 1, {}, 1, {1.0f, -1.0f}},
    };
    for (const Row& row : rows) {
        const Samples mixed = MixVoices(row.tick, row.tickGain, row.bell, row.bellGain);
        // The loop below indexes both vectors, so a wrong length has to end the test here.
        ASSERT_EQ(mixed.size(), row.mixed.size()) << row.what;
        for (std::size_t i = 0; i < mixed.size(); ++i)
            EXPECT_NEAR(mixed[i], row.mixed[i], 1e-6) << row.what << " " << i;
    }
}

}  // namespace
