// The engine display's element tree as the module image holds it: every
// byte of the 27 records, the links between them, and the tree as the host
// installs it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine_display.h"

using namespace brisolt_test;

namespace {

// One expected text field per row, in the order of the background's children. The token is the
// value source stored in the field's first source slot. Each N1, fuel-flow and N2 field shares its
// token with the matching bar in kBars, e.g. 136 for N1 engine 1. Total fuel and endurance both
// use 791.
struct FieldRow {
    Readout readout;
    int engine;
    gauge::Point position;
    gauge::s32 box_width;
    gauge::s32 box_height;
    gauge::u32 max_length;
    gauge::u32 token;
};

// The fourteen text fields in the order of the background's children.
const FieldRow kFields[] = {
    {Readout::kN1, 1, {15, 2}, 30, 15, 3, 136},
    {Readout::kN1, 2, {54, 2}, 30, 15, 3, 171},
    {Readout::kN1, 3, {94, 2}, 30, 15, 3, 206},
    {Readout::kN1, 4, {133, 2}, 30, 15, 3, 241},
    {Readout::kFuelFlow, 1, {13, 63}, 34, 16, 4, 628},
    {Readout::kFuelFlow, 2, {52, 63}, 34, 16, 4, 647},
    {Readout::kFuelFlow, 3, {92, 63}, 34, 16, 4, 666},
    {Readout::kFuelFlow, 4, {131, 63}, 34, 16, 4, 685},
    {Readout::kN2, 1, {15, 124}, 30, 15, 3, 135},
    {Readout::kN2, 2, {54, 124}, 30, 15, 3, 170},
    {Readout::kN2, 3, {94, 124}, 30, 15, 3, 205},
    {Readout::kN2, 4, {133, 124}, 30, 15, 3, 240},
    {Readout::kTotalFuel, 1, {64, 192}, 50, 15, 5, 791},
    {Readout::kEndurance, 1, {64, 214}, 50, 15, 5, 791},
};

// The name only labels traces and failures. max_y is 18022.0 for the N1 and N2 bars and 1200.0 for
// the fuel-flow bars.
struct BarRow {
    const char* name;
    gauge::Point position;
    gauge::u32 token;
    double max_y;
};

// The twelve bars in the order of n1_readout 1's children.
const BarRow kBars[] = {
    {"n1_bar 1", {25, 20}, 136, 18022.0},       {"n1_bar 2", {64, 20}, 171, 18022.0},
    {"n1_bar 3", {104, 20}, 206, 18022.0},      {"n1_bar 4", {143, 20}, 241, 18022.0},
    {"fuel_flow_bar 1", {25, 81}, 628, 1200.0}, {"fuel_flow_bar 2", {64, 81}, 647, 1200.0},
    {"fuel_flow_bar 3", {104, 81}, 666, 1200.0}, {"fuel_flow_bar 4", {143, 81}, 685, 1200.0},
    {"n2_bar 1", {25, 142}, 135, 18022.0},      {"n2_bar 2", {64, 142}, 170, 18022.0},
    {"n2_bar 3", {104, 142}, 205, 18022.0},     {"n2_bar 4", {143, 142}, 240, 18022.0},
};

// Adds the engine number only for the three per-engine families. Total fuel and endurance have a
// single field each, so they keep the bare readout name.
std::string field_name(const FieldRow& row) {
    std::string name = readout_name(row.readout);
    if (row.readout == Readout::kN1 || row.readout == Readout::kFuelFlow || row.readout == Readout::kN2)
        name += " " + std::to_string(row.engine);
    return name;
}

// Compares two records byte for byte and names the first byte that differs.
template <typename Record>
void expect_same_bytes(const Record& actual, const Record& expected, const std::string& what) {
    // The comparison covers all sizeof(Record) bytes, so every member the expected record leaves
    // unset must also match in the stored record.
    const auto* a = reinterpret_cast<const unsigned char*>(&actual);
    const auto* e = reinterpret_cast<const unsigned char*>(&expected);
    for (std::size_t i = 0; i < sizeof(Record); ++i) {
        if (a[i] != e[i]) {
            // Reports only the first differing byte and stops, so a wrong record gives one
            // failure, not one per byte.
            ADD_FAILURE() << what << ": byte " << i << " of the record is " << int(a[i]) << ", expected "
                          << int(e[i]);
            return;
        }
    }
}

// True only when the address lies in memory whose allocation base is the module's handle and whose
// page protection includes execute. This ties a callback pointer to the module's own code.
bool in_code_of(void* module, const void* address) {
    MEMORY_BASIC_INFORMATION info;
    VirtualQuery(address, &info, sizeof info);
    return info.AllocationBase == module &&
           (info.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE)) != 0;
}

