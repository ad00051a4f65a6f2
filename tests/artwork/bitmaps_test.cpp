// Checks the committed gauge bitmaps: their file format, the colours and
// shapes that the gauges' records and the host rely on, and the dial scale
// lying under the pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#ifndef TEST_SOURCE_DIR
#error "TEST_SOURCE_DIR must name the source tree"
#endif

namespace {

// Plain ints hold the channels, so palette bytes convert without wrapping, and the defaulted ==
// compares all three exactly.
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Lets gtest print a failing colour as (r, g, b) in its messages.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kCoverGrey{16, 16, 16};
constexpr Rgb kRed{255, 0, 0};
// The masks are filled with this colour, kept apart from pure black in the checks.
constexpr Rgb kNearBlack{1, 1, 1};

// One bitmap file as read from disk, with the header fields it declares.
struct Bitmap {
    std::string path;
    // The whole file, header included; offsets below index into it directly.
    std::vector<unsigned char> bytes;
    // Set only when the header passes every check in bitmap(); LOAD_BITMAP fails a test when it is
    // false.
    bool loaded = false;

    // Little-endian: bytes 0x34, 0x12 read as 0x1234; u32 joins two such halves the same way.
    std::uint32_t u16(std::size_t at) const { return bytes[at] | (bytes[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | (u16(at + 2) << 16); }
    // Reinterprets the field as signed, since the header stores width and height as signed values.
    std::int32_t s32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }

    // Offsets 18 and 22 are the info header's width and height, which starts after the 14-byte
    // file header.
    int width() const { return s32(18); }
    int height() const { return s32(22); }  // positive: rows stored bottom-up
    // One byte per pixel, rows padded to a multiple of 4: width 181 gives 184, 11 gives 12, 36
    // stays 36.
    std::uint32_t stride() const { return (static_cast<std::uint32_t>(width()) + 3u) & ~3u; }

    Rgb palette(int index) const {
        // The colour table follows the 14- and 40-byte headers; each entry stores blue, green, red
        // and a reserved byte, hence the reversed order.
        const std::size_t at = 14 + 40 + 4 * static_cast<std::size_t>(index);
        return {bytes[at + 2], bytes[at + 1], bytes[at]};
    }

    // Colour of pixel (x, y), y counted from the top row.
    Rgb at(int x, int y) const {
        // Rows are stored bottom-up, so top row y = 0 of a 181-row image is stored row 180.
        const std::size_t row = static_cast<std::size_t>(height() - 1 - y);
        // Offset 10 gives where the pixel rows start; the byte there is a palette index.
        return palette(bytes[u32(10) + row * stride() + static_cast<std::size_t>(x)]);
    }
};

// Reads each file once; a missing file gives a bitmap with `loaded` false.
const Bitmap& bitmap(const std::string& relative) {
    // A std::map never moves its nodes, so references handed out stay valid across later loads.
    static std::map<std::string, Bitmap> cache;
    auto found = cache.find(relative);
    // A file that failed to load is cached too and is not read again.
    if (found != cache.end()) return found->second;
    Bitmap bmp;
    bmp.path = std::string(TEST_SOURCE_DIR) + "/" + relative;
    std::ifstream file(bmp.path, std::ios::binary);
    if (file) {
        bmp.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // 14-byte file header, 40-byte info header and 256 four-byte colour entries: 1078 bytes
        // before the pixels.
        const std::size_t header = 14 + 40 + 1024;
        // Loaded only for "BM" files whose pixels follow a full colour table directly, with a
        // 40-byte info header, 8 bits per pixel, positive sizes and enough bytes for every padded
        // row.
        bmp.loaded = bmp.bytes.size() >= header && bmp.bytes[0] == 'B' && bmp.bytes[1] == 'M' &&
                     bmp.u32(10) == header && bmp.u32(14) == 40 && bmp.u16(28) == 8 && bmp.width() > 0 &&
                     bmp.height() > 0 && bmp.bytes.size() >= header + bmp.stride() * bmp.height();
    }
    // Even a failed load is stored, so each path is read from disk once per run.
    return cache.emplace(relative, std::move(bmp)).first->second;
}

// Loads a bitmap that a test needs whole; fails the test if it cannot.
#define LOAD_BITMAP(var, relative)                                                      \
    const Bitmap& var = bitmap(relative);                                               \
    ASSERT_TRUE(var.loaded) << "cannot read an 8-bit bitmap from " << var.path

// Paths are relative to TEST_SOURCE_DIR, as bitmap() builds them.
const char* const kDial = "corvane/bitmaps/1000.bmp";
const char* const kMachCover = "corvane/bitmaps/1010.bmp";
const char* const kAirspeedPointer = "corvane/bitmaps/2000.bmp";
const char* const kMaxSpeedPointer = "corvane/bitmaps/2010.bmp";
const char* const kCommandBug = "corvane/bitmaps/2020.bmp";
const char* const kReferenceBug = "corvane/bitmaps/2030.bmp";
const char* const kDigitStrip = "corvane/bitmaps/3000.bmp";
const char* const kDigitMask = "corvane/bitmaps/3003.bmp";
const char* const kRollingStrip = "corvane/bitmaps/3010.bmp";
const char* const kRollingMask = "corvane/bitmaps/3013.bmp";
const char* const kEngineBackground = "brisolt/bitmaps/4096.bmp";
const char* const kBarStrip = "brisolt/bitmaps/8192.bmp";
const char* const kBarMask = "brisolt/bitmaps/8195.bmp";

// Each channel at 150 or more, so anti-aliased edges of white marks and numerals still count.
bool whitish(Rgb c) { return c.r >= 150 && c.g >= 150 && c.b >= 150; }

// ---------------------------------------------------------------------------
// File format

struct FormatCase {
    const char* file;
    int width;
    int height;
};

// Checks each header field on its own rather than through `loaded`, so every mismatch shows in the
// output.
TEST(BitmapFiles, AreUncompressed8BitBottomUpWithFullColourTable) {
    const FormatCase cases[] = {
        {kDial, 181, 181},          {kMachCover, 36, 29},     {kAirspeedPointer, 74, 11},
        {kMaxSpeedPointer, 74, 11}, {kCommandBug, 12, 12},    {kReferenceBug, 20, 5},
        {kDigitStrip, 11, 154},     {kDigitMask, 11, 14},     {kRollingStrip, 11, 168},
        {kRollingMask, 11, 28},     {kEngineBackground, 178, 236}, {kBarStrip, 10, 80},
        {kBarMask, 10, 40},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap& bmp = bitmap(c.file);
        // An ASSERT returns from the whole test body, so a missing file also skips the files after
        // it.
        ASSERT_GE(bmp.bytes.size(), 14u + 40u + 1024u) << "missing or short: " << bmp.path;
        EXPECT_EQ(bmp.bytes[0], 'B');
        EXPECT_EQ(bmp.bytes[1], 'M');
        // The file-size field must equal the byte count actually read.
        EXPECT_EQ(bmp.u32(2), bmp.bytes.size()) << "bfSize";
        EXPECT_EQ(bmp.u32(10), 14u + 40u + 1024u) << "pixels follow the 256-entry colour table";
        EXPECT_EQ(bmp.u32(14), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(bmp.width(), c.width);
        EXPECT_EQ(bmp.height(), c.height) << "positive height: bottom-up rows";
        EXPECT_EQ(bmp.u16(26), 1u) << "planes";
        EXPECT_EQ(bmp.u16(28), 8u) << "bits per pixel";
        EXPECT_EQ(bmp.u32(30), 0u) << "BI_RGB, uncompressed";
        EXPECT_EQ(bmp.u32(46), 256u) << "colours used";
        const std::uint32_t stride = (static_cast<std::uint32_t>(c.width) + 3u) & ~3u;
        // The file ends right after the last padded row: for the 36 by 29 cover, 1078 + 36 × 29 =
        // 2122 bytes.
        EXPECT_EQ(bmp.bytes.size(), 14u + 40u + 1024u + stride * c.height) << "rows padded to 4 bytes";
        // Every one of the 256 entries, used or not, must have a zero fourth byte.
        for (int i = 0; i < 256; ++i) EXPECT_EQ(bmp.bytes[14 + 40 + 4 * i + 3], 0) << "RGBQUAD reserved byte " << i;
    }
}

// ---------------------------------------------------------------------------
// Corvane: dial

constexpr int kPivotX = 92;
// The pointers' pivot in dial pixels, counted from the top-left; it is not the image's centre (90,
// 90).
constexpr int kPivotY = 88;
constexpr double kPi = 3.14159265358979323846;

struct ScaleRow {
    int x, y;
    double knots;
};

// Dial points with the knots they mark, in rising order; bearing_for_knots interpolates between
// neighbouring rows, so the scale need not be linear.
constexpr ScaleRow kScale[8] = {
    {81, 19, 0},    {91, 10, 60},   {130, 156, 160}, {85, 166, 200},
    {33, 140, 250}, {17, 109, 300}, {59, 21, 450},   {74, 14, 600},
};

// Degrees clockwise from straight up, 0 to 360; screen y grows downward, hence kPivotY - y. A
// point level with the pivot and to its right gives 90.
double bearing_to(int x, int y) {
    const double b = std::atan2(double(x - kPivotX), double(kPivotY - y)) * 180.0 / kPi;
    return b < 0 ? b + 360.0 : b;
}

// Where a pointer showing `knots` points: between the directions of the two
// enclosing scale rows, in proportion to the knots, clockwise.
double bearing_for_knots(double knots) {
    // Picks the segment whose upper row is the first at or above `knots`, stopping at rows 6 and
    // 7, so values past 600 extend the 450-600 segment and values below 0 extend the first.
    int i = 0;
    while (i < 6 && knots > kScale[i + 1].knots) ++i;
    const double from = bearing_to(kScale[i].x, kScale[i].y);
    // The clockwise turn from one row to the next; adding 360 before fmod keeps it positive across
    // straight up.
    const double turn = std::fmod(bearing_to(kScale[i + 1].x, kScale[i + 1].y) - from + 360.0, 360.0);
    // For 110 knots: 60 lies at about 359.3°, 160 at about 150.8°, a turn of about 151.5°; half of
    // it added gives about 75.0° after fmod.
    return std::fmod(from + turn * (knots - kScale[i].knots) / (kScale[i + 1].knots - kScale[i].knots), 360.0);
}

// The pixel at distance r from the pivot on a bearing.
Rgb dial_pixel(const Bitmap& dial, double r, double bearing) {
    const double a = bearing * kPi / 180.0;
    // Adding 0.5 and flooring picks the pixel whose centre is nearest the point; y subtracts the
    // cosine because screen y grows downward.
    const int x = static_cast<int>(std::floor(kPivotX + 0.5 + r * std::sin(a)));
    const int y = static_cast<int>(std::floor(kPivotY + 0.5 - r * std::cos(a)));
    return dial.at(x, y);
}

// Everything farther than 89 pixels from the pivot must be black; the first bad pixel stops the
// test.
TEST(Dial, IsBlackOutsideTheDisc) {
    LOAD_BITMAP(dial, kDial);
    for (int y = 0; y < 181; ++y)
        for (int x = 0; x < 181; ++x)
            if (std::hypot(x - kPivotX, y - kPivotY) > 89.0) {
                ASSERT_EQ(dial.at(x, y), kBlack) << x << ", " << y;
            }
}

TEST(Dial, FaceIsDarkBlueGrey) {
    LOAD_BITMAP(dial, kDial);
    // Open face between the windows and on either side of the pivot.
    const int points[][2] = {{92, 88}, {60, 88}, {125, 88}, {92, 95}};
    for (const auto& p : points) {
        const Rgb c = dial.at(p[0], p[1]);
        // The open face must lean blue: blue above red and at least green, red not zero, and blue
        // below 100.
        EXPECT_TRUE(c.b > c.r && c.b >= c.g && c.r > 0 && c.b < 100) << p[0] << ", " << p[1] << ": " << c;
    }
}

// The drum windows of the five drums: position and mask size.
struct DrumWindow {
    const char* drum;
    // Top-left corner of the window, with the width and height of the mask used there: 11 by 14
    // for a plain drum, 11 by 28 for a rolling one.
    int x, y, w, h;
};

constexpr DrumWindow kDrumWindows[] = {
    {"knots hundreds", 70, 111, 11, 14}, {"knots tens", 86, 111, 11, 14}, {"knots units", 101, 104, 11, 28},
    {"Mach tenths", 78, 58, 11, 14},     {"Mach hundredths", 96, 51, 11, 28},
};

// Differs from pure black and from the cover's grey (16, 16, 16), so each window's interior can be
// told apart.
constexpr Rgb kWindowInterior{8, 8, 8};

TEST(Dial, WindowInteriorLiesBehindEveryDrum) {
    LOAD_BITMAP(dial, kDial);
    for (const DrumWindow& w : kDrumWindows) {
        SCOPED_TRACE(w.drum);
        // Each pixel under a drum's mask rectangle must be the interior colour.
        for (int y = w.y; y < w.y + w.h; ++y)
            for (int x = w.x; x < w.x + w.w; ++x) ASSERT_EQ(dial.at(x, y), kWindowInterior) << x << ", " << y;
    }
}

// Each window interior is one closed region of (8, 8, 8), bordered on every
// side (diagonals included) by the light grey frame.
TEST(Dial, WindowInteriorsAreFramedInLightGrey) {
    LOAD_BITMAP(dial, kDial);
    for (const DrumWindow& w : kDrumWindows) {
        SCOPED_TRACE(w.drum);
        // One flag per pixel of the 181 by 181 dial, indexed y * 181 + x.
        std::vector<bool> seen(181 * 181, false);
        std::vector<std::pair<int, int>> todo{{w.x, w.y}};
        seen[w.y * 181 + w.x] = true;
        // Counts interior pixels visited; an 11 by 28 window holds 308, so 2000 can only be passed
        // by a region that escapes its frame.
        int region = 0;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            ++region;
            ASSERT_LT(region, 2000) << "the interior leaks out of its frame";
            // All eight neighbours are checked, so a frame broken only at a corner is caught.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    const Rgb c = dial.at(nx, ny);
                    if (c == kWindowInterior) {
                        if (!seen[ny * 181 + nx]) {
                            seen[ny * 181 + nx] = true;
                            todo.push_back({nx, ny});
                        }
                    } else {
                        // Any neighbour that is not interior must be a grey with equal channels of
                        // at least 150.
                        ASSERT_TRUE(c.r == c.g && c.g == c.b && c.r >= 150) << "frame at " << nx << ", " << ny << ": " << c;
                    }
                }
            }
        }
    }
}

