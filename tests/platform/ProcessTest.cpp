#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

// In a thread of its own, so the test's threads keep the slack they have.
TEST(TimerSlack, IsWhatTheThreadAskedFor) {
    for (const unsigned long slackNs : {20'000UL, 1'000UL, 50'000UL}) {
        long seen = -1;
        std::thread([&] {
            platform::SetTimerSlack(slackNs);
            seen = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        }).join();
        EXPECT_EQ(seen, static_cast<long>(slackNs));
    }
}

// What stdio still holds is written out; no atexit handler runs. stderr is made fully buffered,
// so the line reaches the pipe only through the flush.
TEST(EndProcessNow, FlushesTheStreamsAndSkipsTheExitHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
            std::atexit([] { std::fputs(" and the exit handler", stderr); });
            std::fputs("held in the buffer", stderr);
            platform::EndProcessNow(3);
        },
        ::testing::ExitedWithCode(3), "held in the buffer$");
}
