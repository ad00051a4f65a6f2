// The feed map: its file format, its errors, the quantities it is handed and
// the maximum speed it computes; the answers read as numbers; property paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>

#include "answer.h"
#include "endpoint.h"
#include "feed_error.h"
#include "feed_map.h"
#include "property_path.h"
#include "usual_feed.h"

namespace {

using live::AnswerKind;
using live::FeedError;
using live::FeedMap;

// The helper parses the text with the usual quantities under the name my.map. The "(no error)"
// result makes a text that parses show up as a plain string mismatch.
std::string error_of(const std::string& text) {
    try {
        test_support::parse_usual_feed_map(text, "my.map");
    } catch (const FeedError& error) {
        return error.what();
    }
    return "(no error)";
}

// The reader knows no quantity of its own: it feeds those its caller
// hands it, and the usual map feeds each from its usual property.
TEST(FeedMap, FeedsTheQuantitiesItIsHanded) {
    // The usual map gets one line per handed quantity, in the order handed, each with factor 1. It
    // also gets limits of 340 knots and Mach 0.82.
    const live::FeedableQuantities two = {{"fuel", "/consumables/fuel/total-fuel-lbs"}, {"n2_3", "/engines/engine[2]/n2"}};
    const FeedMap usual = live::usual_feed_map(two);
    ASSERT_EQ(usual.lines.size(), 2u);
    for (std::size_t i = 0; i < two.size(); ++i) {
        EXPECT_EQ(usual.lines[i].quantity, two[i].name);
        EXPECT_EQ(usual.lines[i].path, two[i].usual_path);
        EXPECT_EQ(usual.lines[i].factor, 1.0);
    }
    EXPECT_EQ(usual.vmo_knots, 340.0);
    EXPECT_EQ(usual.mmo, 0.82);

    // A third word on a line replaces the factor of 1, and the path need not be the quantity's
    // usual one.
    EXPECT_EQ(live::parse_feed_map("n2_3 /engines/engine[0]/n2 2\n", "two.map", two).lines.at(0).factor, 2.0);
    try {
        // The error names the second line and lists only the handed quantities, followed by vmo
        // and mmo.
        live::parse_feed_map("fuel /consumables/fuel/total-fuel-lbs\nairspeed /velocities/airspeed-kt\n", "two.map", two);
        ADD_FAILURE() << "no error";
    } catch (const FeedError& error) {
        EXPECT_STREQ(error.what(), "two.map:2: 'airspeed' is not a quantity the feed sets (fuel, n2_3, vmo, mmo)");
    }
}

TEST(FeedMap, ReadsQuantitiesFactorsLimitsAndComments) {
    const FeedMap map = test_support::parse_usual_feed_map(
        "# my aircraft\r\n"
        "\n"
        "  airspeed\t/instrumentation/airspeed-indicator/indicated-speed-kt   # as the pilot sees it\r\n"
        "fuel_flow_2 /engines/engine[1]/fuel-flow-gph 6.7\n"
        "fuel /consumables/fuel/total-fuel-kg 2.20462\n"
        "mmo 0.78\n"
        "vmo 350",
        "my.map");
    ASSERT_EQ(map.lines.size(), 3u);
    EXPECT_EQ(map.lines[0].quantity, "airspeed");
    EXPECT_EQ(map.lines[0].path, "/instrumentation/airspeed-indicator/indicated-speed-kt");
    EXPECT_EQ(map.lines[0].factor, 1.0);
    EXPECT_EQ(map.lines[0].line, 3);
    EXPECT_EQ(map.lines[1].path, "/engines/engine[1]/fuel-flow-gph");
    EXPECT_EQ(map.lines[1].factor, 6.7);
    EXPECT_EQ(map.lines[2].factor, 2.20462);
    EXPECT_EQ(map.vmo_knots, 350.0);
    EXPECT_EQ(map.mmo, 0.78);
    EXPECT_NE(map.find("fuel"), nullptr);
    // find() returns null for a quantity the map does not list.
    EXPECT_EQ(map.find("mach"), nullptr);  // not listed: not fed
}

TEST(FeedMap, MalformedLinesNameTheFileTheLineAndTheReason) {
    using namespace std::string_literals;
    // Cases built with the s suffix become std::string with their embedded NUL kept; as a const
    // char* the text would end at the NUL.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"airspeed /velocities/airspeed-kt\nn1_5 /engines/engine[4]/n1",
         "my.map:2: 'n1_5' is not a quantity the feed sets (airspeed, mach, command_speed, n1_1, n1_2, n1_3, n1_4, "
         "n2_1, n2_2, n2_3, n2_4, fuel_flow_1, fuel_flow_2, fuel_flow_3, fuel_flow_4, fuel, vmo, mmo)"},
        {"max_speed /limits/vmo", "my.map:1: max_speed is not fed: it is the lower of vmo and mmo x airspeed / mach"},
        {"airspeed", "my.map:1: airspeed: the property path is missing"},
        {"airspeed velocities/airspeed-kt",
         "my.map:1: airspeed: 'velocities/airspeed-kt' is not a property path: it does not start with '/'"},
        {"n1_1 /engines/engine[x]/n1",
         "my.map:1: n1_1: '/engines/engine[x]/n1' is not a property path: 'engine[x]' has an index that is not a "
         "number in brackets"},
        {"n1_1 /engines//n1", "my.map:1: n1_1: '/engines//n1' is not a property path: it has an empty name between two '/'"},
        {"n1_1 /engines/engine[0]/n1 percent",
         "my.map:1: n1_1: factor 'percent' is not a number other than 0"},
        {"n1_1 /engines/engine[0]/n1 0", "my.map:1: n1_1: factor '0' is not a number other than 0"},
        {"n1_1 /engines/engine[0]/n1 nan", "my.map:1: n1_1: factor 'nan' is not a number other than 0"},
        {"n1_1 /engines/engine[0]/n1 1 2", "my.map:1: n1_1: unexpected '2' after the factor"},
        {"mach /velocities/mach\n# twice\nmach /velocities/mach", "my.map:3: mach is fed twice (first on line 1)"},
        {"vmo", "my.map:1: vmo: the value is missing"},
        {"vmo fast", "my.map:1: vmo: 'fast' is not a number above 0"},
        {"mmo -0.8", "my.map:1: mmo: '-0.8' is not a number above 0"},
        {"vmo 340 kt", "my.map:1: vmo: unexpected 'kt' after the value"},
        {"mmo 0.8\nmmo 0.82", "my.map:2: mmo is set twice (first on line 1)"},
        {"n1_1 /engines/engine[0]/n1 0x10", "my.map:1: n1_1: factor '0x10' is not a number other than 0"},
        {"vmo 1e400", "my.map:1: vmo: '1e400' is not a number above 0"},
        {"airspeed /velocities/airspeed-kt\nvmo 3\0" "40\n"s, "my.map:2: a NUL byte"},
        {"# a map\0\n"s, "my.map:1: a NUL byte"},
        // A map that feeds nothing would give the panel nothing at all.
        {"", "my.map: the feed map feeds nothing: it has no line QUANTITY PROPERTY (such as "
             "'airspeed /velocities/airspeed-kt')"},
        {"# vmo and mmo alone\nvmo 300\nmmo 0.8\n\n",
         "my.map: the feed map feeds nothing: it has no line QUANTITY PROPERTY (such as "
         "'airspeed /velocities/airspeed-kt')"},
    };
    // The text is streamed on failure to show which case broke. Errors found in the whole map,
    // such as feeding nothing, carry no line number.
    for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

