// The picture messages read back as a browser reads them: a whole panel
// gives the panel and its lines; an update's bytes XORed into the picture a
// browser shows give the new one, however its rectangles lie, each pixel
// sent once; the heading's numbers come back as they went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_error.h"
#include "panel_messages.h"
#include "picture_reader.h"
#include "pixel_comparison.h"

namespace {

using host::Canvas;
using host::CanvasRect;
using host::PictureHeading;
using host::PictureKind;
using test_support::same_pixels;

// A canvas of pixels that differ from their neighbours, `seed` making
// another one.
Canvas pattern(int width, int height, int seed) {
    // Each channel wraps modulo 256 through the cast; at x=1, y=1 and seed=1 the pixel is {51, 2,
    // 3}: 7+13+31, 1*1+1, and (1^1)*5+3.
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.set(x, y,
                       {static_cast<std::uint8_t>(x * 7 + y * 13 + seed * 31), static_cast<std::uint8_t>(x * y + seed),
                        static_cast<std::uint8_t>((x ^ y) * 5 + seed * 3)});
    return canvas;
}

// Checks only the rectangles listed before index `before`; called with r, this gives the pixels an
// earlier rectangle of the same message already carried.
bool inside_any(const std::vector<CanvasRect>& rects, std::size_t before, int x, int y) {
    for (std::size_t i = 0; i < before; ++i)
        if (rects[i].contains(x, y)) return true;
    return false;
}

TEST(PictureMessage, AnUpdateXoredIntoWhatTheBrowserShowsGivesTheNewPicture) {
    constexpr int kWidth = 40, kHeight = 30;
    const struct {
        const char* what;
        std::vector<CanvasRect> rects;
    } cases[] = {
        {"one rectangle", {{5, 6, 10, 7}}},
        {"two apart", {{0, 0, 4, 4}, {30, 20, 10, 10}}},
        {"two overlapping", {{5, 5, 10, 10}, {10, 10, 10, 10}}},
        {"one inside another", {{2, 2, 20, 20}, {5, 5, 3, 3}}},
        {"the same one twice", {{3, 3, 6, 6}, {3, 3, 6, 6}}},
        {"three over one corner", {{0, 0, 8, 8}, {4, 4, 8, 8}, {6, 0, 4, 12}}},
        {"the whole panel", {{0, 0, kWidth, kHeight}}},
        {"the last pixel", {{kWidth - 1, kHeight - 1, 1, 1}}},
        {"a row and a column", {{0, 12, kWidth, 1}, {20, 0, 1, kHeight}}},
        {"none: lines alone", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from fresh canvases, because picture_message writes into the canvas it
        // is handed as shown.
        const Canvas before = pattern(kWidth, kHeight, 1);
        // The new picture differs from the old one inside the rectangles alone.
        Canvas now = before;
        const Canvas other = pattern(kWidth, kHeight, 2);
        // Where rectangles overlap, the same pixels of `other` are written twice, so `now` differs
        // from `before` only inside the rectangles.
        for (const auto& rect : c.rects)
            for (int y = rect.y; y < rect.y + rect.height; ++y)
                for (int x = rect.x; x < rect.x + rect.width; ++x) now.set(x, y, other.at(x, y));

        Canvas shown = before;
        const host::SentLines sent = {{1, "Airspeed 250.0 kn"}, {3, ""}};
        const std::string message =
            host::picture_message({PictureKind::kUpdate, 18, 1234, 1.7e12 + 0.25}, now, &shown, c.rects, 5, sent);
        // shown is expected to equal `now` afterwards: the same call that builds the message
        // records the new picture as what the browsers show.
        EXPECT_TRUE(same_pixels(shown, now)) << "the server's account of what the browsers show";

        const serve_test::ReadPicture picture = serve_test::read_picture(message);
        // An update reads back as kind 1, and a whole panel as kind 2.
        EXPECT_EQ(picture.kind, 1);
        EXPECT_EQ(picture.rate_hz, 18);
        EXPECT_EQ(picture.cycle, 1234);
        EXPECT_EQ(picture.made_ms, 1.7e12 + 0.25);
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        // The rectangles come back as given, in order and with duplicates kept.
        EXPECT_EQ(picture.rects, c.rects);
        EXPECT_EQ(picture.line_count, 5);
        EXPECT_EQ(picture.lines, sent);

        Canvas browser = before;
        std::vector<std::string> lines = {"a", "b", "c", "d", "e"};
        // The browser starts from the old picture and applies the message, so only a correct XOR
        // delta yields `now`.
        serve_test::show(picture, browser, lines);
        EXPECT_TRUE(same_pixels(browser, now));
        // Only indexes 1 and 3 change; the rest keep their old text.
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "Airspeed 250.0 kn", "c", "", "e"}));

