// A run leaves nothing behind: draw and run fly in a temporary settings
// folder of their own, removed at the end, also when the run fails or is
// stopped by Ctrl+C. Ctrl+C ends a run cleanly: no NAME.partial file left,
// the gauges killed (Corvane saves its bugs in a --settings-folder), exit
// 130. A folder left by a run killed outright is removed by the next run.
//
// Ctrl+C is delivered as a console delivers it: this program takes a
// console of its own, which panelhost shares, and sends CTRL_C_EVENT to
// every process on it (under Wine, sending to a process group of its own
// is refused), taking no notice of it itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "panelhost_process.h"

namespace {

using testbench::PanelhostProcess;
using testbench::read_bytes;
using testbench::write_bytes;

std::string temporary_folder() {
    char base[MAX_PATH];
    return std::string(base, GetTempPathA(MAX_PATH, base));
}

// The settings folder of the panelhost with that process id.
std::string settings_folder_of(DWORD process) {
    return temporary_folder() + "panelhost-settings-" + std::to_string(process) + "-0";
}

bool exists(const std::string& path) { return testbench::file_exists(path); }

std::vector<std::string> files_named(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

void remove_folder(const std::string& folder) { testbench::remove_tree(folder); }

// Polls for up to a minute; false when it never came true.
template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 600; ++i) {
        if (condition()) return true;
        Sleep(100);
    }
    return false;
}

const char kLongFlight[] =
    "place Corvane.gau:Corvane\n"
    "update 1\n"
    "click Corvane 178 5 times 4\n"
    "update 1000000\n";

TEST(InterruptedRuns, TheTemporarySettingsFolderIsGoneAfterEveryRun) {
    write_bytes("short.flight", "place Corvane.gau:Corvane\nupdate 20\npng short.png\n");
    write_bytes("failing.flight", "place Corvane.gau:Corvane\nupdate 20\nclick Corvane 1 1\n");
    struct Case {
        std::string arguments;
        int exit_code;
    };
    const Case cases[] = {
        {"Corvane.gau --updates 20 --png short.png", 0},
        {"run short.flight --quiet", 0},
        {"run failing.flight --quiet", 1},  // no click area there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        PanelhostProcess panelhost(c.arguments);
        const DWORD id = panelhost.id();
        const auto run = panelhost.wait();
        EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
        EXPECT_FALSE(exists(settings_folder_of(id))) << "left behind: " << settings_folder_of(id);
    }
    for (const char* file : {"short.flight", "failing.flight", "short.png"}) DeleteFileA(file);
}

// Folders of runs killed outright: one whose process has ended (no process
// has an odd id) is removed by the next run that makes one; one of a process
// still running (this test program) is left alone. The same in a folder for
// temporary files whose name is not in the system's code page (a user's
// name in it), set for panelhost by TMP.
TEST(InterruptedRuns, AFolderLeftByARunKilledOutrightIsRemovedByTheNext) {
    const std::string usual_temporary = temporary_folder();
    const std::string unicode_temporary = usual_temporary + "panelhost-test-\xce\xa9\xe6\xb5\x8b\\";
    std::wstring usual_tmp(32768, L'\0');
    const bool tmp_set = GetEnvironmentVariableW(L"TMP", usual_tmp.data(), 32768) > 0;
    for (const std::string& base : {usual_temporary, unicode_temporary}) {
        SCOPED_TRACE(base);
        testbench::make_folder(base);
        if (base != usual_temporary) SetEnvironmentVariableW(L"TMP", testbench::wide(base).c_str());
        const std::string stale = base + "panelhost-settings-999999999-0";
        const std::string running = base + "panelhost-settings-" + std::to_string(GetCurrentProcessId()) + "-7";
        for (const auto& folder : {stale, running}) {
            testbench::make_folder(folder);
            write_bytes(folder + "\\737aspdbugs.txt", "100 110 120 130 140 0.000000 0.000000 0 0 0\r\n");
        }
        const auto run = testbench::run_panelhost("Corvane.gau --updates 1");
        SetEnvironmentVariableW(L"TMP", tmp_set ? usual_tmp.c_str() : nullptr);
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_FALSE(exists(stale)) << "the folder of a run that ended long ago is still there";
        EXPECT_TRUE(exists(running + "\\737aspdbugs.txt")) << "the folder of a running process was removed";
        remove_folder(running);
        remove_folder(stale);
    }
    remove_folder(unicode_temporary);
}

