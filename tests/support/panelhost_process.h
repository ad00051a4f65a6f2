// panelhost.exe run as a user's script runs it: its standard output and
// error go to a file (not a console), its exit code and the time it took
// are kept, and a run that does not end within the time allowed is stopped
// and reported as such instead of holding up the test program.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gauge_test_support.h"

namespace testbench {

struct ProgramRun {
    int exit_code = -1;
    std::string output;  // standard output and error together, byte for byte
    double seconds = 0;
    bool timed_out = false;
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs panelhost.exe with the arguments (a command line, quoted as cmd
// would quote it) in the current folder.
inline ProgramRun run_panelhost(const std::string& arguments, DWORD timeout_ms = 60000) {
    ProgramRun result;
    const std::string output_path = "panelhost-output.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileA(output_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return result;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string command = "\"" + test_support::dist_path("panelhost.exe") + "\" " + arguments;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    PROCESS_INFORMATION process{};
    const ULONGLONG start = GetTickCount64();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(output);
        return result;
    }
    if (WaitForSingleObject(process.hProcess, timeout_ms) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
        result.timed_out = true;
    }
    result.seconds = (GetTickCount64() - start) / 1000.0;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exit_code = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(output);
    result.output = read_bytes(output_path);
    DeleteFileA(output_path.c_str());
    return result;
}

inline std::string quoted_path(const std::string& path) { return "\"" + path + "\""; }

}  // namespace testbench
