// Every file the host writes (pictures, frames, the window's status file,
// recorded flights) is written whole or not at all: the bytes go to a file
// beside the target, PATH.partial, every write is checked to its end, and
// only a complete file is renamed to PATH, replacing any file there. A
// reader never sees half a file under the final name, and a failure (a full
// disk, a missing folder, no permission) is a HostError that names the file
// and gives the reason in words. What a failed write left beside is removed.
//
// A target that exists and is not a file on a disk (a device such as
// /dev/full or \\.\NUL, a pipe) is written directly, with the same checks: it
// cannot be replaced by renaming. A Windows device name as a file name
// (com1.txt) is refused: see user_path.h.
#pragma once

#include <string>
#include <string_view>

namespace host {

class FileWriter {
public:
    // Opens the file to write; throws HostError when it cannot be created.
    explicit FileWriter(std::string path);
    // A writer not finished removes what it wrote beside the target.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void write(std::string_view bytes);
    // Closes the file and puts it in place under its final name.
    void finish();

    const std::string& path() const { return path_; }

private:
    [[noreturn]] void fail(const std::string& what, unsigned long error);
    void discard();

    std::string path_;
    std::string partial_;  // the file written beside, or empty for a device
    void* handle_ = nullptr;
};

// The whole file at once.
void write_file(const std::string& path, std::string_view bytes);

}  // namespace host
