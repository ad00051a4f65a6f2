// Brisolt's mouse-area list: one region for the whole gauge holding four
// regions that give the host a help id each. No row has a handler.
#include "brisolt.h"

namespace brisolt {

namespace {

constexpr MouseArea help_region(Box box, u32 help_id) {
    return {.kind = kRegion, .box = box, .cursor = kNoCursor, .help_id = help_id};
}

constexpr MouseArea region_end() { return {.kind = kRegionEnd, .cursor = kNoCursor}; }

}  // namespace

MouseArea engine_help_areas[] = {
    help_region({0, 0, 0, 0}, 0),            // the whole gauge
    help_region({23, 20, 131, 40}, 43809),   // the row of N1 bars
    region_end(),
    help_region({23, 81, 131, 40}, 43816),   // the row of fuel-flow bars
    region_end(),
    help_region({23, 142, 131, 40}, 43810),  // the row of N2 bars
    region_end(),
    help_region({4, 190, 169, 25}, 43543),   // total fuel and endurance
    region_end(),
    region_end(),                            // closes the whole gauge
    {.kind = kListEnd, .cursor = kNoCursor},
};

static_assert(sizeof(engine_help_areas) / sizeof(MouseArea) == 11);

}  // namespace brisolt
