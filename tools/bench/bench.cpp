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
// bitmaps. Then what the served panel sends a browser on a recorded flight
// (served_flight.h).
//
// The measurements are taken in interleaved rounds and the median round is
// reported, so a busy machine disturbs them less.
//
//   bench.exe [MODULE.gau...] [--flight FILE]
//   (default: dist/Corvane.gau dist/Brisolt.gau and examples/fourjet-live.flight;
//   the flight finds the modules it places in the first module's folder)
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "canvas.h"
#include "meanings.h"
#include "panel.h"
#include "path_names.h"
#include "pe_file.h"
#include "served_flight.h"
#include "text_drawing.h"

namespace {

constexpr int kRounds = 9;
constexpr int kUpdatesPerRound = 20000;
constexpr int kFramesPerRound = 100;
constexpr int kUnchangedPerRound = 2000;
constexpr int kCruisePerRound = 500;
constexpr int kCopiesPerRound = 2000;
constexpr int kFullRedrawReadings = 20;
constexpr int kNewTextsPerRound = 20;
constexpr int kZooms[] = {1, 4};
constexpr int kSettlingUpdates = 200;  // enough for every needle to come to rest
constexpr int kReadingsPeriod = 400;   // cycles in which the varied readings sweep their range once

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

// One moment's value of every host variable the two gauges read, in the
// units a pilot reads them in.
struct Readings {
    double airspeed_knots = 0;
    double max_speed_knots = 0;
    double mach = 0;
    double command_speed_knots = 0;
    double n1_fraction = 0;    // of 100 %
    double n2_fraction = 0;
    double fuel_flow_pph = 0;
    double engine_spread = 0;  // added per engine number to N1, N2 and fuel flow, so the engines differ
    double total_fuel_pounds = 0;
};

void set_readings(host::SimulationState& simulation, const Readings& readings) {
    simulation.set(gauge::kIndicatedAirspeedToken, readings.airspeed_knots);
    simulation.set(gauge::kMaxSpeedToken, gauge::kMaxSpeedUnitsPerKnot * readings.max_speed_knots);
    simulation.set(gauge::kMachToken, gauge::kMachUnitsPerMach * readings.mach);
    simulation.set(gauge::kCommandSpeedToken, readings.command_speed_knots);
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine) {
        const double spread = readings.engine_spread * (engine - 1);
        simulation.set(gauge::engine_n1_token(engine), gauge::kPercentUnitsPerHundred * readings.n1_fraction + spread);
        simulation.set(gauge::engine_n2_token(engine), gauge::kPercentUnitsPerHundred * readings.n2_fraction + spread);
        simulation.set(gauge::engine_fuel_flow_token(engine), readings.fuel_flow_pph + spread);
    }
    simulation.set(gauge::kTotalFuelToken, readings.total_fuel_pounds);
}

// Readings that move the gauge's every element, varied per cycle.
Readings varied_readings(int cycle) {
    const double wave = (cycle % kReadingsPeriod) / static_cast<double>(kReadingsPeriod);
    return {
        .airspeed_knots = 80.0 + 300.0 * wave,
        .max_speed_knots = 250.0 + 90.0 * wave,
        .mach = 0.3 + 0.5 * wave,
        .command_speed_knots = 200.0 + 50.0 * wave,
        .n1_fraction = 0.2 + 0.8 * wave,
        .n2_fraction = 0.5 + 0.5 * wave,
        .fuel_flow_pph = 300.0 + 900.0 * wave,
        .engine_spread = 1.0,
        .total_fuel_pounds = 20000.0 - 15000.0 * wave,
    };
}