// Editors on Windows may write a byte-order mark at the start and CR LF
// line ends.
TEST(FeedMap, AByteOrderMarkAtTheStartIsSkipped) {
    // The map starts with the three UTF-8 byte-order-mark bytes and ends its lines with CR LF.
    const FeedMap map = test_support::parse_usual_feed_map("\xEF\xBB\xBF" "airspeed /velocities/airspeed-kt\r\nvmo 350\r\n", "my.map");
    ASSERT_EQ(map.lines.size(), 1u);
    EXPECT_EQ(map.lines[0].quantity, "airspeed");
    EXPECT_EQ(map.vmo_knots, 350.0);
    // A map that is a BOM and a comment is read as a comment: it feeds nothing.
    EXPECT_EQ(error_of("\xEF\xBB\xBF# nothing yet\n"),
              "my.map: the feed map feeds nothing: it has no line QUANTITY PROPERTY (such as "
              "'airspeed /velocities/airspeed-kt')");
    EXPECT_EQ(error_of("vmo 350\n\xEF\xBB\xBF" "airspeed /velocities/airspeed-kt\n").substr(0, 9), "my.map:2:");
}

// While the file exists, a parse error is reported with the path as the file name and its line
// number. Once the file is removed, the error names the path with no line number.
TEST(FeedMap, FileIsReadOrItsAbsenceNamed) {
    const std::string path = "feed_map_test.map";
    std::ofstream(path, std::ios::binary) << "fuel /consumables/fuel/total-fuel-lbs\nvmo abc\n";
    try {
        live::read_feed_map(path, test_support::usual_feedables());
        ADD_FAILURE() << "no error";
    } catch (const FeedError& error) {
        EXPECT_STREQ(error.what(), "feed_map_test.map:2: vmo: 'abc' is not a number above 0");
    }
    std::remove(path.c_str());
    try {
        live::read_feed_map(path, test_support::usual_feedables());
        ADD_FAILURE() << "no error";
    } catch (const FeedError& error) {
        EXPECT_STREQ(error.what(), "feed_map_test.map: cannot open the feed map");
    }
}

