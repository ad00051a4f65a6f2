// The Testbed fixture gauge (tests/fixture_gauges/testbed.cpp) on a panel of
// its own, and helpers to read drawn pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <stdexcept>

#include "canvas.h"
#include "host_error.h"
#include "gauge_test_support.h"
#include "panel.h"
#include "plain_picture.h"

namespace host {
inline std::ostream& operator<<(std::ostream& out, Rgb colour) {
    return out << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ")";
}
}  // namespace host

namespace testbed {

// Colours and tokens of the fixture gauge.
inline constexpr host::Rgb kBackground{40, 40, 40};
inline constexpr host::Rgb kNeedle{255, 200, 0};
inline constexpr host::Rgb kPanel{0, 160, 0};
inline constexpr host::Rgb kMarker{0, 0, 200};
inline constexpr host::Rgb kTextColour{255, 255, 255};
inline constexpr host::Rgb kBoxColour{13, 43, 62};
inline host::Rgb strip_row(int row) {
    return {static_cast<std::uint8_t>(row * 6), static_cast<std::uint8_t>(200 - row * 4), 100};
}

inline constexpr std::uint32_t kFreeNeedleToken = 501;
inline constexpr std::uint32_t kLimitedNeedleToken = 502;
inline constexpr std::uint32_t kHideToken = 503;
inline constexpr std::uint32_t kStripToken = 504;
inline constexpr std::uint32_t kLabelToken = 505;

inline constexpr gauge::Point kFreeCentre{40, 40};
inline constexpr gauge::Point kLimitedCentre{120, 40};
// The scale's last row, (-5, -30) from the centre, unwrapped past the
// clockwise run up, right, down, left.
inline const double kLastRowAngle = std::atan2(-30.0, -5.0) * 180.0 / std::numbers::pi + 360.0;

// A panel with a freshly loaded Testbed, installed and initialized (not yet
// updated).
class TestbedGauge : public test_support::FreshGauge {
public:
    explicit TestbedGauge(int draw_zoom = 1) : FreshGauge("fixtures/Testbed.gau", "Testbed", draw_zoom) {
        gauge().install();
        gauge().initialize();
    }

    void set(std::uint32_t token, double value) { simulation().set(token, value); }
    void cycles(int count) {
        for (int i = 0; i < count; ++i) panel().cycle();
    }
    host::Canvas frame() { return test_support::render_gauge(gauge()); }
    host::ElementState& element(gauge::ElementKind kind, int index = 0) {
        for (auto& state : gauge().tree().elements())
            if (state.element->kind == kind && index-- == 0) return state;
        throw std::runtime_error("Testbed has no such element");
    }
};

// The canvas pixel whose area holds the point `distance` gauge pixels from
// the centre of pixel `centre`, in direction `degrees` (clockwise from +x).
inline host::Rgb pixel_along(const host::Canvas& canvas, gauge::Point centre, double degrees, double distance,
                             int zoom = 1) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double x = (centre.x + 0.5 + distance * std::cos(radians)) * zoom;
    const double y = (centre.y + 0.5 + distance * std::sin(radians)) * zoom;
    return canvas.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

inline bool close_to(host::Rgb a, host::Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace testbed
