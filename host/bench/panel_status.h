// The panel as text, for scripted checks: the lines the window's status
// file and `run --status` write at every update (each a key and its value):
//
//   updates 1234                  update cycles run
//   gauge Corvane 0 0 181 181     a gauge's place on the drawn panel and its size
//   value airspeed 251.5          each quantity of the quantity table (%.6g)
//   failed 6                      each failure key in force
//   needle Corvane 8 251.49       each needle's value at the last update (%.6g)
//   text Brisolt 20 11.99         each text field's text
#pragma once

#include <string>

namespace host {

class PanelLayout;

std::string panel_status(const PanelLayout& layout, long updates);

}  // namespace host