        // A pixel under an earlier rectangle was sent with it: a later one sends 0 there.
        std::size_t at = 0;
        // `at` steps 3 bytes per pixel through the rectangles in order, row by row within each; in
        // "two overlapping", pixel (10, 10) of rectangle 1 lies in rectangle 0, so its bytes must
        // be zero.
        for (std::size_t r = 0; r < c.rects.size(); ++r) {
            const CanvasRect& rect = c.rects[r];
            for (int y = rect.y; y < rect.y + rect.height; ++y)
                for (int x = rect.x; x < rect.x + rect.width; ++x, at += 3) {
                    if (inside_any(c.rects, r, x, y)) {
                        ASSERT_EQ(picture.pixels.substr(at, 3), std::string(3, '\0'))
                            << "pixel (" << x << ", " << y << ") of rectangle " << r << " sent again";
                    }
                }
        }
    }
}

TEST(PictureMessage, UpdatesOneAfterTheOtherKeepTheBrowserWithTheServer) {
    // Each update made against what the one before left: the browser that
    // applies them all shows the last picture.
    Canvas shown = pattern(25, 17, 0);
    // shown is the server's record and browser the client's copy; both start from the same
    // picture.
    Canvas browser = shown;
    std::vector<std::string> lines(2);
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE("update " + std::to_string(step));
        const Canvas next = pattern(25, 17, step);
        // The first rectangle covers everything, so every pixel of the second one is sent as
        // zeros, and the browser must still end right.
        const std::vector<CanvasRect> rects = {{0, 0, 25, 17}, {step, step, 5, 5}};
        const std::string message = host::picture_message({PictureKind::kUpdate, 18, step, 0.0}, next, &shown,
                                                          rects, 2, {{step % 2, "line " + std::to_string(step)}});
        serve_test::show(serve_test::read_picture(message), browser, lines);
        ASSERT_TRUE(same_pixels(browser, next));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"line 6", "line 5"}));
}

TEST(PictureMessage, AWholePanelIsThePictureAndEveryLine) {
    const Canvas now = pattern(31, 9, 4);
    // 70000 bytes is past 0xffff (65535), so the line comes back cut to 65535 bytes.
    const std::string long_line(70000, 'x');
    const host::SentLines sent = {
        {0, "Airspeed    250.0 kn"}, {1, "Fuel 36 000 lb \xc3\xbc\xe2\x86\x92"}, {2, ""}, {3, long_line}};
    const std::string message =
        host::picture_message({PictureKind::kWhole, 30, 7, 1234.5}, now, nullptr, {{0, 0, 31, 9}}, 4, sent);
    const serve_test::ReadPicture picture = serve_test::read_picture(message);
    EXPECT_EQ(picture.kind, 2);
    EXPECT_EQ(picture.rate_hz, 30);
    EXPECT_EQ(picture.cycle, 7);
    EXPECT_EQ(picture.made_ms, 1234.5);
    // The whole message replaces both the size and the pixels of what the browser held.
    Canvas browser(3, 3);  // whatever the browser showed before
    std::vector<std::string> lines = {"old"};
    serve_test::show(picture, browser, lines);
    EXPECT_TRUE(same_pixels(browser, now));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], sent[0].second);
    EXPECT_EQ(lines[1], sent[1].second);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], std::string(0xffff, 'x')) << "a line past what a u16 counts is cut";
}

// Each case must throw HostError rather than build a message.
TEST(PictureMessage, APictureThatCannotBeSentIsRefused) {
    const Canvas now = pattern(20, 10, 1);
    Canvas same_size = pattern(20, 10, 2);
    Canvas other_size = pattern(10, 20, 2);
    const struct {
        const char* what;
        PictureKind kind;
        Canvas* shown;
        CanvasRect rect;
    } cases[] = {
        {"an update with no picture shown", PictureKind::kUpdate, nullptr, {0, 0, 5, 5}},
        {"an update against a picture of another size", PictureKind::kUpdate, &other_size, {0, 0, 5, 5}},
        {"past the right edge", PictureKind::kUpdate, &same_size, {15, 0, 6, 5}},
        {"past the bottom", PictureKind::kUpdate, &same_size, {0, 9, 5, 2}},
        {"left of the panel", PictureKind::kUpdate, &same_size, {-1, 0, 5, 5}},
        {"above the panel", PictureKind::kWhole, nullptr, {0, -3, 20, 13}},
        {"larger than the panel", PictureKind::kWhole, nullptr, {0, 0, 21, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero lines and no line list, so only the picture's checks can refuse.
        EXPECT_THROW(host::picture_message({c.kind, 18, 1, 0.0}, now, c.shown, {c.rect}, 0, {}), host::HostError);
    }
}

TEST(HoverMessage, CursorHelpIdAndTextComeBack) {
    const struct {
        int cursor;
        std::uint32_t help_id;
        std::string help;
    } cases[] = {
        {-1, 0, ""},  // no area under the pointer
        {0, 0, ""},
        {2, 0x12345678u, "Reference speed bug 1 \xe2\x86\x93"},
        {32767, 0xffffffffu, std::string(300, 'h')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        // Round trip: the hover message is built and then read back as a browser reads it, and
        // each field must match.
        const serve_test::ReadHover hover = serve_test::read_hover(host::hover_message(c.cursor, c.help_id, c.help));
        EXPECT_EQ(hover.kind, host::kHoverMessage);
        EXPECT_EQ(hover.cursor, c.cursor);
        EXPECT_EQ(hover.help_id, c.help_id);
        EXPECT_EQ(hover.help, c.help);
    }
}

}  // namespace
