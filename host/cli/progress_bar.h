// A bar on the terminal that fills as the updates of a flight are done,
// redrawn only when its percentage changes.
#pragma once

namespace host {

class ProgressBar {
public:
    void show(long done, long total);
    // Ends the bar's line, if one was shown.
    void finish();

private:
    static constexpr int kWidth = 40;
    int percent_ = -1;
    bool shown_ = false;
};

}  // namespace host
