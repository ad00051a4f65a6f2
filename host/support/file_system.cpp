#include "file_system.h"

#include <windows.h>

#include "host_error.h"
#include "message_text.h"
#include "system_error.h"
#include "wide_text.h"

namespace host {

namespace {

// The longest full path the ordinary form takes for every call: a folder
// made must leave room for a file name of 8.3 characters in it.
constexpr std::size_t kLongestShortForm = MAX_PATH - 12;

const std::wstring kLongPrefix = L"\\\\?\\";
const std::wstring kLongUncPrefix = L"\\\\?\\UNC\\";

bool starts_with(std::wstring_view text, std::wstring_view start) { return text.substr(0, start.size()) == start; }

// The full path of a wide path, however long.
std::wstring full_wide_path(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

}  // namespace

std::wstring system_path(const std::string& path) {
    const std::wstring wide = wide_text(path);
    if (starts_with(wide, L"\\\\?\\") || starts_with(wide, L"\\\\.\\")) return wide;
    // A relative path is long when the current folder makes it so.
    const std::wstring full = full_wide_path(wide);
    if (full.size() < kLongestShortForm || starts_with(full, L"\\\\?\\") || starts_with(full, L"\\\\.\\")) return wide;
    if (starts_with(full, L"\\\\")) return kLongUncPrefix + full.substr(2);
    return kLongPrefix + full;
}

std::string shown_path(std::wstring_view path) {
    if (starts_with(path, kLongUncPrefix)) return "\\\\" + utf8_text(path.substr(kLongUncPrefix.size()));
    if (starts_with(path, kLongPrefix)) return utf8_text(path.substr(kLongPrefix.size()));
    return utf8_text(path);
}

std::string full_path(const std::string& path) { return shown_path(full_wide_path(wide_text(path))); }

namespace {

// A path a Windows call writes after telling the room it needs
// (GetCurrentDirectoryW, GetTempPathW), as UTF-8 text; empty when the
// system cannot tell.
template <typename Call>
std::string system_folder(Call call) {
    const DWORD size = call(0, nullptr);
    std::wstring folder(size, L'\0');
    const DWORD length = call(size, folder.data());
    if (length == 0 || length >= size) return "";
    folder.resize(length);
    return shown_path(folder);
}

}  // namespace

std::string current_folder() {
    const std::string folder = system_folder(GetCurrentDirectoryW);
    return folder.empty() ? "." : folder;
}

bool is_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_file(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(system_path(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = utf8_text(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void check_folder_of(const std::string& path, const std::string& what, const std::string& shown) {
    // A device named on purpose (\\.\NUL) lies in no folder.
    if (path.starts_with("\\\\.\\")) return;
    const std::string name = quoted_path(shown.empty() ? path : shown);
    if (is_folder(path)) throw HostError(what + ": " + name + " is a folder, not a file to write");
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return;
    const std::string folder = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    if (!is_folder(folder)) throw HostError(what + ": the folder of " + name + " does not exist");
}

void make_folder(const std::string& folder, const std::string& what) {
    if (is_folder(folder)) return;
    if (is_file(folder)) throw HostError(what + ": " + folder + " is a file, not a folder");
    if (!CreateDirectoryW(system_path(folder).c_str(), nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND)
            throw HostError(what + ": cannot make the folder " + folder + " (the folder it would be in does not exist)");
        throw HostError(what + ": cannot make the folder " + folder + " (" + system_error_text(error) + ")");
    }
}

namespace {

// The folder for temporary files, ending in a separator, as UTF-8 text
// (its wide name: a user's name in it may be any text); empty when the
// system cannot tell.
std::string temporary_files_folder() { return system_folder(GetTempPathW); }

}  // namespace

std::string make_temporary_folder(const std::string& prefix) {
    const std::string base = temporary_files_folder();
    if (base.empty()) throw HostError("the folder for temporary files cannot be found");
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder =
            base + prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
        if (CreateDirectoryW(system_path(folder).c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw HostError("cannot make a temporary folder in " + base + " (" + last_system_error_text() + ")");
    }
    throw HostError("cannot make a temporary folder in " + base);
}

void remove_folder_tree(const std::string& folder) {
    for (const auto& name : folder_entries(folder)) {
        const std::string path = folder + "\\" + name;
        if (is_folder(path))
            remove_folder_tree(path);
        else
            DeleteFileW(system_path(path).c_str());
    }
    RemoveDirectoryW(system_path(folder).c_str());
}

namespace {

// The process id in a temporary folder's name PREFIX-ID-N, or 0.
DWORD temporary_folder_process(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size() + 1, prefix + "-") != 0) return 0;
    const std::string rest = name.substr(prefix.size() + 1);
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 10 || dash + 1 == rest.size()) return 0;
    if (rest.find_first_not_of("0123456789") != dash || rest.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        return 0;
    const unsigned long long id = std::stoull(rest.substr(0, dash));
    return id > 0 && id <= 0xFFFFFFFFull ? static_cast<DWORD>(id) : 0;
}

bool process_running(DWORD id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but another user's
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

}  // namespace

void remove_stale_temporary_folders(const std::string& prefix) {
    const std::string folder = temporary_files_folder();
    if (folder.empty()) return;
    for (const auto& name : folder_entries(folder)) {
        const DWORD id = temporary_folder_process(name, prefix);
        // A folder named by this process's id is an earlier one's of the
        // same id: this process has not made its own yet.
        if (id == 0 || (id != GetCurrentProcessId() && process_running(id))) continue;
        if (is_folder(folder + name)) remove_folder_tree(folder + name);
    }
}

}  // namespace host
