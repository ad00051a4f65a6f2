// bench: what the gauges cost, measured in one run.
//
// For each gauge: the time of one update cycle (the gauge's update routine
// with everything the host does in update_elements, every value and text
// callback included), and at zoom 1 and zoom 4 the time of three kinds of
// drawn frame (draw, the host bringing the gauge's frame up to date):
//   - drawn frame: a full redraw, every pixel drawn afresh after the
//     readings changed, as at a gauge's first frame;
//   - unchanged frame: nothing changed since the last frame;
//   - cruise frame: every needle at rest, the airspeed creeping 0.1 kt and
//     the fuel falling 1 lb per update;
// and for a gauge with text fields, drawing one field's box with a text not
// drawn before (GDI's work, which a frame pays for each readout that changes
// to a text not seen lately).
// Each stands beside a baseline measured in the same run: copying the pixels
// of one of that gauge's frames at the same zoom. The ratios are what to
// compare from machine to machine. Then each module's size against its
// bitmaps.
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
#include "text_drawing.h"
#include "pe_file.h"

namespace {

constexpr int kRounds = 9;
constexpr int kUpdatesPerRound = 20000;
constexpr int kFramesPerRound = 100;
constexpr int kUnchangedPerRound = 2000;
constexpr int kCruisePerRound = 500;
constexpr int kCopiesPerRound = 2000;
constexpr int kFullRedrawReadings = 20;
constexpr int kNewTextsPerRound = 20;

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

// One zoom's figures of one gauge, each the median of its rounds.
struct ZoomCost {
    int zoom = 1;
    int width = 0, height = 0;
    double copy_us = 0, full_us = 0, unchanged_us = 0, cruise_us = 0;
    double new_text_us = 0;  // one text field's box with a text not drawn before; 0 without text fields
};

struct Cost {
    std::string name;
    double update_us = 0, callbacks_us = 0;
    std::vector<ZoomCost> zooms;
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

// The cruise of the cruise frames: every needle at rest, airspeed creeping
// 0.1 kt and fuel falling 1 lb per update from `step` 0 on.
void set_cruise(host::SimulationState& simulation, int step) {
    simulation.set(61, 250.0 + 0.1 * step);
    simulation.set(63, 128.0 * 340.0);
    simulation.set(64, 20480.0 * 0.45);
    simulation.set(116, 250.0);
    const std::uint32_t n1[] = {136, 171, 206, 241}, n2[] = {135, 170, 205, 240}, flow[] = {628, 647, 666, 685};
    for (int engine = 0; engine < 4; ++engine) {
        simulation.set(n1[engine], 16384.0 * 0.85);
        simulation.set(n2[engine], 16384.0 * 0.90);
        simulation.set(flow[engine], 900.0);
    }
    simulation.set(791, 36000.0 - step);
}

constexpr int kZooms[] = {1, 4};
constexpr int kSettlingUpdates = 200;  // enough for every needle to come to rest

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

    const std::size_t zooms = std::size(kZooms);
    std::vector<Cost> costs(gauges.size());
    // Per gauge, and per gauge and zoom: the figure of each round.
    std::vector<std::vector<double>> updates(gauges.size()), callbacks(gauges.size());
    std::vector<std::vector<std::vector<double>>> copies(gauges.size(), std::vector<std::vector<double>>(zooms)),
        fulls = copies, unchanged = copies, cruises = copies, new_texts = copies;
    int new_text_number = 0;
    for (Cost& cost : costs) cost.zooms.resize(zooms);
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

