// The PanelServices table the host hands to every module. Every slot the host
// does not offer holds a routine that stops the host with a message naming
// the slot's offset.
#pragma once

#include "panel_services.h"

namespace host {

class Panel;

// The table's address, as stored in each module's ImportTable.
void* panel_services_table();

// The panel whose services the table's routines serve (one at a time).
void set_service_panel(Panel* panel);
Panel* service_panel();

}  // namespace host
