// The window's lines about the live feed, beside the panel: the feed's
// state, then each of its newest messages (LiveSession::kKeptMessages of
// them, newest last) on two lines, cut with "..." when longer (in full on the
// error stream and in the status file). Always as many lines, empty ones
// where there are fewer messages, so that the lines below stay in place.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace host {

std::vector<std::string> feed_lines(const std::string& state, const std::deque<std::string>& messages,
                                    std::size_t columns);

// A text in exactly `count` lines of at most `columns` characters, broken at
// blanks where it can be; the last ends in "..." when the text goes on.
std::vector<std::string> wrapped(const std::string& text, std::size_t columns, std::size_t count);

}  // namespace host
