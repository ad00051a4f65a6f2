// The FlightGear the live tests share: started once by tools/fgfs-live (the
// CTest fixture "flightgear", tests/host/live/live.cmake), its port in
// FGFS_RUN_DIR/port. Without it a test fails and says why: never a silent
// skip. Properties are read and set on connections of their own, beside
// whatever the test flies.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "endpoint.h"
#include "property_client.h"

namespace flightgear {

using namespace std::chrono_literals;

// "127.0.0.1:PORT", or "" after a failure that says what is missing.
inline std::string endpoint_text() {
    const std::string file = std::string(FGFS_RUN_DIR) + "/port";
    std::ifstream in(file);
    int port = 0;
    if (!(in >> port)) {
        ADD_FAILURE() << "FlightGear is not running for the live tests: no port in " << file
                      << " (the live_fgfs_start test starts it with tools/fgfs-live; see its output and fgfs.log)";
        return "";
    }
    return "127.0.0.1:" + std::to_string(port);
}

inline live::Endpoint endpoint() { return live::parse_endpoint(endpoint_text()); }

// One round of answers for the paths, read on a connection of its own.
inline std::vector<std::string> get_all(const std::vector<std::string>& paths) {
    live::PropertyClient client(endpoint(), paths);
    client.start();
    for (int i = 0; i < 500; ++i) {
        if (auto poll = client.poll(); poll.round) return poll.round->answers;
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "FlightGear did not answer for " << paths.front();
    return std::vector<std::string>(paths.size());
}

inline std::string get(const std::string& path) { return get_all({path}).front(); }

inline double number(const std::string& path) {
    const std::string answer = get(path);
    try {
        return std::stod(answer);
    } catch (const std::exception&) {
        ADD_FAILURE() << path << " answers '" << answer << "', not a number";
        return 0;
    }
}

// Sets the properties, in order, and returns once FlightGear has them: a
// round asked after the sets has been answered.
inline void set_all(const std::vector<std::pair<std::string, std::string>>& values) {
    live::PropertyClient client(endpoint(), {values.front().first});
    client.start();
    std::uint64_t last = 0;
    for (const auto& [path, value] : values) last = client.set(path, value);
    for (int i = 0; i < 500; ++i) {
        if (auto poll = client.poll(); poll.round && poll.round->sets_before >= last) return;
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "FlightGear did not take " << values.front().first << " = " << values.front().second;
}

inline void set(const std::string& path, const std::string& value) { set_all({{path, value}}); }

// The four engines' throttles.
inline std::vector<std::string> throttle_paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) paths.push_back("/controls/engines/engine[" + std::to_string(i) + "]/throttle");
    return paths;
}

inline void set_throttles(const std::string& value) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& path : throttle_paths()) values.push_back({path, value});
    set_all(values);
}

// The four engines' N1, in percent.
inline std::vector<std::string> n1_paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) paths.push_back("/engines/engine[" + std::to_string(i) + "]/n1");
    return paths;
}

// Waits (at most `limit`) until `done` is true of the answers for `paths`.
inline bool wait_for(const std::vector<std::string>& paths, std::chrono::seconds limit,
                     const std::function<bool(const std::vector<double>&)>& done) {
    live::PropertyClient client(endpoint(), paths);
    client.start();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto poll = client.poll(); poll.round) {
            std::vector<double> values;
            for (const std::string& answer : poll.round->answers) values.push_back(std::atof(answer.c_str()));
            if (done(values)) return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Puts the aircraft back where the live tests' FlightGear started it, so
// that a test finds the same flight whatever the tests before it did to the
// throttles, the autopilot and the aircraft: JSBSim's flight begins again
// from its initial conditions (8000 ft, 250 kt calibrated, level, engines
// running; the fuel stays as it was), the four throttles at `throttle`, and
// FlightGear's autopilot holding a vertical speed of 0 with the autothrottle
// off and the target speed 250 kt. Returns once JSBSim has started again
// and N1 is at the throttle's.
inline void start_level_flight(double throttle = 0.65) {
    const std::string value = std::to_string(throttle);
    std::vector<std::pair<std::string, std::string>> values = {
        {"/autopilot/locks/speed", "off"},  // not a mode's name: the autothrottle lets go
        {"/autopilot/settings/target-speed-kt", "250"},
        {"/autopilot/settings/vertical-speed-fpm", "0"},
        {"/autopilot/locks/altitude", "vertical-speed-hold"}};
    for (const std::string& path : throttle_paths()) values.push_back({path, value});
    values.insert(values.end(), {{"/fdm/jsbsim/ic/h-sl-ft", "8000"},
                                 {"/fdm/jsbsim/ic/gamma-deg", "0"},
                                 {"/fdm/jsbsim/ic/vc-kts", "250"},
                                 {"/fdm/jsbsim/simulation/reset", "1"}});
    set_all(values);
    std::vector<std::string> paths = {"/fdm/jsbsim/simulation/sim-time-sec", "/position/altitude-ft"};
    for (const std::string& path : n1_paths()) paths.push_back(path);
    const double n1 = 30 + 70 * throttle;
    const bool started = wait_for(paths, std::chrono::seconds(10), [&](const std::vector<double>& v) {
        bool at_n1 = true;
        for (std::size_t i = 2; i < v.size(); ++i) at_n1 = at_n1 && std::abs(v[i] - n1) < 0.5;
        return v[0] < 5 && std::abs(v[1] - 8000) < 100 && at_n1;
    });
    if (!started) ADD_FAILURE() << "the aircraft did not start again level at 8000 ft with N1 at " << n1 << " %";
}

}  // namespace flightgear
