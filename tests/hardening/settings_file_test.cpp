// Corvane's settings file as it may come: thousands of generated files
// (random bytes, huge numbers, signs, long lines, NUL bytes, no line end, an
// empty file, the line a kill writes) read at install by the real module and
// by a small model of the read rules, which must agree on every bug. And a
// kill in a folder where nothing can be written.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "reference_models.h"

namespace {

using gauge::kBugSettingsFile;
using Bugs = std::array<double, 5>;

// --- The model: the read rules on the file's bytes. ---------------------------

bool is_white_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Up to five integers, each with an optional sign, separated by any white
// space; reading stops at the end or at the first item that is not an
// integer. A value from 1 to 449 takes its bug's slot. A number that does
// not fit 32 bits is read whole and not taken (the module's choice where the
// rules leave it open), and the reading goes on after it.
Bugs read_by_the_rules(const std::string& bytes, Bugs bugs) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    for (int slot = 0; slot < 5; ++slot) {
        while (i < n && is_white_space(bytes[i])) ++i;
        bool negative = false;
        if (i < n && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
        if (i >= n || !is_digit(bytes[i])) break;
        long long magnitude = 0;
        bool fits = true;
        for (; i < n && is_digit(bytes[i]); ++i)
            if (fits && (magnitude = magnitude * 10 + (bytes[i] - '0')) > 2147483648LL) fits = false;
        if (!negative && magnitude > 2147483647LL) fits = false;
        const long long value = negative ? -magnitude : magnitude;
        if (fits && value > 0 && value < 450) bugs[slot] = static_cast<double>(value);
    }
    return bugs;
}

// --- Generated files. -------------------------------------------------------------

class FileMaker {
public:
    explicit FileMaker(unsigned seed) : random_(seed) {}

    std::string next() {
        switch (pick(8)) {
            case 0: return pick(2) ? "" : white_space();
            case 1: return random_bytes(pick(300));
            case 2: return items(false);
            case 3: return items(true);
            case 4: return long_line();
            case 5: return with_nul(items(false));
            case 6: return kill_line();
            default: return items(false) + line_end();
        }
    }

private:
    unsigned pick(unsigned count) { return count ? random_() % count : 0; }

    std::string random_bytes(unsigned length) {
        static const std::string often = "0123456789 +-\r\n\t.e";
        std::string bytes;
        for (unsigned i = 0; i < length; ++i)
            bytes += pick(3) ? often[pick(static_cast<unsigned>(often.size()))] : static_cast<char>(pick(256));
        return bytes;
    }

    std::string white_space() {
        static const char kinds[] = {' ', '\t', '\r', '\n', '\v', '\f'};
        std::string text;
        for (unsigned i = 0, count = 1 + pick(pick(4) ? 3 : 40); i < count; ++i) text += kinds[pick(6)];
        return text;
    }

