// The knots and Mach drums: smoothing, digits, carries and the Mach cover,
// read back as the host saw them after each update. Expected positions are
// the double-precision results of the readout arithmetic, compared exactly:
// a drum position is 10 - digit, and the rounding of each step shows in the
// last bits.
#include <limits>

#include "corvane_chain.h"

namespace corvane_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct KnotsPositions {
    double hundreds, tens, units;
};

struct MachPositions {
    double tenths, hundredths;
};

class Readouts : public CorvaneTest {
protected:
    KnotsPositions knots() {
        return {link(kKnotsHundreds).y_value, link(kKnotsTens).y_value, link(kKnotsUnits).y_value};
    }
    MachPositions mach() { return {link(kMachTenths).y_value, link(kMachHundredths).y_value}; }

    void expect_knots(const KnotsPositions& expected, const std::string& where) {
        const KnotsPositions shown = knots();
        EXPECT_EQ(shown.hundreds, expected.hundreds) << where << ": hundreds";
        EXPECT_EQ(shown.tens, expected.tens) << where << ": tens";
        EXPECT_EQ(shown.units, expected.units) << where << ": units";
    }
    void expect_mach(const MachPositions& expected, const std::string& where) {
        const MachPositions shown = mach();
        EXPECT_EQ(shown.tenths, expected.tenths) << where << ": tenths";
        EXPECT_EQ(shown.hundredths, expected.hundredths) << where << ": hundredths";
    }
};

// --- Knots, each from a freshly loaded module: the first reading is shown
// as it is.

struct KnotsCase {
    const char* name;
    double reading;
    KnotsPositions positions;
};

void PrintTo(const KnotsCase& c, std::ostream* os) { *os << c.name; }

class FirstKnotsReading : public Readouts, public ::testing::WithParamInterface<KnotsCase> {};

