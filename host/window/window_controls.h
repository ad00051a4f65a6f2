// What the panel window's keyboard does to the simulation, and the lines of
// values it shows beside the panel. Kept apart from the window itself so
// that the keys can be tried without one.
//
// Keys (virtual-key codes of the Windows keyboard):
//   1 to 8        choose the value to change: 1 airspeed, 2 Mach, 3 maximum
//                 speed, 4 command speed, 5 N1, 6 N2, 7 fuel flow, 8 fuel
//                 (the quantity table's window keys, quantities.h)
//   Up / Down     raise / lower the chosen value by its step (the table's)
//   Page Up/Down  raise / lower it by ten steps
//   Home          set it to 0
//   E             for N1, N2 and fuel flow: all engines, then engine 1 to 4
//   F             fail or clear failure key 6 (airspeed_indicator)
//   P             fail or clear failure key 3 (pitot_static)
// No value goes below 0.
#pragma once

#include <string>
#include <vector>

#include "quantities.h"

namespace host {

class Panel;

class WindowControls {
public:
    explicit WindowControls(Panel& panel) : panel_(panel) {}

    // The quantities the keys choose, in the order of their keys.
    static const std::vector<const Quantity*>& values();

    // Handles a key; false when the key means nothing here.
    bool key(unsigned virtual_key);

    int selected() const { return selected_; }       // index into values()
    int engine() const { return engine_; }           // 0 = all engines, else 1 to 4
    // The lines shown beside the panel: one per value (the chosen one marked
    // ">"), then the failures in force.
    std::vector<std::string> lines() const;
    // What a person can press, as a few short lines.
    static std::vector<std::string> key_help();

private:
    void change(double steps, bool to_zero = false);
    Quantity chosen(int value_index, int engine) const;

    Panel& panel_;
    int selected_ = 0;
    int engine_ = 0;
};

}  // namespace host
