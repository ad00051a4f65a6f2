// The host's service table as the gauges see it, and the routines that
// forward to it.
//
// The host stores the table's address in the module's exported ImportTable
// before it calls any gauge routine. Each forwarding routine reads that
// address afresh from the ImportTable on every call and never tests it.
#pragma once

#include "meanings.h"
#include "records.h"

namespace gauge {

#pragma pack(push, 4)

// Every service is a stdcall routine at a fixed byte offset of the table.
struct PanelServices {
    void* unused0[24];
    u32(GAUGE_CALL* query_elements)(Element* root);                               // 96
    void(GAUGE_CALL* install_elements)(Element* root, u32 module_handle);         // 100
    void(GAUGE_CALL* initialize_elements)(Element* root);                         // 104
    void(GAUGE_CALL* update_elements)(Element* root);                             // 108
    void(GAUGE_CALL* generate_elements)(Element* root, u32 phase);                // 112
    void(GAUGE_CALL* plot_elements)(Element* root);                               // 116
    void* unused120;
    void(GAUGE_CALL* kill_elements)(Element* root);                               // 124
    void(GAUGE_CALL* install_mouse_areas)(MouseArea* list, GaugeHeader* header,
                                          void* size);                            // 128
    void(GAUGE_CALL* register_mouse_areas)(MouseArea* list, GaugeHeader* header);   // 132
    void(GAUGE_CALL* unregister_mouse_areas)(MouseArea* list, GaugeHeader* header); // 136
    void* unused140;
    void(GAUGE_CALL* send_key_event)(u32 event_id, s32 value);                    // 144
    void* unused148;
    void(GAUGE_CALL* initialize_variable)(GaugeVariable* variable);               // 152
    void(GAUGE_CALL* bind_named_variable)(GaugeVariable* variable, const char* name); // 156
    void(GAUGE_CALL* look_up_variable)(GaugeVariable* variable);                  // 160
};

#pragma pack(pop)

static_assert(offsetof(PanelServices, query_elements) == 96);
static_assert(offsetof(PanelServices, install_elements) == 100);
static_assert(offsetof(PanelServices, initialize_elements) == 104);
static_assert(offsetof(PanelServices, update_elements) == 108);
static_assert(offsetof(PanelServices, generate_elements) == 112);
static_assert(offsetof(PanelServices, plot_elements) == 116);
static_assert(offsetof(PanelServices, kill_elements) == 124);
static_assert(offsetof(PanelServices, install_mouse_areas) == 128);
static_assert(offsetof(PanelServices, register_mouse_areas) == 132);
static_assert(offsetof(PanelServices, unregister_mouse_areas) == 136);
static_assert(offsetof(PanelServices, send_key_event) == 144);
static_assert(offsetof(PanelServices, initialize_variable) == 152);
static_assert(offsetof(PanelServices, bind_named_variable) == 156);
static_assert(offsetof(PanelServices, look_up_variable) == 160);
static_assert(sizeof(PanelServices) == 164);

}  // namespace gauge

// Inside a gauge module: the exported import table and the forwarders.
#ifdef GAUGE_MODULE
extern "C" gauge::ImportTable ImportTable;

namespace gauge {

inline PanelServices* panel_services() {
    // A volatile read, so the address is fetched from the table on every call.
    return static_cast<PanelServices*>(
        *static_cast<void* volatile*>(&::ImportTable.entries[0].address));
}

inline u32 query_elements(Element* root) { return panel_services()->query_elements(root); }
inline void install_elements(Element* root, u32 module_handle) {
    panel_services()->install_elements(root, module_handle);
}
inline void initialize_elements(Element* root) { panel_services()->initialize_elements(root); }
inline void update_elements(Element* root) { panel_services()->update_elements(root); }
inline void generate_elements(Element* root, u32 phase) {
    panel_services()->generate_elements(root, phase);
}
inline void plot_elements(Element* root) { panel_services()->plot_elements(root); }
inline void kill_elements(Element* root) { panel_services()->kill_elements(root); }
inline void install_mouse_areas(MouseArea* list, GaugeHeader* header, void* size) {
    panel_services()->install_mouse_areas(list, header, size);
}
inline void register_mouse_areas(MouseArea* list, GaugeHeader* header) {
    panel_services()->register_mouse_areas(list, header);
}
inline void unregister_mouse_areas(MouseArea* list, GaugeHeader* header) {
    panel_services()->unregister_mouse_areas(list, header);
}
inline void send_key_event(u32 event_id, s32 value) {
    panel_services()->send_key_event(event_id, value);
}
inline void initialize_variable(GaugeVariable* variable) {
    panel_services()->initialize_variable(variable);
}
inline void bind_named_variable(GaugeVariable* variable, const char* name) {
    panel_services()->bind_named_variable(variable, name);
}
inline void look_up_variable(GaugeVariable* variable) {
    panel_services()->look_up_variable(variable);
}

}  // namespace gauge
#endif
