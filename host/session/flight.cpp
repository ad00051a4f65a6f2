/*
 * Builds and drives one flight. The constructor has the runner call cycle for the script's cycles
 * and sets up the pacer, frame writer and status file the settings ask for. connect starts the
 * live session, fly runs the script with an observer that writes the status and frames, advance
 * runs clock-paced cycles for a view, and land kills the gauges and finishes the session. Every
 * cycle goes through run_cycle.
 */
#include "flight.h"

namespace host {

Flight::Flight(FlightSettings settings)
    : settings_(std::move(settings)),
      runner_(layout_, [this] { cycle(); }, settings_.module_folder, settings_.files_folder) {
    if (settings_.rate_hz > 0)
        pacer_.emplace(settings_.rate_hz, settings_.clock ? *settings_.clock : steady_pacer_clock());
    if (!settings_.frames_folder.empty()) frames_.emplace(settings_.frames_folder);
    if (!settings_.status_path.empty()) status_.emplace(settings_.status_path);
    // The gauges start on the feed's values too.
    runner_.set_before_update([this](UpdateKind kind) {
        // Only the start update takes feed values here; run_cycle feeds each ordinary cycle
        // itself.
        if (kind == UpdateKind::kStart && live_) live_->before_update(kind);
    });
}

void Flight::connect(const FlightScript& script) {
    if (!settings_.live) return;
    // The options are moved into the session and the optional is emptied, so a second connect
    // returns at once.
    live_.emplace(layout_, std::move(*settings_.live));
    settings_.live.reset();
    live_->start(script);
}

void Flight::fly(const FlightScript& script, bool keep_running) {
    FlightObserver observer;
    observer.report = settings_.report;
    observer.progress = [this](long done, long total) {
        if (settings_.progress) settings_.progress(done, total);
        // During the script the status is written only when no view flies the flight; a view's
        // cycles write it from advance.
        if (!settings_.flown_by_view) write_status(done);
    };
    if (frames_)
        observer.frame = [this](int number, const std::string& label, const Step&) {
            frames_->write(layout_, number, label);
        };
    runner_.run(script, observer, keep_running);
}

void Flight::land() {
    runner_.kill_gauges();
    if (live_) live_->finish();
}

void Flight::cycle() {
    // In a flight a view flies, the script's cycles run at once, and the view's own cycles are
    // paced through advance.
    if (pacer_ && !settings_.flown_by_view) pacer_->wait();
    run_cycle();
}

int Flight::advance(const std::function<void()>& before_each) {
    // Without a pacer, one cycle runs per call; with one that finds three ticks past, three cycles
    // run, each preceded by before_each.
    const int due = pacer_ ? pacer_->take_due() : 1;
    for (int i = 0; i < due; ++i) {
        if (before_each) before_each();
        run_cycle();
    }
    advanced_ += due;
    // The status counts advanced_, the view's cycles only, rather than updates_.
    if (due > 0) write_status(advanced_);
    return due;
}

void Flight::set_zoom(int zoom) {
    // When the zoom is unchanged, no gauge is redrawn.
    if (zoom == layout_.zoom()) return;
    layout_.set_zoom(zoom);
    for (const auto& slot : layout_.slots()) slot.gauge->draw();
}

// The one update cycle: the feed's newest values over what the script or a
// key set, then every gauge's update, generate and draw.
void Flight::run_cycle() {
    if (live_) live_->before_update(UpdateKind::kCycle);
    panel_.cycle();
    ++updates_;
}

void Flight::write_status(long updates) {
    if (status_) status_->write(status_heading_ ? status_heading_() : "", layout_, updates, live());
}

}  // namespace host