    std::string digits(unsigned count) {
        std::string text;
        for (unsigned i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
        return text;
    }

    std::string number() {
        static const char* const landmarks[] = {"0",  "1",  "449", "450", "-1", "+1", "-0", "+0", "153",
                                                "2147483647", "2147483648", "-2147483648", "-2147483649",
                                                "4294967296", "4294967396", "9223372036854775807",
                                                "18446744073709551716", "00000000000000000000000000000449"};
        std::string sign = pick(6) == 0 ? (pick(2) ? "-" : "+") : "";
        switch (pick(6)) {
            case 0: return landmarks[pick(std::size(landmarks))];
            case 1: return sign + std::to_string(pick(500));
            case 2: return sign + std::to_string(pick(20) + 440);
            case 3: return sign + digits(1 + pick(12));
            case 4: return sign + std::string(pick(30), '0') + digits(1 + pick(400));
            default: return sign + std::to_string(1 + pick(449));
        }
    }

    std::string garbage() {
        static const std::string words[] = {"abc", ".", "153.5", "-", "+", "--5", "+-5", "1e3", "0x1F", "\x1A",
                                            "nan", "inf", "=", std::string(1, '\0'), "\xFF\xFE", "- 5"};
        return words[pick(std::size(words))];
    }

    std::string line_end() {
        switch (pick(5)) {
            case 0: return "";
            case 1: return "\n";
            case 2: return "\r";
            default: return "\r\n";
        }
    }

    std::string items(bool with_garbage) {
        std::string text = pick(3) ? "" : white_space();
        for (unsigned i = 0, count = pick(9); i < count; ++i) {
            if (i) text += white_space();
            text += with_garbage && pick(4) == 0 ? garbage() : number();
            if (with_garbage && pick(8) == 0) text += garbage();  // glued to the number
        }
        return text + (pick(2) ? line_end() : "");
    }

    std::string long_line() {
        std::string text(1000 + pick(100000), pick(2) ? ' ' : '0');
        return text + items(false) + std::string(pick(50000), 'x') + line_end();
    }

    std::string with_nul(std::string text) {
        text.insert(pick(static_cast<unsigned>(text.size()) + 1), 1, '\0');
        return text;
    }

    std::string kill_line() {
        std::ostringstream line;
        for (int i = 0; i < 5; ++i) line << static_cast<int>(pick(600)) - 50 << ' ';
        line << "12.500000 -0.250000 2 0 -7\r\n";
        return line.str();
    }

    std::mt19937 random_;
};

void write_file(const std::string& bytes) {
    std::ofstream out(kBugSettingsFile, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

std::string printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            text += escape;
        }
    }
    return text + (bytes.size() > 200 ? "... (" + std::to_string(bytes.size()) + " bytes)" : "");
}

// The five reference bugs, as their needles' callbacks give them.
Bugs reference_bugs(host::Gauge& gauge) {
    Bugs bugs{};
    int found = 0;
    for (auto& state : gauge.tree().elements())
        if (state.element->kind == gauge::kNeedle && state.needle().source.token == 0 && found < 5)
            bugs[found++] = state.needle().value_callback(&state.needle().source);
    EXPECT_EQ(found, 5);
    return bugs;
}

std::string describe(const Bugs& bugs) {
    std::ostringstream text;
    for (double bug : bugs) text << bug << ' ';
    return text.str();
}

TEST(SettingsFile, ThousandsOfGeneratedFilesReadAsTheRulesSay) {
    constexpr int kFiles = 2000;
    DeleteFileA(kBugSettingsFile);
    test_support::FreshGauge fresh(test_support::kCorvane);
    host::Gauge& gauge = fresh.gauge();
    Bugs expected = {153, 158, 164, 200, 240};
    FileMaker maker(8);
    int failures = 0;
    int changing_files = 0;
    for (int case_number = 0; case_number < kFiles && failures < 10; ++case_number) {
        // Every tenth case reads the line the last kill wrote, which brings
        // back the same bugs.
        const bool keep_kills_line = case_number % 10 == 9;
        std::string bytes;
        if (keep_kills_line) {
            std::ifstream in(kBugSettingsFile, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            bytes = maker.next();
            write_file(bytes);
        }
        const Bugs before = expected;
        expected = read_by_the_rules(bytes, expected);
        changing_files += expected != before;
        gauge.install();
        const Bugs read = reference_bugs(gauge);
        if (read != expected) {
            ++failures;
            ADD_FAILURE() << "case " << case_number << ", file \"" << printable(bytes) << "\": bugs "
                          << describe(read) << ", expected " << describe(expected);
            expected = read;
        }
        if (keep_kills_line || case_number % 10 == 8) {
            gauge.initialize();
            gauge.kill();
        } else {
            // Most cases need only the read: the host forgets the install
            // without a kill, which would write the file anew.
            gauge.tree_slot().reset();
            gauge.mouse_area_slot().reset();
        }
    }
    // The files must move the bugs often enough for the agreement to mean something.
    EXPECT_GT(changing_files, kFiles / 10);
}

TEST(SettingsFile, TheModelFollowsTheStatedExamples) {
    const Bugs defaults = {153, 158, 164, 200, 240};
    struct Case {
        const char* bytes;
        Bugs bugs;
    };
    const Case cases[] = {
        {"100 0 500 -3 449", {100, 158, 164, 200, 449}},
        {"150 160", {150, 160, 164, 200, 240}},
        {"153.5 158 164 200 240", {153, 158, 164, 200, 240}},
        {"abc 100", defaults},
        {"300 200 164 200 240 0.000000 0.000000 0 0 0\r\n", {300, 200, 164, 200, 240}},
        {"153 158 164 200 450", defaults},
    };
    for (const Case& c : cases) EXPECT_EQ(read_by_the_rules(c.bytes, defaults), c.bugs) << c.bytes;
}

// Whatever the five named panel variables hold (not a number, infinite,
// beyond 32 bits), the kill writes one line of ten numbers that the next
// install reads back to the same bugs: no value can spoil the saved bugs.
TEST(SettingsFile, AwkwardNamedVariablesStillGiveALineOfTenNumbersThatReadsBack) {
    const char* const names[] = {"737_ET", "737_ER", "737_CT", "737_CR", "737_DH"};
    std::vector<double> values(std::begin(hardening::kAwkwardDoubles), std::end(hardening::kAwkwardDoubles));
    for (double more : {12.5, -0.5, 2147483647.9, -2147483648.9, 2147483648.0, -2147483649.0, 1e10, -1e300})
        values.push_back(more);
    const std::regex line(R"(((-?[0-9]+) ){5}(-?[0-9]+\.[0-9]{6}) (-?[0-9]+\.[0-9]{6}) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)\r\n)");
    for (double value : values) {
        SCOPED_TRACE("every named variable " + std::to_string(value));
        DeleteFileA(kBugSettingsFile);
        Bugs saved{};
        {
            test_support::FreshGauge fresh(test_support::kCorvane);
            for (const char* name : names) fresh.panel().named_variables().set(name, value);
            fresh.gauge().start();
            fresh.gauge().click(176, 40);  // raise reference bug 2
            saved = reference_bugs(fresh.gauge());
            fresh.gauge().kill();
        }
        std::ifstream in(kBugSettingsFile, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::smatch fields;
        ASSERT_TRUE(std::regex_match(bytes, fields, line)) << printable(bytes);
        // ET and CT with six decimals when finite; ER, CR and DH truncated
        // when they fit 32 bits. Otherwise the module's choice of number.
        if (std::isfinite(value)) {
            EXPECT_NEAR(std::strtod(fields[3].str().c_str(), nullptr), value, 5e-7 * std::max(1.0, std::fabs(value)));
            EXPECT_EQ(fields[4].str(), fields[3].str());
        }
        if (value > -2147483649.0 && value < 2147483648.0) {
            for (int field = 5; field <= 7; ++field) EXPECT_EQ(std::stod(fields[field].str()), std::trunc(value));
        }

        test_support::FreshGauge next(test_support::kCorvane);
        next.gauge().start();
        EXPECT_EQ(reference_bugs(next.gauge()), saved);
        next.gauge().kill();
    }
}

// A working folder where no file can be made: the kill completes, nothing is
// saved, and the gauge goes on with the bugs it has.
TEST(SettingsFile, AKillInAFolderWhereNothingCanBeWrittenCompletes) {
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    auto can_write_in = [](const std::string& folder) {
        const std::string probe = folder + "\\probe.tmp";
        HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        DeleteFileA(probe.c_str());
        return true;
    };
    // A folder marked read-only refuses new files to an ordinary user; the
    // system's process folder refuses them to every user, the superuser too.
    const std::string marked = std::string(previous) + "\\unwritable";
    CreateDirectoryA(marked.c_str(), nullptr);
    SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string folder;
    for (const std::string& candidate : {marked, std::string("Z:\\proc")})
        if (GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES && !can_write_in(candidate)) {
            folder = candidate;
            break;
        }
    if (folder.empty()) {
        SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryA(marked.c_str());
        GTEST_SKIP() << "no folder here refuses new files";
    }

    test_support::FreshGauge fresh(test_support::kCorvane);
    host::Gauge& gauge = fresh.gauge();
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
    gauge.start();
    ASSERT_TRUE(gauge.click(176, 5));  // raise reference bug 1
    EXPECT_NO_THROW(gauge.kill());
    EXPECT_FALSE(gauge.installed());
    EXPECT_EQ(gauge.mouse_areas(), nullptr);
    EXPECT_EQ(GetFileAttributesA(kBugSettingsFile), INVALID_FILE_ATTRIBUTES);
    gauge.start();
    EXPECT_EQ(reference_bugs(gauge)[0], 154.0);
    gauge.kill();
    SetCurrentDirectoryA(previous);
    SetFileAttributesA(marked.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(marked.c_str());
}

}  // namespace
