/*
 * Shows a flight's progress on standard error. On a console it is a bar redrawn in place;
 * otherwise a line is written at each quarter. finish ends the bar's line.
 */
#include "progress_bar.h"

#include <cstdio>
#include <string>

namespace host {

void ProgressBar::show(long done, long total) {
    if (total <= 0) return;
    const int percent = static_cast<int>(done * 100 / total);
    if (!on_console_) {
        // Off a console only a new quarter prints. For example, 30 of 100 gives quarter 1 and a
        // "25%" line, then nothing until 50. Because quarter_ starts at 0, no 0% line is written.
        const int quarter = static_cast<int>(done * 4 / total);
        if (quarter <= quarter_) return;
        quarter_ = quarter;
        std::fprintf(stderr, "%d%%  %ld/%ld updates\n", quarter * 25, done, total);
        std::fflush(stderr);
        return;
    }
    if (percent == percent_) return;
    percent_ = percent;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%  %ld/%ld updates", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent, done, total);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::finish() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
}

}  // namespace host
