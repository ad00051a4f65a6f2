/*
 * Reads a file opened by its wide system path in 64 KiB chunks up to a byte limit, keeping the
 * whole size apart.
 */
#include "file_reader.h"

#include <windows.h>

#include <algorithm>

#include "file_system.h"

namespace host {

std::optional<FileContents> read_file_bytes(const std::string& path, std::size_t longest) {
    HANDLE file = CreateFileW(system_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    FileContents read;
    LARGE_INTEGER size{};
    // Only a disk file has a size to trust; for a pipe, the size is the count of bytes read.
    const bool sized = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size);
    if (sized) read.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size.QuadPart, longest)));
    // Read to the end, not to the size: a pipe has none.
    char chunk[1 << 16];
    bool ok = true;
    while (read.bytes.size() < longest) {
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(sizeof chunk, longest - read.bytes.size()));
        if (!ReadFile(file, chunk, wanted, &got, nullptr)) {
            // A broken pipe means the writer closed its end, which is an ordinary end of input;
            // any other failure gives nothing.
            ok = GetLastError() == ERROR_BROKEN_PIPE;
            break;
        }
        if (got == 0) break;
        read.bytes.append(chunk, got);
    }
    CloseHandle(file);
    if (!ok) return std::nullopt;
    // With a limit of 10 on a 100-byte disk file, bytes holds 10 and size holds 100.
    read.size = sized ? static_cast<std::uint64_t>(size.QuadPart) : read.bytes.size();
    return read;
}

}  // namespace host
