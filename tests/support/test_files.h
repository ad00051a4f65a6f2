// Files and folders as the test programs handle them: UTF-8 paths given to
// the system as wide text (the long-path form when needed), so that the
// tests name files in any script and at any depth. Needs no part of the
// host, so that a test program of any layer may use it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace testbench {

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

}  // namespace testbench
