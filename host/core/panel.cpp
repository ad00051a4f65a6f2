/*
 * Owns the loaded module libraries and the placed gauges, and registers itself as the one serving
 * panel so the service table routes every gauge call here. Each service first checks that it runs
 * inside a gauge routine and that its arguments belong to that gauge, logs itself, then acts on
 * that gauge's tree, renderer or mouse-area slot, on the simulation, or on the named variables.
 * Errors thrown here are caught by the service table, kept through report and handed out by
 * take_reported_error. Variable records map either to their token or to a name, and the look-up
 * reads the matching source.
 */
#include "panel.h"

#include <utility>

#include "host_error.h"
#include "meanings.h"
#include "service_table.h"

namespace host {

Panel::Panel() {
    // Only one panel can be the service target, since the service table routes through a single
    // global pointer.
    if (service_panel()) throw HostError("panel host: only one panel can serve gauges at a time");
    set_service_panel(this);
}

Panel::~Panel() {
    // The serving pointer is cleared only after gauges and libraries are gone, so any service
    // called while they are destroyed still reaches this panel.
    gauges_.clear();
    libraries_.clear();
    set_service_panel(nullptr);
}

Gauge& Panel::place(const std::string& module_path, const std::string& gauge_name) {
    // Gauge names must be unique across the whole panel, not only within one module.
    for (auto& placed : gauges_)
        if (placed->name() == gauge_name)
            throw HostError(module_path + ": gauge \"" + gauge_name + "\" is already on the panel");
    // operator[] inserts an empty entry on first use; the library is loaded once per path and
    // shared by every gauge placed from it.
    auto& library = libraries_[module_path];
    if (!library) library = std::make_shared<ModuleLibrary>(module_path, panel_services_table());
    gauges_.push_back(std::make_unique<Gauge>(*this, library, library->header(gauge_name)));
    return *gauges_.back();
}

Gauge& Panel::gauge(const std::string& gauge_name) {
    for (auto& placed : gauges_)
        if (placed->name() == gauge_name) return *placed;
    throw HostError("panel: no gauge named \"" + gauge_name + "\" is placed");
}

// Gauges not yet installed are skipped; each installed gauge runs update, generate and draw before
// the next gauge starts.
void Panel::cycle(gauge::u32 phase) {
    for (auto& placed : gauges_) {
        if (!placed->installed()) continue;
        placed->update();
        placed->generate(phase);
        placed->draw();
    }
}

void Panel::report(const std::string& message) {
    // Only the first misuse is kept; later ones are dropped until the message is taken.
    if (reported_error_.empty()) reported_error_ = message;
}

// Empties the stored message, so the next routine's first misuse can be recorded.
std::string Panel::take_reported_error() { return std::exchange(reported_error_, {}); }

Gauge& Panel::current(const char* service) {
    // current_ is set only while a gauge routine, callback or handler runs, so a call at any other
    // time is a misuse.
    if (!current_) throw HostError(std::string(service) + " was called outside every gauge routine");
    return *current_;
}

Gauge& Panel::owner_of_root(gauge::Element* root, const char* service) {
    Gauge& gauge = current(service);
    // The root must be the very element the current gauge's header points to; another gauge's root
    // is rejected.
    if (!root || root != *gauge.header().elements)
        throw HostError(std::string(service) + " was given an element that is not the gauge's root");
    return gauge;
}

Gauge& Panel::owner_of_list(gauge::MouseArea* list, gauge::GaugeHeader* header, const char* service) {
    Gauge& gauge = current(service);
    // The header is compared by address, so only the current gauge's own header passes.
    if (header != &gauge.header())
        throw HostError(std::string(service) + " was given another gauge's header");
    if (!list) throw HostError(std::string(service) + " was given no mouse-area list");
    return gauge;
}

gauge::u32 Panel::query_elements(gauge::Element* root) {
    owner_of_root(root, "query_elements");
    log_.add("query_elements");
    return kQueryResult;
}

void Panel::install_elements(gauge::Element* root, gauge::u32 module_handle) {
    Gauge& gauge = owner_of_root(root, "install_elements");
    log_.add("install_elements");
    // The 32-bit handle is widened to a pointer and must equal the address of the module that owns
    // the gauge.
    if (reinterpret_cast<void*>(static_cast<std::uintptr_t>(module_handle)) != gauge.library().handle())
        throw HostError("install_elements was given a handle that is not the module's own");
    if (gauge.installed()) throw HostError("install_elements: the elements are already installed");
    // The tree is built in place from the root, then the renderer forgets what it held, so it
    // starts fresh on the new tree.
    gauge.tree_slot().emplace(root, gauge.library().handle(), gauge.name());
    gauge.renderer().forget();
}

void Panel::initialize_elements(gauge::Element* root) {
    Gauge& gauge = owner_of_root(root, "initialize_elements");
    log_.add("initialize_elements");
    gauge.tree();
}

void Panel::update_elements(gauge::Element* root) {
    Gauge& gauge = owner_of_root(root, "update_elements");
    log_.add("update_elements");
    gauge.tree().update(simulation_);
}

void Panel::generate_elements(gauge::Element* root, gauge::u32 phase) {
    Gauge& gauge = owner_of_root(root, "generate_elements");
    log_.add("generate_elements " + std::to_string(phase));
    gauge.tree();
}

void Panel::plot_elements(gauge::Element* root) {
    Gauge& gauge = owner_of_root(root, "plot_elements");
    log_.add("plot_elements");
    // The draw is counted even when nothing is installed.
    gauge.count_draw();
    // Before install (or after kill) there is nothing to draw.
    if (gauge.installed()) gauge.renderer().draw(gauge.frame_to_draw(), gauge.tree(), gauge.draw_zoom());
}

void Panel::kill_elements(gauge::Element* root) {
    Gauge& gauge = owner_of_root(root, "kill_elements");
    log_.add("kill_elements");
    // The tree is killed before its slot is reset, because resetting destroys it.
    gauge.tree().kill();
    gauge.tree_slot().reset();
    gauge.renderer().forget();
}

void Panel::install_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header, void* size) {
    Gauge& gauge = owner_of_list(list, header, "install_mouse_areas");
    log_.add("install_mouse_areas");
    auto& background = gauge.tree().elements().front();
    // `size` must point exactly 4 bytes into the background's image record (the tree's first
    // element); the two 32-bit ints there are read as width then height.
    if (size != reinterpret_cast<char*>(&background.image_record) + 4)
        throw HostError("install_mouse_areas was not given the size in the background's image record");
    const auto* dimensions = static_cast<const std::int32_t*>(size);
    gauge.mouse_area_slot().emplace(list, dimensions[0], dimensions[1], gauge.name());
}

