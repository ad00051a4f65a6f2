// panelhost: loads gauge modules, runs them and reports what they did.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_error.h"
#include "panel.h"

namespace {

// Every caller returns 2 after printing this to stderr.
void usage() {
    std::fputs(
        "usage: panelhost MODULE.gau:GAUGE... [--set TOKEN=VALUE]... [--updates N] [--log]\n"
        "  Places each named gauge of each module on one panel, runs install, initialize,\n"
        "  N update cycles (default 1) and kill, and with --log prints every service call.\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        host::Panel panel;
        int updates = 1;
        bool print_log = false;
        std::vector<std::pair<std::string, std::string>> placements;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // A "--set" or "--updates" with no argument after it falls to the "--" branch, which
            // prints the usage and exits with 2.
            if (arg == "--set" && i + 1 < argc) {
                const std::string assignment = argv[++i];
                const auto equals = assignment.find('=');
                if (equals == std::string::npos) throw host::HostError("--set " + assignment + ": expected TOKEN=VALUE");
                // stoul and stod throw on text that is not a number or is out of range. The catch
                // below reports that and exits with 1.
                panel.simulation().set(std::stoul(assignment.substr(0, equals)),
                                       std::stod(assignment.substr(equals + 1)));
            } else if (arg == "--updates" && i + 1 < argc) {
                // A zero or negative count runs no update cycles.
                updates = std::stoi(argv[++i]);
            } else if (arg == "--log") {
                print_log = true;
            } else if (arg.rfind("--", 0) == 0) {
                usage();
                return 2;
            } else {
                // The last colon splits the argument, so "C:\g\a.gau:Needle" keeps its drive colon
                // in the path. A colon at 0 or 1, as in ":G" or "C:x", is rejected.
                const auto colon = arg.rfind(':');
                if (colon == std::string::npos || colon < 2) throw host::HostError(arg + ": expected MODULE.gau:GAUGE");
                placements.emplace_back(arg.substr(0, colon), arg.substr(colon + 1));
            }
        }
        if (placements.empty()) {
            usage();
            return 2;
        }
        // Every gauge is placed before any gauge is installed. Each gauge then gets install and
        // initialize in turn.
        for (auto& [path, name] : placements) panel.place(path, name);
        for (auto& gauge : panel.gauges()) {
            gauge->install();
            gauge->initialize();
        }
        for (int i = 0; i < updates; ++i) panel.cycle();
        for (auto& gauge : panel.gauges()) gauge->kill();
        // The log is printed only after every gauge has been killed.
        if (print_log)
            for (const auto& line : panel.log().lines()) std::printf("%s\n", line.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "panelhost: %s\n", error.what());
        return 1;
    }
}
