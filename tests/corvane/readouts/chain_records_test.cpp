// Corvane's element chain from the dial down to the airspeed pointer, read
// from the loaded module: every field of the headers, the drums, the
// pointers, their scales and failure lists, as the module image holds them.
#include <algorithm>
#include <cstring>
#include <set>

#include "corvane_chain.h"

namespace corvane_test {
namespace {

using gauge::Element;
using gauge::MovingImage;
using gauge::Needle;
using gauge::StaticImage;

// True only when every element of the fixed-size array equals zero; the size comes from the array
// type, so reserved blocks of any length are checked in one call.
template <typename T, std::size_t N>
bool all_zero(const T (&words)[N]) {
    return std::all_of(std::begin(words), std::end(words), [](T word) { return word == 0; });
}

// The token is not checked here, so callers compare it on its own; every other part of the
// variable must be zero in the stored record.
bool variable_is_zero_but_token(const gauge::GaugeVariable& variable) {
    return all_zero(variable.reserved0) && variable.value == 0.0 && variable.reserved1 == 0.0;
}

// One expected header per link; has_failures records only whether the failure pointer is set, and
// the list itself is checked in the pointer test.
struct HeaderCase {
    Link link;
    const char* name;
    gauge::ElementKind kind;
    gauge::s32 image_id;
    gauge::Point position;
    gauge::Point pivot;
    gauge::u32 draw_flags;
    bool has_failures;
};

// Rows follow the Link order. Only the two needles have a nonzero pivot and a failure list, and
// only the dial's draw flags differ from the rest.
constexpr HeaderCase kHeaders[] = {
    {kDial, "dial_image", gauge::kStaticImage, 1000, {0, 0}, {0, 0}, 5, false},
    {kMachHundredths, "mach_hundredths_strip", gauge::kMovingImage, 3010, {96, 51}, {0, 0}, 7, false},
    {kMachTenths, "mach_tenths_strip", gauge::kMovingImage, 3000, {78, 58}, {0, 0}, 7, false},
    {kKnotsUnits, "knots_units_strip", gauge::kMovingImage, 3010, {101, 104}, {0, 0}, 7, false},
    {kKnotsTens, "knots_tens_strip", gauge::kMovingImage, 3000, {86, 111}, {0, 0}, 7, false},
    {kKnotsHundreds, "knots_hundreds_strip", gauge::kMovingImage, 3000, {70, 111}, {0, 0}, 7, false},
    {kMachCover, "mach_cover_image", gauge::kStaticImage, 1010, {73, 50}, {0, 0}, 7, false},
    {kMaxSpeedNeedle, "max_speed_needle", gauge::kNeedle, 2010, {92, 88}, {5, 5}, 7, true},
    {kAirspeedNeedle, "airspeed_needle", gauge::kNeedle, 2000, {92, 88}, {5, 5}, 7, true},
};

// Expected table that both needles hold: eight rows, each pairing a dial point with the value
// placed there, with values climbing from 0 to 600.
constexpr gauge::NonlinearityPoint kScale[] = {
    {81, 19, 0.0, 0.0},    {91, 10, 60.0, 0.0},   {130, 156, 160.0, 0.0}, {85, 166, 200.0, 0.0},
    {33, 140, 250.0, 0.0}, {17, 109, 300.0, 0.0}, {59, 21, 450.0, 0.0},   {74, 14, 600.0, 0.0},
};

// Each test gets a freshly loaded module through CorvaneTest, so chain is read before any install
// or update has touched the records.
class ChainRecords : public CorvaneTest {
protected:
    // The records as the module image holds them, before the host has
    // installed or updated anything.
    std::vector<Element*> chain = stored_chain(gauge().header());

