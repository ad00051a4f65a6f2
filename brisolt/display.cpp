// The engine display's fourteen text fields and twelve bars.
//
// The three engine families are written once each and built per engine from
// the engine's number: column k of the display shows engine k, in the same
// place in every row, from the host variables of that engine.
#include "brisolt.h"

namespace brisolt {

namespace {

// Left edges of the four bar columns, engine 1 to 4; each bar is 10 pixels
// wide and 40 high.
constexpr s32 column_x[kEngineCount] = {25, 64, 104, 143};

// Top edges of the three rows of bars.
constexpr s32 n1_row_y = 20;
constexpr s32 fuel_flow_row_y = 81;
constexpr s32 n2_row_y = 142;

// N1 and N2 bars are full at 109.998 % (18022 / 16384), fuel-flow bars at
// 1200 pounds per hour.
constexpr double percent_bar_full = 18022.0;
constexpr double fuel_flow_bar_full = 1200.0;

constexpr u32 text_white = 0x00FFFFFF;
constexpr u32 text_dark_blue = 0x003E2B0D;
constexpr u32 text_yellow = 0x0000FFFF;

constexpr TextField readout(Point position, s32 box_width, s32 box_height, u32 max_length, u32 token,
                            TextCallback callback, Element** children) {
    return {
        .element = {
            .kind = kTextField,
            .image_id = -1,
            .position = position,
            .pivot = {0, 0},
            .gauge = &gauge_header,
            .children = children,
            .failures = nullptr,
            .draw_flags = kTextDrawFlags,
        },
        .sources = {{.token = token}, {.token = kNoToken}, {.token = kTextFieldThirdSourceToken}},
        .text_callback = callback,
        .text = nullptr,
        .box_width = box_width,
        .box_height = box_height,
        .colors = {text_white, text_dark_blue, text_yellow},
        .font_face = "Courier New",
        .font_weight = 400,
        .font_charset = 1,
        .text_format = kTextCentre | kTextVerticalCentre | kTextSingleLine,
        .max_length = max_length,
    };
}

constexpr MovingImage bar(Point position, u32 token, double max_y) {
    return {
        .element = {
            .kind = kMovingImage,
            .image_id = 8192,
            .position = position,
            .pivot = {0, 0},
            .gauge = &gauge_header,
            .children = nullptr,
            .failures = nullptr,
            .draw_flags = kOverlayDrawFlags,
        },
        .source_x = {.token = kNoToken},
        .callback_x = nullptr,
        .min_x = 0.0,
        .max_x = 0.0,
        .source_y = {.token = token},
        .callback_y = nullptr,
        .min_y = 0.0,
        .max_y = max_y,
    };
}

// The twelve bars, children of n1_readout[0]: N1, fuel-flow, N2 rows, each
// from engine 1 to 4.
Element* engine_bars[] = {
    &n1_bar[0].element,        &n1_bar[1].element,        &n1_bar[2].element,        &n1_bar[3].element,
    &fuel_flow_bar[0].element, &fuel_flow_bar[1].element, &fuel_flow_bar[2].element, &fuel_flow_bar[3].element,
    &n2_bar[0].element,        &n2_bar[1].element,        &n2_bar[2].element,        &n2_bar[3].element,
    nullptr,
};
static_assert(sizeof(engine_bars) / sizeof(engine_bars[0]) == 3 * kEngineCount + 1);

// Each engine readout is centred over its bar: the N1 readout above the N1
// bar, the fuel-flow readout between the N1 and fuel-flow rows, the N2
// readout between the fuel-flow and N2 rows.
template <int engine>
constexpr TextField n1_field() {
    return readout({column_x[engine - 1] - 10, 2}, 30, 15, 3, engine_n1_token(engine), n1_text<engine>,
                   engine == 1 ? engine_bars : nullptr);
}

template <int engine>
constexpr TextField fuel_flow_field() {
    return readout({column_x[engine - 1] - 12, 63}, 34, 16, 4, engine_fuel_flow_token(engine),
                   fuel_flow_text<engine>, nullptr);
}

template <int engine>
constexpr TextField n2_field() {
    return readout({column_x[engine - 1] - 10, 124}, 30, 15, 3, engine_n2_token(engine), n2_text<engine>, nullptr);
}

template <int engine>
constexpr MovingImage n1_bar_of() {
    return bar({column_x[engine - 1], n1_row_y}, engine_n1_token(engine), percent_bar_full);
}

template <int engine>
constexpr MovingImage fuel_flow_bar_of() {
    return bar({column_x[engine - 1], fuel_flow_row_y}, engine_fuel_flow_token(engine), fuel_flow_bar_full);
}

template <int engine>
constexpr MovingImage n2_bar_of() {
    return bar({column_x[engine - 1], n2_row_y}, engine_n2_token(engine), percent_bar_full);
}

}  // namespace

constinit TextField n1_readout[kEngineCount] = {n1_field<1>(), n1_field<2>(), n1_field<3>(), n1_field<4>()};
constinit TextField fuel_flow_readout[kEngineCount] = {fuel_flow_field<1>(), fuel_flow_field<2>(),
                                                       fuel_flow_field<3>(), fuel_flow_field<4>()};
constinit TextField n2_readout[kEngineCount] = {n2_field<1>(), n2_field<2>(), n2_field<3>(), n2_field<4>()};

// The two whole-aircraft readouts, centred on the gauge between the labels
// of their lines; both are fed the total fuel.
constinit TextField total_fuel_readout =
    readout({64, 192}, 50, 15, 5, kTotalFuelToken, total_fuel_text, nullptr);
constinit TextField endurance_readout =
    readout({64, 214}, 50, 15, 5, kTotalFuelToken, endurance_text, nullptr);

constinit MovingImage n1_bar[kEngineCount] = {n1_bar_of<1>(), n1_bar_of<2>(), n1_bar_of<3>(), n1_bar_of<4>()};
constinit MovingImage fuel_flow_bar[kEngineCount] = {fuel_flow_bar_of<1>(), fuel_flow_bar_of<2>(),
                                                     fuel_flow_bar_of<3>(), fuel_flow_bar_of<4>()};
constinit MovingImage n2_bar[kEngineCount] = {n2_bar_of<1>(), n2_bar_of<2>(), n2_bar_of<3>(), n2_bar_of<4>()};

}  // namespace brisolt