TEST(Dial, MachWindowInteriorHasTheShapeOfTheCover) {
    LOAD_BITMAP(dial, kDial);
    LOAD_BITMAP(cover, kMachCover);
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 36; ++x) {
            const bool patch = cover.at(x, y) == kCoverGrey;
            // The cover placed at (73, 50) on the dial: interior colour must lie exactly under the
            // cover's grey patch and nowhere else in that 36 by 29 box.
            EXPECT_EQ(dial.at(73 + x, 50 + y) == kWindowInterior, patch) << "cover pixel " << x << ", " << y;
        }
    }
}

// The marks that the scale rows name lie on the pointer's line for their
// value, out toward the rim; the 60 row lies on the line of the 60 mark.
TEST(Dial, ScaleMarksLieWherePointersPoint) {
    LOAD_BITMAP(dial, kDial);
    const double marked[] = {60, 160, 200, 250, 300, 450};
    for (double knots : marked) {
        SCOPED_TRACE(knots);
        // Samples radius 74 to 79 in half-pixel steps along the bearing; every sample must be
        // whitish.
        for (double r = 74.0; r <= 79.0; r += 0.5)
            EXPECT_TRUE(whitish(dial_pixel(dial, r, bearing_for_knots(knots))))
                << "r " << r << ": " << dial_pixel(dial, r, bearing_for_knots(knots));
    }
    // Rows 2 to 6 (160 to 450 knots) must themselves fall on a mark; the 0, 60 and 600 points are
    // not checked here.
    for (int row = 2; row < 7; ++row)
        EXPECT_TRUE(whitish(dial.at(kScale[row].x, kScale[row].y))) << "scale point of " << kScale[row].knots;
}

