// What the fast renderer redraws: nothing when nothing changed, only the
// pixels of the element whose look changed (with those of the elements
// around it there; a text field's colours and font count as much as its
// text), everything at a new size; and pictures that do not
// depend on the precision the caller left the x87 unit at.
#include <float.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "swept_gauge.h"

namespace renderer_test {
namespace {

bool inside(const host::CanvasRect& inner, const host::CanvasRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string describe(const host::CanvasRect& rect) {
    return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ") " + std::to_string(rect.width) + " x " +
           std::to_string(rect.height);
}

// Testbed's elements, in gauge pixels: the rectangles they cover.
struct Change {
    const char* what;
    std::uint32_t token;
    double value;
    host::CanvasRect area;  // the whole area expected redrawn, in gauge pixels (empty: none)
    bool exact;             // the area is exactly that, not only within it
    // A change the gauge makes to its label's record, as a gauge may at any
    // update, rather than to a token.
    void (*edit)(gauge::TextField& label) = nullptr;
};

gauge::TextField& label_of(SweptGauge& testbed) {
    for (host::ElementState& state : testbed.gauge().tree().elements())
        if (state.element->kind == gauge::kTextField) return state.text_field();
    throw std::runtime_error("Testbed has no text field");
}

TEST(ChangeTracking, OnlyTheChangedElementsPixelsAreRedrawn) {
    const std::vector<Change> changes = {
        {"nothing", 0, 0, {}, true},
        {"the label's text", 505, 4321, {100, 110, 60, 18}, true},
        {"the strip's offset", 504, 21, {70, 90, 8, 10}, true},
        {"the panel hidden (its child stays)", 503, 1, {20, 90, 20, 20}, true},
        {"the free needle turned a little", 501, 3.5, {40 - 32, 40 - 32, 64, 64}, false},
        // Text fields whose text stays: their style alone changes their box.
        {"the label's text colour", 0, 0, {100, 110, 60, 18}, true,
         [](gauge::TextField& label) { label.colors[0] = 0x0000FF00; }},
        {"the label's box colour", 0, 0, {100, 110, 60, 18}, true,
         [](gauge::TextField& label) { label.colors[1] = 0x00800000; }},
        {"the label's font face", 0, 0, {100, 110, 60, 18}, true,
         [](gauge::TextField& label) { std::strcpy(label.font_face, "Times New Roman"); }},
        {"the label's font weight", 0, 0, {100, 110, 60, 18}, true,
         [](gauge::TextField& label) { label.font_weight = 700; }},
    };
    for (int zoom : {1, 3}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + ", zoom " + std::to_string(zoom));
            SweptGauge testbed("Testbed", zoom);
            testbed.set(501, 3.0);
            testbed.set(505, 17);
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(testbed.cycle_and_compare());
            EXPECT_TRUE(testbed.gauge().renderer().changed_area().empty()) << "a frame with nothing changed";

            if (change.token != 0) testbed.set(change.token, change.value);
            gauge::TextField& label = label_of(testbed);
            const gauge::TextField as_built = label;
            if (change.edit) change.edit(label);
            const bool same = testbed.cycle_and_compare();
            label = as_built;
            EXPECT_TRUE(same);
            const host::CanvasRect changed = testbed.gauge().renderer().changed_area();
            const host::CanvasRect expected{change.area.x * zoom, change.area.y * zoom, change.area.width * zoom,
                                            change.area.height * zoom};
            if (change.exact)
                EXPECT_EQ(changed, expected) << describe(changed) << " redrawn, " << describe(expected) << " expected";
            else
                EXPECT_TRUE(!changed.empty() && inside(changed, expected))
                    << describe(changed) << " redrawn, expected within " << describe(expected);
        }
    }
}

TEST(ChangeTracking, ANewSizeRedrawsEverything) {
    SweptGauge testbed("Testbed", 1);
    ASSERT_TRUE(testbed.cycle_and_compare());
    EXPECT_EQ(testbed.gauge().renderer().changed_area(), (host::CanvasRect{0, 0, 200, 140})) << "the first frame";
    ASSERT_TRUE(testbed.cycle_and_compare());
    testbed.gauge().set_draw_zoom(2);
    testbed.gauge().draw();
    EXPECT_EQ(testbed.gauge().renderer().changed_area(), (host::CanvasRect{0, 0, 400, 280}));
    EXPECT_TRUE(same_pixels(testbed.gauge().frame(), test_support::render_gauge(testbed.gauge(), 2)));
}

std::uint64_t fingerprint(const host::Canvas& canvas) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(canvas.data());
    for (std::size_t i = 0; i < static_cast<std::size_t>(canvas.width()) * canvas.height() * 3; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The x87 precision control, as _controlfp reads it.
unsigned precision() {
    unsigned word = 0;
    _controlfp_s(&word, 0, 0);
    return word & _MCW_PC;
}

TEST(ChangeTracking, FramesDoNotDependOnThePrecisionTheCallerLeftTheX87At) {
    // Testbed's needles in tiny steps from straight up, where many samples
    // fall on whole and half pixels and a colour on a rounding edge comes
    // out otherwise when sums are kept at extended precision. Each frame is
    // drawn twice, by the fast renderer and the plain one: once with the
    // caller at double precision (as the modules leave the unit) and once
    // at extended precision.
    for (int zoom = 1; zoom <= 4; ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        SweptGauge testbed("Testbed", zoom);
        testbed.gauge().start();
        for (int i = 0; i < 40; ++i) {
            testbed.set(501, i * 0.00125);
            testbed.set(502, 50 - i * 0.00125);
            testbed.gauge().update();
            std::uint64_t drawn[2][2];
            for (int extended = 0; extended < 2; ++extended) {
                unsigned before = 0, ignored = 0;
                _controlfp_s(&before, 0, 0);
                _controlfp_s(&ignored, extended ? _PC_64 : _PC_53, _MCW_PC);
                const unsigned caller = precision();
                testbed.gauge().renderer().invalidate();
                testbed.gauge().draw();
                const host::Canvas plain = test_support::render_gauge(testbed.gauge(), zoom);
                EXPECT_EQ(precision(), caller) << "the drawing gives the caller's setting back";
                _controlfp_s(&ignored, before & _MCW_PC, _MCW_PC);
                drawn[extended][0] = fingerprint(testbed.gauge().frame());
                drawn[extended][1] = fingerprint(plain);
            }
            ASSERT_EQ(drawn[0][0], drawn[1][0]) << "fast, step " << i;
            ASSERT_EQ(drawn[0][1], drawn[1][1]) << "plain, step " << i;
            ASSERT_EQ(drawn[0][0], drawn[0][1]) << "fast and plain, step " << i;
        }
    }
}

}  // namespace
}  // namespace renderer_test
