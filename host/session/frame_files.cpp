/*
 * Encodes the panel once as PNG and writes those same bytes under each name the frame gets.
 */
#include "frame_files.h"

#include <cstdio>

#include "file_writer.h"
#include "panel_layout.h"
#include "png_writer.h"

namespace host {

void FrameFiles::write(const PanelLayout& layout, int number, const std::string& label) const {
    const std::string bytes = png_bytes(layout.compose());
    char name[32];
    // The leading backslash joins the name to folder_; number 7 gives frame-0007.png.
    std::snprintf(name, sizeof name, "\\frame-%04d.png", number);
    write_file(folder_ + name, bytes);
    if (!label.empty()) write_file(folder_ + "\\" + label + ".png", bytes);
}

}  // namespace host
