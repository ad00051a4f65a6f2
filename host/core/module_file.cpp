/*
 * Explains why a file cannot be loaded as a gauge module, and lists the DLLs a module imports, by
 * reading the file's PE headers directly rather than loading it. module_file_problem checks in
 * order that the path is an existing file, that it reads and is not empty, and that it has DOS and
 * PE headers. It then checks for an x86 machine, a PE32 optional header, the DLL flag, and section
 * data that fits within the file. It returns the first failing step's message, or an empty string
 * when every step passes. imported_dll_names walks the import directory through the section table.
 */
#include "module_file.h"

#include <windows.h>

#include <cctype>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>

#include "file_reader.h"
#include "file_system.h"
#include "system_error.h"

namespace host {

namespace {

constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kMachineArm64 = 0xAA64;
constexpr std::uint16_t kMagicPe32 = 0x010B;
constexpr std::uint16_t kMagicPe32Plus = 0x020B;
constexpr std::uint16_t kFileIsDll = 0x2000;
// A module's headers and section table lie in its first pages; the host
// reads no more than this of a file that is not a module at all.
constexpr std::size_t kLongestFileRead = 64 << 20;

// All reads are little-endian; holds must be checked before any u16 or u32 read at an offset.
struct FileBytes {
    std::vector<unsigned char> bytes;
    std::uint64_t size = 0;

    // holds compares against the bytes read, while size is the size the reader reports, which the
    // truncation messages quote.
    bool holds(std::uint64_t at, std::uint64_t length) const { return at + length <= bytes.size(); }
    std::uint32_t u16(std::size_t at) const { return bytes[at] | bytes[at + 1] << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
};

std::optional<FileBytes> read_file(const std::string& path) {
    auto read = read_file_bytes(path, kLongestFileRead);
    if (!read) return std::nullopt;
    FileBytes file;
    file.size = read->size;
    file.bytes.assign(read->bytes.begin(), read->bytes.end());
    return file;
}

// Text means that the first 512 bytes, or fewer, hold no control character other than newline,
// return and tab; an empty file is not text.
bool looks_like_text(const FileBytes& file) {
    const std::size_t length = std::min<std::size_t>(file.bytes.size(), 512);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = file.bytes[i];
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
    }
    return length > 0;
}

// The offset of the "PE\0\0" signature, or 0 when there is none.
std::size_t pe_header(const FileBytes& file) {
    // Offset 0x3C holds the offset of the PE signature; the 24 bytes checked cover the signature
    // and the COFF file header.
    if (!file.holds(0, 64) || file.bytes[0] != 'M' || file.bytes[1] != 'Z') return 0;
    const std::size_t at = file.u32(0x3C);
    if (!file.holds(at, 24) || file.u32(at) != 0x00004550) return 0;
    return at;
}

std::string truncated(const FileBytes& file, std::uint64_t needed) {
    return "the file is cut short: it holds " + std::to_string(file.size) + " bytes, its headers describe " +
           std::to_string(needed);
}

// The file offset of a relative virtual address, through the section table.
std::optional<std::size_t> file_offset(const FileBytes& file, std::size_t pe, std::uint32_t rva) {
    // The section table follows the 24 bytes of signature and file header plus the optional
    // header, whose size is at pe + 20; the section count is at pe + 6.
    const std::size_t sections = pe + 24 + file.u16(pe + 20);
    for (std::uint32_t i = 0; i < file.u16(pe + 6); ++i) {
        const std::size_t section = sections + 40 * i;
        if (!file.holds(section, 40)) return std::nullopt;
        const std::uint32_t start = file.u32(section + 12);
        // A section spans the larger of its virtual size and raw size. For example, start 0x1000
        // with raw data at file offset 0x400 maps rva 0x1234 to 0x634.
        const std::uint32_t length = std::max(file.u32(section + 8), file.u32(section + 16));
        if (rva >= start && rva < start + length) return file.u32(section + 20) + (rva - start);
    }
    return std::nullopt;
}

}  // namespace

std::string module_file_problem(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Missing files and missing folders get the same short message; other attribute errors
        // quote the system's text.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such file";
        return "the file cannot be read (" + system_error_text(error) + ")";
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder, not a module file";
    const auto read = read_file(path);
    if (!read) return "the file cannot be read";
    const FileBytes& file = *read;
    if (file.size == 0) return "the file is empty";

    const std::size_t pe = pe_header(file);
    if (pe == 0) {
        // An MZ file with no PE header is reported as cut short when it is under the 64-byte DOS
        // header, and otherwise as having no PE header.
        if (file.holds(0, 2) && file.bytes[0] == 'M' && file.bytes[1] == 'Z')
            return file.size < 64 ? truncated(file, 64) : "not a Windows DLL (it has no PE header)";
        if (looks_like_text(file)) return "a text file, not a module (a gauge module is a 32-bit Windows DLL)";
        return "not a Windows DLL (it does not start with the DOS header \"MZ\")";
    }
    const std::uint32_t machine = file.u16(pe + 4);
    if (machine == kMachineAmd64) return "a 64-bit DLL; the host loads only 32-bit (x86) modules";
    if (machine == kMachineArm64) return "a DLL for ARM64 processors; the host loads only 32-bit (x86) modules";
    if (machine != kMachineI386) {
        char hex[8];
        // An unknown machine is shown as four hex digits, such as 0x01C4; eight characters hold
        // "0x", the digits and the terminator.
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(machine));
        return std::string("built for machine type ") + hex + "; the host loads only 32-bit (x86) modules";
    }
    const std::size_t optional = pe + 24;
    if (!file.holds(optional, 2)) return truncated(file, optional + 2);
    const std::uint32_t magic = file.u16(optional);
    if (magic == kMagicPe32Plus) return "a 64-bit (PE32+) DLL; the host loads only 32-bit (x86) modules";
    if (magic != kMagicPe32) return "not a Windows DLL (its optional header is not a 32-bit one)";
    // The characteristics at pe + 22 must carry the DLL flag.
    if (!(file.u16(pe + 22) & kFileIsDll)) return "a Windows program, not a DLL";

