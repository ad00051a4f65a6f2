// The panel: gauges placed by name from their module files, installed with
// their backgrounds, and run together.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gauge_test_support.h"
#include "host_error.h"
#include "module_facts.h"
#include "panel.h"

using test_support::FreshGauge;

namespace {

TEST(Panel, GaugesAreFoundByNameAndShareOnePanel) {
    host::Panel panel;
    // place returns the gauge the panel keeps, and gauge(name) later returns that same object.
    auto& corvane = panel.place(test_support::dist_path("Corvane.gau"), "Corvane");
    auto& brisolt = panel.place(test_support::dist_path("Brisolt.gau"), "Brisolt");
    EXPECT_EQ(&panel.gauge("Corvane"), &corvane);
    EXPECT_EQ(&panel.gauge("Brisolt"), &brisolt);
    corvane.start();
    brisolt.start();
    panel.named_variables().set("737_DH", 200.0);
    panel.cycle();
    EXPECT_EQ(corvane.draw_count(), 2);
    EXPECT_EQ(brisolt.draw_count(), 2);
    // A name already placed is refused whether the module file differs or is the same.
    EXPECT_THROW(panel.place(test_support::dist_path("Corvane.gau"), "Brisolt"), host::HostError);
    EXPECT_THROW(panel.place(test_support::dist_path("Corvane.gau"), "Corvane"), host::HostError);
    EXPECT_THROW(panel.gauge("Nothing"), host::HostError);
    corvane.kill();
    brisolt.kill();
}

TEST(Panel, AMissingModuleIsAnErrorNamingTheFile) {
    host::Panel panel;
    try {
        panel.place(test_support::dist_path("Nowhere.gau"), "Nowhere");
        // Reached only if place returned without throwing.
        FAIL() << "no error";
    } catch (const host::HostError& error) {
        // The message has to name the missing file.
        EXPECT_NE(std::string(error.what()).find("Nowhere.gau"), std::string::npos) << error.what();
    }
}

TEST(Panel, InstallLoadsTheBackgroundAndFillsItsImageRecord) {
    for (const test_support::ModuleFacts& c : test_support::kModules) {
        FreshGauge fresh(c.gauge_name);
        // Reads the header's first element as the background static image; the element record is
        // taken to sit at the start of StaticImage.
        auto& background = *reinterpret_cast<gauge::StaticImage*>(*fresh.gauge().header().elements);
        EXPECT_EQ(background.image, nullptr) << c.gauge_name;
        fresh.gauge().install();
        fresh.gauge().initialize();
        ASSERT_NE(background.image, nullptr);
        // Width and height are read as two 32-bit integers starting 4 bytes into the image record.
        const auto* size = reinterpret_cast<const std::int32_t*>(static_cast<char*>(background.image) + 4);
        EXPECT_EQ(size[0], c.background_width) << c.gauge_name;
        EXPECT_EQ(size[1], c.background_height) << c.gauge_name;
        EXPECT_EQ(fresh.gauge().tree().width(), c.background_width);
        // The first mouse region is as wide as the background.
        EXPECT_EQ(fresh.gauge().mouse_areas()->regions().front().box.width, c.background_width);
        EXPECT_TRUE(fresh.gauge().mouse_areas()->registered);
        fresh.gauge().kill();
        // Kill takes the mouse areas away as well as the elements.
        EXPECT_EQ(fresh.gauge().mouse_areas(), nullptr);
    }
}

}  // namespace
