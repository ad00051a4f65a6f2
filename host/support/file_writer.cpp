#include "file_writer.h"

#include <windows.h>

#include <algorithm>

#include "file_system.h"
#include "host_error.h"
#include "system_error.h"
#include "user_path.h"

namespace host {

namespace {

constexpr int kRenameAttempts = 20;
constexpr DWORD kRenamePauseMs = 25;

// The reason in words, worded for a file being written.
std::string reason(unsigned long error) {
    switch (error) {
        case ERROR_PATH_NOT_FOUND: return "its folder does not exist";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return "the disk is full";
        default: return system_error_text(error);
    }
}

}  // namespace

FileWriter::FileWriter(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw HostError("a file to write must be named");
    // A device name would open the device (a serial port that swallows
    // the bytes, or hangs): refused before anything is opened.
    check_user_path("", path_, PathKind::kFile);
    if (is_folder(path_)) throw HostError(path_ + ": cannot write the file: a folder of that name is there");

    // A device or pipe is written where it is.
    HANDLE existing = CreateFileW(system_path(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            handle_ = existing;
            return;
        }
        CloseHandle(existing);
    }

    partial_ = path_ + ".partial";
    HANDLE file = CreateFileW(system_path(partial_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        partial_.clear();  // nothing was created
        fail("cannot write the file", error);
    }
    handle_ = file;
}

FileWriter::~FileWriter() { discard(); }

void FileWriter::discard() {
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    if (!partial_.empty()) DeleteFileW(system_path(partial_).c_str());
    partial_.clear();
}

void FileWriter::fail(const std::string& what, unsigned long error) {
    discard();
    throw HostError(path_ + ": " + what + " (" + reason(error) + ")");
}

void FileWriter::write(std::string_view bytes) {
    if (!handle_) throw HostError(path_ + ": the file is already closed");
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(handle_), bytes.data(), chunk, &written, nullptr))
            fail("cannot write the file", GetLastError());
        if (written == 0) fail("cannot write the file", ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
}

void FileWriter::finish() {
    if (!handle_) throw HostError(path_ + ": the file is already closed");
    HANDLE handle = static_cast<HANDLE>(handle_);
    handle_ = nullptr;
    if (!CloseHandle(handle)) fail("cannot write the file", GetLastError());
    if (partial_.empty()) return;
    // A reader that has the old file open at this moment (a script polling
    // the window's status file) blocks the rename on Windows for as long as
    // it reads: try again for a little while before giving up.
    for (int attempt = 1; !MoveFileExW(system_path(partial_).c_str(), system_path(path_).c_str(),
                                                  MOVEFILE_REPLACE_EXISTING); ++attempt) {
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kRenameAttempts)
            fail("cannot put the written file in place of the old one", error);
        Sleep(kRenamePauseMs);
    }
    partial_.clear();
}

void write_file(const std::string& path, std::string_view bytes) {
    FileWriter file(path);
    file.write(bytes);
    file.finish();
}

}  // namespace host