TEST_P(FirstKnotsReading, SetsTheKnotsDrums) {
    const KnotsCase& c = GetParam();
    set(kIndicatedAirspeedToken, c.reading);
    gauge().start();
    expect_knots(c.positions, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, FirstKnotsReading,
    ::testing::Values(
        // "2", "5", the "3" rolling out toward "4".
        KnotsCase{"k253_46", 253.46, {8.0, 5.0, 6.539999999999981}},
        // Both carries: every drum half-way, "1"->"2", "9"->"0", "9"->"0".
        KnotsCase{"k199_5", 199.5, {8.49999999999999, 0.49999999999998934, 0.49999999999998934}},
        // About to show 100.
        KnotsCase{"k99_95", 99.95, {9.04999999999999, 0.04999999999999005, 0.04999999999999005}},
        // The tens carry alone; 7.97 only if the carry is taken as
        // digit - (1 - fraction) x 10 + 1 in that order.
        KnotsCase{"k129_03", 129.03, {9.0, 7.97, 0.9699999999999989}},
        // The units just short of 9 (f2 = 0.8949999999999987, not above
        // 0.9): no carry, the tens drum stands on "2".
        KnotsCase{"k128_95", 128.95, {9.0, 8.0, 1.0500000000000131}},
        // Units at 9 exactly: 129 / 100 rounds up to 1.2900000000000000355,
        // so f2 = 0.9000000000000004, just above 0.9; the tens drum has begun
        // its carry, T = 2 - 0.9999999999999964 + 1.
        KnotsCase{"k129", 129.0, {9.0, 7.9999999999999964, 0.9999999999999964}},
        // The tens at 9 and the units just short of 9 (f1 = 0.9895 above
        // 0.9, f2 = 0.8949999999999978 not): neither the tens nor the
        // hundreds carry.
        KnotsCase{"k198_95", 198.95, {9.0, 1.0, 1.050000000000022}},
        // "085": the hundreds drum shows "0", not a blank.
        KnotsCase{"k85", 85.0, {10.0, 2.0, 5.0}},
        KnotsCase{"k0", 0.0, {10.0, 10.0, 10.0}},
        // Taken as 999: "999", every drum just short of rolling on.
        KnotsCase{"k1200", 1200.0, {0.9999999999999787, 0.9999999999999787, 0.9999999999999787}},
        KnotsCase{"k999", 999.0, {0.9999999999999787, 0.9999999999999787, 0.9999999999999787}},
        // 140/100 leaves 0.3999999999999999, so the tens fraction comes out
        // 0.999999999999999 and the carry turns the tens drum to "4" itself.
        KnotsCase{"k140", 140.0, {9.0, 6.000000000000009, 8.881784197001252e-15}},
        // Set to 0 after smoothing: "000".
        KnotsCase{"below_0", -5.0, {10.0, 10.0, 10.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Knots over several updates of one loaded module.

struct KnotsRun {
    double reading;
    KnotsPositions positions;
};

struct KnotsSequence {
    const char* name;
    std::vector<KnotsRun> runs;
};

void PrintTo(const KnotsSequence& c, std::ostream* os) { *os << c.name; }

class KnotsOverUpdates : public Readouts, public ::testing::WithParamInterface<KnotsSequence> {};

TEST_P(KnotsOverUpdates, SmoothTheReadings) {
    const KnotsSequence& c = GetParam();
    gauge().install();
    gauge().initialize();
    for (std::size_t run = 0; run < c.runs.size(); ++run) {
        set(kIndicatedAirspeedToken, c.runs[run].reading);
        gauge().update();
        expect_knots(c.runs[run].positions, std::string(c.name) + ", update " + std::to_string(run + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, KnotsOverUpdates,
    ::testing::Values(
        // A tenth of the remaining way per update: 140, 141, 141.9, 142.71,
        // 143.439 ...
        KnotsSequence{"toward_150",
                      {{140.0, {9.0, 6.000000000000009, 8.881784197001252e-15}},
                       {150.0, {9.0, 6.0, 9.000000000000004}},
                       {150.0, {9.0, 6.0, 8.099999999999996}},
                       {150.0, {9.0, 6.0, 7.289999999999992}},
                       {150.0, {9.0, 6.0, 6.560999999999968}}}},
        // A reading of 0 is shown as 0; the next reading is taken as it is.
        KnotsSequence{"after_0", {{0.0, {10.0, 10.0, 10.0}}, {150.0, {9.0, 5.0, 10.0}}, {160.0, {9.0, 5.0, 9.000000000000004}}}},
        // A value set up to 0 behaves the same.
        KnotsSequence{"after_below_0", {{-5.0, {10.0, 10.0, 10.0}}, {140.0, {9.0, 6.000000000000009, 8.881784197001252e-15}}}},
        // A reading that is not a finite number among steady readings of
        // 250: the drums hold "250" through it and after it.
        KnotsSequence{"nan_among_steady",
                      {{250.0, {8.0, 5.0, 10.0}}, {250.0, {8.0, 5.0, 10.0}}, {kNaN, {8.0, 5.0, 10.0}},
                       {250.0, {8.0, 5.0, 10.0}}, {250.0, {8.0, 5.0, 10.0}}}},
        KnotsSequence{"minus_infinity_among_steady",
                      {{250.0, {8.0, 5.0, 10.0}}, {-kInfinity, {8.0, 5.0, 10.0}}, {250.0, {8.0, 5.0, 10.0}}}},
        // +infinity is first taken as 999, a finite reading: 250 + 749 / 10
        // = 324.9, then back toward 250: 324.9 - 74.9 / 10 = 317.41.
        KnotsSequence{"plus_infinity_taken_as_999",
                      {{250.0, {8.0, 5.0, 10.0}}, {kInfinity, {7.0, 8.0, 5.100000000000033}},
                       {250.0, {7.0, 9.0, 2.59000000000003}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Mach, each from a freshly loaded module.

struct MachCase {
    const char* name;
    double token;  // Mach x 20480
    bool uncovered;
    MachPositions positions;
};

void PrintTo(const MachCase& c, std::ostream* os) { *os << c.name; }

class FirstMachReading : public Readouts, public ::testing::WithParamInterface<MachCase> {};

TEST_P(FirstMachReading, SetsTheMachDrumsAndCover) {
    const MachCase& c = GetParam();
    set(kMachToken, c.token);
    gauge().start();
    EXPECT_EQ(cover_hidden(), c.uncovered);
    EXPECT_EQ(cover_flags() & ~gauge::kHiddenFlag, gauge::kOverlayDrawFlags);
    expect_mach(c.positions, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, FirstMachReading,
    ::testing::Values(
        // .785: "7", half-way from "8" to "9".
        MachCase{"m0_785", 16076.8, true, {3.0, 1.5000000000000036}},
        // .795: both drums half-way, the tenths carried.
        MachCase{"m0_795", 16281.6, true, {2.4999999999999982, 0.4999999999999982}},
        // Below Mach 0.4: covered, the drums keep their load-time positions.
        MachCase{"m0_395", 8089.6, false, {0.0, 0.0}},
        // Mach 0.4 itself is not below 0.4: ".40".
        MachCase{"m0_4", 8192.0, true, {6.0, 10.0}},
        // Mach 1.05 reads .05 on the strip's top "0".
        MachCase{"m1_05", 21504.0, true, {0.0, 5.0}},
        // From Mach 1.1 the tenths position leaves the drum's range; it is
        // stored as it is.
        MachCase{"m1_2", 24576.0, true, {-2.0, 10.0}},
        MachCase{"m0", 0.0, false, {0.0, 0.0}},
        MachCase{"below_0", -4096.0, false, {0.0, 0.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Mach over several updates of one loaded module.

struct MachRun {
    double token;
    bool uncovered;
    MachPositions positions;
};

struct MachSequence {
    const char* name;
    std::vector<MachRun> runs;
};

void PrintTo(const MachSequence& c, std::ostream* os) { *os << c.name; }

class MachOverUpdates : public Readouts, public ::testing::WithParamInterface<MachSequence> {};

TEST_P(MachOverUpdates, SmoothTheReadingsAndMoveTheCover) {
    const MachSequence& c = GetParam();
    gauge().install();
    gauge().initialize();
    for (std::size_t run = 0; run < c.runs.size(); ++run) {
        const std::string where = std::string(c.name) + ", update " + std::to_string(run + 1);
        set(kMachToken, c.runs[run].token);
        gauge().update();
        EXPECT_EQ(cover_hidden(), c.runs[run].uncovered) << where;
        expect_mach(c.runs[run].positions, where);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, MachOverUpdates,
    ::testing::Values(
        // Smoothed 3.9, then 4.1: uncovered on the first update at 4.0 or
        // more, with the positions of that same update.
        MachSequence{"climbing_past_0_4",
                     {{7987.2, false, {0.0, 0.0}},
                      {12083.2, true, {6.0, 9.000000000000004}},
                      {12083.2, true, {6.0, 7.200000000000006}}}},
        // Smoothed 5.0, 4.5, 4.05, then 3.645 and 3.2805: covered again, the
        // drums keep the positions of the last update above 4.
        MachSequence{"falling_below_0_4",
                     {{10240.0, true, {5.0, 10.0}},
                      {0.0, true, {6.0, 5.0}},
                      {0.0, true, {6.0, 9.500000000000002}},
                      {0.0, false, {6.0, 9.500000000000002}},
                      {0.0, false, {6.0, 9.500000000000002}}}},
        // A reading that pulls the smoothed value below 0 sets it to 0, so
        // the next reading is shown as it is.
        MachSequence{"after_below_0",
                     {{10240.0, true, {5.0, 10.0}}, {-200000.0, false, {5.0, 10.0}}, {10240.0, true, {5.0, 10.0}}}},
        // A reading that is not a finite number among steady readings of
        // Mach 0.8: the window stays open on ".80" through it and after it.
        MachSequence{"nan_among_steady",
                     {{16384.0, true, {2.0, 10.0}}, {16384.0, true, {2.0, 10.0}}, {kNaN, true, {2.0, 10.0}},
                      {16384.0, true, {2.0, 10.0}}, {16384.0, true, {2.0, 10.0}}}},
        MachSequence{"plus_infinity_among_steady",
                     {{16384.0, true, {2.0, 10.0}}, {kInfinity, true, {2.0, 10.0}}, {16384.0, true, {2.0, 10.0}}}},
        MachSequence{"minus_infinity_among_steady",
                     {{16384.0, true, {2.0, 10.0}}, {-kInfinity, true, {2.0, 10.0}}, {16384.0, true, {2.0, 10.0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Life cycle.

TEST_F(Readouts, BeforeTheFirstUpdateEveryDrumShowsZeroAndTheCoverIsOn) {
    gauge().install();
    gauge().initialize();
    EXPECT_EQ(cover_flags(), gauge::kOverlayDrawFlags);
    for (Link drum : {kMachHundredths, kMachTenths, kKnotsUnits, kKnotsTens, kKnotsHundreds}) {
        auto& strip = link(drum).moving_image();
        EXPECT_EQ(strip.callback_y(0), 0.0) << "link " << drum;
    }
}

TEST_F(Readouts, StateSurvivesKillAndANewInstall) {
    set(kIndicatedAirspeedToken, 140.0);
    set(kMachToken, 10240.0);
    gauge().start();
    set(kIndicatedAirspeedToken, 150.0);
    set(kMachToken, 0.0);
    gauge().update();  // 141 knots, Mach x 10 4.5
    gauge().kill();

    gauge().install();
    gauge().initialize();
    EXPECT_TRUE(cover_hidden()) << "the cover keeps the state the last update left";
    gauge().update();
    // Smoothing goes on from 141 and 4.5 instead of taking the readings anew.
    expect_knots({9.0, 6.0, 8.099999999999996}, "after reinstall");
    EXPECT_TRUE(cover_hidden());
    expect_mach({6.0, 9.500000000000002}, "after reinstall");
}

}  // namespace
}  // namespace corvane_test
