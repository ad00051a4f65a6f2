// A written PNG file read back as bytes, for the tests that check its header.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The 32-bit big-endian number at byte `at` (PNG's own byte order).
inline std::uint32_t big_endian(const std::vector<unsigned char>& bytes, std::size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

}  // namespace test_support
