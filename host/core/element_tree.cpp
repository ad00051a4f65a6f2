#include "element_tree.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host_error.h"
#include "meanings.h"
#include "needle_motion.h"
#include "simulation_state.h"

namespace host {

namespace {

constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxElements = 4096;
constexpr std::uint32_t kImageRecordTag = 0x474D4942;  // "BIMG"

void refresh(gauge::GaugeVariable& variable, const SimulationState& simulation) {
    if (variable.token != gauge::kNoToken) variable.value = simulation.value(variable.token);
}

const char* kind_name(gauge::u32 kind) {
    switch (kind) {
        case gauge::kStaticImage: return "static image";
        case gauge::kNeedle: return "needle";
        case gauge::kTextField: return "text field";
        case gauge::kMovingImage: return "moving image";
        default: return "element of unknown kind";
    }
}

}  // namespace

ElementTree::ElementTree(gauge::Element* root, void* module_handle, const std::string& gauge_name)
    : root_(root), gauge_name_(gauge_name) {
    if (!root) throw HostError(gauge_name + ": install_elements was given no root element");
    if (root->kind != gauge::kStaticImage)
        throw HostError(gauge_name + ": the root element is not a static image");
    add(root, nullptr, 0, module_handle);
    width_ = elements_.front().image.width();
    height_ = elements_.front().image.height();
}

std::string ElementTree::where(const gauge::Element* element) const {
    std::string text = gauge_name_ + ", " + kind_name(element->kind);
    if (element->image_id >= 0) text += " with bitmap " + std::to_string(element->image_id);
    text += " at (" + std::to_string(element->position.x) + ", " + std::to_string(element->position.y) + ")";
    return text;
}

void ElementTree::add(gauge::Element* element, gauge::Element* parent, int depth, void* module_handle) {
    if (depth > kMaxDepth || elements_.size() >= kMaxElements)
        throw HostError(gauge_name_ + ": the element tree is too deep or too large (a cycle?)");
    for (const auto& known : elements_)
        if (known.element == element) throw HostError(where(element) + ": element appears twice in the tree");

    ElementState state;
    state.element = element;
    state.parent = parent;
    state.depth = depth;
    switch (element->kind) {
        case gauge::kStaticImage:
            state.image = Bitmap::load_resource(module_handle, element->image_id);
            break;
        case gauge::kNeedle: {
            state.image = Bitmap::load_resource(module_handle, element->image_id);
            auto& needle = *reinterpret_cast<gauge::Needle*>(element);
            if (!needle.table || needle.table_rows < 2)
                throw HostError(where(element) + ": needle has no nonlinearity table of two rows or more");
            state.needle_scale.emplace(needle);
            state.needle_angle = state.needle_scale->rest_angle();
            break;
        }
        case gauge::kMovingImage:
            state.image = Bitmap::load_resource(module_handle, element->image_id);
            state.mask = Bitmap::load_resource(module_handle, element->image_id + 3);
            break;
        case gauge::kTextField: {
            auto& field = *reinterpret_cast<gauge::TextField*>(element);
            if (!field.text_callback) throw HostError(where(element) + ": text field has no text callback");
            break;
        }
        default:
            throw HostError(where(element) + ": unknown element kind " + std::to_string(element->kind));
    }
    if (element->gauge == nullptr) throw HostError(where(element) + ": element names no gauge header");
    elements_.push_back(std::move(state));

    // The static image's record and the text field's buffer live in the
    // state, whose address is final only once the whole tree is walked.
    if (element->children)
        for (gauge::Element** child = element->children; *child; ++child)
            add(*child, element, depth + 1, module_handle);

    if (depth == 0) {
        for (auto& installed : elements_) {
            if (installed.element->kind == gauge::kStaticImage) {
                installed.image_record = {kImageRecordTag, installed.image.width(), installed.image.height()};
                installed.static_image().image = &installed.image_record;
            } else if (installed.element->kind == gauge::kTextField) {
                installed.text_buffer.fill(0);
                std::fill(installed.text_buffer.begin() + kTextBufferSize, installed.text_buffer.end(),
                          kTextGuardByte);
            }
        }
    }
}

ElementState& ElementTree::state_of(const gauge::Element* element) {
    for (auto& state : elements_)
        if (state.element == element) return state;
    throw HostError(gauge_name_ + ": element is not part of the installed tree");
}

void ElementTree::update(const SimulationState& simulation) {
    for (auto& state : elements_) {
        gauge::Element* element = state.element;
        if (simulation.failures().freezes(*element)) continue;  // a failed instrument stays where it stood
        switch (element->kind) {
            case gauge::kStaticImage:
                break;
            case gauge::kNeedle: {
                auto& needle = state.needle();
                refresh(needle.source, simulation);
                state.needle_value =
                    needle.value_callback ? needle.value_callback(&needle.source) : needle.source.value;
                state.needle_angle = turn_toward(state.needle_angle, state.needle_scale->angle_of(state.needle_value),
                                                 needle.turn_limit);
                break;
            }
            case gauge::kMovingImage: {
                auto& strip = state.moving_image();
                refresh(strip.source_x, simulation);
                refresh(strip.source_y, simulation);
                // An axis callback is handed its moving image's address.
                const auto address = static_cast<gauge::u32>(reinterpret_cast<std::uintptr_t>(element));
                state.x_value = strip.callback_x ? strip.callback_x(address) : strip.source_x.value;
                state.y_value = strip.callback_y ? strip.callback_y(address) : strip.source_y.value;
                break;
            }
            case gauge::kTextField: {
                auto& field = state.text_field();
                for (auto& source : field.sources) refresh(source, simulation);
                field.text = state.text_buffer.data();
                state.text_result = field.text_callback(field.sources[0].value);
                const auto* guard = state.text_buffer.data() + kTextBufferSize;
                if (std::any_of(guard, guard + kTextGuardSize,
                                [](char c) { return static_cast<std::uint8_t>(c) != kTextGuardByte; }))
                    throw HostError(where(element) + ": text callback wrote past the end of its " +
                                    std::to_string(kTextBufferSize) + "-byte buffer");
                if (std::memchr(state.text_buffer.data(), 0, kTextBufferSize) == nullptr)
                    throw HostError(where(element) + ": text callback left its text without a terminating NUL");
                break;
            }
            default:
                break;
        }
        state.evaluated = true;
    }
}

void ElementTree::kill() {
    for (auto& state : elements_) {
        if (state.element->kind == gauge::kStaticImage) state.static_image().image = nullptr;
        if (state.element->kind == gauge::kTextField) state.text_field().text = nullptr;
    }
}

}  // namespace host
