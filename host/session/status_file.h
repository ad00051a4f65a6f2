// The status file: rewritten at every update with the panel's status
// (panel_status.h), after the lines of the view that flies the panel, and
// followed by the feed's lines on a live flight. It is written whole
// (file_writer.h), so a reader never sees half of it.
#pragma once

#include <string>

namespace host {

class LiveSession;
class PanelLayout;

class StatusFile {
public:
    explicit StatusFile(std::string path) : path_(std::move(path)) {}

    void write(const std::string& heading, const PanelLayout& layout, long updates, const LiveSession* live) const;

private:
    std::string path_;
};

}  // namespace host
