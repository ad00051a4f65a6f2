/*
 * Draws text in a fixed 5 by 7 bitmap font whose glyphs are written as rows of '#' and '.'. One
 * layout routine both measures and draws: given a null image it only moves the pen, so width and
 * drawing share the same spacing rules. The width of each space comes from a callable that
 * receives that space's ordinal. Plain text passes a constant, while justified text hands out the
 * leftover columns unevenly.
 */
#include "pixel_font.h"

#include <array>
#include <stdexcept>

namespace {

struct Glyph {
    char ch;
    // One string per row, indexed up to kPixelGlyphWidth columns, where '#' marks a set pixel.
    std::array<const char*, kPixelGlyphHeight> rows;
};

constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
};

// Linear search of the table; any character without an entry, lowercase included, throws with that
// character in the message.
const Glyph& glyph(char ch) {
    for (const Glyph& g : kGlyphs)
        if (g.ch == ch) return g;
    throw std::runtime_error(std::string("pixel font has no glyph for '") + ch + "'");
}

// Draws the text with the given width for each space, in order.
template <typename SpaceWidth>
int lay_out(Image* image, const std::string& text, int x, int y, SpaceWidth space_width, Colour colour) {
    int pen = x;
    int spaces = 0;
    // The one-column gap goes only between two glyphs and never beside a space. "AB" is 5 + 1 + 5
    // = 11 columns, and "A B" with space width 3 is 5 + 3 + 5 = 13.
    bool after_glyph = false;
    for (char ch : text) {
        if (ch == ' ') {
            pen += space_width(spaces++);
            after_glyph = false;
            continue;
        }
        if (after_glyph) pen += 1;
        // When measuring, the glyph is never looked up, so a width query does not throw for an
        // unknown character.
        if (image) {
            const Glyph& g = glyph(ch);
            // Pixels that fall outside the image are skipped, so text clips at the edges without
            // error.
            for (int row = 0; row < kPixelGlyphHeight; ++row)
                for (int col = 0; col < kPixelGlyphWidth; ++col)
                    if (g.rows[row][col] == '#' && image->contains(pen + col, y + row))
                        image->at(pen + col, y + row) = colour;
        }
        pen += kPixelGlyphWidth;
        after_glyph = true;
    }
    return pen - x;
}

}  // namespace

int pixel_text_width(const std::string& text, int space_width) {
    return lay_out(nullptr, text, 0, 0, [&](int) { return space_width; }, kBlack);
}

void draw_pixel_text(Image& image, const std::string& text, int x, int y, int space_width, Colour colour) {
    lay_out(&image, text, x, y, [&](int) { return space_width; }, colour);
}

void draw_pixel_text_justified(Image& image, const std::string& text, int x0, int x1, int y, Colour colour) {
    int spaces = 0;
    for (char ch : text) spaces += ch == ' ';
    // Width of the glyphs and their gaps alone, with every space counted as zero.
    const int tight = pixel_text_width(text, 0);
    // The range is inclusive, so x0 = 0 and x1 = 20 give 21 columns.
    const int room = x1 - x0 + 1 - tight;
    if (room < 0) throw std::runtime_error("label \"" + text + "\" is wider than its box");
    if (spaces == 0) {
        // Without spaces the text is centred; rounding down puts an odd leftover column on the
        // right.
        draw_pixel_text(image, text, x0 + room / 2, y, 0, colour);
        return;
    }
    // Space n gets room / spaces, plus one if n < room % spaces. With room 7 and 3 spaces they get
    // 3, 2 and 2, so the last glyph ends exactly at x1.
    lay_out(&image, text, x0, y,
            [&](int n) { return room / spaces + (n < room % spaces ? 1 : 0); }, colour);
}
