#include "cycle_pacer.h"

#include <algorithm>
#include <thread>

namespace host {

CyclePacer::CyclePacer(int rate_hz)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, rate_hz)))) {}

void CyclePacer::wait() {
    Clock::time_point now = Clock::now();
    if (ticks_ == 0) {
        first_ = next_ = now;
    } else if (now > next_ + kLongestCatchUp) {
        next_ = now;  // a long pause: start again from now
    } else {
        std::this_thread::sleep_until(next_);
        now = Clock::now();
    }
    last_ = now;
    next_ += period_;
    ++ticks_;
}

int CyclePacer::take_due() {
    const Clock::time_point now = Clock::now();
    if (ticks_ == 0) {
        first_ = next_ = now;
    } else if (now > next_ + kLongestCatchUp) {
        next_ = now;
    }
    int due = 0;
    for (; next_ <= now; ++due) {
        next_ += period_;
        ++ticks_;
    }
    if (due > 0) last_ = now;
    return due;
}

double CyclePacer::achieved_rate() const {
    const double seconds = std::chrono::duration<double>(last_ - first_).count();
    return ticks_ > 1 && seconds > 0 ? (ticks_ - 1) / seconds : 0.0;
}

}  // namespace host
