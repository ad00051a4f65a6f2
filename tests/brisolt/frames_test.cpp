// The engine display as the host draws it: the bars' light columns at the
// values they show, the limit lines beside them, and the readouts' boxes.
// Each frame is also written to brisolt_frames/ in the working folder, for a
// person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine_display.h"
#include "png_writer.h"

using namespace brisolt_test;

namespace {

constexpr host::Rgb kEmptyBar{114, 134, 155};
constexpr host::Rgb kLightBar{234, 229, 228};
constexpr host::Rgb kLimitLine{255, 0, 0};
constexpr host::Rgb kBoxColour{13, 43, 62};
constexpr host::Rgb kTextColour{255, 255, 255};

constexpr int kColumnX[kEngineCount] = {25, 64, 104, 143};
constexpr int kBarWidth = 10;
constexpr int kBarHeight = 40;
constexpr int kLimitRow = 7;  // of the bar's window

enum class Row { kN1, kFuelFlow, kN2 };

struct BarRow {
    Row row;
    const char* name;
    int y;
    double max_y;
    std::uint32_t (*token)(int engine);
};

const BarRow kBarRows[] = {
    {Row::kN1, "N1", 20, 18022.0, [](int engine) { return engine_n1_token(engine); }},
    {Row::kFuelFlow, "fuel flow", 81, 1200.0, [](int engine) { return engine_fuel_flow_token(engine); }},
    {Row::kN2, "N2", 142, 18022.0, [](int engine) { return engine_n2_token(engine); }},
};

// Height of the light column of a bar, checked to be a column the bar's
// whole width, light from the window's bottom up and the empty colour above.
int light_height(const host::Canvas& frame, int left, int top) {
    int height = 0;
    while (height < kBarHeight && frame.pixel(left, top + kBarHeight - 1 - height) == kLightBar) ++height;
    for (int row = 0; row < kBarHeight; ++row) {
        const host::Rgb expected = row >= kBarHeight - height ? kLightBar : kEmptyBar;
        for (int column = 0; column < kBarWidth; ++column) {
            const host::Rgb actual = frame.pixel(left + column, top + row);
            if (!(actual == expected)) {
                ADD_FAILURE() << "bar at (" << left << ", " << top << "), window pixel (" << column << ", " << row
                              << ") is (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                              << ")";
                return -1;
            }
        }
    }
    return height;
}

// The two-pixel ends of a limit line on either side of a bar.
void expect_limit_line_beside(const host::Canvas& frame, int left, int top) {
    const int y = top + kLimitRow;
    for (int x : {left - 2, left - 1, left + kBarWidth, left + kBarWidth + 1})
        EXPECT_EQ(frame.pixel(x, y), kLimitLine) << "limit line at (" << x << ", " << y << ")";
    EXPECT_NE(frame.pixel(left - 3, y), kLimitLine) << "the line ends two pixels beside the bar";
    EXPECT_NE(frame.pixel(left + kBarWidth + 2, y), kLimitLine) << "the line ends two pixels beside the bar";
}

// Whether a readout's box is drawn in its box colour with some text in it.
void expect_text_drawn(const host::Canvas& frame, const gauge::TextField& field, const std::string& name) {
    const int x = field.element.position.x;
    const int y = field.element.position.y;
    EXPECT_EQ(frame.pixel(x, y), kBoxColour) << name << ": top-left corner of the box";
    EXPECT_EQ(frame.pixel(x + field.box_width - 1, y + field.box_height - 1), kBoxColour)
        << name << ": bottom-right corner of the box";
    int text_pixels = 0;
    for (int row = 0; row < field.box_height; ++row)
        for (int column = 0; column < field.box_width; ++column)
            if (frame.pixel(x + column, y + row) == kTextColour) ++text_pixels;
    EXPECT_GT(text_pixels, 10) << name << ": no text drawn in the box";
}

void keep_for_people(const host::Canvas& frame, const std::string& name) {
    std::filesystem::create_directories("brisolt_frames");
    host::write_png(frame, "brisolt_frames/" + name + ".png");
}

struct Frame {
    const char* name;
    double n1;          // raw, 16384 = 100 %, every engine
    double fuel_flow;   // pounds per hour, every engine
    double n2;          // raw
    double total_fuel;  // pounds
    const char* n1_text;
    const char* fuel_flow_text;
    const char* n2_text;
    const char* total_fuel_text;
    const char* endurance_text;
};

