// Paths as users have them: in any script (a working folder, a script, the
// frames, the status file, a picture, the modules folder named with é and
// 日本), and longer than the 260 characters of the system's ordinary form.
// Each is found, written and named whole in what panelhost prints, as UTF-8.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "panelhost_process.h"

namespace {

using testbench::current_folder;
using testbench::file_exists;
using testbench::make_folder;
using testbench::read_bytes;
using testbench::run_panelhost;
using testbench::run_panelhost_in;
using testbench::write_bytes;

const std::string kAccent = "\xC3\xA9";              // é
const std::string kJapan = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本

bool is_png(const std::string& path) { return read_bytes(path).substr(1, 3) == "PNG"; }

TEST(UserPaths, UnicodeInTheWorkingFolderTheScriptTheFramesTheStatusThePictureAndTheModules) {
    const std::string folder = current_folder() + "\\d" + kAccent + kJapan;
    testbench::remove_tree(folder);
    make_folder(folder);
    const std::string modules = "modules " + kAccent + kJapan;
    make_folder(folder + "\\" + modules);
    // Only the copy in the modules folder can be loaded: it is not in the
    // working folder, and the one beside panelhost.exe is not looked for.
    write_bytes(folder + "\\" + modules + "\\Corvane.gau", read_bytes(test_support::dist_path("Corvane.gau")));
    const std::string script = "vol " + kAccent + kJapan + ".flight";
    write_bytes(folder + "\\" + script,
                "place Corvane.gau:Corvane\nset airspeed 250\nupdate 2\nframe cruise\npng image-" + kJapan + ".png\n");

    const std::string frames = "images " + kAccent + kJapan;
    const std::string status = kAccent + "tat " + kJapan + ".txt";
    const auto run = run_panelhost_in(folder, "run \"" + script + "\" --quiet --modules \"" + modules +
                                                  "\" --frames \"" + frames + "\" --status \"" + status + "\"");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "wrote image-" + kJapan + ".png\n" + script + ": 2 updates, 1 frames in " + frames + "\n");
    EXPECT_TRUE(is_png(folder + "\\" + frames + "\\frame-0001.png"));
    EXPECT_TRUE(is_png(folder + "\\" + frames + "\\cruise.png"));
    EXPECT_TRUE(is_png(folder + "\\image-" + kJapan + ".png"));
    EXPECT_NE(read_bytes(folder + "\\" + status).find("airspeed 250"), std::string::npos);

    const std::string picture = "picture " + kAccent + kJapan + ".png";
    const auto draw = run_panelhost_in(folder, "Corvane.gau --log --modules \"" + modules + "\" --png \"" + picture + "\"");
    EXPECT_EQ(draw.exit_code, 0) << draw.output;
    EXPECT_EQ(draw.output.substr(0, draw.output.find('\n') + 1), "wrote " + picture + "\n");
    EXPECT_NE(draw.output.find("gauge Corvane from " + folder + "\\" + modules + "\\Corvane.gau\n"), std::string::npos)
        << draw.output;
    EXPECT_TRUE(is_png(folder + "\\" + picture));

    // A message names the path in UTF-8 too.
    const auto refused = run_panelhost_in(folder, "run \"" + script + "\" --frames \"nowhere " + kJapan + "/frames\"");
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, "panelhost: run --frames nowhere " + kJapan + "/frames: cannot make the folder nowhere " +
                                  kJapan + "/frames (the folder it would be in does not exist)\n");
}

// Folders nested to over 300 characters below the working folder (each
// name within the 255 a name may have), named relative and full.
TEST(UserPaths, APictureAndAStatusFileOver300CharactersLongAreWritten) {
    std::string deep = "long";
    testbench::remove_tree(deep);
    make_folder(deep);
    for (char c : {'a', 'b'}) {
        deep += "\\" + std::string(150, c);
        ASSERT_TRUE(make_folder(deep)) << deep;
    }
    write_bytes("long.flight", "place Corvane.gau:Corvane\nset airspeed 180\nupdate 1\n");
    const std::string picture = deep + "\\picture.png";
    const std::string status = current_folder() + "\\" + deep + "\\status " + kJapan + ".txt";
    ASSERT_GT(picture.size(), 300u);

    const auto draw = run_panelhost("Corvane.gau --png \"" + picture + "\"");
    EXPECT_EQ(draw.exit_code, 0) << draw.output;
    EXPECT_EQ(draw.output, "wrote " + picture + "\n");
    EXPECT_TRUE(is_png(picture));

    const auto run = run_panelhost("run long.flight --quiet --status \"" + status + "\"");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(read_bytes(status).find("airspeed 180"), std::string::npos);
    EXPECT_FALSE(file_exists(status + ".partial"));

    // A frames folder made at that depth, its frames written in it.
    const std::string frames = deep + "\\frames";
    write_bytes("long-frames.flight", "place Corvane.gau:Corvane\nframe\n");
    const auto frames_run = run_panelhost("run long-frames.flight --quiet --frames \"" + frames + "\"");
    EXPECT_EQ(frames_run.exit_code, 0) << frames_run.output;
    EXPECT_TRUE(is_png(frames + "\\frame-0001.png"));
}

}  // namespace
