// The flight-script format: what each step parses to, and the errors that
// name the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <cstring>

#include "flight_script.h"
#include "number_text.h"
#include "panel.h"

using host::FlightScript;
using host::ScriptError;
using host::StepKind;

namespace {

// Every script is parsed under the name "flight.txt", so each expected error message below begins
// with "flight.txt:" followed by the line number.
FlightScript parse(const std::string& text) { return host::parse_flight_script(text, "flight.txt"); }

TEST(FlightScriptParse, EveryStepOfTheFormat) {
    const FlightScript script = parse(
        "# a whole flight\n"
        "place Corvane.gau:Corvane at 10 20 width 166\n"
        "place Z:/dist/Brisolt.gau:Brisolt   # placed right of Corvane\n"
        "\n"
        "set airspeed 0 mach 0.4 var:737_ET 12.5 64 8192\n"
        "ramp airspeed 160 n1 95 over 40\n"
        "update 3\n"
        "click Corvane 180 5 times 4\n"
        "click Brisolt 0 0\n"
        "frame after-clicks\n"
        "frame\n"
        "record every 5\n"
        "record off\n"
        "fail 6\n"
        "fail pitot_static\n"
        "clear airspeed_indicator\n"
        "clear all\n");
    // The 17 lines give 15 steps, because the opening comment line and the blank line produce no
    // step.
    ASSERT_EQ(script.steps.size(), 15u);
    const auto& place = script.steps[0];
    EXPECT_EQ(place.kind, StepKind::kPlace);
    EXPECT_EQ(place.line, 2);
    EXPECT_EQ(place.module, "Corvane.gau");
    EXPECT_EQ(place.gauge, "Corvane");
    EXPECT_EQ(place.x, 10);
    EXPECT_EQ(place.y, 20);
    // The number after "width" is kept as millimetres, 166.0; it is not turned into pixels at
    // parse time.
    EXPECT_EQ(place.width_mm, 166.0);
    const auto& unpositioned = script.steps[1];
    // The module path itself holds a colon ("Z:"), yet the split still gives "Z:/dist/Brisolt.gau"
    // and "Brisolt". The gauge name is therefore taken after the last ':', and the trailing "#
    // ..." comment is dropped.
    EXPECT_EQ(unpositioned.module, "Z:/dist/Brisolt.gau");
    EXPECT_EQ(unpositioned.gauge, "Brisolt");
    // With no "at" and no "width", both optionals stay empty rather than holding 0.
    EXPECT_FALSE(unpositioned.x.has_value());
    EXPECT_FALSE(unpositioned.width_mm.has_value());

    const auto& set = script.steps[2];
    EXPECT_EQ(set.line, 5);
    // One set line can hold several NAME VALUE pairs. Here they are airspeed 0, mach 0.4,
    // var:737_ET 12.5 and token 64 set to 8192.
    ASSERT_EQ(set.assignments.size(), 4u);
    // The name airspeed resolves to token 61.
    EXPECT_EQ(set.assignments[0].target.tokens, std::vector<gauge::u32>{61});
    EXPECT_EQ(set.assignments[1].target.tokens, std::vector<gauge::u32>{64});
    // The value stays in the quantity's own unit, 0.4. The scaling to the token's raw value
    // happens only when the quantity is written (see the next test).
    EXPECT_EQ(set.assignments[1].value, 0.4);
    EXPECT_EQ(set.assignments[2].target.variable, "737_ET");
    // A var: target carries only the variable name and no token.
    EXPECT_TRUE(set.assignments[2].target.tokens.empty());
    // A bare number is taken as the token itself. It therefore meets the same token 64 as mach,
    // but its value 8192 is stored as written.
    EXPECT_EQ(set.assignments[3].target.tokens, std::vector<gauge::u32>{64});
    EXPECT_EQ(set.assignments[3].value, 8192.0);

    const auto& ramp = script.steps[3];
    EXPECT_EQ(ramp.kind, StepKind::kRamp);
    // For a ramp, count holds the number after "over".
    EXPECT_EQ(ramp.count, 40);
    // n1 with no suffix expands to four tokens; 206 among them is the token n1_3 writes in the
    // next test.
    EXPECT_EQ(ramp.assignments[1].target.tokens, (std::vector<gauge::u32>{136, 171, 206, 241}));
    EXPECT_EQ(script.steps[4].kind, StepKind::kUpdate);
    EXPECT_EQ(script.steps[4].count, 3);

    const auto& click = script.steps[5];
    EXPECT_EQ(click.kind, StepKind::kClick);
    EXPECT_EQ(click.gauge, "Corvane");
    EXPECT_EQ(click.x, 180);
    EXPECT_EQ(click.y, 5);
    EXPECT_EQ(click.count, 4);
    // A click without "times N" gets a count of 1.
    EXPECT_EQ(script.steps[6].count, 1);

    EXPECT_EQ(script.steps[7].label, "after-clicks");
    // A frame without a label gets an empty label.
    EXPECT_EQ(script.steps[8].label, "");
    EXPECT_EQ(script.steps[9].kind, StepKind::kRecord);
    EXPECT_EQ(script.steps[9].count, 5);
    // "record off" is stored as a count of 0, and "record every 5" as 5.
    EXPECT_EQ(script.steps[10].count, 0);
    EXPECT_EQ(script.steps[11].key, 6u);
    // The name pitot_static resolves to failure key 3.
    EXPECT_EQ(script.steps[12].key, 3u);
    EXPECT_EQ(script.steps[13].kind, StepKind::kClear);
    // The name airspeed_indicator resolves to key 6, the same key as "fail 6".
    EXPECT_EQ(script.steps[13].key, 6u);
    // "clear all" is kept as a clear step with no key.
    EXPECT_FALSE(script.steps[14].key.has_value());

    // Only ramps and updates add to the total: 40 + 3 = 43. The clicks (4 + 1), frames and records
    // add nothing.
    EXPECT_EQ(script.total_updates(), 43);
}

TEST(FlightScriptParse, QuantitiesConvertTheirUnitsToTokenValuesExactly) {
    struct Case {
        const char* name;
        double value;
        gauge::u32 token;
        double raw;
    };
    // The raw value is the value times the token's factor. For example, max_speed 340 × 128 =
    // 43520, mach 0.4 × 20480 = 8192, and n1_3 100 × 163.84 = 16384. Airspeed, fuel flow, fuel and
    // a bare token number store the value as given.
    const Case cases[] = {
        {"airspeed", 250, 61, 250},       {"max_speed", 340, 63, 43520},     {"mach", 0.4, 64, 8192},
        {"command_speed", 251, 116, 251}, {"n1_3", 100, 206, 16384},         {"n2", 50, 135, 8192},
        {"fuel_flow_4", 1200, 685, 1200}, {"fuel", 36000, 791, 36000},       {"241", 9011, 241, 9011},
    };
    // A panel with no gauge placed is enough to hold the simulation's tokens and the named
    // variables.
    host::Panel panel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto quantity = host::find_quantity(c.name);
        ASSERT_TRUE(quantity.has_value());
        quantity->write(panel, c.value);
        // The comparison is exact, so the factor must give these raw values with no rounding.
        EXPECT_EQ(panel.simulation().value(c.token), c.raw);
        // Stored as a double first: with no gauge loaded the x87 computes
        // in extended precision, and a value compared straight from its
        // register may differ from the double in its last bits.
        const volatile double read = quantity->read(panel);
        // Reading back must undo the factor exactly and return the very value that was written.
        EXPECT_EQ(static_cast<double>(read), c.value);
    }
    auto variable = host::find_quantity("var:737_DH");
    ASSERT_TRUE(variable.has_value());
    variable->write(panel, -0.5);
    // A var: quantity writes the named variable and no simulation token.
    EXPECT_EQ(panel.named_variables().value("737_DH"), -0.5);
    // Each of these is refused: a name that is no quantity, token 0, a signed number, an empty
    // var: name, trailing letters after a number, and the empty string.
    for (const char* unknown : {"speed", "0", "-61", "var:", "61x", ""})
        EXPECT_FALSE(host::find_quantity(unknown).has_value()) << unknown;
}

