// panelhost: loads gauge modules onto one panel, drives them, clicks them and
// writes what they draw to PNG files.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host_error.h"
#include "number_text.h"
#include "panel.h"
#include "png_writer.h"
#include "renderer.h"
#include "testbench_commands.h"

namespace {

const char kUsage[] =
    "usage: panelhost [--zoom N] [--log] MODULE.gau[:GAUGE][@X,Y]... [STEP]...\n"
    "\n"
    "Places the gauge GAUGE (default: the module's file name without .gau) of each\n"
    "module on one panel, left to right 8 pixels apart unless @X,Y gives its\n"
    "top-left corner, installs and initializes every gauge, carries out the steps\n"
    "in the order given, and kills every gauge at the end.\n"
    "\n"
    "Steps:\n"
    "  --set TOKEN=VALUE      set host variable TOKEN (a number) to VALUE\n"
    "  --named NAME=VALUE     set the named panel variable NAME to VALUE\n"
    "  --updates N            run N cycles: update, generate and draw of every gauge\n"
    "  --click [GAUGE:]X,Y    click at pixel (X, Y) of the gauge (default: the first)\n"
    "  --probe [GAUGE:]X,Y    print the help id and cursor at pixel (X, Y) of the gauge\n"
    "  --png PATH             write the panel as last drawn to a PNG file\n"
    "A --click, --probe or --png before any cycle runs one cycle first, and so does\n"
    "the end when no cycle has run.\n"
    "\n"
    "Options:\n"
    "  --zoom N               draw every gauge N times as large (a whole number)\n"
    "  --log                  print every service the gauges called, at the end\n";

struct Step {
    std::string option;
    std::string argument;
};

struct Placing {
    std::string path;
    std::string name;
    std::optional<std::pair<int, int>> corner;
};

int parse_int(const std::string& text, const std::string& what) {
    const auto value = host::read_whole_number(text);
    if (!value) throw host::HostError(what + ": \"" + text + "\" is not a whole number");
    return *value;
}

double parse_double(const std::string& text, const std::string& what) {
    const auto value = host::read_number(text);
    if (!value) throw host::HostError(what + ": \"" + text + "\" is not a number");
    return *value;
}

std::pair<std::string, std::string> split(const std::string& text, char separator, const std::string& what) {
    const auto at = text.find(separator);
    if (at == std::string::npos) throw host::HostError(what + ": expected '" + separator + "' in \"" + text + "\"");
    return {text.substr(0, at), text.substr(at + 1)};
}

std::pair<int, int> parse_point(const std::string& text, const std::string& what) {
    auto [x, y] = split(text, ',', what);
    return {parse_int(x, what), parse_int(y, what)};
}

// MODULE.gau[:GAUGE][@X,Y]; a drive letter's colon ("Z:/...") is part of the path.
Placing parse_placing(std::string text) {
    Placing placing;
    if (const auto at = text.rfind('@'); at != std::string::npos) {
        placing.corner = parse_point(text.substr(at + 1), text);
        text.erase(at);
    }
    const auto colon = text.rfind(':');
    if (colon != std::string::npos && colon > 1 && text.find_first_of("/\\", colon) == std::string::npos) {
        placing.name = text.substr(colon + 1);
        text.erase(colon);
    }
    placing.path = text;
    if (placing.name.empty()) {
        const auto slash = text.find_last_of("/\\");
        std::string file = slash == std::string::npos ? text : text.substr(slash + 1);
        if (const auto dot = file.rfind('.'); dot != std::string::npos) file.erase(dot);
        placing.name = file;
    }
    return placing;
}

class Session {
public:
    Session(host::Panel& panel, int zoom) : panel_(panel), zoom_(zoom) {}

    void place(const std::vector<Placing>& placings) {
        for (const auto& placing : placings) panel_.place(placing.path, placing.name, {0, 0, zoom_});
        for (auto& gauge : panel_.gauges()) {
            gauge->install();
            gauge->initialize();
        }
        int right = 0;
        for (std::size_t i = 0; i < placings.size(); ++i) {
            auto& gauge = *panel_.gauges()[i];
            host::Placement placement{0, 0, zoom_};
            if (placings[i].corner) {
                placement.x = placings[i].corner->first * zoom_;
                placement.y = placings[i].corner->second * zoom_;
            } else {
                placement.x = right == 0 ? 0 : right + 8 * zoom_;
            }
            gauge.set_placement(placement);
            right = std::max(right, placement.x + gauge.tree().width() * zoom_);
        }
    }

