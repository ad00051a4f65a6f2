// Files the host reads (flight scripts, feed maps, module files), opened by
// their wide name, so that any path a user can type is found.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace host {

struct FileContents {
    std::string bytes;       // the first `longest` bytes at most
    std::uint64_t size = 0;  // the whole file's size
};

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<FileContents> read_file_bytes(const std::string& path,
                                         std::size_t longest = std::numeric_limits<std::size_t>::max());

}  // namespace host