    Element& at(Link index) { return *chain.at(index); }
    // These casts rely on each link's record beginning with its Element header; the tests apply
    // each cast only to links whose kind the header test checks.
    Needle& needle(Link index) { return reinterpret_cast<Needle&>(at(index)); }
    MovingImage& drum(Link index) { return reinterpret_cast<MovingImage&>(at(index)); }
    StaticImage& image(Link index) { return reinterpret_cast<StaticImage&>(at(index)); }
};

TEST_F(ChainRecords, HeadersAreAsStoredAndLinkedIntoOneChain) {
    // stored_chain stops at kLinkCount, so a size equal to the count shows the walk reached the
    // airspeed pointer without meeting a null child.
    ASSERT_EQ(chain.size(), std::size_t{kLinkCount});
    for (const HeaderCase& c : kHeaders) {
        SCOPED_TRACE(c.name);
        const Element& element = at(c.link);
        EXPECT_EQ(element.kind, c.kind);
        EXPECT_EQ(element.image_id, c.image_id);
        EXPECT_EQ(element.position.x, c.position.x);
        EXPECT_EQ(element.position.y, c.position.y);
        EXPECT_EQ(element.pivot.x, c.pivot.x);
        EXPECT_EQ(element.pivot.y, c.pivot.y);
        EXPECT_EQ(element.draw_flags, c.draw_flags) << "hidden is clear in the stored records";
        // Every element points back to the same header the chain was read from.
        EXPECT_EQ(element.gauge, &gauge().header());
        EXPECT_EQ(element.failures != nullptr, c.has_failures);
        EXPECT_TRUE(all_zero(element.reserved0));
        EXPECT_EQ(element.reserved1, nullptr);
        EXPECT_TRUE(all_zero(element.reserved2));
        // Each link but the last holds exactly the next one; the airspeed
        // pointer's children are the speed bugs.
        if (c.link + 1 < kLinkCount) {
            ASSERT_NE(element.children, nullptr);
            EXPECT_EQ(element.children[0], &at(static_cast<Link>(c.link + 1)));
            EXPECT_EQ(element.children[1], nullptr);
        }
    }
}

TEST_F(ChainRecords, HostInstallsTheChainInTheSameOrder) {
    gauge().install();
    // install must come first, because the host's tree has no elements before it.
    const auto& installed = gauge().tree().elements();
    // GE rather than EQ: the tree may hold more than the chain, such as the speed bugs under the
    // airspeed pointer.
    ASSERT_GE(installed.size(), std::size_t{kLinkCount});
    for (int i = 0; i < kLinkCount; ++i) {
        EXPECT_EQ(installed[i].element, chain[i]) << "link " << i;
        // Depth equals the index because the chain is a single line of first children, so link 3
        // sits three levels below the dial.
        EXPECT_EQ(installed[i].depth, i) << "link " << i;
    }
    EXPECT_EQ(gauge().tree().width(), 181);
    EXPECT_EQ(gauge().tree().height(), 181);
}

TEST_F(ChainRecords, StaticImagesCarryNothingButTheHostsImageRecord) {
    for (Link link : {kDial, kMachCover}) {
        SCOPED_TRACE(link);
        // In the stored record the image pointer is still null.
        EXPECT_EQ(image(link).image, nullptr);
        EXPECT_TRUE(all_zero(image(link).reserved));
    }
}

TEST_F(ChainRecords, DrumsRollOverTheRangeZeroToTenInYOnly) {
    // Callbacks are collected by address so that the distinct functions across all drums can be
    // counted after the loop.
    std::set<gauge::AxisCallback> position_callbacks;
    for (Link link : {kMachHundredths, kMachTenths, kKnotsUnits, kKnotsTens, kKnotsHundreds}) {
        SCOPED_TRACE(link);
        const MovingImage& strip = drum(link);
        EXPECT_EQ(strip.source_x.token, 0u);
        EXPECT_TRUE(variable_is_zero_but_token(strip.source_x));
        ASSERT_NE(strip.callback_x, nullptr);
        // The x callback gives 1 for input 0 while the x range is 0 to 0, so no drum moves
        // sideways; only y, over 0 to 10, carries the digit.
        EXPECT_EQ(strip.callback_x(0), 1.0);
        EXPECT_EQ(strip.min_x, 0.0);
        EXPECT_EQ(strip.max_x, 0.0);
        EXPECT_EQ(strip.reserved_x, 0u);
        EXPECT_EQ(strip.source_y.token, 0u);
        EXPECT_TRUE(variable_is_zero_but_token(strip.source_y));
        ASSERT_NE(strip.callback_y, nullptr);
        position_callbacks.insert(strip.callback_y);
        EXPECT_EQ(strip.min_y, 0.0);
        EXPECT_EQ(strip.max_y, 10.0);
        EXPECT_EQ(strip.reserved_y, 0u);
        EXPECT_TRUE(all_zero(strip.reserved));
    }
    // Five distinct addresses for five drums mean no two drums share a y callback.
    EXPECT_EQ(position_callbacks.size(), 5u) << "each drum reads a position of its own";
}

struct PointerRecord {
    Link link;
    gauge::u32 token;
};

TEST_F(ChainRecords, PointersFollowTheirTokensOnScalesOfTheirOwn) {
    // The two pointers differ here only in the token they follow; every other stored field checked
    // in the loop is expected equal.
    for (const PointerRecord& c : {PointerRecord{kMaxSpeedNeedle, 63}, PointerRecord{kAirspeedNeedle, 61}}) {
        SCOPED_TRACE(c.link);
        const Needle& pointer = needle(c.link);
        EXPECT_EQ(pointer.source.token, c.token);
        EXPECT_TRUE(variable_is_zero_but_token(pointer.source));
        EXPECT_NE(pointer.value_callback, nullptr);
        const gauge::u32 words[] = {0, 0, 0, 79, 5};
        // memcmp compares all five words byte for byte as stored.
        EXPECT_EQ(std::memcmp(pointer.needle_words, words, sizeof words), 0);
        EXPECT_EQ(pointer.table_rows, 8u);
        EXPECT_EQ(pointer.turn_limit, 6u);
        EXPECT_TRUE(all_zero(pointer.reserved));
        ASSERT_NE(pointer.table, nullptr);
        // Row numbers in the messages are 1-based.
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(pointer.table[row].x, kScale[row].x) << "row " << row + 1;
            EXPECT_EQ(pointer.table[row].y, kScale[row].y) << "row " << row + 1;
            EXPECT_EQ(pointer.table[row].value, kScale[row].value) << "row " << row + 1;
            EXPECT_EQ(pointer.table[row].reserved, 0.0) << "row " << row + 1;
        }
        const gauge::FailureRecord* failures = pointer.element.failures;
        ASSERT_NE(failures, nullptr);
        // Two live entries followed by a zero row that ends the list, so three rows are read.
        const gauge::FailureRecord expected[] = {{6, 1, 0}, {3, 1, 0}, {0, 0, 0}};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(failures[row].key, expected[row].key) << "failure row " << row + 1;
            EXPECT_EQ(failures[row].action, expected[row].action) << "failure row " << row + 1;
            EXPECT_EQ(failures[row].reserved, 0u) << "failure row " << row + 1;
        }
    }
    // Separate records, not shared: neither table nor list overlaps the other.
    const Needle& max_speed = needle(kMaxSpeedNeedle);
    const Needle& airspeed = needle(kAirspeedNeedle);
    // Two ranges of equal size are apart when one ends at or before the other begins, and touching
    // ends count as apart. Example: a at 100, b at 132, size 32 gives 100 + 32 <= 132, so true.
    const auto apart = [](const void* a, const void* b, std::size_t size) {
        const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
        return x + size <= y || y + size <= x;
    };
    EXPECT_TRUE(apart(max_speed.table, airspeed.table, 8 * sizeof(gauge::NonlinearityPoint)));
    EXPECT_TRUE(apart(max_speed.element.failures, airspeed.element.failures, 3 * sizeof(gauge::FailureRecord)));
    // Distinct callbacks, so each pointer reads its own token rather than one function serving
    // both.
    EXPECT_NE(max_speed.value_callback, airspeed.value_callback);
}

}  // namespace
}  // namespace corvane_test
