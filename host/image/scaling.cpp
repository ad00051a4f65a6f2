/*
 * Copies a frame, or box-averages it, into a rectangle of the canvas, over only the part of that
 * rectangle that also lies in the clip and on the canvas, with pure black replaced by the
 * background before any averaging.
 */
#include "scaling.h"

#include <algorithm>
#include <cmath>

namespace host {

void draw_scaled(Canvas& canvas, const Canvas& frame, const CanvasRect& area, Rgb background, const CanvasRect& clip) {
    const CanvasRect drawn = intersection(intersection(area, clip), {0, 0, canvas.width(), canvas.height()});
    if (drawn.width <= 0) return;
    // When the frame is the same size as the area, each pixel is copied, offset by where the drawn
    // part starts inside the area.
    if (frame.width() == area.width && frame.height() == area.height) {
        for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
            const Rgb* source = frame.row(y - area.y) + (drawn.x - area.x);
            Rgb* target = canvas.row(y) + drawn.x;
            for (int x = 0; x < drawn.width; ++x) target[x] = source[x].is_black() ? background : source[x];
        }
        return;
    }
    const double sx = static_cast<double>(frame.width()) / area.width;
    const double sy = static_cast<double>(frame.height()) / area.height;
    for (int ty = drawn.y - area.y; ty < drawn.y + drawn.height - area.y; ++ty) {
        // Example: a 4-wide frame in a 2-wide area gives sx = 2; tx 0 covers frame pixels 0 to 1,
        // and tx 1 covers 2 to 3. When enlarging, the max keeps at least one source pixel for each
        // target.
        const int y0 = static_cast<int>(std::ceil(ty * sy - 0.5));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::ceil((ty + 1) * sy - 0.5)));
        for (int tx = drawn.x - area.x; tx < drawn.x + drawn.width - area.x; ++tx) {
            const int x0 = static_cast<int>(std::ceil(tx * sx - 0.5));
            const int x1 = std::max(x0 + 1, static_cast<int>(std::ceil((tx + 1) * sx - 0.5)));
            int r = 0, g = 0, b = 0, n = 0;
            for (int y = std::max(0, y0); y < std::min(y1, frame.height()); ++y)
                for (int x = std::max(0, x0); x < std::min(x1, frame.width()); ++x) {
                    const Rgb c = frame.at(x, y).is_black() ? background : frame.at(x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            // No frame pixel falls in the range, so the target pixel is left as it was.
            if (n == 0) continue;
            // Adding n/2 before dividing rounds to the nearest, with halves going up: r = 3 and n
            // = 2 give 2.
            canvas.set(area.x + tx, area.y + ty,
                       {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                        static_cast<std::uint8_t>((b + n / 2) / n)});
        }
    }
}


}  // namespace host
