/*
 * Wraps one gauge module's header. Each routine of the gauge is called through run, which makes
 * this gauge the panel's current one for the call and turns any error the services reported
 * meanwhile into a HostError naming the gauge and routine. start runs the routines in the order a
 * newly shown gauge needs, click dispatches mouse handlers through the registered areas, and
 * bitmap_size reads the background size from the static records without running any routine.
 */
#include "gauge.h"

#include "host_error.h"
#include "panel.h"

namespace host {

Gauge::Gauge(Panel& panel, std::shared_ptr<ModuleLibrary> library, gauge::GaugeHeader& header)
    : panel_(panel), library_(std::move(library)), header_(header), name_(header.name) {
    // Only the one header version the host knows is accepted; any other stops construction.
    if (header.version != gauge::kGaugeHeaderVersion)
        throw HostError(library_->path() + ": gauge \"" + name_ + "\" has header version " +
                        std::to_string(header.version) + ", not " + std::to_string(gauge::kGaugeHeaderVersion));
}

template <typename Call>
auto Gauge::run(const char* routine, Call call) {
    // The previous current gauge is put back by Restore's destructor, so both nested runs and
    // calls that throw leave the panel as it was.
    Gauge* previous = panel_.current_gauge();
    panel_.set_current_gauge(this);
    struct Restore {
        Panel& panel;
        Gauge* previous;
        ~Restore() { panel.set_current_gauge(previous); }
    } restore{panel_, previous};
    // Void routines have no result to return; otherwise both branches are alike, checking for a
    // reported misuse after the call returns, so a misuse surfaces even if the routine carried on.
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        if (auto error = panel_.take_reported_error(); !error.empty())
            throw HostError(name_ + "." + routine + ": " + error);
    } else {
        auto result = call();
        if (auto error = panel_.take_reported_error(); !error.empty())
            throw HostError(name_ + "." + routine + ": " + error);
        return result;
    }
}

gauge::u32 Gauge::query() { return run("query", [&] { return header_.query(); }); }

void Gauge::install() {
    // The module handle is passed as the 32-bit value the header's install takes.
    const auto handle = static_cast<gauge::u32>(reinterpret_cast<std::uintptr_t>(library_->handle()));
    run("install", [&] { header_.install(handle); });
}

void Gauge::initialize() { run("initialize", [&] { header_.initialize(); }); }
void Gauge::update() { run("update", [&] { header_.update(); }); }
void Gauge::generate(gauge::u32 phase) { run("generate", [&] { header_.generate(phase); }); }
void Gauge::draw() { run("draw", [&] { header_.draw(); }); }
void Gauge::kill() { run("kill", [&] { header_.kill(); }); }

void Gauge::start() {
    install();
    initialize();
    update();
    generate(0);
    draw();
}

const MouseNode* Gauge::click(int x, int y) {
    // Nothing is called before the gauge has registered its areas.
    if (!mouse_areas_ || !mouse_areas_->registered) return nullptr;
    const MouseNode* area = mouse_areas_->area_at(x, y);
    if (!area) return nullptr;
    run("mouse handler", [&] { area->row->handler(static_cast<gauge::u32>(x), static_cast<gauge::u32>(y)); });
    return area;
}

std::optional<std::pair<int, int>> Gauge::bitmap_size() const {
    // No element list, an empty one, or a root that is not a static image gives nothing, as does a
    // bitmap whose load throws HostError; other exceptions pass through.
    if (!header_.elements || !*header_.elements) return std::nullopt;
    const gauge::Element* root = *header_.elements;
    if (root->kind != gauge::kStaticImage) return std::nullopt;
    try {
        const Bitmap bitmap = Bitmap::load_resource(library_->handle(), root->image_id);
        return std::pair{bitmap.width(), bitmap.height()};
    } catch (const HostError&) {
        return std::nullopt;
    }
}

ElementTree& Gauge::tree() {
    if (!tree_) throw HostError(name_ + ": the gauge's elements are not installed");
    return *tree_;
}

}  // namespace host
