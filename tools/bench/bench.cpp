// bench: what the gauges cost, measured in one run.
//
// For each gauge: the time of one update cycle (the gauge's update routine
// with everything the host does in update_elements, every value and text
// callback included) and of one drawn frame (draw, the host rendering the
// tree), each beside a baseline measured in the same run: copying the
// pixels of one of that gauge's frames. The ratios are what to compare from
// machine to machine. Then each module's size against its bitmaps.
//
// The measurements are taken in interleaved rounds and the median round is
// reported, so a busy machine disturbs them less.
//
//   bench.exe MODULE.gau... (default: dist/Corvane.gau dist/Brisolt.gau)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "canvas.h"
#include "host_error.h"
#include "panel.h"
#include "pe_file.h"

namespace {

constexpr int kRounds = 9;
constexpr int kUpdatesPerRound = 20000;
constexpr int kFramesPerRound = 100;
constexpr int kCopiesPerRound = 2000;

double now_seconds() {
    static const double ticks_per_second = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return static_cast<double>(ticks.QuadPart) / ticks_per_second;
}

// Microseconds per run of `work`, timed over `runs` runs.
template <typename Work>
double microseconds_each(int runs, Work work) {
    const double start = now_seconds();
    for (int i = 0; i < runs; ++i) work(i);
    return (now_seconds() - start) * 1e6 / runs;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string gauge_name_of(const std::string& path) {
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    return name.substr(0, name.rfind('.'));
}

// Host variables that move the gauge's every element, varied per cycle.
void set_readings(host::SimulationState& simulation, int cycle) {
    const double wave = (cycle % 400) / 400.0;
    simulation.set(61, 80.0 + 300.0 * wave);        // airspeed, knots
    simulation.set(63, 128.0 * (250.0 + 90.0 * wave));  // maximum speed
    simulation.set(64, 20480.0 * (0.3 + 0.5 * wave));   // Mach
    simulation.set(116, 200.0 + 50.0 * wave);       // command speed
    const std::uint32_t n1[] = {136, 171, 206, 241}, n2[] = {135, 170, 205, 240}, flow[] = {628, 647, 666, 685};
    for (int engine = 0; engine < 4; ++engine) {
        simulation.set(n1[engine], 16384.0 * (0.2 + 0.8 * wave) + engine);
        simulation.set(n2[engine], 16384.0 * (0.5 + 0.5 * wave) + engine);
        simulation.set(flow[engine], 300.0 + 900.0 * wave + engine);
    }
    simulation.set(791, 20000.0 - 15000.0 * wave);
}

// Calls every value and text callback of the tree once, as the host's update
// does, without the host's own work around them.
void call_every_callback(host::ElementTree& tree) {
    for (host::ElementState& state : tree.elements()) {
        gauge::Element* element = state.element;
        switch (element->kind) {
            case gauge::kNeedle:
                if (state.needle().value_callback) state.needle_value = state.needle().value_callback(&state.needle().source);
                break;
            case gauge::kMovingImage: {
                const auto address = static_cast<gauge::u32>(reinterpret_cast<std::uintptr_t>(element));
                if (state.moving_image().callback_x) state.x_value = state.moving_image().callback_x(address);
                if (state.moving_image().callback_y) state.y_value = state.moving_image().callback_y(address);
                break;
            }
            case gauge::kTextField:
                state.text_result = state.text_field().text_callback(state.text_field().sources[0].value);
                break;
            default:
                break;
        }
    }
}

struct Cost {
    std::string name;
    double update_us = 0, callbacks_us = 0, frame_us = 0, copy_us = 0;
    int width = 0, height = 0;
};

void report_size(const std::string& path) {
    const compat::PeFile file(path);
    std::size_t bitmaps = 0;
    for (const compat::Resource& resource : file.resources())
        if (resource.type == 2) bitmaps += resource.size;
    const std::size_t rest = file.file_size() - bitmaps;
    std::printf("  %-12s %7zu bytes = bitmaps %6zu + %5zu bytes of everything else (%.1f KiB; limit 16 KiB)\n",
                path.substr(path.find_last_of("/\\") + 1).c_str(), file.file_size(), bitmaps, rest, rest / 1024.0);
}

int run(const std::vector<std::string>& paths) {
    host::Panel panel;
    std::vector<host::Gauge*> gauges;
    int x = 0;
    for (const std::string& path : paths) {
        host::Gauge& gauge = panel.place(path, gauge_name_of(path), {x, 0, 1});
        gauge.start();
        x += gauge.tree().width() + 8;
        gauges.push_back(&gauge);
    }

    std::vector<Cost> costs(gauges.size());
    std::vector<std::vector<double>> updates(gauges.size()), callbacks(gauges.size()), frames(gauges.size()),
        copies(gauges.size());
    std::vector<std::uint8_t> copy_target;
    int cycle = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t g = 0; g < gauges.size(); ++g) {
            host::Gauge& gauge = *gauges[g];
            updates[g].push_back(microseconds_each(kUpdatesPerRound, [&](int) {
                set_readings(panel.simulation(), ++cycle);
                gauge.update();
            }));
            panel.log().clear();
            callbacks[g].push_back(microseconds_each(kUpdatesPerRound, [&](int) { call_every_callback(gauge.tree()); }));
            frames[g].push_back(microseconds_each(kFramesPerRound, [&](int) {
                set_readings(panel.simulation(), ++cycle);
                gauge.update();
                gauge.draw();
            }) - updates[g].back());
            panel.log().clear();
            const host::Canvas& frame = gauge.frame();
            const std::size_t bytes = static_cast<std::size_t>(frame.width()) * frame.height() * sizeof(host::Rgb);
            copy_target.resize(bytes);
            copies[g].push_back(microseconds_each(kCopiesPerRound, [&](int i) {
                std::memcpy(copy_target.data(), frame.data(), bytes);
                // keep the copy from being optimised away
                asm volatile("" ::"r"(copy_target.data()), "r"(i) : "memory");
            }));
            costs[g].width = frame.width();
            costs[g].height = frame.height();
        }
    }
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        costs[g].name = gauges[g]->name();
        costs[g].update_us = median(updates[g]);
        costs[g].callbacks_us = median(callbacks[g]);
        costs[g].frame_us = median(frames[g]);
        costs[g].copy_us = median(copies[g]);
    }

    std::printf("Measured cost: median of %d rounds of %d update cycles, %d frames and %d frame copies per gauge\n",
                kRounds, kUpdatesPerRound, kFramesPerRound, kCopiesPerRound);
    for (const Cost& cost : costs) {
        std::printf("  %-8s baseline, copying one %dx%d frame's pixels: %8.2f us\n", cost.name.c_str(), cost.width,
                    cost.height, cost.copy_us);
        std::printf("  %-8s update cycle (update + all callbacks):    %8.2f us = %6.3f x baseline\n",
                    cost.name.c_str(), cost.update_us, cost.update_us / cost.copy_us);
        std::printf("  %-8s   of which the callbacks alone:            %8.2f us = %6.3f x baseline\n",
                    cost.name.c_str(), cost.callbacks_us, cost.callbacks_us / cost.copy_us);
        std::printf("  %-8s drawn frame:                              %8.2f us = %6.3f x baseline\n",
                    cost.name.c_str(), cost.frame_us, cost.frame_us / cost.copy_us);
    }
    std::printf("Module size against its bitmap resources:\n");
    for (const std::string& path : paths) report_size(path);

    for (host::Gauge* gauge : gauges) gauge->kill();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths(argv + 1, argv + argc);
    if (paths.empty()) paths = {"dist/Corvane.gau", "dist/Brisolt.gau"};
    try {
        return run(paths);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
}
