// The frames of a flight as PNG files in one folder: frame-0001.png and on,
// and a labelled frame also as LABEL.png.
#pragma once

#include <string>

namespace host {

class PanelLayout;

class FrameFiles {
public:
    explicit FrameFiles(std::string folder) : folder_(std::move(folder)) {}

    // The panel as last drawn, as frame `number` (from 1).
    void write(const PanelLayout& layout, int number, const std::string& label) const;

private:
    std::string folder_;
};

}  // namespace host
