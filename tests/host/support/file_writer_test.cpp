// A file written whole or not at all, also when the last step fails: on a
// network share or a disk with delayed writes, the bytes may be refused
// only when the file is closed. Such a close must be reported as a failure,
// the file left unwritten and the older file of that name kept.
//
// The failing close is made by putting a function of the test's in place of
// CloseHandle in this program's import table: the writer calls it as it
// calls the system's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "file_reader.h"
#include "file_writer.h"
#include "host_error.h"

namespace {

using CloseHandleFunction = BOOL(WINAPI*)(HANDLE);

CloseHandleFunction real_close_handle = nullptr;
bool fail_next_file_close = false;

// Closes the handle; while armed, the next disk file's close is reported as
// the failure of its delayed write.
BOOL WINAPI close_handle_failing_once(HANDLE handle) {
    const bool disk_file = GetFileType(handle) == FILE_TYPE_DISK;
    const BOOL closed = real_close_handle(handle);
    if (closed && disk_file && fail_next_file_close) {
        fail_next_file_close = false;
        SetLastError(ERROR_HANDLE_DISK_FULL);
        return FALSE;
    }
    return closed;
}

// Replaces KERNEL32's CloseHandle in this program's import table for as
// long as it lives.
class FailingClose {
public:
    FailingClose() {
        real_close_handle = reinterpret_cast<CloseHandleFunction>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CloseHandle")));
        slot_ = import_slot(reinterpret_cast<void*>(real_close_handle));
        if (slot_) set_slot(reinterpret_cast<void*>(&close_handle_failing_once));
    }
    ~FailingClose() {
        if (slot_) set_slot(reinterpret_cast<void*>(real_close_handle));
        fail_next_file_close = false;
    }
    bool installed() const { return slot_ != nullptr; }
    void fail_next_close() { fail_next_file_close = true; }

private:
    // The import table entry that holds `function`.
    static void** import_slot(void* function) {
        auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleA(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
             import->Name != 0; ++import) {
            if (_stricmp(reinterpret_cast<const char*>(base + import->Name), "kernel32.dll") != 0) continue;
            for (auto** slot = reinterpret_cast<void**>(base + import->FirstThunk); *slot; ++slot)
                if (*slot == function) return slot;
        }
        return nullptr;
    }
    void set_slot(void* function) {
        DWORD old = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
        *slot_ = function;
        VirtualProtect(slot_, sizeof *slot_, old, &old);
    }

    void** slot_ = nullptr;
};

std::string read_bytes(const std::string& path) {
    return host::read_file_bytes(path).value_or(host::FileContents{}).bytes;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(FileWriter, AWriteRefusedAtTheCloseIsAFailureAndKeepsTheOldFile) {
    const std::string path = "closed-badly.txt";
    host::write_file(path, "the older file\n");

    FailingClose failing;
    ASSERT_TRUE(failing.installed()) << "CloseHandle is not in this program's import table";
    host::FileWriter writer(path);
    writer.write("the new file, refused when closed\n");
    failing.fail_next_close();
    try {
        writer.finish();
        ADD_FAILURE() << "a close that failed was reported as success";
    } catch (const host::HostError& error) {
        EXPECT_EQ(std::string(error.what()), path + ": cannot write the file (the disk is full)");
    }
    EXPECT_EQ(read_bytes(path), "the older file\n");
    EXPECT_FALSE(exists(path + ".partial")) << "the refused file is left beside";
    DeleteFileA(path.c_str());
}

}  // namespace