void Panel::register_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header) {
    Gauge& gauge = owner_of_list(list, header, "register_mouse_areas");
    log_.add("register_mouse_areas");
    // Only the list that was installed can be registered; registering just sets the flag.
    if (!gauge.mouse_areas() || gauge.mouse_areas()->list() != list)
        throw HostError("register_mouse_areas was given a list that was not installed");
    gauge.mouse_areas()->registered = true;
}

void Panel::unregister_mouse_areas(gauge::MouseArea* list, gauge::GaugeHeader* header) {
    Gauge& gauge = owner_of_list(list, header, "unregister_mouse_areas");
    log_.add("unregister_mouse_areas");
    if (!gauge.mouse_areas() || gauge.mouse_areas()->list() != list)
        throw HostError("unregister_mouse_areas was given a list that was not installed");
    // Unregistering drops the whole mouse-area slot, not only the flag.
    gauge.mouse_area_slot().reset();
}

void Panel::send_key_event(gauge::u32 event_id, gauge::s32 value) {
    current("send_key_event");
    log_.add("send_key_event " + std::to_string(event_id) + " " + std::to_string(value));
    // current() is called only to refuse key events sent outside a gauge routine.
    simulation_.apply_key_event(event_id, value);
}

void Panel::initialize_variable(gauge::GaugeVariable* variable) {
    current("initialize_variable");
    if (!variable) throw HostError("initialize_variable was given no record");
    log_.add("initialize_variable " + std::to_string(variable->token));
    // The call is logged before the token check, so a rejected record still appears in the log.
    if (variable->token == gauge::kNoToken) throw HostError("initialize_variable was given a record with token 0");
    // An empty name marks a token binding; binding the same record again replaces the earlier
    // binding.
    variable_names_[variable] = "";
}

void Panel::bind_named_variable(gauge::GaugeVariable* variable, const char* name) {
    current("bind_named_variable");
    if (!variable || !name || !*name) throw HostError("bind_named_variable was given no record or no name");
    log_.add(std::string("bind_named_variable ") + name);
    variable_names_[variable] = name;
}

void Panel::look_up_variable(gauge::GaugeVariable* variable) {
    current("look_up_variable");
    if (!variable) throw HostError("look_up_variable was given no record");
    auto binding = variable_names_.find(variable);
    if (binding == variable_names_.end()) {
        log_.add("look_up_variable " + std::to_string(variable->token));
        throw HostError("look_up_variable on a record that was neither initialized nor bound by name");
    }
    // E.g. a record initialized with token 61 logs "look_up_variable 61" and reads the simulation;
    // a record bound by name reads the named variable instead.
    if (binding->second.empty()) {
        log_.add("look_up_variable " + std::to_string(variable->token));
        variable->value = simulation_.value(variable->token);
    } else {
        log_.add("look_up_variable " + binding->second);
        variable->value = named_variables_.value(binding->second);
    }
}

}  // namespace host
