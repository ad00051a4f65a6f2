// Keeps update cycles to a rate in real time: ticks a period apart from the
// first on, so that N cycles take N periods of real time and a flight filmed
// at a frame every `rate_hz` cycles shows a second a frame. wait() sleeps until
// the next tick; take_due() (for a caller woken by a timer of its own, as
// the window is) tells how many ticks have come since. A cycle that comes
// late (a busy machine woke the thread late) is followed by the next ones at
// once until the ticks have caught up; after a pause longer than
// kLongestCatchUp the ticks start again from then instead.
//
// The time is read from a PacerClock: the steady clock, or a test's own.
#pragma once

#include <chrono>

namespace host {

// The simulator's update cycles a second: the rate the gauges are made for,
// at which the window and a live flight run them.
constexpr int kSimulatorRate = 18;

class PacerClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~PacerClock() = default;
    virtual time_point now() = 0;
    virtual void sleep_until(time_point when) = 0;
};

// The steady clock, and the thread put to sleep.
PacerClock& steady_pacer_clock();

class CyclePacer {
public:
    static constexpr std::chrono::seconds kLongestCatchUp{1};

    explicit CyclePacer(int rate_hz, PacerClock& clock = steady_pacer_clock());

    void wait();
    // The ticks that have come since the last call (the first call: one),
    // counted as done; 0 when the next is yet to come.
    int take_due();

    // Ticks so far, and the ticks a second from the first to the last.
    long ticks() const { return ticks_; }
    double achieved_rate() const;

private:
    using time_point = PacerClock::time_point;

    PacerClock& clock_;
    std::chrono::steady_clock::duration period_;
    time_point first_{};
    time_point next_{};
    time_point last_{};
    long ticks_ = 0;
};

}  // namespace host
