// Every bitmap of both gauges, drawn as RGB images before palette reduction.
#pragma once

#include <vector>

#include "image.h"

// Corvane
Image airspeed_dial();        // 1000, 181 x 181
Image mach_cover();           // 1010, 36 x 29
Image airspeed_pointer();     // 2000, 74 x 11
Image max_speed_pointer();    // 2010, 74 x 11
Image command_bug();          // 2020, 12 x 12
Image reference_bug();        // 2030, 20 x 5
Image digit_strip();          // 3000, 11 x 154
Image rolling_digit_strip();  // 3010, 11 x 168
Image drum_mask(int height);  // 3003 (14 rows) and 3013 (28 rows), 11 wide

// Colours that Corvane's images must keep exactly through palette reduction.
const std::vector<Colour>& corvane_exact_colours();

// Brisolt
Image engine_background();  // 4096, 178 x 236
Image bar_strip();          // 8192, 10 x 80
Image bar_mask();           // 8195, 10 x 40

// Colours that Brisolt's images must keep exactly through palette reduction.
const std::vector<Colour>& brisolt_exact_colours();
