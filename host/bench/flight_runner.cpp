/*
 * Plays a flight script in two passes. First each step's check runs, then each step's run. The
 * gauges start on the first step whose type asks for them. cycle is what steps call for each
 * update: it runs the owner's update_cycle_, counts the update, reports progress and emits frames
 * at the interval set by record_every. observer_ points at the caller's observer only while run is
 * executing.
 */
#include "flight_runner.h"

#include "file_system.h"
#include "interruption.h"
#include "panel.h"
#include "panel_layout.h"
#include "script_steps.h"

namespace host {

namespace {

// For example, "\x", "/x" and "C:x" count as absolute, but "gauges\a.gau" does not.
bool is_absolute(const std::string& path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

}  // namespace

FlightRunner::FlightRunner(PanelLayout& layout, UpdateCycle update_cycle, std::string module_folder,
                           std::string files_folder)
    : layout_(layout),
      update_cycle_(std::move(update_cycle)),
      module_folder_(std::move(module_folder)),
      files_folder_(files_folder.empty() ? current_folder() : std::move(files_folder)) {}

Panel& FlightRunner::panel() const { return layout_.panel(); }

std::string FlightRunner::file_path(const std::string& path) const {
    return full_path(is_absolute(path) ? path : files_folder_ + "\\" + path);
}

std::string FlightRunner::module_path(const std::string& module) const {
    // "mods/Corvane.gau" goes straight to file_path. "Corvane.gau" is looked for in the files
    // folder, then in the module folder.
    if (is_absolute(module) || module.find_first_of("/\\") != std::string::npos) return file_path(module);
    const std::string here = file_path(module);
    // With no module folder, the files-folder path is returned even if no file is there.
    if (is_file(here) || module_folder_.empty()) return here;
    return module_folder_ + "/" + module;
}

void FlightRunner::run(const FlightScript& script, const FlightObserver& observer, bool keep_running) {
    // The observer is the caller's for this run only.
    struct ObserverInUse {
        const FlightObserver*& slot;
        ~ObserverInUse() { slot = nullptr; }
    } in_use{observer_ = &observer};
    for (const auto& step : script.steps) {
        const StepType& type = step_type(step.kind);
        try {
            if (type.check) type.check(*this, step);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& error) {
            throw ScriptError(script.where(step.line), error.what());
        }
    }
    // Counts updates from earlier runs too, so progress continues from them.
    total_updates_ = updates_done_ + script.total_updates();
    // Kept so an error while killing the gauges at the end can name the last step's line.
    int last_line = 0;
    try {
        for (const auto& step : script.steps) {
            last_line = step.line;
            stop_if_interrupted();
            const StepType& type = step_type(step.kind);
            try {
                if (type.starts_gauges) start_gauges();
                type.run(*this, step);
            } catch (const ScriptError&) {
                throw;
            } catch (const Interrupted&) {
                throw;
            } catch (const std::exception& error) {
                throw ScriptError(script.where(step.line), error.what());
            }
            if (observer.after_step) observer.after_step(step);
        }
    } catch (const Interrupted&) {
        // Ended as at the end of a flight: a gauge keeps its settings.
        kill_gauges();
        throw;
    }
    try {
        if (!keep_running) kill_gauges();
    } catch (const std::exception& error) {
        throw ScriptError(script.where(last_line), std::string("at the end of the flight: ") + error.what());
    }
}

void FlightRunner::start_gauges() {
    if (started_) return;
    if (layout_.slots().empty()) throw HostError("no gauge is placed on the panel (a script places one with 'place')");
    // Runs before the gauges start, so their first update sees a live feed's values.
    if (before_update_) before_update_(UpdateKind::kStart);
    for (const auto& slot : layout_.slots()) slot.gauge->start();
    layout_.arrange();
    started_ = true;
}

void FlightRunner::kill_gauges() {
    if (!started_) return;
    // Cleared first: if a kill throws, the remaining gauges are not killed, and a second call does
    // nothing.
    started_ = false;
    for (const auto& slot : layout_.slots())
        if (slot.gauge->installed()) slot.gauge->kill();
}

void FlightRunner::cycle(const Step& step) {
    stop_if_interrupted();
    if (before_update_) before_update_(UpdateKind::kCycle);
    update_cycle_();
    ++updates_done_;
    if (observer_ && observer_->progress) observer_->progress(updates_done_, total_updates_);
    // With record_every(3), frames come after cycles 3, 6, 9 and so on; the count restarts at each
    // record_every call.
    if (record_every_ > 0 && ++updates_since_frame_ == record_every_) {
        updates_since_frame_ = 0;
        write_frame("", step);
    }
}

void FlightRunner::write_frame(const std::string& label, const Step& step) {
    ++frames_written_;
    if (observer_ && observer_->frame) observer_->frame(frames_written_, label, step);
}

void FlightRunner::report(const std::string& line) const {
    if (observer_ && observer_->report) observer_->report(line);
}

}  // namespace host
