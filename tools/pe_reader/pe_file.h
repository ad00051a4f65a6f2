// A reader of a PE32 file as it lies on the disk: headers, sections, import,
// export, resource and relocation directories, and the bytes of any address
// of the image. It reads the file alone and never asks the Windows loader,
// so it sees what any loader of any age would start from.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pe {

struct Section {
    std::string name;
    std::uint32_t rva = 0;
    std::uint32_t virtual_size = 0;
    std::uint32_t raw_offset = 0;
    std::uint32_t raw_size = 0;
    std::uint32_t characteristics = 0;

    bool executable() const { return (characteristics & IMAGE_SCN_MEM_EXECUTE) != 0; }
    bool writable() const { return (characteristics & IMAGE_SCN_MEM_WRITE) != 0; }
    bool holds_code() const { return (characteristics & IMAGE_SCN_CNT_CODE) != 0; }
    // Bytes the section takes in memory (a linker may leave VirtualSize 0).
    std::uint32_t extent() const { return virtual_size ? virtual_size : raw_size; }
    // The unsigned subtraction runs only after address >= rva, so it cannot wrap; a section whose
    // extent is 0 contains no address.
    bool contains(std::uint32_t address) const { return address >= rva && address - rva < extent(); }
};

// Exactly one of the two fields carries the import: a non-empty name, or an ordinal with an empty
// name.
struct ImportedName {
    std::string name;            // empty when imported by ordinal
    std::uint32_t ordinal = 0;   // set when imported by ordinal
};

struct ImportedLibrary {
    std::string name;
    std::vector<ImportedName> names;
};

struct ExportedName {
    std::string name;
    std::uint32_t rva = 0;
};

struct Exports {
    std::string library_name;
    std::uint32_t function_count = 0;
    std::vector<ExportedName> names;  // in the order of the name table
};

// Each value is the numeric id from one of the three directory levels (type, then id, then
// language) that lead to a data entry.
struct Resource {
    std::uint32_t type = 0;
    std::uint32_t id = 0;
    std::uint32_t language = 0;
    std::uint32_t data_rva = 0;
    std::uint32_t size = 0;
};