TEST(FlightScriptParse, ErrorsNameTheFileTheLineAndWhatIsWrong) {
    using namespace std::string_literals;
    struct Case {
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"place Corvane.gau:Corvane\nfly 3\n",
         "flight.txt:2: unknown step \"fly\" (expected place, set, ramp, update, start, click, probe, frame, png, record, fail or clear)"},
        {"place Corvane.gau\n", "flight.txt:1: place: expected MODULE:GAUGE, such as Corvane.gau:Corvane, found \"Corvane.gau\""},
        {"place Corvane.gau:Corvane at 10\n", "flight.txt:1: place: y is missing"},
        {"place Corvane.gau:Corvane width 0\n", "flight.txt:1: place: the width must be more than 0 millimetres"},
        {"place Corvane.gau:Corvane at 1 2 at 3 4\n",
         "flight.txt:1: place: expected 'at X Y', 'width MM' or 'zoom Z', found \"at\""},
        {"update 1\nplace Corvane.gau:Corvane\n",
         "flight.txt:2: place: every gauge must be placed before the other steps"},
        {"\n\nset speed 250\n",
         "flight.txt:3: set: unknown quantity \"speed\" (use a name such as airspeed, mach, n1_2 or fuel, a token "
         "number, or var:NAME)"},
        {"set airspeed fast\n", "flight.txt:1: set: the value \"fast\" is not a number"},
        {"set airspeed nan\n", "flight.txt:1: set: the value \"nan\" is not a number"},
        // Numbers are decimal as people write them, nothing else.
        {"set airspeed 0x10\n", "flight.txt:1: set: the value \"0x10\" is not a number"},
        {"set airspeed 0x1p4\n", "flight.txt:1: set: the value \"0x1p4\" is not a number"},
        {"set airspeed inf\n", "flight.txt:1: set: the value \"inf\" is not a number"},
        {"set airspeed -infinity\n", "flight.txt:1: set: the value \"-infinity\" is not a number"},
        {"set airspeed 1,5\n", "flight.txt:1: set: the value \"1,5\" is not a number"},
        {"set airspeed 1.5.2\n", "flight.txt:1: set: the value \"1.5.2\" is not a number"},
        {"set airspeed 1e\n", "flight.txt:1: set: the value \"1e\" is not a number"},
        {"set airspeed .\n", "flight.txt:1: set: the value \".\" is not a number"},
        {"set airspeed +-5\n", "flight.txt:1: set: the value \"+-5\" is not a number"},
        {"set airspeed 1e400\n", "flight.txt:1: set: the value \"1e400\" is too large (the largest number is 1.8e308)"},
        // A value in range in its unit, but not as its token holds it.
        {"set max_speed 1e308\n",
         "flight.txt:1: set: max_speed 1e308 is too large: its token would hold 128 x 1e308, beyond the largest "
         "number (1.8e308)"},
        {"ramp n1_2 -1.5e307 over 2\n",
         "flight.txt:1: ramp: n1_2 -1.5e307 is too large: its token would hold 163.84 x -1.5e307, beyond the largest "
         "number (1.8e308)"},
        {"set n1 1.5e306\n",
         "flight.txt:1: set: n1 1.5e306 is too large: its token would hold 163.84 x 1.5e306, beyond the largest "
         "number (1.8e308)"},
        {"set mach 1e305\n",
         "flight.txt:1: set: mach 1e305 is too large: its token would hold 20480 x 1e305, beyond the largest number "
         "(1.8e308)"},
        // Bytes that no text file holds.
        {"place Corvane.gau:Corvane\nset airspeed 2\0" "50\nupdate 1\n"s, "flight.txt:2: a NUL byte"},
        {"# a comment with a \0 in it\n"s, "flight.txt:1: a NUL byte"},
        {"set airspeed\n", "flight.txt:1: set: the value is missing"},
        {"set\n", "flight.txt:1: set: a quantity is missing"},
        {"ramp airspeed 160 over\n", "flight.txt:1: ramp: the number of updates is missing"},
        {"ramp airspeed 160\n", "flight.txt:1: ramp: 'over' is missing"},
        {"ramp airspeed 160 over 0\n", "flight.txt:1: ramp: the number of updates 0 is out of range (1 to 1000000)"},
        {"update 2.5\n", "flight.txt:1: update: the number of updates \"2.5\" is not a whole number"},
        {"update 1e3\n", "flight.txt:1: update: the number of updates \"1e3\" is not a whole number"},
        {"update 0x10\n", "flight.txt:1: update: the number of updates \"0x10\" is not a whole number"},
        // A whole number too large for any count is out of range, not "not a whole number".
        {"update 999999999999\n", "flight.txt:1: update: the number of updates 999999999999 is out of range (1 to 1000000)"},
        {"click Corvane 5 -99999999999\n", "flight.txt:1: click: y -99999999999 is out of range (0 to 1000000)"},
        {"set +61 5\n",
         "flight.txt:1: set: unknown quantity \"+61\" (use a name such as airspeed, mach, n1_2 or fuel, a token "
         "number, or var:NAME)"},
        {"update 3 4\n", "flight.txt:1: update: unexpected \"4\" at the end of the line"},
        {"click Corvane 180\n", "flight.txt:1: click: y is missing"},
        {"click Corvane -1 5\n", "flight.txt:1: click: x -1 is out of range (0 to 1000000)"},
        {"click Corvane 1 5 twice\n", "flight.txt:1: click: expected 'times', found \"twice\""},
        {"frame a/b\n", "flight.txt:1: frame: the label \"a/b\" may hold only letters, digits, '_', '-' and '.'"},
        {"record always\n", "flight.txt:1: record: expected 'every N' or 'off', found \"always\""},
        {"fail engine\n",
         "flight.txt:1: fail: unknown failure key \"engine\" (a number from 1 on, airspeed_indicator or pitot_static)"},
        {"clear 0\n",
         "flight.txt:1: clear: unknown failure key \"0\" (a number from 1 on, airspeed_indicator or pitot_static, or "
         "all)"},
    };
    // Every case must throw a ScriptError; a parse that returns normally is reported as a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            parse(c.script);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            // The whole message is compared character for character, so any change of wording must
            // change these cases too.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(FlightScriptParse, CommentsBlankLinesAndWindowsLineEndsCountAsLines) {
    const FlightScript script = parse("# heading\r\n\r\n  set airspeed 100   # knots\r\nupdate 2\r\n");
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].assignments[0].value, 100.0);
    EXPECT_EQ(script.steps[1].line, 4);
    EXPECT_EQ(script.steps[1].count, 2);
}