// Builds the header shared by every element kind. Members it does not set stay at their
// value-initialized state from element{}.
gauge::Element header_of(gauge::ElementKind kind, gauge::s32 image_id, gauge::Point position, gauge::u32 draw_flags,
                         gauge::GaugeHeader* gauge_header, gauge::Element** children) {
    gauge::Element element{};
    element.kind = kind;
    element.image_id = image_id;
    element.position = position;
    element.gauge = gauge_header;
    element.children = children;
    element.draw_flags = draw_flags;
    return element;
}

// The callback is taken from the actual record because its address is not known ahead of time. The
// test checks it separately, with in_code_of and the distinctness set. Source slots 1 and 2 always
// hold tokens 0 and 1. Text format, colors and font are the same for all fourteen fields.
gauge::TextField expected_field(const FieldRow& row, gauge::GaugeHeader* header, gauge::TextCallback callback,
                                gauge::Element** children) {
    gauge::TextField field{};
    field.element = header_of(gauge::kTextField, -1, row.position, 6, header, children);
    field.sources[0].token = row.token;
    field.sources[1].token = 0;
    field.sources[2].token = 1;
    field.text_callback = callback;
    field.box_width = row.box_width;
    field.box_height = row.box_height;
    field.colors[0] = 0x00FFFFFF;
    field.colors[1] = 0x003E2B0D;
    field.colors[2] = 0x0000FFFF;
    std::strcpy(field.font_face, "Courier New");
    field.font_weight = 400;
    field.font_charset = 1;
    field.text_format = 0x25;
    field.max_length = row.max_length;
    return field;
}

// Bars have image id 8192, draw flags 7 and no children of their own.
gauge::MovingImage expected_bar(const BarRow& row, gauge::GaugeHeader* header) {
    gauge::MovingImage bar{};
    bar.element = header_of(gauge::kMovingImage, 8192, row.position, 7, header, nullptr);
    bar.source_y.token = row.token;
    bar.max_y = row.max_y;
    return bar;
}

// The tree as the module image holds it, before the host has touched it.
class StoredTree : public testing::Test {
protected:
    // Members initialize in declaration order, so display must come first: header and root are
    // both read from it. Start() is never called here, so the records are as the image holds them.
    EngineDisplay display;
    gauge::GaugeHeader& header = display.gauge().header();
    gauge::Element* root = display.root();
};

TEST_F(StoredTree, BackgroundIsTheRootWithTheFourteenFieldsAsChildren) {
    ASSERT_NE(root, nullptr);
    gauge::StaticImage expected{};
    // The expected children pointer is copied from the root itself. This compares the rest of the
    // record; the child list is then checked by counting up to its null entry.
    expected.element = header_of(gauge::kStaticImage, 4096, {0, 0}, 5, &header, root->children);
    expect_same_bytes(*reinterpret_cast<gauge::StaticImage*>(root), expected, "engine_background");

    ASSERT_NE(root->children, nullptr);
    int count = 0;
    while (root->children[count] != nullptr) ++count;
    EXPECT_EQ(count, 14);
}

