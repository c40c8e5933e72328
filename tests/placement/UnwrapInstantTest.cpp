/*
 * Checks that UnwrapInstant moves an instant by whole turns of 2^32 ms until it lies nearest to
 * now, whichever of the two readings has wrapped at 32 bits.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "CaseName.h"
#include "placement/UnwrapInstant.h"

namespace {

// A double holds 2^32 and the quarter milliseconds added to it exactly, so the expected sums carry
// no rounding.
constexpr double k2p32 = 4294967296.0;

struct UnwrapCase {
    const char* what;
    double instantMs;
    double nowMs;
    double expected;
};
void PrintTo(const UnwrapCase& c, std::ostream* out) { *out << c.what; }

class UnwrapInstantTest : public ::testing::TestWithParam<UnwrapCase> {};

TEST_P(UnwrapInstantTest, GivesTheInstantNearestNowOnTheFullClock) {
    const UnwrapCase& c = GetParam();
    EXPECT_DOUBLE_EQ(sound::UnwrapInstant(c.instantMs, c.nowMs), c.expected) << c.what;
}

// An instant of 3 turns + 40 against a now of 1 turn + 50 loses two turns; 1.5 against 2^32 - 3
// gains one and lands 4.5 ms ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwrapInstantTest,
    ::testing::Values(
        UnwrapCase{"a moment ago", 1000.25, 1001.5, 1000.25},
        UnwrapCase{"a little ahead", 1003.75, 1001.5, 1003.75},
        UnwrapCase{"32-bit reading, full clock past 2^32", 12.5, k2p32 + 20.25, k2p32 + 12.5},
        UnwrapCase{"instant unwrapped past 2^32, full clock not", k2p32 + 7.5, 9.0, 7.5},
        UnwrapCase{"instant before the wrap, now after it", k2p32 - 0.5, k2p32 + 2.0, k2p32 - 0.5},
        UnwrapCase{"instant after the wrap, now before it", 1.5, k2p32 - 3.0, k2p32 + 1.5},
        UnwrapCase{"several wraps apart", 3 * k2p32 + 40.0, k2p32 + 50.0, k2p32 + 40.0}),
    [](const auto& row) { return CaseName(row.param.what); });

}  // namespace
