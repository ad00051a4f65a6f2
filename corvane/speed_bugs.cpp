// The speed bugs: five white reference bugs that the pilot sets with the
// mouse, and the red command bug that shows the host's command speed and
// changes it. Each bug is a needle that turns about the dial centre on the
// airspeed scale; the twelve click areas move them.
#include "corvane.h"

namespace corvane {

constinit double speed_bugs[kCommandBugSlot] = {153, 158, 164, 200, 240, 250};

namespace {

// Every click moves a bug by this many knots, and pushes a neighbour by the same.
constexpr double kStep = 1.0;
// Neighbouring reference bugs closer than this are pushed along.
constexpr double kSpacing = 2.0;

// Reference bug n moves only within (58 + 2n, 440 + 2n), both ends excluded.
constexpr double lowest_lowerable(s32 n) { return 58 + 2 * n; }
constexpr double highest_raisable(s32 n) { return 440 + 2 * n; }

// The command bug is raised only below 450 knots and lowered only above 100.
constexpr double kCommandRaiseLimit = 450;
constexpr double kCommandLowerLimit = 100;

// --- Value callbacks. ---------------------------------------------------------

// Reference bug n shows its slot as it stands.
template <s32 n>
double GAUGE_CALL speed_bug_value(GaugeVariable*) {
    return speed_bug(n);
}

// The command bug shows the host's command speed (the value of its own
// source, just refreshed), and keeps it in slot 6 for the next click.
double GAUGE_CALL command_bug_value(GaugeVariable* source) {
    speed_bug(kCommandBugSlot) = source->value;
    return speed_bug(kCommandBugSlot);
}

// --- Mouse handlers: both arguments ignored, result always 0. ----------------

template <s32 n>
u32 GAUGE_CALL speed_bug_up_handler(u32, u32) {
    raise_speed_bug(n);
    return 0;
}

template <s32 n>
u32 GAUGE_CALL speed_bug_down_handler(u32, u32) {
    lower_speed_bug(n);
    return 0;
}

// Sends the command speed in whole knots; the host adopts it as its command
// speed variable.
void send_command_speed() {
    send_key_event(kCommandSpeedKeyEvent, truncate_to_s32(speed_bug(kCommandBugSlot)));
}

// Every click sends the key event, also one that leaves the speed unchanged.
u32 GAUGE_CALL command_bug_up_handler(u32, u32) {
    if (speed_bug(kCommandBugSlot) < kCommandRaiseLimit) speed_bug(kCommandBugSlot) += kStep;
    send_command_speed();
    return 0;
}

u32 GAUGE_CALL command_bug_down_handler(u32, u32) {
    if (speed_bug(kCommandBugSlot) > kCommandLowerLimit) speed_bug(kCommandBugSlot) -= kStep;
    send_command_speed();
    return 0;
}

// --- Needles. -----------------------------------------------------------------

// Every bug needle carries a copy of the dial's scale of its own.
constinit DialScale command_bug_scale = kDialScale;
constinit DialScale speed_bug_scale[kReferenceBugCount] = {
    kDialScale, kDialScale, kDialScale, kDialScale, kDialScale,
};

// The chain below the command bug: reference bug 1, then each reference bug
// above the one before it.
constinit Element* command_bug_children[] = {&speed_bug_needle[0].element, nullptr};
constinit Element* speed_bug_children[kReferenceBugCount - 1][2] = {
    {&speed_bug_needle[1].element, nullptr},
    {&speed_bug_needle[2].element, nullptr},
    {&speed_bug_needle[3].element, nullptr},
    {&speed_bug_needle[4].element, nullptr},
};

// The one child of reference bug n's needle: the next bug's, none for bug 5.
template <s32 n>
constexpr Element** reference_bug_children() {
    if constexpr (n < kReferenceBugCount)
        return speed_bug_children[n - 1];
    else
        return nullptr;
}

// The needle of reference bug n: a white bar riding on the rim, 78 pixels out
// from the centre, following slot n; the last bug of the chain has no child.
template <s32 n>
constexpr Needle reference_bug_needle() {
    return {
        .element = {
            .kind = kNeedle,
            .image_id = 2030,
            .position = kDialCentre,
            .pivot = {-78, 5},
            .gauge = &gauge_header,
            .children = reference_bug_children<n>(),
            .failures = nullptr,
            .draw_flags = kReferenceBugDrawFlags,
        },
        .source = {.token = kNoToken},
        .value_callback = speed_bug_value<n>,
        .needle_words = {0, 0, 0, 0, 5},
        .table = speed_bug_scale[n - 1].rows,
        .table_rows = kDialScaleRows,
        .turn_limit = 6,
    };
}

}  // namespace

// The red command bug, 74 pixels out from the centre, following the host's
// command speed without a turn limit.
constinit Needle command_bug_needle = {
    .element = {
        .kind = kNeedle,
        .image_id = 2020,
        .position = kDialCentre,
        .pivot = {-74, 5},
        .gauge = &gauge_header,
        .children = command_bug_children,
        .failures = nullptr,
        .draw_flags = kOverlayDrawFlags,
    },
    .source = {.token = kCommandSpeedToken},
    .value_callback = command_bug_value,
    .needle_words = {0, 0, 0, 0, 5},
    .table = command_bug_scale.rows,
    .table_rows = kDialScaleRows,
    .turn_limit = 0,
};

constinit Needle speed_bug_needle[kReferenceBugCount] = {
    reference_bug_needle<1>(), reference_bug_needle<2>(), reference_bug_needle<3>(),
    reference_bug_needle<4>(), reference_bug_needle<5>(),
};

// --- Moving the reference bugs. -------------------------------------------------

// Raises bug n by one step unless it is at its upper limit, then walks up the
// pairs from n to 5, pushing each upper neighbour that now lies closer than
// the spacing by one step. The walk never stops early: a pushed bug may push
// the next one in turn.
void GAUGE_CALL raise_speed_bug(s32 n) {
    if (!(speed_bug(n) < highest_raisable(n))) return;
    speed_bug(n) += kStep;
    for (s32 i = n; i <= kReferenceBugCount - 1; ++i)
        if (speed_bug(i + 1) - speed_bug(i) < kSpacing) speed_bug(i + 1) += kStep;
}

// The mirror image: lowers bug n unless it is at its lower limit, then walks
// down the pairs from n to 1, pushing each lower neighbour.
void GAUGE_CALL lower_speed_bug(s32 n) {
    if (!(speed_bug(n) > lowest_lowerable(n))) return;
    speed_bug(n) -= kStep;
    for (s32 i = n; i >= 2; --i)
        if (speed_bug(i) - speed_bug(i - 1) < kSpacing) speed_bug(i - 1) -= kStep;
}

// --- Mouse areas. -----------------------------------------------------------------

namespace {

constexpr s32 kAreaWidth = 15;
constexpr s32 kAreaHeight = 20;

constexpr MouseArea click_area(s32 x, s32 y, s32 cursor, MouseHandler handler) {
    return {
        .kind = kArea,
        .box = {x, y, kAreaWidth, kAreaHeight},
        .cursor = cursor,
        .help_id = 0,
        .flags = kClickAndHoldMouseFlags,
        .event_id = 0,
        .handler = handler,
    };
}

// The pair of areas of reference bug n, in the column on the gauge's right,
// bug 1 at the top: lower on the left half, raise on the right half.
constexpr s32 kBugAreaTop[kReferenceBugCount] = {0, 35, 80, 125, 160};

template <s32 n>
constexpr MouseArea lower_area() {
    return click_area(160, kBugAreaTop[n - 1], kLowerCursor, speed_bug_down_handler<n>);
}
template <s32 n>
constexpr MouseArea raise_area() {
    return click_area(175, kBugAreaTop[n - 1], kRaiseCursor, speed_bug_up_handler<n>);
}

}  // namespace

// One region over the whole gauge holding the twelve click areas: a pair for
// each reference bug, bug 1 at the top, then the command bug's pair at the
// lower left.
constinit MouseArea bug_mouse_areas[] = {
    {.kind = kRegion, .box = {0, 0, 0, 0}, .cursor = kNoCursor},
    lower_area<1>(),
    raise_area<1>(),
    lower_area<2>(),
    raise_area<2>(),
    lower_area<3>(),
    raise_area<3>(),
    lower_area<4>(),
    raise_area<4>(),
    lower_area<5>(),
    raise_area<5>(),
    click_area(0, 145, kLowerCursor, command_bug_down_handler),
    click_area(15, 145, kRaiseCursor, command_bug_up_handler),
    {.kind = kRegionEnd, .box = {0, 0, 0, 0}, .cursor = kNoCursor},
    {.kind = kListEnd, .box = {0, 0, 0, 0}, .cursor = kNoCursor},
};

}  // namespace corvane