// Numbers as people write them in decimal, and the shortest decimals the
// flight recorder writes, which must read back to the same bits.
TEST(FlightScriptParse, NumbersAreDecimalAsPeopleWriteThem) {
    // Accepted forms include a leading '+', a bare leading or trailing '.', either case of 'e',
    // and a signed exponent. "007" reads as seven, not as octal. "1e-400" underflows to 0 instead
    // of being refused, unlike "1e400" in the error cases.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"250", 250.0},       {"-0.5", -0.5},          {"+5", 5.0},          {".5", 0.5},
        {"5.", 5.0},          {"1.5e3", 1500.0},       {"2E-2", 0.02},       {"1e+2", 100.0},
        {"007", 7.0},         {"1e-400", 0.0},         {"-0", 0.0},          {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A var: target is used so that no unit factor or token limit applies to the number.
        const FlightScript script = parse(std::string("set var:x ") + c.text + "\n");
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of "-0" is not checked here; the
        // memcmp loop below checks it.
        EXPECT_EQ(script.steps[0].assignments[0].value, c.value);
    }
    // Whole-number counts accept a leading '+' too.
    EXPECT_EQ(parse("update +3\n").steps[0].count, 3);

    // These values include the smallest subnormal double, another subnormal, a negative zero, and
    // sums whose shortest decimal has many digits.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, -123456.789e-20, 4.9406564584124654e-324, 1e-310, 2.5e300,
                               -0.0, 0.82 * 280.0 / 0.7}) {
        const std::string number = host::shortest_decimal(value);
        SCOPED_TRACE(number);
        const double read = parse("set var:x " + number + "\n").steps[0].assignments[0].value;
        // The values are compared byte by byte, so a flipped sign bit on -0.0 or a last-bit
        // rounding slip fails even where == would pass.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << "read back as " << read;
    }
}

