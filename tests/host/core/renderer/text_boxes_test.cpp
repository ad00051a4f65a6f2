// Text boxes drawn by the painter kept for a field's style (its surface and
// font made once) against boxes drawn the plain way, each with a surface
// and a font of its own: the same pixels, text after text, at every zoom.
#include <string>
#include <vector>

#include "swept_gauge.h"
#include "text_drawing.h"

namespace renderer_test {
namespace {

TEST(TextBoxes, AKeptPainterDrawsEachTextAsAFreshSurfaceAndFontWould) {
    const std::vector<std::string> texts = {"", "0", "7", "42", "-5", "12.34", "99999", "1234567", "8.8.8", "W"};
    for (const char* name : {"Brisolt", "Testbed", "Edges"}) {
        SweptGauge gauge(name, 1);
        ASSERT_TRUE(gauge.cycle_and_compare());
        for (const host::ElementState& state : gauge.gauge().tree().elements()) {
            if (state.element->kind != gauge::kTextField) continue;
            const gauge::TextField& field = state.text_field();
            for (int zoom = 1; zoom <= 4; ++zoom)
                for (const std::string& text : texts) {
                    SCOPED_TRACE(std::string(name) + " field at (" + std::to_string(field.element.position.x) + ", " +
                                 std::to_string(field.element.position.y) + "), zoom " + std::to_string(zoom) +
                                 ", text \"" + text + "\"");
                    const auto kept = host::text_field_box(field, text.c_str(), zoom);
                    ASSERT_TRUE(kept);
                    ASSERT_TRUE(same_pixels(*kept, host::draw_text_box(field, text.c_str(), zoom)));
                }
        }
    }
}

}  // namespace
}  // namespace renderer_test
