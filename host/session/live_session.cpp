#include "live_session.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "feed_error.h"
#include "feed_messages.h"
#include "number_text.h"
#include "panel.h"
#include "panel_layout.h"
#include "path_names.h"

namespace host {

LiveSession::LiveSession(PanelLayout& layout, LiveSessionOptions options)
    : layout_(layout), options_(std::move(options)), feed_(options_.endpoint, options_.map, options_.client) {
    for (const Quantity& quantity : quantities()) quantities_.emplace(quantity.name, &quantity);
}

LiveSession::~LiveSession() {
    if (listening_) layout_.panel().simulation().set_key_event_listener({});
}

void LiveSession::start(const FlightScript& script) {
    const std::string where = feed_.endpoint().text();
    if (!options_.record_path.empty()) {
        recorder_ = std::make_unique<FlightRecorder>(
            options_.record_path,
            std::vector<std::string>{
                "Flown in FlightGear at " + where + " and recorded by panelhost (feed map: " + options_.map_name + "):",
                "the values the feed delivered before each update cycle, one `update 1` a cycle, " +
                    std::to_string(options_.rate_hz) + " cycles a second.",
                "Fly it again: panelhost run " + file_name(options_.record_path),
                ""},
            script);
    }
    feed_.start();

    // The first round of answers, so that the gauges start on FlightGear's
    // values. A link lost meanwhile (FlightGear closed it, or did not
    // answer within the client's answer timeout) means it cannot be reached.
    const auto deadline = std::chrono::steady_clock::now() + options_.client.connect_timeout +
                          2 * options_.client.answer_timeout;
    std::vector<live::FeedEvent> told;  // what the first rounds tell, told once they came
    while (true) {
        live::FeedCycle cycle = feed_.poll();
        std::move(cycle.events.begin(), cycle.events.end(), std::back_inserter(told));
        cycle.events.clear();
        take(cycle);
        if (cycle.fresh) break;
        if (!cycle.connected) {
            std::string why = "the connection was lost";
            for (const live::FeedEvent& event : told)
                if (const auto* lost = std::get_if<live::LinkLost>(&event)) why = lost->reason;
            throw live::FeedError(unreachable_message(feed_.endpoint(), why));
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw live::FeedError(unreachable_message(feed_.endpoint(), "it does not answer"));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const live::FeedEvent& event : told) tell(event);
    layout_.panel().simulation().set_key_event_listener([this](const KeyEvent& event) { key_event(event); });
    listening_ = true;
}

void LiveSession::take(const live::FeedCycle& cycle) {
    for (const live::FeedEvent& event : cycle.events) tell(event);
    connected_ = cycle.connected;
    if (cycle.fresh) ++fresh_rounds_;
}

void LiveSession::tell(const live::FeedEvent& event) {
    if (const auto* lost = std::get_if<live::LinkLost>(&event)) {
        lost_reason_ = lost->reason;
        ++times_lost_;
    }
    tell(feed_message(event, feed_.endpoint()));
}

void LiveSession::before_update(UpdateKind kind) {
    const live::FeedCycle cycle = feed_.poll();
    take(cycle);
    Panel& panel = layout_.panel();
    std::vector<NamedValue> values;
    values.reserve(cycle.values.size());
    for (const live::QuantityValue& value : cycle.values) {
        // Every name the feed gives is one of the table's: the map was read
        // against it (fed_quantities.h), and max_speed is one of its own.
        const Quantity& quantity = *quantities_.at(value.quantity);
        if (!fits(quantity, value.value)) continue;
        quantity.write(panel, value.value);
        values.push_back({value.quantity, value.value});
    }
    if (recorder_) recorder_->record(kind, values, panel.simulation().failures());
    if (kind == UpdateKind::kCycle) ++updates_;
}

bool LiveSession::fits(const Quantity& quantity, double value) {
    if (quantity.raw_value(value)) {
        too_large_.erase(quantity.name);
        return true;
    }
    // Dropped like an answer that is no finite number: the quantity keeps
    // its value, the panel never holds an infinity, and a recording never
    // holds a value its replay would refuse. Told once, until it fits again.
    if (too_large_.insert(quantity.name).second) {
        tell("feed: " + quantity.too_large(shortest_decimal(value)) + ": dropped (" + quantity.name +
             " keeps its value)");
    }
    return false;
}

void LiveSession::finish() {
    if (!recorder_) return;
    recorder_->finish({"", std::to_string(recorder_->cycles()) + " update cycles; " + std::to_string(fresh_rounds_) +
                               " fresh rounds of the feed; the feed was lost " + std::to_string(times_lost_) +
                               (times_lost_ == 1 ? " time." : " times.")});
    recorder_.reset();
}

void LiveSession::key_event(const KeyEvent& event) {
    // Heard inside a gauge's handler: nothing may be thrown back into it.
    try {
        if (event.event_id != gauge::kCommandSpeedKeyEvent) return;
        if (!feed_.map().find("command_speed")) {
            if (!told_command_speed_unfed_)
                tell("feed: the feed map does not feed command_speed: the command speed the gauge sets stays in "
                     "the panel host");
            told_command_speed_unfed_ = true;
            return;
        }
        feed_.set("command_speed", event.value);
    } catch (const std::exception& error) {
        tell(error.what());
    }
}

void LiveSession::tell(const std::string& message) {
    messages_.push_back(message);
    while (messages_.size() > kKeptMessages) messages_.pop_front();
    if (options_.tell) {
        try {
            options_.tell(message);
        } catch (...) {
            // The message stays in messages() for the window and the status.
        }
    }
}

std::string LiveSession::state() const { return link_state(feed_.endpoint(), connected_, lost_reason_); }

void LiveSession::check_delivered() const {
    if (feed_.delivered()) return;
    throw live::FeedError("feed: FlightGear at " + feed_.endpoint().text() + " gave no usable value in " +
                          std::to_string(fresh_rounds_) + (fresh_rounds_ == 1 ? " round" : " rounds") +
                          " of answers (each answer was empty, not a number or not finite): the gauges never "
                          "showed its values");
}

std::string LiveSession::status() const {
    std::string text = state() + "\n";
    text += "feed_rounds " + std::to_string(fresh_rounds_) + "\n";
    text += "feed_lost " + std::to_string(times_lost_) + "\n";
    for (const std::string& message : messages_) text += "message " + message + "\n";
    return text;
}

}  // namespace host
