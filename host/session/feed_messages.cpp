/*
 * Puts the live feed's events into words: a lost or resumed link through the endpoint's text, and
 * a property warning by how the server's answer failed. Text from outside passes through
 * quoted_answer or escaped before it is joined into a line.
 */
#include "feed_messages.h"

#include "escaped_text.h"
#include "message_text.h"

namespace host {

namespace {

std::string warning_message(const live::PropertyWarning& warning) {
    const std::string keeps = " (" + warning.quantity + " keeps its value)";
    switch (warning.kind) {
        case live::AnswerKind::empty:
            return "feed: no value at " + warning.path + keeps;
        case live::AnswerKind::not_number:
            return "feed: " + warning.path + " answers " + quoted_answer(warning.answer) + ", not a number" + keeps;
        case live::AnswerKind::not_finite:
            return "feed: " + warning.path + " answers " + quoted_answer(warning.answer) +
                   ", not a finite number: dropped" + keeps;
        case live::AnswerKind::number:
            break;
    }
    // Reached only for a number answer, which has no wording of its own beyond the answer and what
    // keeps its value.
    return "feed: " + warning.path + " answers " + quoted_answer(warning.answer) + keeps;
}

}  // namespace

std::string feed_message(const live::FeedEvent& event, const live::Endpoint& endpoint) {
    // After the lost and resumed cases are tested, the remaining alternative is taken as a
    // property warning.
    if (const auto* lost = std::get_if<live::LinkLost>(&event)) return link_state(endpoint, false, lost->reason);
    if (std::holds_alternative<live::LinkResumed>(event)) return "feed resumed: " + endpoint.text();
    return warning_message(std::get<live::PropertyWarning>(event));
}

std::string unreachable_message(const live::Endpoint& endpoint, const std::string& reason) {
    return "cannot reach FlightGear at " + endpoint.text() + ": " + escaped(reason);
}

std::string link_state(const live::Endpoint& endpoint, bool connected, const std::string& lost_reason) {
    if (connected) return "feed connected: " + endpoint.text();
    // An empty reason means none has been given yet, so the line ends after the endpoint.
    if (lost_reason.empty()) return "feed lost: " + endpoint.text();
    return "feed lost: " + endpoint.text() + ": " + escaped(lost_reason);
}

}  // namespace host