    void run(const Step& step) {
        const std::string what = step.option + " " + step.argument;
        if (step.option == "--set") {
            auto [token, value] = split(step.argument, '=', what);
            panel_.simulation().set(static_cast<std::uint32_t>(parse_int(token, what)), parse_double(value, what));
        } else if (step.option == "--named") {
            auto [name, value] = split(step.argument, '=', what);
            panel_.named_variables().set(name, parse_double(value, what));
        } else if (step.option == "--updates") {
            cycles(parse_int(step.argument, what));
        } else if (step.option == "--click") {
            auto [gauge, x, y] = target(step.argument, what);
            const host::MouseNode* area = gauge.mouse_areas() ? gauge.mouse_areas()->area_at(x, y) : nullptr;
            if (gauge.click(x, y))
                std::printf("click %s %d,%d: handler of row %d called\n", gauge.name().c_str(), x, y,
                            area->row_index + 1);
            else
                std::printf("click %s %d,%d: no registered area there\n", gauge.name().c_str(), x, y);
        } else if (step.option == "--probe") {
            auto [gauge, x, y] = target(step.argument, what);
            const host::MouseAreas* areas = gauge.mouse_areas();
            std::printf("probe %s %d,%d: help id %u, cursor %d\n", gauge.name().c_str(), x, y,
                        areas ? areas->help_id_at(x, y) : 0u, areas ? areas->cursor_at(x, y) : -1);
        } else if (step.option == "--png") {
            if (cycles_run_ == 0) cycles(1);
            host::write_png(host::render_panel(panel_), step.argument);
            std::printf("wrote %s\n", step.argument.c_str());
        }
    }

    void finish() {
        if (cycles_run_ == 0) cycles(1);
        for (auto& gauge : panel_.gauges()) gauge->kill();
    }

private:
    void cycles(int count) {
        for (int i = 0; i < count; ++i) panel_.cycle();
        cycles_run_ += count;
    }

    std::tuple<host::Gauge&, int, int> target(const std::string& argument, const std::string& what) {
        host::Gauge* gauge = panel_.gauges().front().get();
        std::string point = argument;
        if (const auto colon = argument.find(':'); colon != std::string::npos) {
            gauge = &panel_.gauge(argument.substr(0, colon));
            point = argument.substr(colon + 1);
        }
        if (cycles_run_ == 0) cycles(1);
        auto [x, y] = parse_point(point, what);
        return {*gauge, x, y};
    }

    host::Panel& panel_;
    int zoom_;
    int cycles_run_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 1 && std::string(argv[1]) == "run") return host::run_command(argc - 1, argv + 1);
        if (argc > 1 && std::string(argv[1]) == "window") return host::window_command(argc - 1, argv + 1);
        int zoom = 1;
        bool print_log = false;
        std::vector<Placing> placings;
        std::vector<Step> steps;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw host::HostError(arg + ": a value must follow");
                return argv[++i];
            };
            if (arg == "--help" || arg == "-h") {
                std::fputs(kUsage, stdout);
                std::fputs(host::kTestbenchUsage, stdout);
                return 0;
            } else if (arg == "--zoom") {
                zoom = parse_int(value(), arg);
                if (zoom < 1) throw host::HostError("--zoom: must be 1 or more");
            } else if (arg == "--log") {
                print_log = true;
            } else if (arg == "--set" || arg == "--named" || arg == "--updates" || arg == "--click" ||
                       arg == "--probe" || arg == "--png") {
                steps.push_back({arg, value()});
            } else if (arg.rfind("--", 0) == 0) {
                std::fprintf(stderr, "panelhost: unknown option %s\n\n%s", arg.c_str(), kUsage);
                return 2;
            } else {
                placings.push_back(parse_placing(arg));
            }
        }
        if (placings.empty()) {
            std::fputs(kUsage, stderr);
            return 2;
        }

        host::Panel panel;
        Session session(panel, zoom);
        session.place(placings);
        for (const auto& step : steps) session.run(step);
        session.finish();
        if (print_log) {
            if (panel.log().dropped())
                std::printf("(%u earlier service calls not kept)\n", static_cast<unsigned>(panel.log().dropped()));
            for (const auto& line : panel.log().lines()) std::printf("%s\n", line.c_str());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "panelhost: %s\n", error.what());
        return 1;
    }
}
