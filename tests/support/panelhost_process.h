// panelhost.exe run as a user's script runs it: its standard output and
// error go to a file (not a console), its exit code and the time it took
// are kept, and a run that does not end within the time allowed is stopped
// and reported as such instead of holding up the test program. It may also
// run beside the test while the test acts (PanelhostProcess).
#pragma once

#include <windows.h>

#include <string>

#include "test_files.h"
#include "test_paths.h"

namespace testbench {

struct ProgramRun {
    int exit_code = -1;
    std::string output;  // standard output and error together, byte for byte
    double seconds = 0;
    bool timed_out = false;
};

// panelhost.exe started with the arguments (a command line in UTF-8,
// quoted as cmd would quote it, given to it as wide text) in the current
// folder or in `folder`, running beside the test until wait() (a live
// flight the test acts on meanwhile). Its output goes to `output_path`,
// read back by wait(). One not waited for is stopped.
class PanelhostProcess {
public:
    explicit PanelhostProcess(const std::string& arguments, std::string output_path = "panelhost-output.txt",
                              const std::string& folder = "")
        : output_path_(std::move(output_path)) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        output_ = CreateFileW(wide_path(output_path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output_ == INVALID_HANDLE_VALUE) return;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output_;
        startup.hStdError = output_;
        std::wstring line = wide("\"" + test_support::dist_path("panelhost.exe") + "\" " + arguments);
        line.push_back(L'\0');
        const std::wstring working_folder = wide(folder);
        start_ = GetTickCount64();
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           working_folder.empty() ? nullptr : working_folder.c_str(), &startup, &process_))
            CloseHandle(process_.hThread);
        else
            process_.hProcess = nullptr;
    }
    ~PanelhostProcess() {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, INFINITE);
            CloseHandle(process_.hProcess);
        }
        if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
    }
    PanelhostProcess(const PanelhostProcess&) = delete;
    PanelhostProcess& operator=(const PanelhostProcess&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // Its process id, which names its temporary folder.
    DWORD id() const { return process_.dwProcessId; }
    bool running() const { return started() && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    // What it wrote so far.
    std::string output_so_far() const { return read_bytes(output_path_); }

    // Waits for the end (stopping it after timeout_ms) and tells how it went.
    ProgramRun wait(DWORD timeout_ms = 60000) {
        ProgramRun result;
        if (!started()) return result;
        if (WaitForSingleObject(process_.hProcess, timeout_ms) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, INFINITE);
            result.timed_out = true;
        }
        result.seconds = (GetTickCount64() - start_) / 1000.0;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        result.exit_code = static_cast<int>(code);
        CloseHandle(process_.hProcess);
        process_.hProcess = nullptr;
        CloseHandle(output_);
        output_ = INVALID_HANDLE_VALUE;
        result.output = read_bytes(output_path_);
        DeleteFileW(wide_path(output_path_).c_str());
        return result;
    }

private:
    std::string output_path_;
    HANDLE output_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION process_{};
    ULONGLONG start_ = 0;
};

// Runs panelhost.exe with the arguments in the current folder until it ends.
inline ProgramRun run_panelhost(const std::string& arguments, DWORD timeout_ms = 60000) {
    return PanelhostProcess(arguments).wait(timeout_ms);
}

// The same in `folder` (its output file is kept in the current folder).
inline ProgramRun run_panelhost_in(const std::string& folder, const std::string& arguments,
                                   DWORD timeout_ms = 60000) {
    return PanelhostProcess(arguments, "panelhost-output.txt", folder).wait(timeout_ms);
}

inline std::string quoted_path(const std::string& path) { return "\"" + path + "\""; }

}  // namespace testbench