TEST(Dial, ScaleMarksAreEvenlySpacedByValue) {
    LOAD_BITMAP(dial, kDial);
    // Between marks the face shows: halfway between the 5-knot marks from 60
    // to 250 and between the 10-knot marks from 250 to 450.
    for (double knots = 62.5; knots < 250; knots += 5) {
        // At radius 79, 62.5, 67.5, ... 247.5 knots must show the face and 65, 70, ... 250 a mark.
        EXPECT_FALSE(whitish(dial_pixel(dial, 79.0, bearing_for_knots(knots)))) << knots;
        EXPECT_TRUE(whitish(dial_pixel(dial, 79.0, bearing_for_knots(knots + 2.5)))) << knots + 2.5;
    }
    for (double knots = 255; knots < 450; knots += 10) {
        // Likewise with 10-knot marks: 255 to 445 show the face, 260 to 450 a mark.
        EXPECT_FALSE(whitish(dial_pixel(dial, 79.0, bearing_for_knots(knots)))) << knots;
        EXPECT_TRUE(whitish(dial_pixel(dial, 79.0, bearing_for_knots(knots + 5)))) << knots + 5;
    }
}

TEST(Dial, SomeMarksPast450AreBlue) {
    LOAD_BITMAP(dial, kDial);
    int blue = 0;
    for (double knots = 460; knots <= 600; knots += 1) {
        const Rgb c = dial_pixel(dial, 79.0, bearing_for_knots(knots));
        // A sample counts as blue when blue exceeds red by more than 80 and green by more than 40;
        // one such knot from 460 to 600 suffices.
        blue += c.b > c.r + 80 && c.b > c.g + 40;
    }
    EXPECT_GT(blue, 0);
}

