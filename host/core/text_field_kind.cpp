// A text field: its box with the text its callback last wrote, drawn as
// text_drawing.h describes. While the tree is installed, its record's `text`
// points at a buffer in its state, followed by a guard zone the callback must
// leave untouched.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "element_drawing.h"
#include "element_kinds.h"
#include "host_error.h"
#include "text_drawing.h"

namespace host {

namespace {

void install(ElementState& state, void*, const std::string& gauge_name) {
    if (!state.text_field().text_callback)
        throw HostError(element_place(gauge_name, *state.element) + ": text field has no text callback");
}

void attach(ElementState& state) {
    state.text_buffer.fill(0);
    std::fill(state.text_buffer.begin() + kTextBufferSize, state.text_buffer.end(), kTextGuardByte);
}

void update(ElementState& state, const SimulationState& simulation, const std::string& gauge_name) {
    auto& field = state.text_field();
    for (auto& source : field.sources) refresh(source, simulation);
    field.text = state.text_buffer.data();
    state.text_result = field.text_callback(field.sources[0].value);
    const auto* guard = state.text_buffer.data() + kTextBufferSize;
    if (std::any_of(guard, guard + kTextGuardSize,
                    [](char c) { return static_cast<std::uint8_t>(c) != kTextGuardByte; }))
        throw HostError(element_place(gauge_name, *state.element) + ": text callback wrote past the end of its " +
                        std::to_string(kTextBufferSize) + "-byte buffer");
    if (std::memchr(state.text_buffer.data(), 0, kTextBufferSize) == nullptr)
        throw HostError(element_place(gauge_name, *state.element) +
                        ": text callback left its text without a terminating NUL");
}

void detach(ElementState& state) { state.text_field().text = nullptr; }

void draw_plain(Canvas& canvas, const ElementState& state, int zoom) {
    const gauge::TextField& field = state.text_field();
    const std::shared_ptr<const Canvas> drawn = text_field_box(field, state.text(), zoom);
    if (!drawn) return;
    const Canvas& box = *drawn;
    const bool transparent = black_is_transparent(field.element);
    const int left = field.element.position.x * zoom;
    const int top = field.element.position.y * zoom;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const Rgb colour = box.at(x, y);
            if (transparent && colour.is_black()) continue;
            if (canvas.contains(left + x, top + y)) canvas.set(left + x, top + y, colour);
        }
}

// Its own look: everything that goes into drawing its box, its text and its
// style (size, colours, font, format) alike, so that a gauge that changes a
// field's colour alone sees it drawn again. As last taken: the drawn box.
class TextFieldDrawing final : public ElementDrawing {
public:
    using ElementDrawing::ElementDrawing;

private:
    bool take_own_look(const ElementState& state, int zoom) override {
        text_box_key(state.text_field(), state.text(), zoom, new_key_);
        if (new_key_ == key_) return false;
        key_.swap(new_key_);
        return true;
    }

    void follow_look(const ElementState& state, int zoom, int, int, Footprint& footprint) override {
        const gauge::Element& element = *state.element;
        box_ = text_field_box(state.text_field(), state.text(), zoom);
        if (box_) footprint.rect = {element.position.x * zoom, element.position.y * zoom, box_->width(), box_->height()};
    }

    void draw_shown(Canvas& canvas, const CanvasRegion& region, const ElementState&, int,
                    bool) const override {
        const CanvasRect& rect = footprint().rect;
        const bool transparent = black_transparent();
        for_each_row(region, [&](int y, const std::vector<Span>& wanted) {
            const Rgb* source = box_->row(y - rect.y);
            Rgb* target = canvas.row(y);
            for_each_overlap(wanted, {rect.x, rect.x + rect.width}, [&](int from, int to) {
                if (!transparent) {
                    std::memcpy(target + from, source + (from - rect.x), (to - from) * sizeof(Rgb));
                    return;
                }
                for (int x = from; x < to; ++x)
                    if (!source[x - rect.x].is_black()) target[x] = source[x - rect.x];
            });
        });
    }

    std::string key_;
    std::string new_key_;  // room for the look being taken
    std::shared_ptr<const Canvas> box_;
};

}  // namespace

extern const ElementKind kTextFieldKind = {
    .kind = gauge::kTextField, .name = "text field",
    .install = install, .attach = attach, .update = update, .detach = detach,
    .draw = draw_plain, .fast_drawing = fast_drawing_of<TextFieldDrawing>};

}  // namespace host
