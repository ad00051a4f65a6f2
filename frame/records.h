// Records that a gauge module shares with the panel host.
//
// Every record here is read, and partly written, by the host, so each layout
// is fixed to the byte: 32-bit little-endian words, 32-bit addresses, IEEE
// doubles, fields end to end on 4-byte boundaries (a double may therefore sit
// at an offset that is a multiple of 4 but not of 8). The static_asserts below
// pin every named offset and every size; a slip fails the build.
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

// Routine types, all removing their own arguments (stdcall).
using Routine = void(GAUGE_CALL*)();
using QueryRoutine = u32(GAUGE_CALL*)();
using InstallRoutine = void(GAUGE_CALL*)(u32 module_handle);
using GenerateRoutine = void(GAUGE_CALL*)(u32 phase);
using NeedleValueCallback = double(GAUGE_CALL*)(GaugeVariable* source);
using AxisCallback = double(GAUGE_CALL*)(u32 unused);
using TextCallback = double(GAUGE_CALL*)(double value);
using MouseHandler = u32(GAUGE_CALL*)(u32 first, u32 second);

#pragma pack(push, 4)

struct Point {
    s32 x;
    s32 y;
};

// A host variable as the gauge holds it.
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
    u32 draw_flags;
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

struct MouseArea {
    MouseAreaKind kind;
    Box box;
    s32 cursor;
    u32 help_id;
    u32 flags;
    u32 event_id;
    MouseHandler handler;
    u32 reserved;
};

struct GaugeHeader {
    u32 version;
    const char* name;
    Element** elements;
    QueryRoutine query;
    InstallRoutine install;
    Routine initialize;
    Routine update;
    GenerateRoutine generate;
    Routine draw;
    Routine kill;
    u32 reserved0;
    u32 default_width_mm;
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
