// The services a gauge called, in order, as short readable lines such as
// "install_elements" or "look_up_variable 61". Tests and the command line
// read it to check the order of a gauge's calls.
#pragma once

#include <string>
#include <vector>

namespace host {

class ServiceLog {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace host
