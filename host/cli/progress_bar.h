// How far a flight has come, on standard error. On a console a bar fills
// as the updates are done, redrawn in place when its percentage changes;
// written to a file or a pipe (a log), a line at each quarter instead, so
// that the log holds no carriage returns and stays short.
#pragma once

namespace host {

class ProgressBar {
public:
    explicit ProgressBar(bool on_console) : on_console_(on_console) {}

    void show(long done, long total);
    // Ends the bar's line, if one was shown.
    void finish();

private:
    static constexpr int kWidth = 40;
    bool on_console_;
    int percent_ = -1;
    int quarter_ = 0;
    bool shown_ = false;
};

}  // namespace host