TEST(Dial, NumeralsStandInsideTheirMarks) {
    LOAD_BITMAP(dial, kDial);
    const int numerals[] = {60, 80, 100, 120, 140, 160, 180, 200, 250, 300, 350, 400};
    for (int knots : numerals) {
        // White ink within the ring just inside the long marks, near the bearing.
        int ink = 0;
        // 17 radii by 9 one-degree offsets gives 153 samples around each numeral's bearing; more
        // than 3 must be whitish.
        for (double r = 52; r <= 68; r += 1)
            for (double d = -4; d <= 4; d += 1)
                ink += whitish(dial_pixel(dial, r, bearing_for_knots(knots) + d)) ? 1 : 0;
        EXPECT_GT(ink, 3) << knots;
    }
}

TEST(Dial, DecimalPointStandsLeftOfTheMachWindow) {
    LOAD_BITMAP(dial, kDial);
    bool dot = false;
    // The box x 60 to 70, y 60 to 75 lies left of the cover's place at x 73; any whitish pixel
    // there counts.
    for (int y = 60; y <= 75; ++y)
        for (int x = 60; x <= 70; ++x) dot = dot || whitish(dial.at(x, y));
    EXPECT_TRUE(dot);
}

// ---------------------------------------------------------------------------
// Corvane: Mach cover, pointers and bugs

