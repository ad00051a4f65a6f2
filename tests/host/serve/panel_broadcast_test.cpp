// What the browsers are sent after the flight's cycles, on a real panel
// (Corvane and Brisolt side by side): a browser that takes the whole panel
// and then every update shows the panel as composed and the value lines as
// they stand; an update carries the rectangles the gauges redrew and only
// the lines that changed; a cycle that changed nothing sends nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "panel.h"
#include "panel_broadcast.h"
#include "panel_layout.h"
#include "picture_reader.h"
#include "pixel_comparison.h"
#include "quantities.h"
#include "value_lines.h"

namespace {

using host::Canvas;
using host::CanvasRect;
using test_support::module_path;
using test_support::same_pixels;

constexpr int kRate = 18;
// Enough cycles for every pointer and drum to come to rest after a change
// (a pointer turns at most 6 degrees a cycle).
constexpr int kSettlingCycles = 100;

void set(host::Panel& panel, const char* quantity, double value) { host::find_quantity(quantity)->write(panel, value); }

// A browser: the picture and lines it shows from the messages it was sent.
struct Browser {
    Canvas picture;
    std::vector<std::string> lines;

    serve_test::ReadPicture take(const std::string& message) {
        serve_test::ReadPicture read = serve_test::read_picture(message);
        serve_test::show(read, picture, lines);
        return read;
    }
};

class PanelBroadcastTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(gauge::kBugSettingsFile);  // Corvane's bugs where they start
        layout.place(module_path("Corvane"), "Corvane", 0, 0);
        layout.place(module_path("Brisolt"), "Brisolt");
        set(panel, "airspeed", 250);
        set(panel, "max_speed", 340);
        set(panel, "mach", 0.45);
        set(panel, "command_speed", 250);
        set(panel, "n1", 85);
        set(panel, "fuel", 36000);
        for (const auto& slot : layout.slots()) slot.gauge->start();
        layout.arrange();
        for (const auto& slot : layout.slots()) slot.gauge->draw();
        cycles(kSettlingCycles);
    }
    void TearDown() override { std::remove(gauge::kBugSettingsFile); }

    void cycles(int count) {
        for (int i = 0; i < count; ++i) panel.cycle();
    }
    std::vector<std::string> lines() { return host::value_lines(panel); }
    CanvasRect drawn_rect(const char* gauge) const { return layout.drawn_rect(layout.slot(gauge)); }

    host::Panel panel;
    host::PanelLayout layout{panel};
};

TEST_F(PanelBroadcastTest, AChangedValueIsSentAsItsRedrawnRectanglesAndItsLineAlone) {
    host::PanelBroadcast broadcast(layout, kRate, [this] { return lines(); });
    Browser browser;
    const serve_test::ReadPicture whole = browser.take(*broadcast.whole());
    EXPECT_EQ(whole.kind, 2);
    EXPECT_EQ(whole.rate_hz, kRate);
    EXPECT_EQ(whole.width, layout.drawn_width());
    EXPECT_EQ(whole.height, layout.drawn_height());
    ASSERT_TRUE(same_pixels(browser.picture, layout.compose()));
    ASSERT_EQ(browser.lines, lines());

    long cycle = 0;
    panel.cycle();
    EXPECT_EQ(broadcast.update(++cycle), nullptr) << "a cycle at rest sends nothing";

    const std::vector<std::string> before = lines();
    set(panel, "airspeed", 300);
    const std::vector<std::string> after = lines();
    std::vector<std::pair<int, std::string>> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (before[i] != after[i]) changed.emplace_back(static_cast<int>(i), after[i]);
    ASSERT_EQ(changed.size(), 1u);

    // Corvane's pointer turns to the new speed cycle after cycle; Brisolt,
    // which does not show the airspeed, stays as it is.
    const CanvasRect corvane = drawn_rect("Corvane");
    int updates = 0;
    for (; updates < kSettlingCycles; ++updates) {
        panel.cycle();
        const auto update = broadcast.update(++cycle);
        if (!update) break;
        SCOPED_TRACE("update " + std::to_string(updates + 1));
        const serve_test::ReadPicture read = browser.take(*update);
        EXPECT_EQ(read.kind, 1);
        EXPECT_EQ(read.cycle, cycle);
        EXPECT_EQ(read.rate_hz, kRate);
        EXPECT_FALSE(read.rects.empty());
        for (const CanvasRect& rect : read.rects)
            EXPECT_EQ(host::intersection(rect, corvane), rect) << "a rectangle outside Corvane";
        if (updates == 0) {
            EXPECT_EQ(read.lines, changed);
        } else {
            EXPECT_TRUE(read.lines.empty()) << read.lines.size() << " lines sent again";
        }
        ASSERT_TRUE(same_pixels(browser.picture, layout.compose()));
        ASSERT_TRUE(same_pixels(browser.picture, broadcast.canvas()));
        ASSERT_EQ(browser.lines, lines());
    }
    EXPECT_GT(updates, 1) << "the pointer turned in one cycle";
    EXPECT_LT(updates, kSettlingCycles) << "the pointer never came to rest";

    // A browser that comes now is sent the panel as it stands.
    Browser late;
    const serve_test::ReadPicture now = late.take(*broadcast.whole());
    EXPECT_EQ(now.cycle, cycle);
    EXPECT_TRUE(same_pixels(late.picture, browser.picture));
    EXPECT_EQ(late.lines, browser.lines);
}

TEST_F(PanelBroadcastTest, ALineThatChangedAloneIsSentWithNoRectangle) {
    host::PanelBroadcast broadcast(layout, kRate, [this] { return lines(); });
    Browser browser;
    browser.take(*broadcast.whole());
    // A failure no gauge of the panel lists: the failures' line changes, no picture.
    panel.simulation().failures().fail(20);
    panel.cycle();
    const auto update = broadcast.update(1);
    ASSERT_NE(update, nullptr);
    const serve_test::ReadPicture read = browser.take(*update);
    EXPECT_TRUE(read.rects.empty());
    ASSERT_EQ(read.lines.size(), 1u);
    EXPECT_EQ(read.lines[0].first, static_cast<int>(lines().size()) - 1);
    EXPECT_EQ(browser.lines, lines());
    EXPECT_TRUE(same_pixels(browser.picture, layout.compose()));
    panel.cycle();
    EXPECT_EQ(broadcast.update(2), nullptr);
}

TEST_F(PanelBroadcastTest, ABrowserThatFellBehindCatchesUpFromTheWholePanel) {
    // Several cycles of changes the browser never had: the whole panel made
    // after them is the panel, whatever the updates it missed.
    host::PanelBroadcast broadcast(layout, kRate, [this] { return lines(); });
    Browser browser;
    browser.take(*broadcast.whole());
    for (int i = 1; i <= 12; ++i) {
        set(panel, "airspeed", 250 + 9 * i);
        set(panel, "fuel", 36000 - 500 * i);
        panel.cycle();
        broadcast.update(i);
        if (i == 3) browser.take(*broadcast.whole());  // fell behind here
    }
    const serve_test::ReadPicture read = browser.take(*broadcast.whole());
    EXPECT_EQ(read.cycle, 12);
    EXPECT_TRUE(same_pixels(browser.picture, layout.compose()));
    EXPECT_EQ(browser.lines, lines());
}

}  // namespace
