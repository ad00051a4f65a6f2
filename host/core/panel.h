// The panel: the gauges placed on it, the simulation they read, the panel
// variables they share by name, and the services they call.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gauge.h"
#include "named_variables.h"
#include "service_log.h"
#include "simulation_state.h"

namespace host {

class Panel {
public:
    Panel();
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Loads a module file (or reuses it when already loaded) and places the
    // gauge of that name on the panel, drawn at zoom 1.
    Gauge& place(const std::string& module_path, const std::string& gauge_name);
    Gauge& gauge(const std::string& gauge_name);
    std::vector<std::unique_ptr<Gauge>>& gauges() { return gauges_; }

    SimulationState& simulation() { return simulation_; }
    NamedVariables& named_variables() { return named_variables_; }
    ServiceLog& log() { return log_; }

    // Runs every gauge's update, generate and draw once, in placing order.
    void cycle(gauge::u32 phase = 0);

    // --- The services, as the service table calls them. -----------------
    gauge::u32 query_elements(gauge::Element* root);
    void install_elements(gauge::Element* root, gauge::u32 module_handle);
    void initialize_elements(gauge::Element* root);
    void update_elements(gauge::Element* root);
    void generate_elements(gauge::Element* root, gauge::u32 phase);
    void plot_elements(gauge::Element* root);
    void kill_elements(gauge::Element* root);
    void install_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header, void* size);
    void register_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header);
    void unregister_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header);
    void send_key_event(gauge::u32 event_id, gauge::s32 value);
    void initialize_variable(gauge::GaugeVariable* variable);
    void bind_named_variable(gauge::GaugeVariable* variable, const char* name);
    void look_up_variable(gauge::GaugeVariable* variable);

    // The gauge whose routine, callback or handler is running.
    Gauge* current_gauge() const { return current_; }
    void set_current_gauge(Gauge* gauge) { current_ = gauge; }
    // A misuse found inside a service; kept until the routine returns.
    void report(const std::string& message);
    std::string take_reported_error();

    // What query_elements returns (the simulator's answer is opaque to the
    // gauge; the host answers this number).
    static constexpr gauge::u32 kQueryResult = 0x51;

private:
    Gauge& current(const char* service);
    Gauge& owner_of_root(gauge::Element* root, const char* service);
    Gauge& owner_of_list(gauge::MouseArea* list, gauge::GaugeHeader* header, const char* service);

    SimulationState simulation_;
    NamedVariables named_variables_;
    ServiceLog log_;
    std::map<std::string, std::shared_ptr<ModuleLibrary>> libraries_;
    std::vector<std::unique_ptr<Gauge>> gauges_;
    // Every variable record bound so far: to its token (empty name) or by name.
    std::map<const gauge::GaugeVariable*, std::string> variable_names_;
    Gauge* current_ = nullptr;
    std::string reported_error_;
};

}  // namespace host
