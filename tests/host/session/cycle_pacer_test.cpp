// The pacer keeps its ticks on one grid, a period apart from the first, on a
// clock the test moves: however late the thread wakes up or the timer
// comes, N ticks take N periods, and they never drift later and later.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "cycle_pacer.h"

namespace {

using std::chrono::milliseconds;
using time_point = host::PacerClock::time_point;

// Time stands still until the test moves it; a sleep ends `late` after the
// time asked for, as on a busy machine.
class TestClock : public host::PacerClock {
public:
    time_point now() override { return time; }
    void sleep_until(time_point when) override {
        if (when > time) time = when;
        time += late;
    }

    time_point time = time_point{} + std::chrono::hours(1);
    milliseconds late{0};
};

constexpr int kRate = 20;
constexpr milliseconds kPeriod{50};

// The ticks that have come by the clock's time, on the grid from `first`.
long ticks_due_by(const TestClock& clock, time_point first) { return (clock.time - first) / kPeriod + 1; }

TEST(CyclePacer, WaitKeepsTheTicksOnTheirGridHoweverLateTheThreadWakes) {
    struct Case {
        const char* what;
        milliseconds late;  // each wake-up this late
        int slow_cycle;     // this cycle's work takes `slow_work` (0: none)
        milliseconds slow_work;
    };
    const Case cases[] = {
        {"every wake-up 7 ms late", milliseconds(7), 0, milliseconds(0)},
        {"one cycle of 180 ms, caught up at once", milliseconds(3), 40, milliseconds(180)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestClock clock;
        clock.late = c.late;
        host::CyclePacer pacer(kRate, clock);
        const time_point first = clock.time;
        for (int cycle = 1; cycle <= 100; ++cycle) {
            pacer.wait();
            ASSERT_GE(clock.time, first + (cycle - 1) * kPeriod) << "cycle " << cycle << " ran before its tick";
            if (cycle == c.slow_cycle) clock.time += c.slow_work;
        }
        // The last cycle ran just after the 100th tick: no tick was lost.
        EXPECT_EQ(ticks_due_by(clock, first), 100) << "the ticks drifted";
        EXPECT_NEAR(pacer.achieved_rate(), kRate, 0.1);
    }
}

TEST(CyclePacer, WaitAfterALongPauseStartsTheGridAgainInsteadOfRushing) {
    TestClock clock;
    host::CyclePacer pacer(kRate, clock);
    pacer.wait();
    clock.time += std::chrono::seconds(3);
    const time_point resumed = clock.time;
    pacer.wait();
    EXPECT_EQ(clock.time, resumed) << "the cycle after the pause runs at once";
    pacer.wait();
    EXPECT_EQ(clock.time, resumed + kPeriod) << "and the next one a period later, not at once to catch up";
}

// The window's timer wakes it at uneven times; each time, the ticks that
// have come since run.
TEST(CyclePacer, TakeDueCountsTheTicksThatCameOnTheGrid) {
    struct Call {
        milliseconds at;  // from the first call
        int due;
    };
    const Call calls[] = {
        {milliseconds(0), 1},   {milliseconds(30), 0},  {milliseconds(80), 1},
        {milliseconds(130), 1}, {milliseconds(260), 3}, {milliseconds(275), 0},
        {milliseconds(301), 1}, {milliseconds(990), 13}, {milliseconds(3500), 1},
        {milliseconds(3549), 0}, {milliseconds(3551), 1},
    };
    TestClock clock;
    host::CyclePacer pacer(kRate, clock);
    const time_point first = clock.time;
    for (const auto& call : calls) {
        SCOPED_TRACE(call.at.count());
        clock.time = first + call.at;
        EXPECT_EQ(pacer.take_due(), call.due);
    }
}

}  // namespace
