// The feed map read against the quantity table: the built-in map, and the
// example map that documents it.
#include <gtest/gtest.h>

#include <string>

#include "fed_quantities.h"
#include "usual_feed.h"

namespace {

// The feed's own tests take the table's feedable quantities from
// tests/support/usual_feed.h: these are the table's.
TEST(FedQuantities, DefaultMapFeedsFlightGearsUsualProperties) {
    const live::FeedMap& map = host::default_feed_map();
    const live::FeedableQuantities& expected = test_support::usual_feedables();
    ASSERT_EQ(map.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(map.lines[i].quantity, expected[i].name);
        EXPECT_EQ(map.lines[i].path, expected[i].usual_path);
        EXPECT_EQ(map.lines[i].factor, 1.0) << expected[i].name;
    }
    EXPECT_EQ(map.vmo_knots, 340.0);
    EXPECT_EQ(map.mmo, 0.82);
}

// The documented example map in examples/ is the built-in default.
TEST(FedQuantities, ExampleMapIsTheDefault) {
    const live::FeedMap example = host::read_feed_map(std::string(TEST_SOURCE_DIR) + "/examples/flightgear.feedmap");
    const live::FeedMap& map = host::default_feed_map();
    ASSERT_EQ(example.lines.size(), map.lines.size());
    for (std::size_t i = 0; i < map.lines.size(); ++i) {
        EXPECT_EQ(example.lines[i].quantity, map.lines[i].quantity);
        EXPECT_EQ(example.lines[i].path, map.lines[i].path);
        EXPECT_EQ(example.lines[i].factor, map.lines[i].factor);
    }
    EXPECT_EQ(example.vmo_knots, map.vmo_knots);
    EXPECT_EQ(example.mmo, map.mmo);
}

}  // namespace
