/*
 * Builds the service table handed to each loaded module: 64 pointer slots, where the offered
 * services point to thin wrappers and every other slot points to a stub that stops the process.
 * Each wrapper forwards to the single serving panel through serve. serve turns any exception into
 * a report to that panel and a default result, so no exception unwinds into gauge code. Panels
 * register and unregister themselves with set_service_panel. The table is built once, on first
 * request, and lives for the whole process.
 */
#include "service_table.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <utility>

#include "host_error.h"
#include "panel.h"

namespace host {

namespace {

// Set by a panel's constructor and cleared by its destructor; null while no panel serves.
Panel* serving_panel = nullptr;

// Runs a service on the serving panel. No exception may cross back into the
// gauge's code, so a misuse is reported to the panel, which throws it once
// the gauge's routine has returned.
template <typename Result, typename Call>
Result serve(Call call) {
    try {
        if (!serving_panel) throw HostError("a gauge called a service while no panel is serving");
        return call(*serving_panel);
    } catch (const std::exception& error) {
        // Without a serving panel nobody can keep the message, so it goes to stderr instead.
        if (serving_panel) serving_panel->report(error.what());
        else std::fprintf(stderr, "panel host: %s\n", error.what());
        return Result{};
    }
}

gauge::u32 GAUGE_CALL query_elements(gauge::Element* root) {
    // On a misuse the gauge gets 0 back.
    return serve<gauge::u32>([&](Panel& p) { return p.query_elements(root); });
}
void GAUGE_CALL install_elements(gauge::Element* root, gauge::u32 module_handle) {
    serve<void>([&](Panel& p) { p.install_elements(root, module_handle); });
}
void GAUGE_CALL initialize_elements(gauge::Element* root) {
    serve<void>([&](Panel& p) { p.initialize_elements(root); });
}
void GAUGE_CALL update_elements(gauge::Element* root) {
    serve<void>([&](Panel& p) { p.update_elements(root); });
}
void GAUGE_CALL generate_elements(gauge::Element* root, gauge::u32 phase) {
    serve<void>([&](Panel& p) { p.generate_elements(root, phase); });
}
void GAUGE_CALL plot_elements(gauge::Element* root) {
    serve<void>([&](Panel& p) { p.plot_elements(root); });
}
void GAUGE_CALL kill_elements(gauge::Element* root) {
    serve<void>([&](Panel& p) { p.kill_elements(root); });
}
void GAUGE_CALL install_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header, void* size) {
    serve<void>([&](Panel& p) { p.install_mouse_areas(list, header, size); });
}
void GAUGE_CALL register_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header) {
    serve<void>([&](Panel& p) { p.register_mouse_areas(list, header); });
}
void GAUGE_CALL unregister_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header) {
    serve<void>([&](Panel& p) { p.unregister_mouse_areas(list, header); });
}
void GAUGE_CALL send_key_event(gauge::u32 event_id, gauge::s32 value) {
    serve<void>([&](Panel& p) { p.send_key_event(event_id, value); });
}
void GAUGE_CALL initialize_variable(gauge::GaugeVariable* variable) {
    serve<void>([&](Panel& p) { p.initialize_variable(variable); });
}
void GAUGE_CALL bind_named_variable(gauge::GaugeVariable* variable, const char* name) {
    serve<void>([&](Panel& p) { p.bind_named_variable(variable, name); });
}
void GAUGE_CALL look_up_variable(gauge::GaugeVariable* variable) {
    serve<void>([&](Panel& p) { p.look_up_variable(variable); });
}

// A service the host does not offer. Its arguments are unknown, so it cannot
// return to the gauge: it stops the host with the offset the gauge called.
template <std::size_t Offset>
void GAUGE_CALL missing_service() {
    // Offset is in bytes, four per slot, so the stub in slot 3 reports offset 12.
    std::fprintf(stderr,
                 "panel host: a gauge called the service at offset %u of the service table, "
                 "which this host does not offer\n",
                 static_cast<unsigned>(Offset));
    std::fflush(stderr);
    // Stops the whole process with exit code 70; there is no return into the gauge.
    ExitProcess(70);
}

constexpr std::size_t kSlots = 64;  // the table reaches well past its last service

template <std::size_t... Index>
std::array<void*, kSlots> missing_services(std::index_sequence<Index...>) {
    // One stub instantiation per slot, each carrying its own byte offset.
    return {reinterpret_cast<void*>(&missing_service<Index * 4>)...};
}

struct ServiceTable {
    ServiceTable() : slots(missing_services(std::make_index_sequence<kSlots>{})) {
        // The slot array is viewed as the services struct, so each assignment overwrites the stub
        // in the slot of that field; the static_assert below keeps the struct within the slots.
        auto& table = *reinterpret_cast<gauge::PanelServices*>(slots.data());
        table.query_elements = host::query_elements;
        table.install_elements = host::install_elements;
        table.initialize_elements = host::initialize_elements;
        table.update_elements = host::update_elements;
        table.generate_elements = host::generate_elements;
        table.plot_elements = host::plot_elements;
        table.kill_elements = host::kill_elements;
        table.install_mouse_areas = host::install_mouse_areas;
        table.register_mouse_areas = host::register_mouse_areas;
        table.unregister_mouse_areas = host::unregister_mouse_areas;
        table.send_key_event = host::send_key_event;
        table.initialize_variable = host::initialize_variable;
        table.bind_named_variable = host::bind_named_variable;
        table.look_up_variable = host::look_up_variable;
    }
    std::array<void*, kSlots> slots;
};
static_assert(sizeof(gauge::PanelServices) <= kSlots * sizeof(void*));

}  // namespace

void* panel_services_table() {
    // A function-local static: built on first call, and the same address is returned to every
    // module afterwards.
    static ServiceTable table;
    return table.slots.data();
}

// Used by the Panel constructor and destructor to claim and release the table's target.
void set_service_panel(Panel* panel) { serving_panel = panel; }
Panel* service_panel() { return serving_panel; }

}  // namespace host