BOOL WINAPI take_no_notice(DWORD event) { return event == CTRL_C_EVENT; }

// This program on a console of its own, which the panelhost it starts share.
class ConsoleOfItsOwn {
public:
    ConsoleOfItsOwn() {
        FreeConsole();
        ready_ = AllocConsole() && SetConsoleCtrlHandler(take_no_notice, TRUE);
    }
    ~ConsoleOfItsOwn() { SetConsoleCtrlHandler(take_no_notice, FALSE); }
    bool ready() const { return ready_; }
    bool press_ctrl_c() const { return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0); }

private:
    bool ready_ = false;
};

TEST(InterruptedRuns, CtrlCEndsARunCleanlyWithExit130) {
    ConsoleOfItsOwn console;
    ASSERT_TRUE(console.ready()) << "no console to press Ctrl+C on (error " << GetLastError() << ")";
    write_bytes("long.flight", kLongFlight);
    CreateDirectoryA("interrupted", nullptr);
    CreateDirectoryA("interrupted\\kept-bugs", nullptr);
    struct Case {
        std::string arguments;
        // Once this file is there, the gauges are running.
        std::string running_when;
        // A file the gauges' kill writes, or empty.
        std::string saved_at_kill;
        std::string output;
    };
    const std::string clicked = "click Corvane 178,5: handler of row 3 called 4 times\n";
    const std::string status = "interrupted\\status.txt";
    const Case cases[] = {
        {"run long.flight --quiet --status " + status, status, "", clicked + "panelhost: interrupted\n"},
        {"run long.flight --quiet --status " + status + " --settings-folder interrupted\\kept-bugs", status,
         "interrupted\\kept-bugs\\737aspdbugs.txt", clicked + "panelhost: interrupted\n"},
        {"Corvane.gau --updates 1000000 --png interrupted\\never.png", "", "", "panelhost: interrupted\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        DeleteFileA(status.c_str());
        if (!c.saved_at_kill.empty()) DeleteFileA(c.saved_at_kill.c_str());
        PanelhostProcess panelhost(c.arguments);
        ASSERT_TRUE(panelhost.started());
        const std::string settings = settings_folder_of(panelhost.id());
        const std::string running_when = c.running_when.empty() ? settings : c.running_when;
        ASSERT_TRUE(eventually([&] { return exists(running_when) || !panelhost.running(); }));
        ASSERT_TRUE(panelhost.running()) << panelhost.output_so_far();
        Sleep(300);
        ASSERT_TRUE(console.press_ctrl_c()) << "error " << GetLastError();
        const auto run = panelhost.wait(30000);
        EXPECT_FALSE(run.timed_out) << "Ctrl+C did not end the run";
        EXPECT_EQ(run.exit_code, 130);
        EXPECT_EQ(run.output, c.output);
        EXPECT_FALSE(exists(settings)) << "the temporary settings folder is left behind";
        EXPECT_EQ(files_named("interrupted\\*.partial"), std::vector<std::string>{});
        EXPECT_FALSE(exists("interrupted\\never.png")) << "the steps after the interrupted one ran";
        if (!c.saved_at_kill.empty())
            EXPECT_EQ(read_bytes(c.saved_at_kill).substr(0, 8), "157 159 ")
                << "the gauges were not killed: bug 1 raised 4 knots by the clicks, bug 2 kept 2 knots above";
    }
    DeleteFileA("interrupted\\kept-bugs\\737aspdbugs.txt");
    RemoveDirectoryA("interrupted\\kept-bugs");
    DeleteFileA(status.c_str());
    RemoveDirectoryA("interrupted");
    DeleteFileA("long.flight");
}

}  // namespace
