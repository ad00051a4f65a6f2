// Records that a gauge module shares with the panel host.
//
// Every record here is read, and partly written, by the host, so each layout
// is fixed to the byte: 32-bit little-endian words, 32-bit addresses, IEEE
// doubles, fields end to end on 4-byte boundaries (a double may therefore sit
// at an offset that is a multiple of 4 but not of 8). The static_asserts below
// pin every named offset and every size; a slip fails the build.
//
// What the numbers stored in these records mean (tokens, draw flags, mouse
// flags, failure keys) is named in meanings.h; the services a gauge calls
// are in panel_services.h.
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(_WIN32) || UINTPTR_MAX != 0xFFFFFFFFu
#error "gauge records are laid out for 32-bit Windows"
#endif

#define GAUGE_CALL __stdcall

namespace gauge {

using u32 = std::uint32_t;
using s32 = std::int32_t;

struct GaugeHeader;
struct Element;
struct GaugeVariable;

// Routine types, all removing their own arguments (stdcall). When the host
// calls each routine of the header: GaugeHeader below.
using Routine = void(GAUGE_CALL*)();
using QueryRoutine = u32(GAUGE_CALL*)();
using InstallRoutine = void(GAUGE_CALL*)(u32 module_handle);
using GenerateRoutine = void(GAUGE_CALL*)(u32 phase);
// Callbacks of the elements: the host calls them while it updates the tree
// (inside update_elements). They read their argument and the gauge's own
// data, return the value to show, and call no service.
//   A needle's: its own `source` record, value just refreshed by the host.
using NeedleValueCallback = double(GAUGE_CALL*)(GaugeVariable* source);
//   A moving image's x or y axis: an argument of the host's to be ignored.
using AxisCallback = double(GAUGE_CALL*)(u32 unused);
//   A text field's: its first source's value; writes a NUL-terminated text
//   into the field's `text` buffer and returns the number it formatted.
using TextCallback = double(GAUGE_CALL*)(double value);
// A mouse area's handler: two words of the host's, result 0.
using MouseHandler = u32(GAUGE_CALL*)(u32 first, u32 second);

#pragma pack(push, 4)

struct Point {
    s32 x;
    s32 y;
};

// A host variable as the gauge holds it: the host binds it to `token` (or to
// a name, with token 0) and keeps `value` up to date.
struct GaugeVariable {
    u32 token;
    u32 reserved0[2];
    double value;
    double reserved1;
};

enum ElementKind : u32 {
    kStaticImage = 0,
    kNeedle = 1,
    kTextField = 2,
    kMovingImage = 5,
};

// One row of an element's failure list (kAirspeedIndicatorFailure with
// kFreezeAction, ...); a row of three zeros ends the list. Only the host
// reads it.
struct FailureRecord {
    u32 key;
    u32 action;
    u32 reserved;
};

// The common header of every element.
struct Element {
    ElementKind kind;
    s32 image_id;
    Point position;
    s32 reserved0[2];
    Point pivot;
    GaugeHeader* gauge;
    void* reserved1;
    Element** children;
    FailureRecord* failures;
    u32 draw_flags;  // kDrawBlackTransparent, kHiddenFlag, ... (meanings.h)
    u32 reserved2[2];
};

struct StaticImage {
    Element element;
    // 0 in the image; the host's record of the loaded bitmap from install on.
    // Bytes 4 on of that record hold the image's size.
    void* image;
    u32 reserved[4];
};

struct NonlinearityPoint {
    s32 x;
    s32 y;
    double value;
    double reserved;
};

struct Needle {
    Element element;
    GaugeVariable source;
    NeedleValueCallback value_callback;
    u32 needle_words[5];
    NonlinearityPoint* table;
    u32 table_rows;
    u32 turn_limit;
    u32 reserved[25];
};

struct MovingImage {
    Element element;
    GaugeVariable source_x;
    AxisCallback callback_x;
    double min_x;
    double max_x;
    u32 reserved_x;
    GaugeVariable source_y;
    AxisCallback callback_y;
    double min_y;
    double max_y;
    u32 reserved_y;
    u32 reserved[20];
};

struct TextField {
    Element element;
    GaugeVariable sources[3];
    u32 reserved0[9];
    TextCallback text_callback;
    char* text;
    u32 reserved1;
    s32 box_width;
    s32 box_height;
    u32 reserved2[2];
    u32 colors[3];
    u32 reserved3[7];
    char font_face[32];
    u32 font_weight;
    u32 font_charset;
    u32 text_format;
    u32 max_length;
    u32 reserved4[4];
};

enum MouseAreaKind : u32 {
    kListEnd = 0,
    kRegion = 1,
    kArea = 2,
    kRegionEnd = 3,
};

struct Box {
    s32 x;
    s32 y;
    s32 width;
    s32 height;
};

// One row of a gauge's mouse list. Regions nest; an area's handler is called
// for a click inside its box, from register_mouse_areas in install until
// unregister_mouse_areas in kill, between other routines. A handler changes
// the gauge's own data or sends a key event (send_key_event) and returns 0.
struct MouseArea {
    MouseAreaKind kind;
    Box box;
    s32 cursor;     // kNoCursor, kRaiseCursor, kLowerCursor
    u32 help_id;
    u32 flags;      // kClickAndHoldMouseFlags on a click area, 0 on other rows
    u32 event_id;
    MouseHandler handler;
    u32 reserved;
};

// The one gauge of a module: its name, its element tree and the seven
// routines through which the host drives it. This is the gauge author's
// contract with the host.
//
// Before the first routine the module has been loaded (its start-up has set
// the x87 unit to double precision) and the host has stored its service
// table in the module's ImportTable. The host then calls install once,
// initialize once, then update, generate and draw as often and in whatever
// order it likes, with mouse handlers between them, and kill last. A kill
// may be followed by a new install on the same loaded module; no routine
// resets the module's static data, so that cycle starts from what the last
// one left. Routines, callbacks and handlers are called one at a time, never
// from two threads, and each removes its own arguments (stdcall).
//
// A routine calls services only through the forwarders of panel_services.h,
// and only those its slot below allows.
struct GaugeHeader {
    u32 version;         // kGaugeHeaderVersion
    const char* name;    // the gauge's name, by which the host places it: the module's file name
    Element** elements;  // the address of the variable holding the root element
    // Any time, also before install: returns query_elements(root) unchanged.
    QueryRoutine query;
    // Once, first. Installs the element tree with the module handle, so the
    // host loads the bitmaps and fills the background's `image` record; then
    // installs (with the background's image size) and registers the mouse
    // list, and binds standalone variables by token (initialize_variable).
    // Files the gauge keeps are read here, before the tree is installed.
    InstallRoutine install;
    // Once, after install. Binds variables by name (bind_named_variable),
    // then initializes the element tree (initialize_elements).
    Routine initialize;
    // Often. May read variables (look_up_variable) and change the gauge's own
    // data, such as an element's kHiddenFlag, then has the host update the
    // tree (update_elements): during that call the host reads the elements'
    // variables and calls every value, axis and text callback.
    Routine update;
    // Often: generate_elements(root, phase), the phase passed on unchanged.
    GenerateRoutine generate;
    // Often, whatever the gauge's state: plot_elements(root), which draws the
    // tree, children over parents, hidden elements left out.
    Routine draw;
    // Last. May read variables and write the gauge's files, then unregisters
    // the mouse list (no handler is called after it) and kills the tree.
    Routine kill;
    u32 reserved0;
    u32 default_width_mm;  // the gauge's default width on the panel
    u32 reserved1[10];
};

struct Linkage {
    u32 module_id;
    Routine init;
    Routine deinit;
    u32 flags;
    u32 priority;
    u32 version;
    GaugeHeader* gauges[2];
};

struct ImportEntry {
    u32 id;
    void* address;
};

struct ImportTable {
    ImportEntry entries[2];
};

#pragma pack(pop)

// Values every module stores in its frame records.
constexpr u32 kGaugeHeaderVersion = 610;
constexpr u32 kLinkageModuleId = 0x13;
constexpr u32 kPanelServicesImportId = 0x0F;

// Text-field constants shared by every text field.
constexpr u32 kTextCentre = 0x01;
constexpr u32 kTextVerticalCentre = 0x04;
constexpr u32 kTextSingleLine = 0x20;

static_assert(sizeof(Point) == 8);

static_assert(sizeof(GaugeVariable) == 28);
static_assert(offsetof(GaugeVariable, token) == 0);
static_assert(offsetof(GaugeVariable, value) == 12);
static_assert(offsetof(GaugeVariable, reserved1) == 20);

static_assert(sizeof(FailureRecord) == 12);
static_assert(offsetof(FailureRecord, key) == 0);
static_assert(offsetof(FailureRecord, action) == 4);

static_assert(sizeof(Element) == 60);
static_assert(offsetof(Element, kind) == 0);
static_assert(offsetof(Element, image_id) == 4);
static_assert(offsetof(Element, position) == 8);
static_assert(offsetof(Element, reserved0) == 16);
static_assert(offsetof(Element, pivot) == 24);
static_assert(offsetof(Element, gauge) == 32);
static_assert(offsetof(Element, reserved1) == 36);
static_assert(offsetof(Element, children) == 40);
static_assert(offsetof(Element, failures) == 44);
static_assert(offsetof(Element, draw_flags) == 48);
static_assert(offsetof(Element, reserved2) == 52);

static_assert(sizeof(StaticImage) == 80);
static_assert(offsetof(StaticImage, image) == 60);

static_assert(sizeof(NonlinearityPoint) == 24);
static_assert(offsetof(NonlinearityPoint, x) == 0);
static_assert(offsetof(NonlinearityPoint, y) == 4);
static_assert(offsetof(NonlinearityPoint, value) == 8);
static_assert(offsetof(NonlinearityPoint, reserved) == 16);

static_assert(sizeof(Needle) == 224);
static_assert(offsetof(Needle, source) == 60);
static_assert(offsetof(Needle, value_callback) == 88);
static_assert(offsetof(Needle, needle_words) == 92);
static_assert(offsetof(Needle, table) == 112);
static_assert(offsetof(Needle, table_rows) == 116);
static_assert(offsetof(Needle, turn_limit) == 120);
static_assert(offsetof(Needle, reserved) == 124);

static_assert(sizeof(MovingImage) == 244);
static_assert(offsetof(MovingImage, source_x) == 60);
static_assert(offsetof(MovingImage, callback_x) == 88);
static_assert(offsetof(MovingImage, min_x) == 92);
static_assert(offsetof(MovingImage, max_x) == 100);
static_assert(offsetof(MovingImage, reserved_x) == 108);
static_assert(offsetof(MovingImage, source_y) == 112);
static_assert(offsetof(MovingImage, callback_y) == 140);
static_assert(offsetof(MovingImage, min_y) == 144);
static_assert(offsetof(MovingImage, max_y) == 152);
static_assert(offsetof(MovingImage, reserved_y) == 160);
static_assert(offsetof(MovingImage, reserved) == 164);

static_assert(sizeof(TextField) == 312);
static_assert(offsetof(TextField, sources) == 60);
static_assert(offsetof(TextField, sources) + offsetof(GaugeVariable, value) == 72);
static_assert(offsetof(TextField, reserved0) == 144);
static_assert(offsetof(TextField, text_callback) == 180);
static_assert(offsetof(TextField, text) == 184);
static_assert(offsetof(TextField, reserved1) == 188);
static_assert(offsetof(TextField, box_width) == 192);
static_assert(offsetof(TextField, box_height) == 196);
static_assert(offsetof(TextField, reserved2) == 200);
static_assert(offsetof(TextField, colors) == 208);
static_assert(offsetof(TextField, reserved3) == 220);
static_assert(offsetof(TextField, font_face) == 248);
static_assert(offsetof(TextField, font_weight) == 280);
static_assert(offsetof(TextField, font_charset) == 284);
static_assert(offsetof(TextField, text_format) == 288);
static_assert(offsetof(TextField, max_length) == 292);
static_assert(offsetof(TextField, reserved4) == 296);

static_assert(sizeof(Box) == 16);
static_assert(sizeof(MouseArea) == 44);
static_assert(offsetof(MouseArea, kind) == 0);
static_assert(offsetof(MouseArea, box) == 4);
static_assert(offsetof(MouseArea, cursor) == 20);
static_assert(offsetof(MouseArea, help_id) == 24);
static_assert(offsetof(MouseArea, flags) == 28);
static_assert(offsetof(MouseArea, event_id) == 32);
static_assert(offsetof(MouseArea, handler) == 36);
static_assert(offsetof(MouseArea, reserved) == 40);

static_assert(sizeof(GaugeHeader) == 88);
static_assert(offsetof(GaugeHeader, version) == 0);
static_assert(offsetof(GaugeHeader, name) == 4);
static_assert(offsetof(GaugeHeader, elements) == 8);
static_assert(offsetof(GaugeHeader, query) == 12);
static_assert(offsetof(GaugeHeader, install) == 16);
static_assert(offsetof(GaugeHeader, initialize) == 20);
static_assert(offsetof(GaugeHeader, update) == 24);
static_assert(offsetof(GaugeHeader, generate) == 28);
static_assert(offsetof(GaugeHeader, draw) == 32);
static_assert(offsetof(GaugeHeader, kill) == 36);
static_assert(offsetof(GaugeHeader, reserved0) == 40);
static_assert(offsetof(GaugeHeader, default_width_mm) == 44);
static_assert(offsetof(GaugeHeader, reserved1) == 48);

static_assert(sizeof(Linkage) == 32);
static_assert(offsetof(Linkage, module_id) == 0);
static_assert(offsetof(Linkage, init) == 4);
static_assert(offsetof(Linkage, deinit) == 8);
static_assert(offsetof(Linkage, flags) == 12);
static_assert(offsetof(Linkage, priority) == 16);
static_assert(offsetof(Linkage, version) == 20);
static_assert(offsetof(Linkage, gauges) == 24);

static_assert(sizeof(ImportEntry) == 8);
static_assert(sizeof(ImportTable) == 16);
static_assert(offsetof(ImportTable, entries) == 0);

}  // namespace gauge