// Parses everything up front: the constructor loads the whole file into memory and decodes the
// DOS, NT and section headers, and every later query works on that copy through read and read_rva.
// Each one throws std::runtime_error, prefixed with the path, when a structure lies outside the
// file or outside a section's stored bytes.
class PeFile {
public:
    explicit PeFile(const std::string& path) : path_(path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + path);
        // The whole file is held in bytes_ for the object's lifetime; a file shorter than any
        // header makes the read calls below throw rather than read past the end.
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto dos = read<IMAGE_DOS_HEADER>(0);
        if (dos.e_magic != IMAGE_DOS_SIGNATURE) fail("no MZ header");
        // e_lfanew is the file offset of the PE signature and is taken as given; read checks it
        // against the file's size.
        nt_offset_ = static_cast<std::uint32_t>(dos.e_lfanew);
        nt_ = read<IMAGE_NT_HEADERS32>(nt_offset_);
        if (nt_.Signature != IMAGE_NT_SIGNATURE) fail("no PE signature");
        // The section table follows the optional header at the size the file header declares, not
        // at sizeof(IMAGE_OPTIONAL_HEADER32). For example, e_lfanew 0x80 and SizeOfOptionalHeader
        // 0xE0 give 0x80 + 0x18 + 0xE0 = 0x178.
        const std::uint32_t first_section =
            nt_offset_ + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt_.FileHeader.SizeOfOptionalHeader;
        for (unsigned i = 0; i < nt_.FileHeader.NumberOfSections; ++i) {
            const auto header = read<IMAGE_SECTION_HEADER>(first_section + i * sizeof(IMAGE_SECTION_HEADER));
            Section section;
            // The 8-byte name field has no terminator when the name fills it, so strnlen caps the
            // length at IMAGE_SIZEOF_SHORT_NAME.
            section.name.assign(reinterpret_cast<const char*>(header.Name),
                                strnlen(reinterpret_cast<const char*>(header.Name), IMAGE_SIZEOF_SHORT_NAME));
            section.rva = header.VirtualAddress;
            section.virtual_size = header.Misc.VirtualSize;
            section.raw_offset = header.PointerToRawData;
            section.raw_size = header.SizeOfRawData;
            section.characteristics = header.Characteristics;
            sections_.push_back(section);
        }
    }

    const std::string& path() const { return path_; }
    std::size_t file_size() const { return bytes_.size(); }
    const IMAGE_FILE_HEADER& file_header() const { return nt_.FileHeader; }
    const IMAGE_OPTIONAL_HEADER32& optional_header() const { return nt_.OptionalHeader; }
    std::uint32_t image_base() const { return nt_.OptionalHeader.ImageBase; }
    const std::vector<Section>& sections() const { return sections_; }

    IMAGE_DATA_DIRECTORY directory(unsigned index) const {
        // An index past the declared directory count gives a zeroed entry, so callers treat
        // VirtualAddress 0 as "no such directory".
        if (index >= nt_.OptionalHeader.NumberOfRvaAndSizes) return {};
        return nt_.OptionalHeader.DataDirectory[index];
    }

    // Sections are searched in header order, so if two overlap, the one listed first wins.
    const Section* section_of(std::uint32_t rva) const {
        for (const Section& section : sections_)
            if (section.contains(rva)) return &section;
        return nullptr;
    }
    const Section* section_named(const std::string& name) const {
        for (const Section& section : sections_)
            if (section.name == name) return &section;
        return nullptr;
    }

    // The address an absolute address word of the image stands for, as an
    // offset from the image's start.
    std::uint32_t rva_of(std::uint32_t address) const { return address - image_base(); }

    // Whether the bytes at rva come from the file (not zero-filled memory
    // past a section's raw data).
    bool stored_in_file(std::uint32_t rva, std::uint32_t size) const {
        const Section* section = section_of(rva);
        // The limit is the smaller of the stored and in-memory sizes. With rva 0x1000, raw_size
        // 0x200 and virtual_size 0x400, a 4-byte read at 0x1300 needs 0x304 bytes and is refused,
        // because those bytes are zero-filled at load and are not in the file.
        return section && rva - section->rva + size <= std::min(section->raw_size, section->extent());
    }

    template <typename T>
    T read_rva(std::uint32_t rva) const {
        const Section* section = section_of(rva);
        if (!section) fail("address " + hex(rva) + " lies in no section");
        if (!stored_in_file(rva, sizeof(T))) fail("address " + hex(rva) + " is not stored in the file");
        // The address is turned into a file offset by its distance from the section start plus the
        // section's raw offset.
        return read<T>(section->raw_offset + (rva - section->rva));
    }
    std::uint32_t word_at(std::uint32_t rva) const { return read_rva<std::uint32_t>(rva); }

    std::string string_at(std::uint32_t rva) const {
        std::string text;
        // Reads byte by byte through read_rva, so a string that runs off its section's stored
        // bytes throws instead of running on.
        for (char c; (c = read_rva<char>(rva)) != '\0'; ++rva) text += c;
        return text;
    }

    std::vector<ImportedLibrary> imports() const {
        std::vector<ImportedLibrary> libraries;
        const auto entry = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
        if (entry.VirtualAddress == 0) return libraries;
        // The descriptor array has no stored count and ends at the first descriptor whose Name is
        // 0.
        for (std::uint32_t rva = entry.VirtualAddress;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            const auto descriptor = read_rva<IMAGE_IMPORT_DESCRIPTOR>(rva);
            if (descriptor.Name == 0) break;
            ImportedLibrary library{string_at(descriptor.Name), {}};
            // The name table; an old linker leaves only the address table.
            std::uint32_t thunk = descriptor.OriginalFirstThunk ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
            // Each thunk table is a list of 32-bit words that ends with a zero word.
            for (std::uint32_t slot; (slot = word_at(thunk)) != 0; thunk += 4) {
                // With the top bit set, the low 16 bits are the ordinal. Otherwise the word is the
                // RVA of a 2-byte hint followed by the name, which is why the name is read at slot
                // + 2.
                if (slot & IMAGE_ORDINAL_FLAG32)
                    library.names.push_back({"", slot & 0xFFFF});
                else
                    library.names.push_back({string_at(slot + 2), 0});
            }
            libraries.push_back(library);
        }
        return libraries;
    }

    Exports exports() const {
        Exports result;
        const auto entry = directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
        if (entry.VirtualAddress == 0) return result;
        // This local shadows the directory() member for the rest of the method.
        const auto directory = read_rva<IMAGE_EXPORT_DIRECTORY>(entry.VirtualAddress);
        result.library_name = string_at(directory.Name);
        result.function_count = directory.NumberOfFunctions;
        for (DWORD i = 0; i < directory.NumberOfNames; ++i) {
            const std::uint32_t name = word_at(directory.AddressOfNames + 4 * i);
            // The name-ordinal table holds 16-bit indexes into the function address table,
            // parallel to the name table by position.
            const auto ordinal = read_rva<std::uint16_t>(directory.AddressOfNameOrdinals + 2 * i);
            // An index at or past NumberOfFunctions would read outside the function table, so it
            // is rejected before that table is read.
            if (ordinal >= directory.NumberOfFunctions) fail("export name " + std::to_string(i) + " has no function");
            result.names.push_back({string_at(name), word_at(directory.AddressOfFunctions + 4 * ordinal)});
        }
        return result;
    }

    // Every resource, by type, numeric id and language. A named type or id
    // (not a number) is reported as an error: these modules use numbers only.
    std::vector<Resource> resources() const {
        std::vector<Resource> result;
        const auto entry = directory(IMAGE_DIRECTORY_ENTRY_RESOURCE);
        if (entry.VirtualAddress == 0) return result;
        const std::uint32_t root = entry.VirtualAddress;
        // Offsets inside the resource tree are relative to its root. The first two levels must
        // point to subdirectories, and the third level, passed false, must point to data entries.
        for (const auto& [type, types] : resource_entries(root, 0))
            for (const auto& [id, ids] : resource_entries(root, types))
                for (const auto& [language, data] : resource_entries(root, ids, false)) {
                    // OffsetToData in the leaf is an RVA of the image, not an offset from the
                    // resource root.
                    const auto leaf = read_rva<IMAGE_RESOURCE_DATA_ENTRY>(root + data);
                    result.push_back({type, id, language, leaf.OffsetToData, leaf.Size});
                }
        return result;
    }

    // Addresses of the image that the loader adjusts when it maps the module
    // away from its preferred base (32-bit fixups).
    std::set<std::uint32_t> relocated_addresses() const {
        std::set<std::uint32_t> result;
        const auto entry = directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
        // An absent directory has VirtualAddress and Size both 0, so the loop does not run and the
        // set comes back empty.
        for (std::uint32_t block = entry.VirtualAddress; block < entry.VirtualAddress + entry.Size;) {
            const auto header = read_rva<IMAGE_BASE_RELOCATION>(block);
            // A block smaller than its own header would stop the outer loop from advancing past
            // it.
            if (header.SizeOfBlock < sizeof header) fail("relocation block too small at " + hex(block));
            for (std::uint32_t at = block + sizeof header; at < block + header.SizeOfBlock; at += 2) {
                const auto fixup = read_rva<std::uint16_t>(at);
                // The top 4 bits of each entry are the type and the low 12 bits are the offset
                // within the block's page. For example, page 0x2000 with entry 0x3010 gives type 3
                // (HIGHLOW) at 0x2010.
                const unsigned type = fixup >> 12;
                if (type == IMAGE_REL_BASED_HIGHLOW)
                    result.insert(header.VirtualAddress + (fixup & 0x0FFF));
                else if (type != IMAGE_REL_BASED_ABSOLUTE)
                    fail("relocation of type " + std::to_string(type) + " at " + hex(at));
            }
            // SizeOfBlock includes the 8-byte header, so this steps to the next block's header.
            block += header.SizeOfBlock;
        }
        return result;
    }

    // Formats in upper-case hex with a 0x prefix; for example, 4096 becomes "0x1000".
    static std::string hex(std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
        return text;
    }

