/*
 * Fills and copies pixels by looping over destination coordinates and skipping any that fall
 * outside this image; `blit` copies all of the source's rows through `blit_rows`.
 */
#include "image.h"

void Image::fill_rect(int x0, int y0, int x1, int y1, Colour colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (contains(x, y)) at(x, y) = colour;
}

void Image::blit(const Image& source, int x, int y) {
    blit_rows(source, 0, source.height(), x, y);
}

void Image::blit_rows(const Image& source, int first_row, int rows, int x, int y) {
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < source.width(); ++col)
            if (contains(x + col, y + row))
                at(x + col, y + row) = source.at(col, first_row + row);
}
