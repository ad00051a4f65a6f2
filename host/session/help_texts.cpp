/*
 * Maps four known help ids to fixed texts through a switch; any other id falls back to a text
 * built from the id itself.
 */
#include "help_texts.h"

namespace host {

std::string help_text(gauge::u32 help_id) {
    switch (help_id) {
        case 43809: return "N1: fan speed of each engine, percent";
        case 43816: return "Fuel flow of each engine, pounds per hour";
        case 43810: return "N2: core speed of each engine, percent";
        case 43543: return "Total fuel (thousands of pounds) and endurance (hours)";
        default: return "Help " + std::to_string(help_id);
    }
}

}  // namespace host