// The expected value is the lower of vmo and mmo × airspeed / mach. At 280 kt and Mach 0.70 that
// gives 0.82 × 280 / 0.70 = 328, which is below 340. When either airspeed or Mach is 0, the
// expected value is VMO.
TEST(FeedMap, MaxSpeedIsTheLowerOfVmoAndMmoAtTheMachNumber) {
    const FeedMap& usual = test_support::usual_feed_map();  // 340 kt, 0.82
    const FeedMap own = test_support::parse_usual_feed_map("airspeed /velocities/airspeed-kt\nvmo 360\nmmo 0.6\n", "own.map");
    const struct {
        const FeedMap& map;
        double airspeed, mach, expected;
    } cases[] = {
        {usual, 250.0, 0.40, 340.0},                  // low: VMO
        {usual, 300.0, 0.82, 300.0},                  // at MMO: the airspeed itself
        {usual, 280.0, 0.70, 0.82 * 280.0 / 0.70},    // high up: MMO limits
        {usual, 340.0, 0.82, 340.0},                  // both at once
        {usual, 0.0, 0.0, 340.0},                     // at rest
        {usual, 3.0, 0.0, 340.0},                     // no Mach number
        {usual, 0.0, 0.01, 340.0},                    // no airspeed
        // The map's own limits, not the usual ones.
        {own, 250.0, 0.30, 360.0},
        {own, 250.0, 0.50, 0.6 * 250.0 / 0.50},
        {own, 0.0, 0.0, 360.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map.max_speed(c.airspeed, c.mach), c.expected)
            << c.airspeed << " kt, Mach " << c.mach << ", VMO " << c.map.vmo_knots << ", MMO " << c.map.mmo;
}

// Every answer falls into one of four kinds, and value stays 0 unless the kind is number. Blanks
// and CR around a number are accepted. Underflow reads as 0, while overflow, NaN and infinities
// are not_finite. Hexadecimal and comma decimals are not numbers.
TEST(Answer, ReadsNumbersAndSortsEverythingElse) {
    const struct {
        const char* text;
        AnswerKind kind;
        double value;
    } cases[] = {
        {"231.0469213", AnswerKind::number, 231.0469213},
        {"-0.5", AnswerKind::number, -0.5},
        {"0", AnswerKind::number, 0.0},
        {"1.5e3", AnswerKind::number, 1500.0},
        {" 42 \r", AnswerKind::number, 42.0},
        {"1e-400", AnswerKind::number, 0.0},  // too small is zero
        {".5", AnswerKind::number, 0.5},
        {"1.7976931348623157e308", AnswerKind::number, 1.7976931348623157e308},
        {"4.9406564584124654e-324", AnswerKind::number, 4.9406564584124654e-324},
        {"", AnswerKind::empty, 0.0},
        {"  ", AnswerKind::empty, 0.0},
        {"true", AnswerKind::not_number, 0.0},
        {"fourjet", AnswerKind::not_number, 0.0},
        {"12 kt", AnswerKind::not_number, 0.0},
        {"0x1A", AnswerKind::not_number, 0.0},
        {"0x1p4", AnswerKind::not_number, 0.0},
        {"1,5", AnswerKind::not_number, 0.0},
        {"1e", AnswerKind::not_number, 0.0},
        {"-ERR \"unterminated index\"", AnswerKind::not_number, 0.0},
        {"nan", AnswerKind::not_finite, 0.0},
        {"-nan", AnswerKind::not_finite, 0.0},
        {"inf", AnswerKind::not_finite, 0.0},
        {"-inf", AnswerKind::not_finite, 0.0},
        {"1e400", AnswerKind::not_finite, 0.0},
        {"-1.8e308", AnswerKind::not_finite, 0.0},
        {"Infinity", AnswerKind::not_finite, 0.0},
        {"NaN", AnswerKind::not_finite, 0.0},
    };
    for (const auto& c : cases) {
        const live::Answer answer = live::read_answer(c.text);
        EXPECT_EQ(answer.kind, c.kind) << "'" << c.text << "'";
        EXPECT_EQ(answer.value, c.value) << "'" << c.text << "'";
    }
}

// An empty string means the path is valid; otherwise the result is the reason. Each name must
// start with a letter or '_', may hold letters, digits, '_', '-' and '.', and may end in one
// numeric index in brackets.
TEST(PropertyPath, AcceptsPlainAbsolutePathsOnly) {
    for (const char* good : {"/velocities/airspeed-kt", "/engines/engine[3]/fuel-flow_pph", "/a", "/_x/y.z-1[10]"})
        EXPECT_EQ(live::property_path_fault(good), "") << good;
    const struct {
        const char* path;
        const char* fault;
    } bad[] = {
        {"", "it does not start with '/'"},
        {"/", "it has an empty name between two '/'"},
        {"/a/", "it has an empty name between two '/'"},
        {"/a/../b", "name '..' does not start with a letter or '_'"},
        {"/2engines", "name '2engines' does not start with a letter or '_'"},
        {"/engine[]", "'engine[]' has an index that is not a number in brackets"},
        {"/engine[1", "'engine[1' has an index that is not a number in brackets"},
        {"/engine[1]x", "'engine[1]x' has an index that is not a number in brackets"},
        {"/a b", "name 'a b' has a character other than letters, digits, '_', '-' and '.'"},
    };
    for (const auto& c : bad) EXPECT_EQ(live::property_path_fault(c.path), c.fault) << c.path;
}

// The text is split into host and port at a ':'. A host containing another ':' is refused, which
// rejects '::1:5401'. The port must be 1 to 65535.
TEST(Endpoint, ReadsHostAndPort) {
    const live::Endpoint endpoint = live::parse_endpoint("127.0.0.1:5401");
    EXPECT_EQ(endpoint.host, "127.0.0.1");
    EXPECT_EQ(endpoint.port, 5401);
    EXPECT_EQ(endpoint.text(), "127.0.0.1:5401");
    EXPECT_EQ(live::parse_endpoint("localhost:65535").port, 65535);
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"localhost", "'localhost' is not HOST:PORT: the ':' is missing"},
        {":5401", "':5401' is not HOST:PORT: the host is missing"},
        {"localhost:", "'localhost:' is not HOST:PORT: the port is not a number from 1 to 65535"},
        {"localhost:0", "'localhost:0' is not HOST:PORT: the port is not a number from 1 to 65535"},
        {"localhost:65536", "'localhost:65536' is not HOST:PORT: the port is not a number from 1 to 65535"},
        {"localhost:54x", "'localhost:54x' is not HOST:PORT: the port is not a number from 1 to 65535"},
        {"::1:5401", "'::1:5401' is not HOST:PORT: the host has a blank or a ':'"},
    };
    // Each bad text must throw FeedError with exactly the listed message; returning normally is
    // recorded as a failure.
    for (const auto& c : bad) {
        try {
            live::parse_endpoint(c.text);
            ADD_FAILURE() << c.text << ": no error";
        } catch (const FeedError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

}  // namespace
