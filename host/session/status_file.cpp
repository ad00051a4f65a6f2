/*
 * Writes the heading, the panel's status and, on a live flight, the session's status lines as one
 * file.
 */
#include "status_file.h"

#include "file_writer.h"
#include "live_session.h"
#include "panel_status.h"

namespace host {

void StatusFile::write(const std::string& heading, const PanelLayout& layout, long updates,
                       const LiveSession* live) const {
    write_file(path_, heading + panel_status(layout, updates) + (live ? live->status() : ""));
}

}  // namespace host