const Frame kFrames[] = {
    {"all_zero", 0, 0, 0, 0, "000", "0000", "000", "00.00", "99.99"},
    {"half_scale", 9011, 600, 9011, 12000, "054", "0600", "054", "12.00", "05.00"},
    {"full_scale", 18022, 1200, 18022, 24000, "109", "1200", "109", "24.00", "05.00"},
    {"limit_line_height", 18022.0 * 33 / 40, 1200.0 * 33 / 40, 18022.0 * 33 / 40, 990, "090", "0990", "090",
     "00.99", "00.25"},
    // A cruise: N1 88 %, N2 95 %, 1000 pounds per hour an engine, 18000 pounds.
    {"cruise", 14418, 1000, 15565, 18000, "088", "1000", "095", "18.00", "04.50"},
    {"above_scale", 20000, 1500, 20000, 50000, "000", "1500", "000", "50.00", "08.33"},
    // Texts longer than their fields are laid out for.
    {"long_texts", 18022, 12000, 18022, 99995, "109", "12000", "109", "100.00", "02.08"},
    {"endurance_over_99_99", 0, 100, 0, 39998, "000", "0100", "000", "40.00", "100.00"},
};

// Text is drawn only inside the readouts' boxes: white, the text colour,
// appears nowhere else (the artwork's lightest colour is (234, 229, 228)).
void expect_no_text_outside_the_boxes(const host::Canvas& frame, gauge::Element* root) {
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            bool in_a_box = false;
            for (gauge::Element** child = root->children; *child && !in_a_box; ++child) {
                const auto& field = *reinterpret_cast<gauge::TextField*>(*child);
                in_a_box = x >= field.element.position.x && x < field.element.position.x + field.box_width &&
                           y >= field.element.position.y && y < field.element.position.y + field.box_height;
            }
            if (!in_a_box && frame.pixel(x, y) == kTextColour) {
                ADD_FAILURE() << "text colour outside every box at (" << x << ", " << y << ")";
                return;
            }
        }
}

double bar_value(const Frame& frame, Row row) {
    return row == Row::kN1 ? frame.n1 : row == Row::kFuelFlow ? frame.fuel_flow : frame.n2;
}

TEST(Frames, BarsLimitLinesAndReadouts) {
    EngineDisplay display;
    display.gauge().start();
    for (const Frame& f : kFrames) {
        SCOPED_TRACE(f.name);
        for (int engine = 1; engine <= kEngineCount; ++engine) {
            display.set(engine_n1_token(engine), f.n1);
            display.set(engine_fuel_flow_token(engine), f.fuel_flow);
            display.set(engine_n2_token(engine), f.n2);
        }
        display.set(kTotalFuelToken, f.total_fuel);
        display.panel().cycle();
        const host::Canvas& frame = display.gauge().frame();
        ASSERT_EQ(frame.width(), 178);
        ASSERT_EQ(frame.height(), 236);
        keep_for_people(frame, f.name);

        for (const BarRow& bar : kBarRows) {
            const double share = std::min(bar_value(f, bar.row) / bar.max_y, 1.0);
            const double exact = kBarHeight * share;
            for (int engine = 1; engine <= kEngineCount; ++engine) {
                SCOPED_TRACE(testing::Message() << bar.name << " bar " << engine);
                const int height = light_height(frame, kColumnX[engine - 1], bar.y);
                EXPECT_GE(height, static_cast<int>(std::floor(exact)));
                EXPECT_LE(height, static_cast<int>(std::ceil(exact)));
                expect_limit_line_beside(frame, kColumnX[engine - 1], bar.y);
            }
        }

        for (int engine = 1; engine <= kEngineCount; ++engine) {
            EXPECT_EQ(display.text(Readout::kN1, engine), f.n1_text);
            EXPECT_EQ(display.text(Readout::kFuelFlow, engine), f.fuel_flow_text);
            EXPECT_EQ(display.text(Readout::kN2, engine), f.n2_text);
        }
        EXPECT_EQ(display.text(Readout::kTotalFuel), f.total_fuel_text);
        EXPECT_EQ(display.text(Readout::kEndurance), f.endurance_text);
        for (gauge::Element** child = display.root()->children; *child; ++child)
            expect_text_drawn(frame, *reinterpret_cast<gauge::TextField*>(*child),
                              "field at (" + std::to_string((*child)->position.x) + ", " +
                                  std::to_string((*child)->position.y) + ")");
        expect_no_text_outside_the_boxes(frame, display.root());
    }
}

}  // namespace
