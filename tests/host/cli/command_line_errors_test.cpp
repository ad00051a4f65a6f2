// Command lines and scripts that have no sensible meaning: each is refused
// with a message that says what is wrong, in words, before any gauge runs
// (a png step given before the fault writes nothing), and exits 1.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "panelhost_process.h"

namespace {

using testbench::current_folder;
using testbench::read_bytes;
using testbench::run_panelhost;
using testbench::write_bytes;

// Files the rows name, made in the test's working folder: scripts, and
// files that are not gauge modules in the ways a user meets.
void make_fixtures() {
    // The built Corvane.gau is the source of every damaged module made below.
    const std::string corvane = read_bytes(test_support::dist_path("Corvane.gau"));
    // The file must be longer than 4096 bytes, or short.gau would not be cut short.
    ASSERT_GT(corvane.size(), 4096u);
    write_bytes("notes.gau", "this is a note, not a gauge\n");
    std::string wide = corvane;  // the machine field of the file header says x86-64
    // Offset 0x3C of a PE file holds the position of the "PE\0\0" signature. It is read here as a
    // little-endian 32-bit number.
    const std::size_t pe = *reinterpret_cast<const std::uint32_t*>(&corvane[0x3C]);
    // The machine field follows the 4-byte signature. The bytes 0x64 0x86 are 0x8664 in
    // little-endian order, the x86-64 machine value.
    wide[pe + 4] = '\x64';
    wide[pe + 5] = '\x86';
    write_bytes("wide.gau", wide);
    // Keeping only the first 4096 bytes leaves headers that describe the full size, corvane_size.
    write_bytes("short.gau", corvane.substr(0, 4096));
    std::string lonely = corvane;  // imports a run-time DLL that no system has
    const auto msvcrt = lonely.find("msvcrt.dll");
    ASSERT_NE(msvcrt, std::string::npos);
    // The replacement name has the same 10 characters, so no offset in the file moves, and only
    // the import can no longer be found.
    lonely.replace(msvcrt, 10, "msvcrx.dll");
    write_bytes("lonely.gau", lonely);
    // A folder whose name ends in .gau, for the "a folder, not a module file" row.
    CreateDirectoryA("folder.gau", nullptr);
    CreateDirectoryA("not-empty", nullptr);
    // A file inside the folder makes it non-empty, which --frames refuses.
    write_bytes("not-empty/old-frame.png", "an earlier flight's frame");

    // A comment and a blank line only, so the script has no steps.
    write_bytes("empty.flight", "# nothing but a comment\n\n");
    // Place and set alone never run the gauges.
    write_bytes("places-only.flight", "place Corvane.gau:Corvane\nset airspeed 120\n");
    write_bytes("records.flight", "place Corvane.gau:Corvane\npng witness.png\nrecord every 2\nupdate 4\n");
    // 10 << 20 is 10485760 nines. The message shortens the number to 40 of them and then gives
    // this count.
    write_bytes("long-token.flight", "place Corvane.gau:Corvane\nupdate " + std::string(10 << 20, '9') + "\n");
    write_bytes("unknown-token.flight", "place Corvane.gau:Corvane\npng witness.png\nset 99999 1\nupdate 1\n");
    // Corvane is 181 pixels square at zoom 1, so zoom 100 asks for 18100 x 18100, beyond 8192.
    write_bytes("huge.flight", "place Corvane.gau:Corvane zoom 100\nupdate 1\n");
    write_bytes("live.flight", "place Corvane.gau:Corvane\npng witness.png\nupdate 1\n");
    write_bytes("bad.feedmap", "# airspeed in tenths of a knot?\nairspeed /velocities/airspeed-kt 0\n");
    using namespace std::string_literals;
    // The literal is split after \0 so that "50" is not read into an octal escape. The s suffix
    // keeps the NUL inside the std::string.
    write_bytes("nul-byte.flight", "place Corvane.gau:Corvane\npng witness.png\nset airspeed 2\0" "50\nupdate 1\n"s);
    write_bytes("nul-byte.feedmap", "airspeed /velocities/airspeed-kt\nvmo 3\0" "40\n"s);
    write_bytes("max-speed.flight", "place Corvane.gau:Corvane\npng witness.png\nset max_speed 1e308\nupdate 1\n");
    write_bytes("device-place.flight", "place aux.gau:Aux\nupdate 1\n");
    // A device name in mixed case, with an extension and a trailing dot, is still refused.
    write_bytes("device-png.flight", "place Corvane.gau:Corvane\npng witness.png\npng Com9.TXT.\nupdate 1\n");
    // A frame label is also checked as a file name.
    write_bytes("device-frame.flight", "place Corvane.gau:Corvane\npng witness.png\nframe aux\n");
}

TEST(CommandLineErrors, EachIsRefusedWithAMessageInWordsBeforeAnyGaugeRuns) {
    make_fixtures();
    // Module arguments are reported by their absolute path under this folder, so messages are
    // built from it.
    const std::string here = current_folder();
    const std::string panelhost_exe = test_support::dist_path("panelhost.exe");
    // The loader's messages show the file with backslashes, so the expected text needs a copy with
    // '/' turned into '\'.
    std::string panelhost_file = panelhost_exe;  // as the system names the file
    for (char& c : panelhost_file)
        if (c == '/') c = '\\';
    // The refusal of an unknown token lists every token the host simulates, in this order.
    const std::string tokens = "(its tokens: 61, 63, 64, 116, 135, 136, 170, 171, 205, 206, 240, 241, 628, 647, 666, "
                               "685, 791)";
    // "--updates " plus these 500 characters makes 510. The argument is shown as 30 characters and
    // the value as 40, each followed by "..." and its length.
    const std::string x500(500, 'x');
    // A missing module named by a full path over 300 characters long.
    const std::string far_module = here + "\\" + std::string(150, 'm') + "\\" + std::string(150, 'n') + "\\missing.gau";
    // 300 characters plus ".png" makes a 304-character name, over the 255 a single file or folder
    // name may hold.
    const std::string long_name = std::string(300, 'p') + ".png";
    // The built module's whole size, which its headers describe.
    const std::string corvane_size = std::to_string(read_bytes(test_support::dist_path("Corvane.gau")).size());
    struct Row {
        std::string arguments;
        std::string message;  // after "panelhost: "
    };
    const Row rows[] = {
        // Values that mean nothing.
        {"Corvane.gau --updates -1", "--updates -1: update: the number of updates -1 is out of range (1 to 1000000)"},
        {"Corvane.gau --png witness.png --set 99999=1", "--set 99999=1: set: token 99999 is not one the host simulates " + tokens},
        {"Corvane.gau --png witness.png --named =5", "--named =5: NAME before '=' is empty"},
        {"Corvane.gau --set 61=", "--set 61=: the value after '=' is empty"},
        {"Corvane.gau --updates " + x500,
         "--updates xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (510 characters): update: the number of updates "
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (500 characters) is not a whole number"},
        {"Corvane.gau --png missing-folder/x.png", "--png missing-folder/x.png: png: the folder of \"missing-folder/x.png\" does not exist"},
        {"Corvane.gau --modules no-such-folder", "--modules: there is no folder \"no-such-folder\""},
        {"Corvane.gau --settings-folder \"\"", "--settings-folder: the name is empty"},
        // An option given last, without its value.
        {"Corvane.gau --png", "draw --png: PATH must follow"},
        {"run live.flight --frames", "run --frames: DIR must follow"},
        {"window --status", "window --status: FILE must follow"},
        {"Corvane.gau --settings-folder notes.gau/sub/settings",
         "draw --settings-folder notes.gau/sub/settings: notes.gau is a file, not a folder"},
        {"Corvane.gau --updates 999999999999",
         "--updates 999999999999: update: the number of updates 999999999999 is out of range (1 to 1000000)"},
        {"Corvane.gau --png witness.png --set 61=0x10", "--set 61=0x10: set: the value \"0x10\" is not a number"},
        // Sizes the host cannot draw, with the limit.
        {"Corvane.gau --zoom 100000 --png witness.png",
         "Corvane.gau: Corvane at zoom 100000 would be 18100000 x 18100000 pixels; the host draws pictures up to "
         "8192 x 8192"},
        {"Corvane.gau@9000,0", "Corvane.gau@9000,0: place: x 9000 is out of range (0 to 8192)"},
        {"Corvane.gau@8012,0 --png witness.png",
         "Corvane.gau@8012,0: the panel with Corvane at (8012, 0) would be 8193 x 181 pixels; the host draws pictures "
         "up to 8192 x 8192"},
        {"Corvane.gau@0,8012 --png witness.png",
         "Corvane.gau@0,8012: the panel with Corvane at (0, 8012) would be 181 x 8193 pixels; the host draws pictures "
         "up to 8192 x 8192"},
        {"Corvane.gau@8100,0 --png witness.png",
         "Corvane.gau@8100,0: the panel with Corvane at (8100, 0) would be 8281 x 181 pixels; the host draws pictures "
         "up to 8192 x 8192"},
        // Files that are not gauge modules, said in words.
        {"./notes.gau", "./notes.gau: " + here + "\\notes.gau: cannot load the module: a text file, not a module (a gauge module is a 32-bit Windows DLL)"},
        {"./wide.gau", "./wide.gau: " + here + "\\wide.gau: cannot load the module: a 64-bit DLL; the host loads only 32-bit (x86) modules"},
        {"./short.gau", "./short.gau: " + here + "\\short.gau: cannot load the module: the file is cut short: it holds 4096 bytes, its headers describe " + corvane_size},
        {"./lonely.gau", "./lonely.gau: " + here + "\\lonely.gau: cannot load the module: a DLL it imports cannot be found: msvcrx.dll"},
        {"./folder.gau", "./folder.gau: " + here + "\\folder.gau: cannot load the module: a folder, not a module file"},
        {"./missing.gau", "./missing.gau: " + here + "\\missing.gau: cannot load the module: no such file"},
        {"\"" + panelhost_exe + "\"", panelhost_exe + ": " + panelhost_file + ": cannot load the module: a Windows program, not a DLL"},
        {"\"" + far_module + "\"", far_module + ": " + far_module + ": cannot load the module: no such file"},
        // Scripts.
        {"run empty.flight --frames new-frames", "empty.flight: the script has no steps"},
        {"run places-only.flight", "places-only.flight: no step runs the gauges (ramp, update, start, click, probe, frame, png or record)"},
        {"run records.flight", "run: records.flight:3 writes frames, but no folder is given for them (--frames DIR)"},
        {"run records.flight --frames not-empty",
         "run --frames not-empty: the folder is not empty (it holds \"old-frame.png\"); give a new or empty folder for the frames"},
        {"run records.flight --frames no/such", "run --frames no/such: cannot make the folder no/such (the folder it would be in does not exist)"},
        {"run long-token.flight",
         "long-token.flight:2: update: the number of updates 9999999999999999999999999999999999999999... (10485760 "
         "characters) is out of range (1 to 1000000)"},
        {"run nul-byte.flight", "nul-byte.flight:3: a NUL byte"},
        {"run max-speed.flight",
         "max-speed.flight:3: set: max_speed 1e308 is too large: its token would hold 128 x 1e308, beyond the largest "
         "number (1.8e308)"},
        {"run unknown-token.flight", "unknown-token.flight:3: set: token 99999 is not one the host simulates " + tokens},
        {"run huge.flight", "huge.flight:1: Corvane at zoom 100 would be 18100 x 18100 pixels; the host draws pictures up to 8192 x 8192"},
        // The live feed: nothing listens on port 1 of this machine.
        {"run live.flight --live 127.0.0.1:1 --record-flight recorded.flight",
         "cannot reach FlightGear at 127.0.0.1:1: connection refused"},
        {"run live.flight --live localhost", "--live: 'localhost' is not HOST:PORT: the ':' is missing"},
        {"run live.flight --live 127.0.0.1:65536",
         "--live: '127.0.0.1:65536' is not HOST:PORT: the port is not a number from 1 to 65535"},
        {"run live.flight --live 127.0.0.1:1 --feed-map bad.feedmap",
         "bad.feedmap:2: airspeed: factor '0' is not a number other than 0"},
        {"run live.flight --live 127.0.0.1:1 --feed-map no-such.feedmap", "no-such.feedmap: cannot open the feed map"},
        {"run live.flight --live 127.0.0.1:1 --feed-map nul-byte.feedmap", "nul-byte.feedmap:2: a NUL byte"},
        {"run live.flight --record-flight recorded.flight",
         "run --record-flight: works only on a live feed: give --live HOST:PORT too"},
        {"run live.flight --live 127.0.0.1:1 --record-flight no-such-folder/recorded.flight",
         "run --record-flight: the folder of \"no-such-folder/recorded.flight\" does not exist"},
        {"window --feed-map bad.feedmap", "window --feed-map: works only on a live feed: give --live HOST:PORT too"},
        {"window --live 127.0.0.1:1 --feed-map bad.feedmap",
         "bad.feedmap:2: airspeed: factor '0' is not a number other than 0"},
        // The window's options, checked before it looks for a display.
        {"window --status no-such-folder/status.txt", "window --status: the folder of \"no-such-folder/status.txt\" does not exist"},
        {"window --rate 0", "--rate: \"0\" is not a whole number from 1 to 100"},
        {"window --rate 101", "--rate: \"101\" is not a whole number from 1 to 100"},
        {"run live.flight --rate 101", "--rate: \"101\" is not a whole number from 1 to 100"},
        {"window --close-after 1e9", "--close-after: \"1e9\" is not a number from 0.01 to 2000000"},
        {"window --close-after 0x10", "--close-after: \"0x10\" is not a number from 0.01 to 2000000"},
        {"window nothing.flight", "nothing.flight: cannot open the flight script"},
        {"window empty.flight", "empty.flight: the script places no gauge (a script places one with 'place')"},
        // The browser's server: its address, and the options it shares with the window.
        {"serve --http 127.0.0.1", "serve --http: \"127.0.0.1\" is not ADDR:PORT (for example 127.0.0.1:8080)"},
        {"serve --http example.com:80",
         "serve --http: \"example.com\" is not an IPv4 address (four numbers 0 to 255 with dots and no leading zeros, "
         "such as 127.0.0.1 or 0.0.0.0)"},
        {"serve --http 256.0.0.1:80",
         "serve --http: \"256.0.0.1\" is not an IPv4 address (four numbers 0 to 255 with dots and no leading zeros, "
         "such as 127.0.0.1 or 0.0.0.0)"},
        {"serve --http 127.0.0.010:0",
         "serve --http: \"127.0.0.010\" is not an IPv4 address (four numbers 0 to 255 with dots and no leading zeros, "
         "such as 127.0.0.1 or 0.0.0.0)"},
        {"serve --http 127.0.0.1:65536",
         "serve --http: \"65536\" is not a port (a whole number 0 to 65535; 0 picks a free one)"},
        {"serve --http 127.0.0.1:-1", "serve --http: \"-1\" is not a port (a whole number 0 to 65535; 0 picks a free one)"},
        {"serve --feed-map bad.feedmap", "serve --feed-map: works only on a live feed: give --live HOST:PORT too"},
        {"serve --close-after 1e9", "--close-after: \"1e9\" is not a number from 0.01 to 2000000"},
        {"serve --rate 0", "--rate: \"0\" is not a whole number from 1 to 100"},
        {"serve --status no-such-folder/status.txt", "serve --status: the folder of \"no-such-folder/status.txt\" does not exist"},
        {"serve --status com1.txt", "--status: com1.txt: 'COM1' is a Windows device name, not a file"},
        {"serve empty.flight", "empty.flight: the script places no gauge (a script places one with 'place')"},
        {"serve live.flight second.flight", "serve: unexpected argument \"second.flight\""},
        // Names that Windows takes for a device (a serial port, the printer,
        // nothing at all), wherever they are given, in any case, with any
        // extension and with dots or spaces after them.
        {"run aux.flight", "aux.flight: 'AUX' is a Windows device name, not a file"},
        {"run nul.flight --frames new-frames", "nul.flight: 'NUL' is a Windows device name, not a file"},
        {"run \"" + here + "\\COM1.flight\"", here + "\\COM1.flight: 'COM1' is a Windows device name, not a file"},
        {"window \"con .flight\"", "con .flight: 'CON' is a Windows device name, not a file"},
        {"run live.flight --status com1.txt", "--status: com1.txt: 'COM1' is a Windows device name, not a file"},
        {"run live.flight --status Aux.TXT", "--status: Aux.TXT: 'AUX' is a Windows device name, not a file"},
        {"window --status lpt9.log", "--status: lpt9.log: 'LPT9' is a Windows device name, not a file"},
        {"run live.flight --live 127.0.0.1:1 --record-flight com1.flight",
         "--record-flight: com1.flight: 'COM1' is a Windows device name, not a file"},
        {"run live.flight --live 127.0.0.1:1 --feed-map prn.feedmap",
         "--feed-map: prn.feedmap: 'PRN' is a Windows device name, not a file"},
        {"run records.flight --frames aux", "--frames: aux: 'AUX' is a Windows device name, not a folder"},
        {"run records.flight --frames nul/frames", "--frames: nul/frames: 'NUL' is a Windows device name, not a folder"},
        {"run live.flight --settings-folder \"con \"", "--settings-folder: con : 'CON' is a Windows device name, not a folder"},
        {"Corvane.gau --settings-folder com3.", "--settings-folder: com3.: 'COM3' is a Windows device name, not a folder"},
        {"Corvane.gau --modules lpt1", "--modules: lpt1: 'LPT1' is a Windows device name, not a folder"},
        {"Corvane.gau --png nul.png", "--png nul.png: png: nul.png: 'NUL' is a Windows device name, not a file"},
        {"Corvane.gau --png aux/x.png", "--png aux/x.png: png: aux/x.png: 'AUX' is a Windows device name, not a folder"},
        {"aux.gau", "aux.gau: place: aux.gau: 'AUX' is a Windows device name, not a file"},
        {"run device-place.flight", "device-place.flight:1: place: aux.gau: 'AUX' is a Windows device name, not a file"},
        {"run device-png.flight", "device-png.flight:3: png: Com9.TXT.: 'COM9' is a Windows device name, not a file"},
        {"run device-frame.flight --frames new-frames",
         "device-frame.flight:3: frame: the label \"aux\": 'AUX' is a Windows device name, not a file"},
        // A name longer than Windows takes, said as such.
        {"Corvane.gau --png " + long_name,
         "--png " + long_name + ": png: " + long_name + ": the name \"" + long_name +
             "\" in it is 304 characters long; a file or folder name takes at most 255"},
    };
    // Each row runs panelhost in this working folder with the fixtures already made.
    for (const auto& row : rows) {
        // The trace keeps at most 400 characters, since some arguments are long paths.
        SCOPED_TRACE(row.arguments.substr(0, 400));
        const auto run = run_panelhost(row.arguments);
        // Every refusal exits with code 1.
        EXPECT_EQ(run.exit_code, 1);
        // The whole output must be "panelhost: ", the message and one newline, with nothing
        // printed before it.
        EXPECT_EQ(run.output, "panelhost: " + row.message + "\n");
        // Several rows give a png step ahead of the fault, so witness.png existing would mean a
        // step ran before the check.
        EXPECT_EQ(GetFileAttributesA("witness.png"), INVALID_FILE_ATTRIBUTES) << "a step ran before the refusal";
        // The file is removed anyway, so that one failing row does not make every later row fail.
        DeleteFileA("witness.png");
    }
    // Rows that name new-frames must refuse before making that folder.
    EXPECT_EQ(GetFileAttributesA("new-frames"), INVALID_FILE_ATTRIBUTES) << "a refused run made its frames folder";
    // The live-feed rows must not leave a recorded flight, whether finished or partial.
    EXPECT_EQ(GetFileAttributesA("recorded.flight"), INVALID_FILE_ATTRIBUTES) << "a refused run recorded a flight";
    EXPECT_EQ(GetFileAttributesA("recorded.flight.partial"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