TEST_F(StoredTree, EveryTextFieldHoldsItsOwnRecord) {
    std::set<gauge::TextCallback> callbacks;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const FieldRow& row = kFields[i];
        SCOPED_TRACE(field_name(row));
        gauge::Element* element = root->children[i];
        ASSERT_NE(element, nullptr);
        auto& field = *reinterpret_cast<gauge::TextField*>(element);
        EXPECT_TRUE(in_code_of(display.gauge().library().handle(), reinterpret_cast<void*>(field.text_callback)));
        callbacks.insert(field.text_callback);
        // Only the first N1 field carries children, namely the twelve bars. Every other field is
        // expected to have a null children pointer.
        gauge::Element** children = i == 0 ? field.element.children : nullptr;
        expect_same_bytes(field, expected_field(row, &header, field.text_callback, children), field_name(row));
    }
    // The set drops duplicates, so a size of 14 means no two fields share a callback.
    EXPECT_EQ(callbacks.size(), std::size(kFields)) << "every field has a callback of its own";
}

TEST_F(StoredTree, TheTwelveBarsAreTheChildrenOfTheFirstN1Field) {
    gauge::Element** bars = root->children[0]->children;
    ASSERT_NE(bars, nullptr);
    for (std::size_t i = 0; i < std::size(kBars); ++i) {
        SCOPED_TRACE(kBars[i].name);
        ASSERT_NE(bars[i], nullptr);
        expect_same_bytes(*reinterpret_cast<gauge::MovingImage*>(bars[i]), expected_bar(kBars[i], &header),
                          kBars[i].name);
    }
    // The list must be null-terminated right after the twelfth bar, at index 12.
    EXPECT_EQ(bars[std::size(kBars)], nullptr) << "the bar list ends after twelve";
}

TEST_F(StoredTree, FieldsAndBarsLieOnTheBackgroundWithoutOverlap) {
    struct Rect {
        std::string name;
        int x, y, width, height;
    };
    std::vector<Rect> rects;
    for (const auto& row : kFields)
        rects.push_back({field_name(row), row.position.x, row.position.y, row.box_width, row.box_height});
    // Bars are checked with their 10 by 40 mask size, not the 10 by 80 bitmap the host loads for
    // them.
    for (const auto& row : kBars) rects.push_back({row.name, row.position.x, row.position.y, 10, 40});
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& a = rects[i];
        // 178 by 236 is the background's size, the same as elements[0]'s image in the installed
        // tree.
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= 178 && a.y + a.height <= 236) << a.name;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& b = rects[j];
            // Edges that merely touch count as apart because of the <= comparisons. For example,
            // the first N1 field spans y 2 to 17 and its bar starts at y 20, so the two are apart
            // on y even though their x ranges overlap.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

// The host walks the tree parents first: the background, n1_readout 1 with
// its twelve bars, then the other thirteen fields.
TEST(InstalledTree, HostFindsTwentySevenElementsWithTheirBitmaps) {
    EngineDisplay display;
    // The installed tree exists only after start(). The StoredTree fixture never calls it.
    display.gauge().start();
    const auto& elements = display.gauge().tree().elements();
    ASSERT_EQ(elements.size(), 27u);

    EXPECT_EQ(elements[0].element, display.root());
    EXPECT_EQ(elements[0].depth, 0);
    EXPECT_EQ(elements[0].image.width(), 178);
    EXPECT_EQ(elements[0].image.height(), 236);

    EXPECT_EQ(elements[1].element, display.readout_element(Readout::kN1, 1));
    // Entries 2 to 13 are the bars in kBars order, hence kBars[i - 2].
    for (int i = 2; i < 14; ++i) {
        SCOPED_TRACE(kBars[i - 2].name);
        EXPECT_EQ(elements[i].depth, 2);
        EXPECT_EQ(elements[i].parent, elements[1].element);
        EXPECT_EQ(elements[i].element->kind, gauge::kMovingImage);
        EXPECT_EQ(elements[i].image.width(), 10);
        // The bitmap is twice the mask's height, 80 against 40.
        EXPECT_EQ(elements[i].image.height(), 80);
        EXPECT_EQ(elements[i].mask.width(), 10);
        EXPECT_EQ(elements[i].mask.height(), 40);
    }
    for (int i = 14; i < 27; ++i) {
        EXPECT_EQ(elements[i].depth, 1);
        // Entries 14 to 26 are the background's children 1 to 13, hence i - 13. For example, entry
        // 14 is child 1, the N1 field of engine 2.
        EXPECT_EQ(elements[i].element, display.root()->children[i - 13]);
    }
}

}  // namespace
