// Keeps update cycles to a rate in real time, as the window's timer does:
// wait() returns at the next tick, ticks being a period apart from the
// first wait on. A cycle that ran late does not bring the next ones in a
// burst: when a tick has been missed, the ticks start again from now.
#pragma once

#include <chrono>

namespace host {

class CyclePacer {
public:
    explicit CyclePacer(int rate_hz);

    void wait();

    // Ticks so far, and the ticks a second from the first to the last.
    long ticks() const { return ticks_; }
    double achieved_rate() const;

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration period_;
    Clock::time_point first_{};
    Clock::time_point next_{};
    Clock::time_point last_{};
    long ticks_ = 0;
};

}  // namespace host
