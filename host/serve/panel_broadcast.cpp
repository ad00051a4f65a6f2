/*
 * Keeps the panel's picture and side lines as a fully updated browser shows them, and turns each
 * cycle into an update message or nothing. update diffs against shown_ and lines_ and brings them
 * forward; whole builds a full message from the current state, cached until the next update.
 */
#include "panel_broadcast.h"

#include <chrono>

#include "panel_messages.h"

namespace host {

namespace {

// Milliseconds since 1970 (UTC), as a browser's clock tells them.
double wall_clock_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PanelBroadcast::PanelBroadcast(const PanelLayout& layout, int rate_hz, Lines lines)
    : picture_(layout), rate_hz_(rate_hz), lines_of_(std::move(lines)) {
    // The first picture counts as already shown, so the first update carries only what gauges
    // redraw after it.
    picture_.update();
    shown_ = picture_.canvas();
    lines_ = lines_of_();
    made_ms_ = wall_clock_ms();
}

std::shared_ptr<const std::string> PanelBroadcast::update(long cycle) {
    const std::vector<PanelRect>& redrawn = picture_.update();
    const Canvas& now = picture_.canvas();
    std::vector<std::string> lines = lines_of_();
    cycle_ = cycle;
    made_ms_ = wall_clock_ms();
    whole_.reset();
    const PictureHeading heading{PictureKind::kUpdate, rate_hz_, cycle, made_ms_};
    if (now.width() != shown_.width() || now.height() != shown_.height()) {
        // A panel of another size: everyone starts again from the whole of it.
        shown_ = now;
        lines_ = std::move(lines);
        return whole();
    }
    SentLines changed;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i >= lines_.size() || lines_[i] != lines[i]) changed.emplace_back(static_cast<int>(i), lines[i]);
    if (redrawn.empty() && changed.empty() && lines.size() == lines_.size()) return nullptr;
    lines_ = std::move(lines);
    return std::make_shared<const std::string>(
        picture_message(heading, now, &shown_, redrawn, static_cast<int>(lines_.size()), changed));
}

std::shared_ptr<const std::string> PanelBroadcast::whole() {
    if (!whole_) {
        SentLines all;
        for (std::size_t i = 0; i < lines_.size(); ++i) all.emplace_back(static_cast<int>(i), lines_[i]);
        const Canvas& now = picture_.canvas();
        whole_ = std::make_shared<const std::string>(
            picture_message({PictureKind::kWhole, rate_hz_, cycle_, made_ms_}, now, nullptr,
                            {{0, 0, now.width(), now.height()}}, static_cast<int>(lines_.size()), all));
    }
    return whole_;
}

}  // namespace host
