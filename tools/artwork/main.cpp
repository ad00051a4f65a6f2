// Draws every bitmap of Corvane and Brisolt and writes them as 8-bit
// palette BMP files under the given source tree:
//   artwork <source-root>
// writes <source-root>/corvane/bitmaps/*.bmp and <source-root>/brisolt/bitmaps/*.bmp.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "artwork.h"
#include "palette_bmp.h"

namespace {

// One bitmap: its resource id (and file name) and the drawing that makes it.
struct BitmapDrawing {
    int id;
    Image (*draw)();
};

// One gauge's bitmaps, the folder they go to and the colours that must come
// through palette reduction unchanged.
struct GaugeBitmaps {
    const char* folder;
    const std::vector<Colour>& (*exact_colours)();
    std::vector<BitmapDrawing> bitmaps;
};

const std::vector<GaugeBitmaps>& every_bitmap() {
    static const std::vector<GaugeBitmaps> gauges{
        {"corvane/bitmaps",
         corvane_exact_colours,
         {
             {1000, airspeed_dial},
             {1010, mach_cover},
             {2000, airspeed_pointer},
             {2010, max_speed_pointer},
             {2020, command_bug},
             {2030, reference_bug},
             {3000, digit_strip},
             {3003, [] { return drum_mask(14); }},
             {3010, rolling_digit_strip},
             {3013, [] { return drum_mask(28); }},
         }},
        {"brisolt/bitmaps",
         brisolt_exact_colours,
         {
             {4096, engine_background},
             {8192, bar_strip},
             {8195, bar_mask},
         }},
    };
    return gauges;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <source-root>\n";
        return 2;
    }
    const std::string root = argv[1];
    try {
        for (const GaugeBitmaps& gauge : every_bitmap())
            for (const BitmapDrawing& bitmap : gauge.bitmaps)
                write_bmp(root + "/" + gauge.folder + "/" + std::to_string(bitmap.id) + ".bmp", bitmap.draw(),
                          gauge.exact_colours());
    } catch (const std::exception& e) {
        std::cerr << "artwork: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