TEST(MachCover, IsADarkGreyPatchWithSteppedLeftEdge) {
    LOAD_BITMAP(cover, kMachCover);
    for (int y = 0; y < 29; ++y) {
        // First covered column per row: rows 0 to 4 start at 18, rows 5 to 24 at 0, rows 25 to 28
        // at 19; columns left of it are black.
        const int first = y < 5 ? 18 : y < 25 ? 0 : 19;
        for (int x = 0; x < 36; ++x)
            EXPECT_EQ(cover.at(x, y), x >= first ? kCoverGrey : kBlack) << x << ", " << y;
    }
}

TEST(Pointers, HaveAGreyPivotDiscOnBlack) {
    for (const char* file : {kAirspeedPointer, kMaxSpeedPointer}) {
        SCOPED_TRACE(file);
        LOAD_BITMAP(pointer, file);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 11; ++x) {
                const Rgb c = pointer.at(x, y);
                // The pivot disc of radius 4 around (5, 5) must be an even grey of at least 60.
                if (std::hypot(x - 5, y - 5) <= 4.0) {
                    EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r >= 60) << x << ", " << y << ": " << c;
                }
            }
        }
        for (int corner_y : {0, 10})
            for (int corner_x : {0, 10}) EXPECT_EQ(pointer.at(corner_x, corner_y), kBlack);
        // Rows 0, 1, 9 and 10 stay black along the whole arm, so the pointer's body lies in rows 2
        // to 8.
        for (int x = 11; x < 74; ++x)
            for (int y : {0, 1, 9, 10}) EXPECT_EQ(pointer.at(x, y), kBlack) << x << ", " << y;
    }
}

TEST(Pointers, AirspeedPointerHasGreyShaftAndYellowTip) {
    LOAD_BITMAP(pointer, kAirspeedPointer);
    const Rgb yellow{196, 196, 0};
    for (int x = 11; x < 50; ++x) {
        for (int y = 2; y <= 8; ++y) {
            const Rgb c = pointer.at(x, y);
            // Columns 11 to 49: an even dark grey shaft in rows 4 to 6 with black above and below.
            if (y >= 4 && y <= 6)
                EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r > 0 && c.r < 128) << "shaft " << x << ", " << y << ": " << c;
            else
                EXPECT_EQ(c, kBlack) << x << ", " << y;
        }
    }
    // Columns 50 to 60 are solid yellow over all seven body rows.
    for (int x = 50; x <= 60; ++x)
        for (int y = 2; y <= 8; ++y) EXPECT_EQ(pointer.at(x, y), yellow) << x << ", " << y;
    // The tip narrows: column 73 keeps its middle row but not rows 2 and 8.
    EXPECT_NE(pointer.at(73, 5), kBlack) << "the point reaches the last column";
    EXPECT_EQ(pointer.at(73, 2), kBlack);
    EXPECT_EQ(pointer.at(73, 8), kBlack);
}