private:
    template <typename T>
    T read(std::size_t offset) const {
        // The offset is compared with the size first, so size minus offset cannot wrap around for
        // an offset past the end.
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T))
            fail("read of " + std::to_string(sizeof(T)) + " bytes past the end at file offset " + std::to_string(offset));
        T value;
        // memcpy copies out of the byte buffer, so the result does not depend on how the header
        // type is aligned.
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    // (number, offset from the resource root) of each entry of the directory
    // that lies `offset` bytes from the root.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resource_entries(std::uint32_t root, std::uint32_t offset,
                                                                           bool subdirectories = true) const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        const auto directory = read_rva<IMAGE_RESOURCE_DIRECTORY>(root + offset);
        const std::uint32_t first = root + offset + sizeof(IMAGE_RESOURCE_DIRECTORY);
        const unsigned count = directory.NumberOfNamedEntries + directory.NumberOfIdEntries;
        for (unsigned i = 0; i < count; ++i) {
            const auto entry = read_rva<IMAGE_RESOURCE_DIRECTORY_ENTRY>(first + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY));
            if (entry.NameIsString) fail("a resource with a name instead of a number");
            // A subdirectory where a leaf should be, or a leaf where a subdirectory should be,
            // means the tree is not the type/id/language shape that resources() walks.
            if (static_cast<bool>(entry.DataIsDirectory) != subdirectories)
                fail("resource directory not three levels deep");
            // For leaf entries the high bit is clear, so OffsetToDirectory gives the same value as
            // the data entry's offset from the root.
            entries.emplace_back(entry.Id, entry.OffsetToDirectory);
        }
        return entries;
    }

    // Marked noreturn so that callers such as read need no value after calling it.
    [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(path_ + ": " + what); }

    std::string path_;
    std::vector<std::uint8_t> bytes_;
    std::uint32_t nt_offset_ = 0;
    IMAGE_NT_HEADERS32 nt_{};
    std::vector<Section> sections_;
};

}  // namespace pe