            for (std::size_t z = 0; z < zooms; ++z) {
                host::Placement placement = gauge.placement();
                placement.scale = kZooms[z];
                gauge.set_placement(placement);
                gauge.draw();  // at the new size: everything drawn once

                // A full redraw: every pixel drawn afresh, as at the first
                // frame, with what is prepared once kept. The readings go
                // round kFullRedrawReadings points of their range, so the
                // needles stand at new angles and the texts are ones drawn
                // before (drawing a new text is measured apart).
                auto full_redraw_readings = [&](int i) {
                    set_readings(panel.simulation(), (i % kFullRedrawReadings) * (400 / kFullRedrawReadings));
                };
                const double full_updates = microseconds_each(kFramesPerRound, [&](int i) {
                    full_redraw_readings(i);
                    gauge.update();
                });
                fulls[g][z].push_back(microseconds_each(kFramesPerRound, [&](int i) {
                    full_redraw_readings(i);
                    gauge.update();
                    gauge.renderer().invalidate();
                    gauge.draw();
                }) - full_updates);

                // Nothing changed since the last frame.
                set_cruise(panel.simulation(), 0);
                for (int i = 0; i < kSettlingUpdates; ++i) gauge.update();
                gauge.draw();
                unchanged[g][z].push_back(microseconds_each(kUnchangedPerRound, [&](int) { gauge.draw(); }));

                // Cruise: each update moves the airspeed and the fuel a little.
                const double cruise_updates = microseconds_each(kCruisePerRound, [&](int i) {
                    set_cruise(panel.simulation(), i);
                    gauge.update();
                });
                set_cruise(panel.simulation(), 0);
                for (int i = 0; i < kSettlingUpdates; ++i) gauge.update();
                gauge.draw();
                cruises[g][z].push_back(microseconds_each(kCruisePerRound, [&](int i) {
                    set_cruise(panel.simulation(), i);
                    gauge.update();
                    gauge.draw();
                }) - cruise_updates);
                panel.log().clear();

                // A text not drawn before, in the gauge's first text field:
                // what a readout costs the frame in which it changes.
                for (const host::ElementState& state : gauge.tree().elements()) {
                    if (state.element->kind != gauge::kTextField) continue;
                    new_texts[g][z].push_back(microseconds_each(kNewTextsPerRound, [&](int) {
                        char text[16];
                        std::snprintf(text, sizeof text, "%d", 10000 + new_text_number++ % 80000);
                        host::text_field_box(state.text_field(), text, kZooms[z]);
                    }));
                    break;
                }

                const host::Canvas& frame = gauge.frame();
                const std::size_t bytes = static_cast<std::size_t>(frame.width()) * frame.height() * sizeof(host::Rgb);
                copy_target.resize(bytes);
                copies[g][z].push_back(microseconds_each(kCopiesPerRound / (kZooms[z] * kZooms[z]), [&](int i) {
                    std::memcpy(copy_target.data(), frame.data(), bytes);
                    // keep the copy from being optimised away
                    asm volatile("" ::"r"(copy_target.data()), "r"(i) : "memory");
                }));
                costs[g].zooms[z].zoom = kZooms[z];
                costs[g].zooms[z].width = frame.width();
                costs[g].zooms[z].height = frame.height();
            }
        }
    }
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        costs[g].name = gauges[g]->name();
        costs[g].update_us = median(updates[g]);
        costs[g].callbacks_us = median(callbacks[g]);
        for (std::size_t z = 0; z < zooms; ++z) {
            ZoomCost& cost = costs[g].zooms[z];
            cost.copy_us = median(copies[g][z]);
            cost.full_us = median(fulls[g][z]);
            cost.unchanged_us = median(unchanged[g][z]);
            cost.cruise_us = median(cruises[g][z]);
            if (!new_texts[g][z].empty()) cost.new_text_us = median(new_texts[g][z]);
        }
    }

    std::printf("Measured cost: median of %d rounds of %d update cycles, %d full redraws, %d unchanged and %d cruise "
                "frames and up to %d frame copies per gauge and zoom\n",
                kRounds, kUpdatesPerRound, kFramesPerRound, kUnchangedPerRound, kCruisePerRound, kCopiesPerRound);
    auto line = [](const std::string& name, const std::string& what, double us, double baseline) {
        std::printf("  %-8s %-40s %9.2f us = %7.3f x baseline\n", name.c_str(), (what + ":").c_str(), us,
                    us / baseline);
    };
    for (const Cost& cost : costs) {
        for (const ZoomCost& zoom : cost.zooms) {
            const std::string at = zoom.zoom == 1 ? "" : "zoom " + std::to_string(zoom.zoom) + " ";
            std::printf("  %-8s %-40s %9.2f us\n", cost.name.c_str(),
                        (at + "baseline, copying one " + std::to_string(zoom.width) + "x" +
                         std::to_string(zoom.height) + " frame's pixels:").c_str(),
                        zoom.copy_us);
            if (zoom.zoom == 1) {
                line(cost.name, "update cycle (update + all callbacks)", cost.update_us, zoom.copy_us);
                line(cost.name, "  of which the callbacks alone", cost.callbacks_us, zoom.copy_us);
            }
            line(cost.name, at + "drawn frame", zoom.full_us, zoom.copy_us);
            line(cost.name, "zoom " + std::to_string(zoom.zoom) + " unchanged frame", zoom.unchanged_us, zoom.copy_us);
            line(cost.name, "zoom " + std::to_string(zoom.zoom) + " cruise frame", zoom.cruise_us, zoom.copy_us);
            if (zoom.new_text_us > 0)
                line(cost.name, "zoom " + std::to_string(zoom.zoom) + " text box drawn anew", zoom.new_text_us,
                     zoom.copy_us);
        }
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