// Editors on Windows may write a byte-order mark at the start and CR LF
// line ends.
TEST(FlightScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
    const FlightScript script = parse("\xEF\xBB\xBFplace Corvane.gau:Corvane\r\nupdate 2\r\n");
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].kind, StepKind::kPlace);
    EXPECT_EQ(script.steps[0].module, "Corvane.gau");
    EXPECT_EQ(script.steps[1].count, 2);
    // A script holding only a mark and a comment parses to no steps.
    EXPECT_EQ(parse("\xEF\xBB\xBF# only a comment\n").steps.size(), 0u);
    try {
        parse("update 1\n\xEF\xBB\xBFupdate 2\n");
        ADD_FAILURE() << "a mark inside the script was skipped";
    } catch (const ScriptError& error) {
        // Only the first 27 characters are compared, because the rest of the message quotes the
        // mark's raw bytes.
        EXPECT_EQ(std::string(error.what()).substr(0, 27), "flight.txt:2: unknown step ");
    }
}

TEST(FlightScriptParse, AMissingFileIsNamed) {
    try {
        // Loading a path that cannot be opened throws a HostError, not a ScriptError, and the
        // message has no line number.
        host::load_flight_script("no-such-flight.txt");
        ADD_FAILURE() << "no error";
    } catch (const host::HostError& error) {
        EXPECT_EQ(std::string(error.what()), "no-such-flight.txt: cannot open the flight script");
    }
}

}  // namespace
