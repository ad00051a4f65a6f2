#include "served_flight.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "cycle_pacer.h"
#include "flight.h"
#include "flight_script.h"
#include "panel_broadcast.h"
#include "path_names.h"
#include "value_lines.h"

namespace host {

namespace {

constexpr int kCopies = 2000;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename T>
T median_of(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double kilobytes(double bytes) { return bytes / 1000.0; }

// What the bench's broadcasts sent, cycle by cycle.
struct ServedCycles {
    int width = 0, height = 0;
    long cycles = 0;                 // cycles with a broadcast (every one after the first)
    long without_update = 0;         // cycles after which nothing the browsers show changed
    std::vector<double> update_bytes;       // per cycle that sent an update
    std::vector<double> second_bytes;       // per whole second of flight: the update messages
    std::vector<double> second_pixel_bytes; // the same without the lines of values beside the panel
    std::vector<double> whole_bytes;        // the whole panel's message, at the end of each second
    std::vector<double> update_us;          // making one cycle's update (picture, lines, message)
};

// The microseconds one copy of the panel's pixels takes.
double panel_copy_us(const Canvas& canvas) {
    const std::size_t bytes = static_cast<std::size_t>(canvas.width()) * canvas.height() * sizeof(Rgb);
    std::vector<unsigned char> target(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(target.data(), canvas.data(), bytes);
        asm volatile("" ::"r"(target.data()), "r"(i) : "memory");  // keep the copy
    }
    return seconds_since(start) * 1e6 / kCopies;
}

ServedCycles fly_served(const std::string& flight_path, const std::string& module_folder) {
    const FlightScript script = load_flight_script(flight_path);
    ServedCycles served;
    Flight* flight = nullptr;
    // Two broadcasts: the server's own, and one without the lines beside the
    // panel, which tells what of the bytes the pictures take.
    std::optional<PanelBroadcast> broadcast;
    std::optional<PanelBroadcast> pixels_only;
    double second = 0, second_pixels = 0;
    int cycles_in_second = 0;

    FlightSettings settings;
    settings.module_folder = module_folder;
    settings.files_folder = parent_folder(flight_path);
    settings.progress = [&](long done, long) {
        if (!broadcast) {
            // The first cycle's picture is the whole panel a browser is
            // sent when it connects; the updates start after it.
            broadcast.emplace(flight->layout(), kSimulatorRate, [&] { return value_lines(flight->panel()); });
            pixels_only.emplace(flight->layout(), kSimulatorRate, [] { return std::vector<std::string>(); });
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const auto update = broadcast->update(done);
        served.update_us.push_back(seconds_since(start) * 1e6);
        const auto pixels = pixels_only->update(done);
        ++served.cycles;
        if (update) {
            served.update_bytes.push_back(static_cast<double>(update->size()));
            second += static_cast<double>(update->size());
        } else {
            ++served.without_update;
        }
        if (pixels) second_pixels += static_cast<double>(pixels->size());
        if (++cycles_in_second == kSimulatorRate) {
            served.second_bytes.push_back(second);
            served.second_pixel_bytes.push_back(second_pixels);
            served.whole_bytes.push_back(static_cast<double>(broadcast->whole()->size()));
            second = second_pixels = 0;
            cycles_in_second = 0;
        }
    };
    Flight flown(std::move(settings));
    flight = &flown;
    flown.fly(script, true);
    if (broadcast) {
        served.width = broadcast->canvas().width();
        served.height = broadcast->canvas().height();
    }
    flown.land();
    return served;
}

}  // namespace

void report_served_flight(const std::string& flight_path, const std::string& module_folder) {
    const ServedCycles served = fly_served(flight_path, module_folder);
    if (served.second_bytes.empty()) {
        std::printf("Served panel: %s runs no whole second of flight\n", flight_path.c_str());
        return;
    }
    const std::vector<double>& seconds = served.second_bytes;
    double total = 0, pixel_total = 0;
    for (double bytes : seconds) total += bytes;
    for (double bytes : served.second_pixel_bytes) pixel_total += bytes;
    const auto busiest = std::max_element(seconds.begin(), seconds.end());
    const double whole = median_of(served.whole_bytes);
    const double baseline = [&] {
        Canvas canvas(served.width, served.height);
        return panel_copy_us(canvas);
    }();

    std::printf("Served panel on %s: %ld cycles after the first, %zu whole seconds at %d a second; "
                "panel %dx%d; KB = 1000 bytes\n",
                file_name(flight_path).c_str(), served.cycles, seconds.size(), kSimulatorRate, served.width,
                served.height);
    std::printf("  update messages: median %.0f bytes, largest %.0f bytes; %ld of %ld cycles changed nothing shown\n",
                median_of(served.update_bytes),
                served.update_bytes.empty() ? 0.0
                                            : *std::max_element(served.update_bytes.begin(), served.update_bytes.end()),
                served.without_update, served.cycles);
    std::printf("  bytes a second per client in this flight: mean %.1f KB, median %.1f KB, busiest second %.1f KB "
                "(second %d); the pictures alone %.0f %% of them\n",
                kilobytes(total / seconds.size()), kilobytes(median_of(seconds)), kilobytes(*busiest),
                static_cast<int>(busiest - seconds.begin()) + 1, total > 0 ? 100.0 * pixel_total / total : 0.0);
    std::printf("  full redraw, every update the whole panel: %.0f bytes (median whole message) x %d a second = "
                "%.1f KB a second per client\n",
                whole, kSimulatorRate, kilobytes(whole * kSimulatorRate));
    const double making = median_of(served.update_us);
    std::printf("  making one cycle's update (picture, lines, message): median %.1f us = %.2f x baseline, copying "
                "the panel's pixels (%.2f us)\n",
                making, making / baseline, baseline);
}

}  // namespace host