// The cruise of the cruise frames: every needle at rest, airspeed creeping
// 0.1 kt and fuel falling 1 lb per update from `step` 0 on.
Readings cruise_readings(int step) {
    return {
        .airspeed_knots = 250.0 + 0.1 * step,
        .max_speed_knots = 340.0,
        .mach = 0.45,
        .command_speed_knots = 250.0,
        .n1_fraction = 0.85,
        .n2_fraction = 0.90,
        .fuel_flow_pph = 900.0,
        .engine_spread = 0.0,
        .total_fuel_pounds = 36000.0 - step,
    };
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

// The gauge's first text field, or none.
const host::ElementState* first_text_field(host::Gauge& gauge) {
    for (const host::ElementState& state : gauge.tree().elements())
        if (state.element->kind == gauge::kTextField) return &state;
    return nullptr;
}

// The figure of each round of one gauge at one zoom.
struct ZoomRounds {
    int zoom = 1;
    int width = 0, height = 0;
    std::vector<double> copy, full, unchanged, cruise;
    std::vector<double> new_text;  // empty for a gauge without text fields
};

// The figure of each round of one gauge.
struct GaugeRounds {
    host::Gauge* gauge = nullptr;
    std::vector<double> update, callbacks;
    std::vector<ZoomRounds> zooms;
};

// The gauges on one panel, measured in interleaved rounds: each round takes
// one figure of each kind for every gauge and zoom.
class Bench {
public:
    explicit Bench(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            host::Gauge& gauge = panel_.place(path, host::file_stem(path));
            gauge.start();
            GaugeRounds rounds;
            rounds.gauge = &gauge;
            for (int zoom : kZooms) rounds.zooms.emplace_back().zoom = zoom;
            gauges_.push_back(rounds);
        }
    }

    void measure_round() {
        for (GaugeRounds& rounds : gauges_) {
            measure_update(rounds);
            for (ZoomRounds& zoom : rounds.zooms) measure_zoom(*rounds.gauge, zoom);
        }
    }

    const std::vector<GaugeRounds>& gauges() const { return gauges_; }

    void kill_gauges() {
        for (GaugeRounds& rounds : gauges_) rounds.gauge->kill();
    }

private:
    // One update cycle, and the callbacks alone.
    void measure_update(GaugeRounds& rounds) {
        host::Gauge& gauge = *rounds.gauge;
        rounds.update.push_back(microseconds_each(kUpdatesPerRound, [&](int) {
            set_readings(panel_.simulation(), varied_readings(++cycle_));
            gauge.update();
        }));
        panel_.log().clear();
        rounds.callbacks.push_back(microseconds_each(kUpdatesPerRound, [&](int) { call_every_callback(gauge.tree()); }));
    }

    // Every frame figure of one gauge at one zoom, and its baseline.
    void measure_zoom(host::Gauge& gauge, ZoomRounds& rounds) {
        gauge.set_draw_zoom(rounds.zoom);
        gauge.draw();  // at the new size: everything drawn once

        rounds.full.push_back(full_redraw(gauge));
        rounds.unchanged.push_back(unchanged_frame(gauge));
        rounds.cruise.push_back(cruise_frame(gauge));
        panel_.log().clear();
        if (const host::ElementState* field = first_text_field(gauge))
            rounds.new_text.push_back(new_text(*field, rounds.zoom));
        rounds.copy.push_back(frame_copy(gauge.frame(), rounds.zoom));
        rounds.width = gauge.frame().width();
        rounds.height = gauge.frame().height();
    }

    // A full redraw: every pixel drawn afresh, as at the first frame, with
    // what is prepared once kept. The readings go round kFullRedrawReadings
    // points of their range, so the needles stand at new angles and the
    // texts are ones drawn before (drawing a new text is measured apart).
    double full_redraw(host::Gauge& gauge) {
        auto next_readings = [&](int i) {
            set_readings(panel_.simulation(),
                         varied_readings((i % kFullRedrawReadings) * (kReadingsPeriod / kFullRedrawReadings)));
        };
        const double updates = microseconds_each(kFramesPerRound, [&](int i) {
            next_readings(i);
            gauge.update();
        });
        return microseconds_each(kFramesPerRound, [&](int i) {
            next_readings(i);
            gauge.update();
            gauge.renderer().invalidate();
            gauge.draw();
        }) - updates;
    }

    // Nothing changed since the last frame.
    double unchanged_frame(host::Gauge& gauge) {
        settle_at_cruise(gauge);
        return microseconds_each(kUnchangedPerRound, [&](int) { gauge.draw(); });
    }

    // Cruise: each update moves the airspeed and the fuel a little.
    double cruise_frame(host::Gauge& gauge) {
        const double updates = microseconds_each(kCruisePerRound, [&](int i) {
            set_readings(panel_.simulation(), cruise_readings(i));
            gauge.update();
        });
        settle_at_cruise(gauge);
        return microseconds_each(kCruisePerRound, [&](int i) {
            set_readings(panel_.simulation(), cruise_readings(i));
            gauge.update();
            gauge.draw();
        }) - updates;
    }

    // Brings the gauge to rest at the cruise's first step, drawn.
    void settle_at_cruise(host::Gauge& gauge) {
        set_readings(panel_.simulation(), cruise_readings(0));
        for (int i = 0; i < kSettlingUpdates; ++i) gauge.update();
        gauge.draw();
    }

    // A text not drawn before, in a text field: what a readout costs the
    // frame in which it changes.
    double new_text(const host::ElementState& field, int zoom) {
        return microseconds_each(kNewTextsPerRound, [&](int) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", 10000 + new_text_number_++ % 80000);
            host::text_field_box(field.text_field(), text, zoom);
        });
    }

    // The baseline: copying the pixels of one frame.
    double frame_copy(const host::Canvas& frame, int zoom) {
        const std::size_t bytes = static_cast<std::size_t>(frame.width()) * frame.height() * sizeof(host::Rgb);
        copy_target_.resize(bytes);
        return microseconds_each(kCopiesPerRound / (zoom * zoom), [&](int i) {
            std::memcpy(copy_target_.data(), frame.data(), bytes);
            // keep the copy from being optimised away
            asm volatile("" ::"r"(copy_target_.data()), "r"(i) : "memory");
        });
    }

    host::Panel panel_;
    std::vector<GaugeRounds> gauges_;
    int cycle_ = 0;
    int new_text_number_ = 0;
    std::vector<std::uint8_t> copy_target_;
};

