// Draws every bitmap of Corvane and Brisolt and writes them as 8-bit
// palette BMP files under the given source tree:
//   artwork <source-root>
// writes <source-root>/corvane/bitmaps/*.bmp and <source-root>/brisolt/bitmaps/*.bmp.
#include <exception>
#include <iostream>
#include <string>

#include "artwork.hpp"
#include "palette_bmp.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <source-root>\n";
        return 2;
    }
    const std::string root = argv[1];
    try {
        const std::string corvane = root + "/corvane/bitmaps/";
        const std::vector<Rgb>& c = corvane_exact_colours();
        write_bmp(corvane + "1000.bmp", airspeed_dial(), c);
        write_bmp(corvane + "1010.bmp", mach_cover(), c);
        write_bmp(corvane + "2000.bmp", airspeed_pointer(), c);
        write_bmp(corvane + "2010.bmp", max_speed_pointer(), c);
        write_bmp(corvane + "2020.bmp", command_bug(), c);
        write_bmp(corvane + "2030.bmp", reference_bug(), c);
        write_bmp(corvane + "3000.bmp", digit_strip(), c);
        write_bmp(corvane + "3003.bmp", drum_mask(14), c);
        write_bmp(corvane + "3010.bmp", rolling_digit_strip(), c);
        write_bmp(corvane + "3013.bmp", drum_mask(28), c);

        const std::string brisolt = root + "/brisolt/bitmaps/";
        const std::vector<Rgb>& b = brisolt_exact_colours();
        write_bmp(brisolt + "4096.bmp", engine_background(), b);
        write_bmp(brisolt + "8192.bmp", bar_strip(), b);
        write_bmp(brisolt + "8195.bmp", bar_mask(), b);
    } catch (const std::exception& e) {
        std::cerr << "artwork: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
