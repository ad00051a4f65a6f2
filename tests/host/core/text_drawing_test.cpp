// Text fields: the callback's text drawn in the record's font and colours,
// centred in its box, and nothing outside the box.
#include <cstring>
#include <vector>

#include "text_drawing.h"
#include "testbed.h"

namespace {

using namespace testbed;

// These constants are the testbed text field's box, covering x 100 to 159 and y 110 to 127.
constexpr int kBoxX = 100, kBoxY = 110, kBoxWidth = 60, kBoxHeight = 18;

// The bounds start past any real coordinate, so the first ink pixel sets all four. With no ink,
// right stays below left and count stays 0.
struct Ink {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Pixels of text colour or blended toward it, inside the box.
Ink ink_in_box(const host::Canvas& canvas) {
    Ink ink;
    for (int y = kBoxY; y < kBoxY + kBoxHeight; ++y)
        for (int x = kBoxX; x < kBoxX + kBoxWidth; ++x)
            if (canvas.pixel(x, y) != kBoxColour) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// A three-pixel ring around the box must be background. An ASSERT inside this void helper stops at
// the first stray pixel and returns from the helper only, so the calling test continues.
void expect_only_box_changed(const host::Canvas& canvas) {
    for (int y = kBoxY - 3; y < kBoxY + kBoxHeight + 3; ++y)
        for (int x = kBoxX - 3; x < kBoxX + kBoxWidth + 3; ++x) {
            const bool inside = x >= kBoxX && y >= kBoxY && x < kBoxX + kBoxWidth && y < kBoxY + kBoxHeight;
            if (!inside) {
                ASSERT_EQ(canvas.pixel(x, y), kBackground) << "outside the box at " << x << ", " << y;
            }
        }
}

// A label value of 1234 should be drawn as the text "1234". The box centre is (100 + 30, 110 + 9)
// = (130, 119), and the ink's midpoint must lie within 2.5 pixels of it on each axis.
TEST(TextField, TextIsDrawnCentredInItsBoxInTheTextColourOverTheBoxColour) {
    TestbedGauge testbed;
    testbed.set(kLabelToken, 1234.0);
    testbed.cycles(1);
    EXPECT_STREQ(testbed.element(gauge::kTextField).text(), "1234");
    const host::Canvas canvas = testbed.gauge().frame();
    expect_only_box_changed(canvas);
    EXPECT_EQ(canvas.pixel(kBoxX, kBoxY), kBoxColour) << "the second colour fills the box";
    EXPECT_EQ(canvas.pixel(kBoxX + kBoxWidth - 1, kBoxY + kBoxHeight - 1), kBoxColour);

    const Ink ink = ink_in_box(canvas);
    ASSERT_GT(ink.count, 20);
    // Only pixels exactly equal to kTextColour are counted here; blended edge pixels are not.
    int white = 0;
    for (int y = kBoxY; y < kBoxY + kBoxHeight; ++y)
        for (int x = kBoxX; x < kBoxX + kBoxWidth; ++x) white += canvas.pixel(x, y) == kTextColour;
    EXPECT_GT(white, 5) << "the first colour draws the text";
    // Centred both ways (within the glyphs' own side bearings).
    EXPECT_NEAR((ink.left + ink.right) / 2.0, kBoxX + kBoxWidth / 2.0, 2.5);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kBoxY + kBoxHeight / 2.0, 2.5);
    // At least eight rows of ink show that the font height comes from the 18-pixel box rather than
    // from a fixed small size.
    EXPECT_GE(ink.bottom - ink.top + 1, 8) << "the font is sized from the box";
}

// previous_width starts at 0, so even the single digit 7 must span more than one column. Each
// longer text must then be strictly wider than the one before.
TEST(TextField, InkGrowsWithTheTextAndALongTextStaysInsideTheBox) {
    TestbedGauge testbed;
    int previous_width = 0;
    for (double value : {7.0, 77.0, 7777.0}) {
        testbed.set(kLabelToken, value);
        testbed.cycles(1);
        const Ink ink = ink_in_box(testbed.gauge().frame());
        EXPECT_GT(ink.right - ink.left, previous_width) << "value " << value;
        previous_width = ink.right - ink.left;
    }
    // Nine characters where the field is laid out for four: drawn whole in
    // the same font, clipped at the box.
    testbed.set(kLabelToken, 123456789.0);
    testbed.cycles(1);
    EXPECT_STREQ(testbed.element(gauge::kTextField).text(), "123456789");
    const host::Canvas canvas = testbed.gauge().frame();
    expect_only_box_changed(canvas);
    const Ink ink = ink_in_box(canvas);
    // The nine-character text overflows the box, so its ink must reach within 2 pixels of the left
    // edge and 3 pixels of the right edge.
    EXPECT_LE(ink.left, kBoxX + 2);
    EXPECT_GE(ink.right, kBoxX + kBoxWidth - 3);
}

// With a 15-pixel box, one pixel of margin above and below leaves 13. The second argument scales
// the result, so 3 gives 3 × 13 = 39. Five characters cannot fit at 13 pixels high, so the height
// drops, but it must stay at 8 or more.
TEST(TextField, FontIsAsLargeAsTheBoxAllowsForMaxLengthCharacters) {
    gauge::TextField field{};
    std::strcpy(field.font_face, "Courier New");
    field.font_weight = 400;
    field.font_charset = 1;
    field.box_width = 30;
    field.box_height = 15;
    field.max_length = 3;
    EXPECT_EQ(host::text_field_font_height(field, 1), 13) << "one pixel of margin above and below";
    EXPECT_EQ(host::text_field_font_height(field, 3), 39);
    field.max_length = 5;  // five monospace characters need a smaller font in 28 pixels
    const int narrow = host::text_field_font_height(field, 1);
    EXPECT_LT(narrow, 13);
    EXPECT_GE(narrow, 8);
}

}  // namespace
