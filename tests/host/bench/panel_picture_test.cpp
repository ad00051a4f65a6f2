// The drawn panel kept up to date from the parts the gauges redrew, against
// the panel composed whole, frame after frame, at several zooms: gauges side
// by side and overlapping, one drawn at its bitmaps' size and one scaled to
// a width that is not a whole multiple of it (whose frame is averaged down).
#include <string>
#include <vector>

#include "panel.h"
#include "panel_layout.h"
#include "panel_picture.h"
#include "pixel_comparison.h"

namespace {

using test_support::module_path;
using test_support::same_pixels;

TEST(PanelPicture, KeptUpToDatePieceByPieceItIsThePanelComposedWhole) {
    for (int zoom : {1, 2, 3}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        host::Panel panel;
        host::PanelLayout layout(panel);
        layout.place(module_path("Corvane"), "Corvane", 0, 0);
        layout.place(module_path("Brisolt"), "Brisolt", 150, 20, 120.0);  // over Corvane's right edge, 1.2 times
        layout.place(module_path("Testbed"), "Testbed");
        for (const auto& slot : layout.slots()) slot.gauge->start();
        layout.arrange();
        layout.set_zoom(zoom);
        for (const auto& slot : layout.slots()) slot.gauge->draw();

        host::PanelPicture picture(layout);
        ASSERT_EQ(picture.update().size(), 1u) << "the first picture is composed whole";
        ASSERT_TRUE(same_pixels(picture.canvas(), layout.compose()));
        EXPECT_EQ(picture.canvas().width(), layout.drawn_width());
        for (int i = 0; i < 120; ++i) {
            auto& simulation = panel.simulation();
            simulation.set(61, 100 + 1.7 * i);          // Corvane's pointer and drums
            if (i % 10 < 5) simulation.set(791, 30000 - 37 * i);  // Brisolt's fuel, now and then
            simulation.set(136, 16384 * (0.5 + 0.004 * i));
            simulation.set(501, 0.37 * i);              // Testbed's free needle
            simulation.set(503, (i / 9) % 2);
            panel.cycle();
            if (i % 17 == 3) panel.gauge("Testbed").draw();  // two frames before the panel is brought up to date
            const auto& redrawn = picture.update();
            ASSERT_TRUE(same_pixels(picture.canvas(), layout.compose())) << "frame " << i;
            for (const auto& area : redrawn)
                ASSERT_LT(area.width * area.height, picture.canvas().width() * picture.canvas().height() / 3)
                    << "frame " << i << ": more redrawn than what changed";
        }
        // Two frames of every gauge: each one's whole place.
        panel.cycle();
        panel.cycle();
        const auto& places = picture.update();
        ASSERT_EQ(places.size(), 3u);
        for (std::size_t g = 0; g < places.size(); ++g)
            EXPECT_EQ(places[g].width, layout.drawn_rect(layout.slots()[g]).width);
        ASSERT_TRUE(same_pixels(picture.canvas(), layout.compose()));
        // Once every needle and drum has come to rest, nothing.
        for (int i = 0; i < 100; ++i) panel.cycle();
        picture.update();
        panel.cycle();
        for (const auto& area : picture.update())
            ADD_FAILURE() << "redrawn with nothing changed: " << area.width << " x " << area.height;
    }
}

}  // namespace
