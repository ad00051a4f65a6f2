// The bug settings file: one text line in the host's working folder that
// keeps reference bugs 1 to 5 from one flight to the next, followed by the
// values of the five shared panel variables.
//
// The line is "%d %d %d %d %d %lf %lf %d %d %d\r\n": the five bugs, then
// 737_ET and 737_CT with six decimals, then 737_ER, 737_CR and 737_DH as
// integers. Integers are truncated toward zero; a value beyond the 32-bit
// range is written as the nearest end of it, and a value that is not a
// number at all (NaN, an infinity) is written as 0, or as 0.000000 in the
// two fixed-point fields, so that the line always reads back as ten numbers.

// The run-time library's own stdio (msvcrt), not MinGW's replacement.
#define __USE_MINGW_ANSI_STDIO 0
#include <stdio.h>
#include <windows.h>

#include "corvane.h"

namespace corvane {

namespace {

const char* const kSettingsFile = kBugSettingsFile;
// The new line is written here first, and takes the settings file's place
// only once it is complete.
const char* const kNewSettingsFile = "737aspdbugs.txt.new";
// Where the old file waits while it is replaced, should the system not
// replace a file in one step.
const char* const kOldSettingsFile = "737aspdbugs.txt.old";

// A bug speed read from the file is taken only when it lies strictly between
// these, so from 1 to 449 knots.
constexpr s32 kSavedBugAbove = 0;
constexpr s32 kSavedBugBelow = 450;

// --- Reading. -----------------------------------------------------------------

bool is_white_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

struct ReadInteger {
    bool read;   // an integer stood there
    bool fits;   // ... and it fits a signed 32-bit integer
    s32 value;   // its value, when it fits
};

// Reads the next integer as "%d" does: white space skipped, an optional sign,
// then decimal digits, the character after them left unread. Anything else
// (the end of the file included) is no integer. Unlike the run-time's "%d",
// which wraps a number too large for 32 bits round to some other value, a
// number of any length is read whole and marked when it does not fit.
ReadInteger read_integer(FILE* file) {
    int c;
    do c = fgetc(file);
    while (is_white_space(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = fgetc(file);
    }
    if (!is_digit(c)) return {.read = false, .fits = false, .value = 0};

    // The magnitude of the lowest 32-bit integer is one more than that of
    // the highest.
    const u32 largest = negative ? 2147483648u : 2147483647u;
    u32 magnitude = 0;
    bool fits = true;
    for (; is_digit(c); c = fgetc(file)) {
        const u32 digit = static_cast<u32>(c - '0');
        if (fits && magnitude <= (largest - digit) / 10)
            magnitude = magnitude * 10 + digit;
        else
            fits = false;
    }
    if (c != EOF) ungetc(c, file);
    const s32 value = negative ? static_cast<s32>(0u - magnitude) : static_cast<s32>(magnitude);
    return {.read = true, .fits = fits, .value = fits ? value : 0};
}

// --- Writing. -----------------------------------------------------------------

double finite_or_zero(double value) { return __builtin_isfinite(value) ? value : 0.0; }

// Writes the whole line to a new file, binary, so that the line's "\r\n"
// reaches the disk as the two bytes 0D 0A (text mode would make it 0D 0D 0A).
// True only when every byte was written and the file closed cleanly.
bool write_settings_line(const char* path) {
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    // The shared variables stand in binding order: ET, ER, CT, CR, DH.
    const GaugeVariable& et = shared_panel_variables[0];
    const GaugeVariable& er = shared_panel_variables[1];
    const GaugeVariable& ct = shared_panel_variables[2];
    const GaugeVariable& cr = shared_panel_variables[3];
    const GaugeVariable& dh = shared_panel_variables[4];
    const int written = fprintf(file, "%d %d %d %d %d %lf %lf %d %d %d\r\n", truncate_to_s32(speed_bug(1)),
                                truncate_to_s32(speed_bug(2)), truncate_to_s32(speed_bug(3)),
                                truncate_to_s32(speed_bug(4)), truncate_to_s32(speed_bug(5)),
                                finite_or_zero(et.value), finite_or_zero(ct.value), truncate_to_s32(er.value),
                                truncate_to_s32(cr.value), truncate_to_s32(dh.value));
    const bool flushed = written > 0 && fflush(file) == 0 && !ferror(file);
    const bool closed = fclose(file) == 0;
    return flushed && closed;
}

// Puts the complete new file in the settings file's place. Where the system
// replaces a file in one step, that is all. Otherwise the old file is first
// moved aside, so that at every moment one complete file exists: if the new
// file cannot take its place, the old one goes back.
bool replace_settings_file() {
    if (MoveFileExA(kNewSettingsFile, kSettingsFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(kOldSettingsFile);
    const bool moved_aside = MoveFileA(kSettingsFile, kOldSettingsFile) != 0;
    if (!moved_aside && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (MoveFileA(kNewSettingsFile, kSettingsFile)) {
        if (moved_aside) DeleteFileA(kOldSettingsFile);
        return true;
    }
    if (moved_aside) MoveFileA(kOldSettingsFile, kSettingsFile);
    return false;
}

// Whether a settings file that cannot be written stands in the way: a
// read-only file, or a folder of that name.
bool settings_file_is_protected() {
    const DWORD attributes = GetFileAttributesA(kSettingsFile);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

}  // namespace

// Reads up to five integers from the settings file. Each one from 1 to 449
// takes its bug's slot as it stands (no test of order or spacing); any other
// leaves the slot as it is. Reading stops at the end of the file or at the
// first item that is not an integer, and the slots of the missing values keep
// theirs. Without a file nothing changes.
void GAUGE_CALL load_bug_settings() {
    FILE* file = fopen(kSettingsFile, "r");
    if (!file) return;
    for (s32 slot = 1; slot <= kReferenceBugCount; ++slot) {
        const ReadInteger item = read_integer(file);
        if (!item.read) break;
        if (item.fits && item.value > kSavedBugAbove && item.value < kSavedBugBelow)
            speed_bug(slot) = item.value;
    }
    fclose(file);
}

// Writes the settings line. The old file is replaced only by a completely
// written new one; if the line cannot be written whole, the old file stays as
// it was, and nothing is reported.
void GAUGE_CALL save_bug_settings() {
    if (settings_file_is_protected()) return;
    if (!write_settings_line(kNewSettingsFile) || !replace_settings_file()) DeleteFileA(kNewSettingsFile);
}

}  // namespace corvane
