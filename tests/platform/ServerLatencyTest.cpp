#include "platform/ServerLatency.h"

#include <gtest/gtest.h>

namespace {

struct LatencyCase {
    const char* setting;  // nullptr: unset
    int ms;
    bool replaced;
};

class ServerLatencyChoice : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(ServerLatencyChoice, KeepsTheRequestWithinWhatWorks) {
    const LatencyCase& c = GetParam();
    const platform::ServerLatency got = platform::ChooseServerLatency(c.setting);
    EXPECT_EQ(got.ms, c.ms) << (c.setting ? c.setting : "unset");
    EXPECT_EQ(got.replaced, c.replaced) << (c.setting ? c.setting : "unset");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ServerLatencyChoice,
    ::testing::Values(
        LatencyCase{nullptr, 80, false}, LatencyCase{"80", 80, false}, LatencyCase{"40", 40, false},
        LatencyCase{"200", 200, false}, LatencyCase{"abc", 80, true}, LatencyCase{"", 80, true},
        LatencyCase{"0", 80, true}, LatencyCase{"-5", 80, true}, LatencyCase{"12x", 80, true},
        LatencyCase{"1", 40, true}, LatencyCase{"250", 200, true}, LatencyCase{"1000", 200, true},
        LatencyCase{"100000", 200, true}, LatencyCase{"99999999999999999999", 80, true}));

}  // namespace