    const std::size_t sections = optional + file.u16(pe + 20);
    const std::uint32_t count = file.u16(pe + 6);
    // The product is taken in 64 bits, so a large section count cannot wrap.
    if (sections + 40ull * count > file.size) return truncated(file, sections + 40ull * count);
    std::uint64_t needed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t section = sections + 40 * i;
        if (!file.holds(section, 40)) return truncated(file, section + 40);
        const std::uint32_t raw_size = file.u32(section + 16);
        // Sections with no raw data occupy no file bytes and do not extend what is needed; the
        // furthest end of raw data must lie within the file.
        if (raw_size) needed = std::max<std::uint64_t>(needed, std::uint64_t{file.u32(section + 20)} + raw_size);
    }
    if (needed > file.size) return truncated(file, needed);
    return "";
}

std::vector<std::string> imported_dll_names(const std::string& path) {
    std::vector<std::string> names;
    const auto read = read_file(path);
    if (!read) return names;
    const FileBytes& file = *read;
    const std::size_t pe = pe_header(file);
    // Offset 104 of a PE32 optional header is the import directory entry, an address followed by a
    // size; PE32+ files give no names.
    if (pe == 0 || !file.holds(pe + 24 + 104, 8) || file.u16(pe + 24) != kMagicPe32) return names;
    const auto directory = file_offset(file, pe, file.u32(pe + 24 + 104));
    if (!directory) return names;
    // Each 20-byte import descriptor gives, at +12, the address of its DLL name; the list ends at
    // a descriptor whose name address is 0, or at the end of the bytes read.
    for (std::size_t entry = *directory; file.holds(entry, 20) && file.u32(entry + 12) != 0; entry += 20) {
        const auto name = file_offset(file, pe, file.u32(entry + 12));
        // An unmappable name address stops the walk, keeping the names found before it.
        if (!name) break;
        std::string text;
        // A name is read up to its zero byte, the end of the bytes read, or 256 characters,
        // whichever comes first.
        for (std::size_t at = *name; at < file.bytes.size() && file.bytes[at] && text.size() < 256; ++at)
            text += static_cast<char>(file.bytes[at]);
        names.push_back(text);
    }
    return names;
}

}  // namespace host
