/*
 * Paces cycles against a PacerClock: next_ is the coming tick and moves on one period per tick,
 * either after sleeping until it (wait) or for each tick already past (take_due). Both start again
 * from now after a gap longer than kLongestCatchUp, and both keep the first and last tick times
 * for achieved_rate.
 */
#include "cycle_pacer.h"

#include <algorithm>
#include <thread>

namespace host {

namespace {

class SteadyPacerClock : public PacerClock {
public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep_until(time_point when) override { std::this_thread::sleep_until(when); }
};

}  // namespace

PacerClock& steady_pacer_clock() {
    static SteadyPacerClock clock;
    return clock;
}

CyclePacer::CyclePacer(int rate_hz, PacerClock& clock)
    : clock_(clock),
      period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / std::max(1, rate_hz)))) {}

void CyclePacer::wait() {
    time_point now = clock_.now();
    if (ticks_ == 0) {
        first_ = next_ = now;
    } else if (now > next_ + kLongestCatchUp) {
        next_ = now;  // a long pause: start again from now
    } else {
        clock_.sleep_until(next_);
        now = clock_.now();
    }
    last_ = now;
    next_ += period_;
    ++ticks_;
}

int CyclePacer::take_due() {
    const time_point now = clock_.now();
    if (ticks_ == 0) {
        first_ = next_ = now;
    } else if (now > next_ + kLongestCatchUp) {
        next_ = now;
    }
    int due = 0;
    // With a 55.6 ms period and now 120 ms past next_, ticks at 0, 55.6 and 111.1 ms are all due,
    // so 3 is returned.
    for (; next_ <= now; ++due) {
        next_ += period_;
        ++ticks_;
    }
    if (due > 0) last_ = now;
    return due;
}

double CyclePacer::achieved_rate() const {
    const double seconds = std::chrono::duration<double>(last_ - first_).count();
    // The first tick opens the interval, so ticks_ - 1 periods span last_ - first_; fewer than two
    // ticks give 0.
    return ticks_ > 1 && seconds > 0 ? (ticks_ - 1) / seconds : 0.0;
}

}  // namespace host
