// A simulator's address space may already hold something where a module
// would like to be loaded; the loader then moves the module and patches
// every address it stores. Each module, loaded away from its preferred base,
// must behave exactly as when loaded there: same texts, same key events,
// same bugs, the same picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "gauge_test_support.h"
#include "pe_file.h"
#include "plain_picture.h"

namespace {

struct Behaviour {
    host::Canvas frame;
    std::vector<std::string> texts;
    std::vector<double> needle_values;
    std::vector<std::pair<std::uint32_t, std::int32_t>> key_events;
    std::uintptr_t base = 0;
};

// A short life of the gauge: readings, updates, clicks on every area, a draw.
Behaviour drive(const char* gauge_name) {
    DeleteFileA(gauge::kBugSettingsFile);
    test_support::FreshGauge fresh(gauge_name);
    host::Gauge& gauge = fresh.gauge();
    auto& simulation = fresh.simulation();
    const double readings[][2] = {{253.46, 16076.8}, {199.5, 16281.6}, {99.95, 8192.0}};
    simulation.set(gauge::kMaxSpeedToken, 43520.0);
    simulation.set(gauge::kCommandSpeedToken, 250.7);
    simulation.set(gauge::kTotalFuelToken, 16500.0);
    for (std::uint32_t token : {136u, 171u, 206u, 241u}) simulation.set(token, 14745.6);
    for (std::uint32_t token : {135u, 170u, 205u, 240u}) simulation.set(token, 16384.0);
    for (std::uint32_t token : {628u, 647u, 666u, 685u}) simulation.set(token, 1000.0);
    gauge.start();
    for (const auto& reading : readings) {
        simulation.set(gauge::kIndicatedAirspeedToken, reading[0]);
        simulation.set(gauge::kMachToken, reading[1]);
        for (int i = 0; i < 10; ++i) gauge.update();
    }
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 200; x += 5) gauge.click(x, y);
    gauge.update();
    gauge.draw();

    Behaviour behaviour;
    behaviour.frame = test_support::render_gauge(gauge);
    for (const auto& state : gauge.tree().elements()) {
        if (state.element->kind == gauge::kTextField) behaviour.texts.push_back(state.text());
        if (state.element->kind == gauge::kNeedle) behaviour.needle_values.push_back(state.needle_value);
        if (state.element->kind == gauge::kMovingImage) behaviour.needle_values.push_back(state.y_value);
    }
    for (const auto& event : simulation.key_events()) behaviour.key_events.emplace_back(event.event_id, event.value);
    behaviour.base = reinterpret_cast<std::uintptr_t>(gauge.library().handle());
    gauge.kill();
    return behaviour;
}

class RelocatedModule : public testing::TestWithParam<const char*> {};

TEST_P(RelocatedModule, BehavesAsAtItsPreferredBase) {
    const char* gauge_name = GetParam();
    const pe::PeFile file(test_support::dist_path(std::string(gauge_name) + ".gau"));
    const std::uintptr_t preferred = file.image_base();

    const Behaviour at_home = drive(gauge_name);

    // Take the module's preferred place, so the loader must move it.
    void* taken = VirtualAlloc(reinterpret_cast<void*>(preferred), file.optional_header().SizeOfImage, MEM_RESERVE,
                               PAGE_NOACCESS);
    const Behaviour moved = drive(gauge_name);
    if (taken) VirtualFree(taken, 0, MEM_RELEASE);

    ASSERT_NE(moved.base, preferred) << "the module was not moved";
    EXPECT_EQ(moved.texts, at_home.texts);
    EXPECT_EQ(moved.needle_values, at_home.needle_values);
    EXPECT_EQ(moved.key_events, at_home.key_events);
    EXPECT_TRUE(moved.frame == at_home.frame) << "the drawn frames differ";
}

INSTANTIATE_TEST_SUITE_P(BothModules, RelocatedModule, testing::Values("Corvane", "Brisolt"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
