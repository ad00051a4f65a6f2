/*
 * Lays out the feed's state and its newest messages as a fixed number of lines no wider than the
 * given columns.
 */
#include "feed_lines.h"

#include <algorithm>

#include "live_session.h"

namespace host {

std::vector<std::string> wrapped(const std::string& text, std::size_t columns, std::size_t count) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (lines.size() < count) {
        // The inner min keeps the subtraction from wrapping once at has passed the end; there
        // length is 0, so the remaining lines come out empty.
        std::size_t length = std::min(columns, text.size() - std::min(at, text.size()));
        if (at + length < text.size()) {
            if (lines.size() + 1 == count) {
                // The last allowed line keeps columns - 3 characters and adds "...", so it stays
                // within columns.
                lines.push_back(text.substr(at, columns - 3) + "...");
                break;
            }
            const std::size_t blank = text.rfind(' ', at + length);
            // The line breaks after the last blank found near the cut; a blank at at itself is not
            // used, so a word longer than the line is cut mid-word.
            if (blank != std::string::npos && blank > at) length = blank - at + 1;
        }
        lines.push_back(text.substr(std::min(at, text.size()), length));
        at += length;
    }
    return lines;
}

std::vector<std::string> feed_lines(const std::string& state, const std::deque<std::string>& messages,
                                    std::size_t columns) {
    constexpr std::size_t kShown = LiveSession::kKeptMessages;
    std::vector<std::string> lines = {state};
    // Only the newest kShown messages are shown; were kShown 3, five messages would give first 2.
    const std::size_t first = messages.size() > kShown ? messages.size() - kShown : 0;
    for (std::size_t i = 0; i < kShown; ++i) {
        const std::string message = first + i < messages.size() ? messages[first + i] : "";
        // Each message slot takes two lines indented by two blanks, so the result always has 1 + 2
        // * kShown lines.
        for (auto& part : wrapped(message, columns - 2, 2)) lines.push_back("  " + part);
    }
    return lines;
}

}  // namespace host