TEST(Pointers, MaxSpeedPointerIsStripedDiagonallyRedAndWhite) {
    LOAD_BITMAP(pointer, kMaxSpeedPointer);
    const Rgb red{222, 24, 24};
    for (int y = 2; y <= 8; ++y) {
        SCOPED_TRACE(y);
        int reds = 0, whites = 0;
        int run = 0;  // current run of reddish pixels
        for (int x = 11; x < 74; ++x) {
            const Rgb c = pointer.at(x, y);
            // Each pixel must be red, white or a blend of the two: green equal to blue and red at
            // least 222.
            ASSERT_TRUE(c.g == c.b && c.r >= c.g && c.r >= 222) << "neither red nor white at " << x << ": " << c;
            reds += c == red;
            whites += c == kWhite;
            // Every band is 3 to 4 pixels wide along the row.
            if (c.g < 140) {
                ++run;
            } else {
                // A band is measured only when it ends and began after column 11, so bands cut by
                // the left edge or still open at column 73 are not judged.
                if (run > 0 && x - run > 11) {
                    EXPECT_TRUE(run == 3 || run == 4) << "red band ending at " << x;
                }
                run = 0;
            }
        }
        // Both colours must appear in their exact shades more than ten times in each row.
        EXPECT_GT(reds, 10);
        EXPECT_GT(whites, 10);
    }
    // Diagonal: each row repeats the row above, one pixel to the right.
    for (int y = 2; y < 8; ++y)
        for (int x = 11; x < 73; ++x) EXPECT_EQ(pointer.at(x + 1, y + 1), pointer.at(x, y)) << x << ", " << y;
}

// Expected pixel rows: a letter per pixel, mapped by a small legend.
struct Legend {
    char key;
    Rgb colour;
};

void expect_rows(const Bitmap& bmp, const std::vector<std::string>& rows, const std::vector<Legend>& legend) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            Rgb want = kBlack;
            for (const Legend& l : legend)
                if (l.key == rows[y][x]) want = l.colour;
            EXPECT_EQ(bmp.at(x, y), want) << x << ", " << y;
        }
    }
}

TEST(Bugs, CommandBugIsTwoRedBlocksAroundABlackGap) {
    LOAD_BITMAP(bug, kCommandBug);
    // Two red wedges of five rows each, split by black rows 5 and 6.
    expect_rows(bug,
                {
                    "....########",
                    "...#########",
                    "..##########",
                    ".###########",
                    "############",
                    "............",
                    "............",
                    "############",
                    ".###########",
                    "..##########",
                    "...#########",
                    "....########",
                },
                {{'#', {255, 0, 0}}});
}

TEST(Bugs, ReferenceBugIsAWhiteBarWithRimAndSlantedEnd) {
    LOAD_BITMAP(bug, kReferenceBug);
    // W is white, L (235, 235, 235), G (200, 200, 200), and the bottom row D (167, 167, 167).
    expect_rows(bug,
                {
                    ".....GLLLLLLLLLLLLLG",
                    "....LWWWWWWWWWWWWWWG",
                    "...LWWWWWWWWWWWWWWWG",
                    ".LWWWWWWWWWWWWWWWWWG",
                    "DDDDDDDDDDDDDDDDDDDD",
                },
                {{'W', kWhite}, {'L', {235, 235, 235}}, {'G', {200, 200, 200}}, {'D', {167, 167, 167}}});
}

// ---------------------------------------------------------------------------
// Corvane: drum strips and masks

constexpr int kCell = 14;

// Colours of an 11-pixel-wide band of rows, for comparing cells.
std::vector<Rgb> rows_of(const Bitmap& bmp, int first, int count) {
    // Colours in row-major order across the full width, so two cells compare as one vector.
    std::vector<Rgb> out;
    for (int y = first; y < first + count; ++y)
        for (int x = 0; x < bmp.width(); ++x) out.push_back(bmp.at(x, y));
    return out;
}

TEST(DigitStrips, HoldOrangeDigitsOnBlack) {
    for (const char* file : {kDigitStrip, kRollingStrip}) {
        SCOPED_TRACE(file);
        LOAD_BITMAP(strip, file);
        bool full_orange = false;
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < 11; ++x) {
                const Rgb c = strip.at(x, y);
                // Orange (252, 126, 0) darkened keeps green about half of red and blue near 0:
                // (126, 63, 0) gives 2 × 63 - 126 = 0, within the tolerance of 8.
                full_orange = full_orange || c == Rgb{252, 126, 0};
                // Orange (252, 126, 0) scaled toward black.
                ASSERT_TRUE(c.b <= 4 && std::abs(2 * c.g - c.r) <= 8) << x << ", " << y << ": " << c;
            }
        }
        EXPECT_TRUE(full_orange);
    }
}

