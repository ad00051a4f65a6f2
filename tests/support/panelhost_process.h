// panelhost.exe run as a user's script runs it: its standard output and
// error go to a file (not a console), its exit code and the time it took
// are kept, and a run that does not end within the time allowed is stopped
// and reported as such instead of holding up the test program. It may also
// run beside the test while the test acts (PanelhostProcess).
#pragma once

#include <windows.h>

#include <optional>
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

// UTF-8 as the wide text of the Windows calls, so that the tests name
// files and folders in any script.
inline std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    std::wstring text(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), static_cast<int>(text.size()));
    return text;
}

// A path in the long-path form when it is too long for the ordinary one.
inline std::wstring wide_path(const std::string& utf8) {
    std::wstring path = wide(utf8);
    if (path.rfind(L"\\\\", 0) == 0) return path;
    std::wstring full(32768, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full.size() < MAX_PATH - 12 ? path : L"\\\\?\\" + full;
}

inline std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                          nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

// The current folder as the system names it, however long and in any script.
inline std::string current_folder() {
    std::wstring folder(32768, L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return utf8(folder);
}

inline bool file_exists(const std::string& path) {
    return GetFileAttributesW(wide_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void remove_file(const std::string& path) { DeleteFileW(wide_path(path).c_str()); }

// The names of what a folder holds, files and folders alike ("." and ".."
// left out); none when it cannot be read.
inline std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide_path(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

inline bool is_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Removes a folder and all it holds, as a test's earlier run left it (read-only
// files too).
inline void remove_tree(const std::string& folder) {
    for (const std::string& name : folder_entries(folder)) {
        const std::string path = folder + "\\" + name;
        SetFileAttributesW(wide_path(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        if (is_folder(path))
            remove_tree(path);
        else
            DeleteFileW(wide_path(path).c_str());
    }
    RemoveDirectoryW(wide_path(folder).c_str());
}

inline bool make_folder(const std::string& path) { return CreateDirectoryW(wide_path(path).c_str(), nullptr); }

// The whole file's bytes, or nothing when it cannot be opened (no such
// file, a folder, held without sharing).
inline std::optional<std::string> read_file(const std::string& path) {
    HANDLE file = CreateFileW(wide_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

// The same, empty when it cannot be opened.
inline std::string read_bytes(const std::string& path) { return read_file(path).value_or(""); }

// Writes the file afresh; whether all of it was written.
inline bool write_bytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(wide_path(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    return CloseHandle(file) && wrote;
}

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