void print_line(const std::string& name, const std::string& what, double us, double baseline) {
    std::printf("  %-8s %-40s %9.2f us = %7.3f x baseline\n", name.c_str(), (what + ":").c_str(), us, us / baseline);
}

// One gauge's figures, each the median of its rounds, beside the baseline
// of each zoom.
void report_cost(const GaugeRounds& rounds) {
    const std::string& name = rounds.gauge->name();
    for (const ZoomRounds& zoom : rounds.zooms) {
        const double baseline = median(zoom.copy);
        const std::string at = zoom.zoom == 1 ? "" : "zoom " + std::to_string(zoom.zoom) + " ";
        const std::string zoom_n = "zoom " + std::to_string(zoom.zoom) + " ";
        std::printf("  %-8s %-40s %9.2f us\n", name.c_str(),
                    (at + "baseline, copying one " + std::to_string(zoom.width) + "x" + std::to_string(zoom.height) +
                     " frame's pixels:").c_str(),
                    baseline);
        if (zoom.zoom == 1) {
            print_line(name, "update cycle (update + all callbacks)", median(rounds.update), baseline);
            print_line(name, "  of which the callbacks alone", median(rounds.callbacks), baseline);
        }
        print_line(name, at + "drawn frame", median(zoom.full), baseline);
        print_line(name, zoom_n + "unchanged frame", median(zoom.unchanged), baseline);
        print_line(name, zoom_n + "cruise frame", median(zoom.cruise), baseline);
        if (!zoom.new_text.empty()) print_line(name, zoom_n + "text box drawn anew", median(zoom.new_text), baseline);
    }
}

void report_size(const std::string& path) {
    const pe::PeFile file(path);
    std::size_t bitmaps = 0;
    for (const pe::Resource& resource : file.resources())
        if (resource.type == 2) bitmaps += resource.size;  // RT_BITMAP
    const std::size_t rest = file.file_size() - bitmaps;
    std::printf("  %-12s %7zu bytes = bitmaps %6zu + %5zu bytes of everything else (%.1f KiB; limit 16 KiB)\n",
                host::file_name(path).c_str(), file.file_size(), bitmaps, rest, rest / 1024.0);
}

// The gauges' cost, on a panel of the bench's own.
void report_gauges(const std::vector<std::string>& paths) {
    Bench bench(paths);
    for (int round = 0; round < kRounds; ++round) bench.measure_round();

    std::printf("Measured cost: median of %d rounds of %d update cycles, %d full redraws, %d unchanged and %d cruise "
                "frames and up to %d frame copies per gauge and zoom\n",
                kRounds, kUpdatesPerRound, kFramesPerRound, kUnchangedPerRound, kCruisePerRound, kCopiesPerRound);
    for (const GaugeRounds& rounds : bench.gauges()) report_cost(rounds);
    std::printf("Module size against its bitmap resources:\n");
    for (const std::string& path : paths) report_size(path);

    bench.kill_gauges();
    std::fflush(stdout);
}

int run(const std::vector<std::string>& paths, const std::string& flight) {
    report_gauges(paths);
    // The flight's panel is another: one panel serves gauges at a time.
    host::report_served_flight(flight, host::parent_folder(paths.front()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    std::string flight = "examples/fourjet-live.flight";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--flight") == 0) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "bench: --flight needs a flight script\n");
                return 2;
            }
            flight = argv[++i];
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.empty()) paths = {"dist/Corvane.gau", "dist/Brisolt.gau"};
    try {
        return run(paths, flight);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return 1;
    }
}