TEST(DigitStrips, CellsAreSeparatedAndEachHoldsAFullDigit) {
    LOAD_BITMAP(strip, kDigitStrip);
    // The 154-row strip holds 11 cells of 14 rows.
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        // Blank first and last rows keep neighbouring digits apart.
        for (int row : {0, kCell - 1})
            for (int x = 0; x < 11; ++x) EXPECT_EQ(strip.at(x, k * kCell + row), kBlack) << "row " << row;
        // Ink in both halves of the cell.
        int upper = 0, lower = 0;
        for (int row = 0; row < kCell; ++row)
            for (int x = 0; x < 11; ++x)
                (row < kCell / 2 ? upper : lower) += strip.at(x, k * kCell + row).r >= 200;
        EXPECT_GT(upper, 3);
        EXPECT_GT(lower, 3);
    }
}

// Cells read 0, 9, 8, ..., 1, 0: the two zeros are identical, every other
// pair of cells differs.
TEST(DigitStrips, CellsHoldElevenDigitsWithZeroAtBothEnds) {
    LOAD_BITMAP(strip, kDigitStrip);
    // Cell 10 repeats cell 0; cells 0 to 9, all 45 pairs, must differ.
    EXPECT_EQ(rows_of(strip, 0, kCell), rows_of(strip, 10 * kCell, kCell));
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_NE(rows_of(strip, a * kCell, kCell), rows_of(strip, b * kCell, kCell)) << a << " vs " << b;
}

// The rolling strip is the digit strip's cells offset by half a cell, with
// the lower half of the "1" above and the upper half of the "9" below, so
// its 28-row window shows the neighbours rolling in.
TEST(DigitStrips, RollingStripContinuesTheCellsAtBothEnds) {
    LOAD_BITMAP(strip, kDigitStrip);
    LOAD_BITMAP(rolling, kRollingStrip);
    const int half = kCell / 2;
    // 168 rows are 7 + 11 × 14 + 7: the cells start at row 7 and match the digit strip's cells one
    // for one.
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(rows_of(rolling, half + k * kCell, kCell), rows_of(strip, k * kCell, kCell)) << "cell " << k;
    // Rows 0 to 6 copy rows 133 to 139 of the digit strip, the lower half of cell 9, which holds
    // the 1.
    EXPECT_EQ(rows_of(rolling, 0, half), rows_of(strip, 9 * kCell + half, half)) << "lower half of the 1";
    // Rows 161 to 167 copy rows 14 to 20 of the digit strip, the upper half of cell 1, which holds
    // the 9.
    EXPECT_EQ(rows_of(rolling, 11 * kCell + half, half), rows_of(strip, 1 * kCell, half)) << "upper half of the 9";
}

TEST(Masks, AreSolidNearBlackExceptBrisoltsRedRow) {
    struct MaskCase {
        const char* file;
        int red_row;  // -1: none
    };
    // The bar mask's red row 7 matches the limit lines drawn 7 rows below each bar frame's top.
    const MaskCase cases[] = {{kDigitMask, -1}, {kRollingMask, -1}, {kBarMask, 7}};
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.file);
        LOAD_BITMAP(mask, c.file);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                EXPECT_EQ(mask.at(x, y), y == c.red_row ? kRed : kNearBlack) << x << ", " << y;
    }
}

// ---------------------------------------------------------------------------
// Brisolt

constexpr Rgb kFill{6, 6, 6};
constexpr Rgb kEmptyBar{114, 134, 155};
constexpr Rgb kLight{234, 229, 228};
constexpr Rgb kLimit{255, 0, 0};

struct Box {
    const char* label;
    int x0, y0, x1, y1;
    Rgb colour;

