// The services a gauge called, in order, as short readable lines such as
// "install_elements" or "look_up_variable 61". Tests and the command line
// read it to check the order of a gauge's calls.
//
// A panel that runs for hours (the window, a long flight) would otherwise
// grow the log without end, so it keeps only the most recent lines: once it
// holds kCapacity lines, the older half is dropped and counted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class ServiceLog {
public:
    static constexpr std::size_t kCapacity = 1 << 16;

    void add(std::string line) {
        if (lines_.size() == kCapacity) {
            lines_.erase(lines_.begin(), lines_.begin() + kCapacity / 2);
            dropped_ += kCapacity / 2;
        }
        lines_.push_back(std::move(line));
    }
    const std::vector<std::string>& lines() const { return lines_; }
    // How many of the earliest lines were dropped to stay within kCapacity.
    std::size_t dropped() const { return dropped_; }
    void clear() {
        lines_.clear();
        dropped_ = 0;
    }

private:
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace host
