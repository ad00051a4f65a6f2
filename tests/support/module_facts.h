// What the tests know of each deliverable module before they load it: its
// names, its header's width, its bitmaps, the size of its background and how
// many callbacks and handlers it hands the host. One row per module, for the
// tests that run the same checks over both.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace test_support {

struct ModuleFacts {
    const char* gauge_name;
    const char* file_name;
    std::uint32_t default_width_mm;
    std::set<std::uint32_t> bitmap_ids;
    int background_width;
    int background_height;
    // The routines the host calls besides the header's seven.
    int needle_callbacks;  // value_callback of every needle
    int axis_callbacks;    // callback_x and callback_y of the moving images that have one
    int text_callbacks;    // text_callback of every text field
    int mouse_handlers;    // handler of every click area
};

inline const ModuleFacts kModules[] = {
    {.gauge_name = "Corvane",
     .file_name = "Corvane.gau",
     .default_width_mm = 83,
     .bitmap_ids = {1000, 1010, 2000, 2010, 2020, 2030, 3000, 3003, 3010, 3013},
     .background_width = 181,
     .background_height = 181,
     .needle_callbacks = 8,
     .axis_callbacks = 10,
     .text_callbacks = 0,
     .mouse_handlers = 12},
    {.gauge_name = "Brisolt",
     .file_name = "Brisolt.gau",
     .default_width_mm = 100,
     .bitmap_ids = {4096, 8192, 8195},
     .background_width = 178,
     .background_height = 236,
     .needle_callbacks = 0,
     .axis_callbacks = 0,
     .text_callbacks = 14,
     .mouse_handlers = 0},
};

// Names a parameterized case by its module: BothModules/HeaderAsStored/Corvane.
inline std::string module_name(const testing::TestParamInfo<ModuleFacts>& info) { return info.param.gauge_name; }

}  // namespace test_support