    // Both corners are inclusive.
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Boxes around each label's lettering; pixels inside them are exempt from the exact background
// check.
constexpr Box kLabels[] = {
    {"N1", 80, 34, 97, 44, kLight},           {"FF", 82, 89, 95, 99, kLight},
    {"PPH", 78, 102, 99, 112, kLight},        {"N2", 78, 156, 99, 166, kLight},
    {"TOTAL FUEL", 4, 196, 59, 202, kEmptyBar}, {"LBS X 1000", 118, 196, 173, 202, kEmptyBar},
    {"HOURS", 31, 218, 59, 224, kEmptyBar},   {"FUEL", 118, 218, 140, 224, kEmptyBar},
};

// Left columns and top rows of the 12 bar frames, 4 across and 3 down; each frame spans 10 by 40
// pixels.
constexpr int kBarColumns[] = {25, 64, 104, 143};
constexpr int kBarRows[] = {20, 81, 142};

// What the background shows at (x, y) outside the labels: a bar frame, a
// limit line with its two-pixel ends, or the fill.
Rgb background_outside_labels(int x, int y) {
    for (int top : kBarRows) {
        for (int left : kBarColumns) {
            // The limit line is tested before the frame, so where both apply, at row top + 7, it
            // covers the frame and reaches two pixels past each side.
            if (y == top + 7 && x >= left - 2 && x <= left + 11) return kLimit;
            if (x >= left && x <= left + 9 && y >= top && y <= top + 39) return kEmptyBar;
        }
    }
    return kFill;
}

TEST(EngineBackground, ShowsFramesLimitLinesAndFillExactly) {
    LOAD_BITMAP(bg, kEngineBackground);
    for (int y = 0; y < 236; ++y) {
        for (int x = 0; x < 178; ++x) {
            bool in_label = false;
            for (const Box& b : kLabels) in_label = in_label || b.contains(x, y);
            if (!in_label) {
                // Every pixel outside the label boxes must match exactly; the first mismatch stops
                // the test.
                ASSERT_EQ(bg.at(x, y), background_outside_labels(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(EngineBackground, LimitLinesReachTwoPixelsBeyondEachFrame) {
    LOAD_BITMAP(bg, kEngineBackground);
    // Rows 27, 88 and 149 are the frame tops 20, 81 and 142 plus 7.
    for (int y : {27, 88, 149}) {
        for (int left : kBarColumns) {
            for (int x : {left - 2, left - 1, left, left + 9, left + 10, left + 11})
                EXPECT_EQ(bg.at(x, y), kLimit) << x << ", " << y;
            // One pixel past each end of a limit line is the fill again.
            EXPECT_EQ(bg.at(left - 3, y), kFill) << left - 3 << ", " << y;
            EXPECT_EQ(bg.at(left + 12, y), kFill) << left + 12 << ", " << y;
        }
    }
}

// Each label is drawn in its colour inside its box, anti-aliased at most
// toward the fill: no pixel of a box leaves the range between the two.
TEST(EngineBackground, LabelsAreDrawnInTheirColoursWithinTheirBoxes) {
    LOAD_BITMAP(bg, kEngineBackground);
    for (const Box& b : kLabels) {
        SCOPED_TRACE(b.label);
        int ink = 0;
        for (int y = b.y0; y <= b.y1; ++y) {
            for (int x = b.x0; x <= b.x1; ++x) {
                const Rgb c = bg.at(x, y);
                ink += c == b.colour;
                // Allows each channel between the fill's and the label's value, 2 either way: for
                // the light labels, red may run from 4 to 236.
                auto between = [](int v, int a, int bnd) { return v >= std::min(a, bnd) - 2 && v <= std::max(a, bnd) + 2; };
                EXPECT_TRUE(between(c.r, kFill.r, b.colour.r) && between(c.g, kFill.g, b.colour.g) &&
                            between(c.b, kFill.b, b.colour.b))
                    << x << ", " << y << ": " << c;
            }
        }
        // More than five pixels must be exactly the label's colour, not only blends.
        EXPECT_GT(ink, 5);
        // The label fills its box from top to bottom.
        auto row_has_ink = [&](int y) {
            for (int x = b.x0; x <= b.x1; ++x)
                if (bg.at(x, y) != kFill) return true;
            return false;
        };
        // The box's top and bottom rows must each hold some non-fill pixel, so the box fits the
        // lettering with no blank margin.
        EXPECT_TRUE(row_has_ink(b.y0));
        EXPECT_TRUE(row_has_ink(b.y1));
    }
}

TEST(BarStrip, IsEmptyColourAboveAndLabelColourBelow) {
    LOAD_BITMAP(strip, kBarStrip);
    // The upper 40 rows are the empty bar colour and the lower 40 the light label colour, matching
    // the 40-row bar mask.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(strip.at(x, y), y < 40 ? kEmptyBar : kLight) << x << ", " << y;
}

}  // namespace
