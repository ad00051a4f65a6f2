// Both modules as files on the disk, read without the Windows loader: what a
// simulator's loader of the modules' own era relies on, from the headers to
// the instruction set, and the records exactly as the file stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "instruction_set.h"
#include "module_facts.h"
#include "pe_file.h"
#include "records.h"

namespace {

using pe::PeFile;
using test_support::ModuleFacts;

class ModuleFile : public testing::TestWithParam<ModuleFacts> {
protected:
    PeFile file{test_support::dist_path(GetParam().file_name)};

    // The listing that the build made of this module with objdump.
    std::vector<compat::Instruction> listing() const {
        return compat::read_listing(std::string(DISASSEMBLY_DIR) + "/" + GetParam().gauge_name + ".txt");
    }
};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST_P(ModuleFile, HeadersAreThoseOfAnI386LibraryThatOldLoadersAccept) {
    const auto& header = file.file_header();
    const auto& optional = file.optional_header();
    EXPECT_EQ(header.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(header.Characteristics & IMAGE_FILE_DLL);
    EXPECT_TRUE(header.Characteristics & IMAGE_FILE_32BIT_MACHINE);
    EXPECT_EQ(optional.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    // A loader of Windows 95 and NT 4 refuses an image that asks for a newer
    // system, and maps sections that lie on 512-byte file and 4 KiB memory
    // boundaries.
    EXPECT_LE(optional.MajorOperatingSystemVersion * 100 + optional.MinorOperatingSystemVersion, 400);
    EXPECT_LE(optional.MajorSubsystemVersion * 100 + optional.MinorSubsystemVersion, 400);
    EXPECT_EQ(optional.FileAlignment, 512u);
    EXPECT_EQ(optional.SectionAlignment, 4096u);
    // The module must load wherever the host's address space has room: the
    // relocations are kept.
    EXPECT_FALSE(header.Characteristics & IMAGE_FILE_RELOCS_STRIPPED);
    EXPECT_GT(file.directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size, 0u);
    const pe::Section* entry = file.section_of(optional.AddressOfEntryPoint);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->executable()) << entry->name;
}

TEST_P(ModuleFile, ImportsByNameFromKernelUserAndTheCRuntimeOnly) {
    const std::set<std::string> allowed = {"kernel32.dll", "user32.dll", "msvcrt.dll"};
    for (const auto& library : file.imports()) {
        EXPECT_TRUE(allowed.count(lower(library.name))) << "imports from " << library.name;
        for (const auto& imported : library.names) {
            // Ordinals differ from one Windows version to the next.
            EXPECT_FALSE(imported.name.empty()) << library.name << " ordinal " << imported.ordinal;
            // The "secure" C run-time functions came to msvcrt.dll long
            // after the simulator's time.
            EXPECT_FALSE(imported.name.ends_with("_s")) << library.name << " " << imported.name;
        }
    }
}

TEST_P(ModuleFile, UsesNoThreadLocalStorage) {
    // A library that the host loads at run time gets no thread-local data
    // from a loader of that era: no TLS directory, no .tls section, no
    // emulated TLS through the Tls* functions, no access to the thread's
    // TLS slots through %fs.
    const auto tls = file.directory(IMAGE_DIRECTORY_ENTRY_TLS);
    EXPECT_EQ(tls.VirtualAddress, 0u);
    EXPECT_EQ(tls.Size, 0u);
    EXPECT_EQ(file.section_named(".tls"), nullptr);
    for (const auto& library : file.imports())
        for (const auto& imported : library.names)
            EXPECT_FALSE(imported.name.starts_with("Tls")) << library.name << " " << imported.name;
    for (const auto& instruction : listing())
        EXPECT_EQ(instruction.operands.find("%fs:"), std::string::npos) << instruction.line;
}

TEST_P(ModuleFile, ExportsExactlyLinkageAndImportTableAsStoredData) {
    const pe::Exports exports = file.exports();
    EXPECT_EQ(exports.library_name, GetParam().file_name);
    EXPECT_EQ(exports.function_count, 2u);
    // The name table is searched by halves, so it must be sorted.
    ASSERT_EQ(exports.names.size(), 2u);
    EXPECT_EQ(exports.names[0].name, "ImportTable");
    EXPECT_EQ(exports.names[1].name, "Linkage");
    const auto export_directory = file.directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    for (const auto& exported : exports.names) {
        // Not a forwarder, which would point into the export directory.
        EXPECT_FALSE(exported.rva >= export_directory.VirtualAddress &&
                     exported.rva < export_directory.VirtualAddress + export_directory.Size)
            << exported.name;
        const pe::Section* section = file.section_of(exported.rva);
        ASSERT_NE(section, nullptr) << exported.name;
        EXPECT_TRUE(section->writable()) << exported.name << " in " << section->name;
        EXPECT_FALSE(section->executable()) << exported.name << " in " << section->name;
    }
}

// The words of a record in the file, each with whether the loader relocates it.
struct StoredWord {
    std::uint32_t rva;
    std::uint32_t value;
    bool relocated;
};

class StoredRecords {
public:
    explicit StoredRecords(const PeFile& file) : file_(file), relocated_(file.relocated_addresses()) {}

    StoredWord word(std::uint32_t rva) const { return {rva, file_.word_at(rva), relocated_.count(rva) != 0}; }

    // An address word: relocated, and pointing into the image.
    std::uint32_t address(std::uint32_t rva, const char* what) const {
        const StoredWord stored = word(rva);
        EXPECT_TRUE(stored.relocated) << what << " at " << PeFile::hex(rva) << " has no relocation";
        EXPECT_NE(file_.section_of(file_.rva_of(stored.value)), nullptr) << what << " points outside the image";
        return file_.rva_of(stored.value);
    }
    // A plain number: not an address, so never relocated.
    std::uint32_t number(std::uint32_t rva, const char* what) const {
        const StoredWord stored = word(rva);
        EXPECT_FALSE(stored.relocated) << what << " at " << PeFile::hex(rva) << " is relocated";
        return stored.value;
    }
    bool in_code(std::uint32_t rva) const {
        const pe::Section* section = file_.section_of(rva);
        return section && section->executable();
    }
    // Stored data the host may write: writable, and held in the file.
    bool in_stored_data(std::uint32_t rva, std::uint32_t size) const {
        const pe::Section* section = file_.section_of(rva);
        return section && section->writable() && !section->executable() && file_.stored_in_file(rva, size);
    }

private:
    const PeFile& file_;
    std::set<std::uint32_t> relocated_;
};

std::uint32_t export_rva(const PeFile& file, const std::string& name) {
    for (const auto& exported : file.exports().names)
        if (exported.name == name) return exported.rva;
    ADD_FAILURE() << "no export " << name;
    return 0;
}

TEST_P(ModuleFile, RecordsAsTheFileStoresThem) {
    const StoredRecords stored(file);

    const std::uint32_t import_table = export_rva(file, "ImportTable");
    ASSERT_TRUE(stored.in_stored_data(import_table, sizeof(gauge::ImportTable)));
    EXPECT_EQ(stored.number(import_table + 0, "ImportTable id"), 0x0Fu);
    EXPECT_EQ(stored.number(import_table + 4, "ImportTable address"), 0u);
    EXPECT_EQ(stored.number(import_table + 8, "ImportTable end id"), 0u);
    EXPECT_EQ(stored.number(import_table + 12, "ImportTable end address"), 0u);

    const std::uint32_t linkage = export_rva(file, "Linkage");
    ASSERT_TRUE(stored.in_stored_data(linkage, sizeof(gauge::Linkage)));
    EXPECT_EQ(stored.number(linkage + 0, "module_id"), 0x13u);
    EXPECT_TRUE(stored.in_code(stored.address(linkage + 4, "init")));
    EXPECT_TRUE(stored.in_code(stored.address(linkage + 8, "deinit")));
    EXPECT_EQ(stored.number(linkage + 12, "flags"), 0u);
    EXPECT_EQ(stored.number(linkage + 16, "priority"), 0u);
    EXPECT_EQ(stored.number(linkage + 20, "version"), 0u);
    const std::uint32_t header = stored.address(linkage + 24, "gauges[0]");
    EXPECT_EQ(stored.number(linkage + 28, "gauges list end"), 0u);

    ASSERT_TRUE(stored.in_stored_data(header, sizeof(gauge::GaugeHeader)));
    EXPECT_EQ(stored.number(header + 0, "header version"), 610u);
    EXPECT_EQ(file.string_at(stored.address(header + 4, "header name")), GetParam().gauge_name);
    const std::uint32_t root_element = stored.address(header + 8, "header elements");
    const char* const routines[] = {"query", "install", "initialize", "update", "generate", "draw", "kill"};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(stored.in_code(stored.address(header + 12 + 4 * i, routines[i]))) << routines[i];
    EXPECT_EQ(stored.number(header + 40, "header word 40"), 0u);
    EXPECT_EQ(stored.number(header + 44, "default_width_mm"), GetParam().default_width_mm);
    for (std::uint32_t offset = 48; offset < 88; offset += 4)
        EXPECT_EQ(stored.number(header + offset, "header reserved word"), 0u) << "offset " << offset;

    // root_element holds the background, a static image whose image field
    // the host fills in.
    ASSERT_TRUE(stored.in_stored_data(root_element, 4));
    const std::uint32_t background = stored.address(root_element, "root_element");
    ASSERT_TRUE(stored.in_stored_data(background, sizeof(gauge::StaticImage)));
    EXPECT_EQ(stored.number(background + 0, "background kind"), gauge::kStaticImage);
    EXPECT_EQ(stored.address(background + 32, "background gauge"), header);
    EXPECT_EQ(stored.number(background + 48, "background draw_flags"), 5u);
    EXPECT_EQ(stored.number(background + 60, "background image"), 0u);
}

TEST_P(ModuleFile, ResourcesHoldThePaletteBitmapsAndTheVersion) {
    std::set<std::uint32_t> bitmap_ids;
    bool version_found = false;
    for (const pe::Resource& resource : file.resources()) {
        if (resource.type == 2) {  // bitmap
            bitmap_ids.insert(resource.id);
            const auto info = file.read_rva<BITMAPINFOHEADER>(resource.data_rva);
            EXPECT_EQ(info.biSize, sizeof(BITMAPINFOHEADER)) << resource.id;
            EXPECT_EQ(info.biPlanes, 1) << resource.id;
            EXPECT_EQ(info.biBitCount, 8) << resource.id;
            EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB)) << resource.id;
            EXPECT_TRUE(info.biClrUsed == 0 || info.biClrUsed == 256) << resource.id;
            const std::uint32_t row = (info.biWidth + 3) / 4 * 4;
            EXPECT_GE(resource.size, sizeof info + 256 * 4 + row * std::abs(info.biHeight)) << resource.id;
        } else if (resource.type == 16) {  // version
            version_found = true;
            // VS_VERSIONINFO: 6 bytes of lengths and type, the key
            // "VS_VERSION_INFO" in UTF-16 and its padding, then the fixed part.
            const auto fixed = file.read_rva<VS_FIXEDFILEINFO>(resource.data_rva + 40);
            EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
            EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
            EXPECT_EQ(fixed.dwFileVersionLS, 0u);
            EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
            EXPECT_EQ(fixed.dwProductVersionLS, 0u);
        }
    }
    EXPECT_EQ(bitmap_ids, GetParam().bitmap_ids);
    EXPECT_TRUE(version_found);
}

TEST_P(ModuleFile, StaysWithinItsBitmapsPlus16KiB) {
    std::size_t bitmaps = 0;
    for (const pe::Resource& resource : file.resources())
        if (resource.type == 2) bitmaps += resource.size;
    EXPECT_LE(file.file_size(), bitmaps + 16 * 1024)
        << GetParam().file_name << " is " << file.file_size() << " bytes, its bitmaps " << bitmaps << " bytes";
}

// --- The code, instruction by instruction. ----------------------------------

// The linker ends the code section with the constructor and destructor
// lists: each a word -1, the routines' addresses, and a word 0. Returns the
// address where they start.
std::uint32_t constructor_lists_start(const PeFile& file, const pe::Section& code,
                                      std::vector<std::uint32_t>& constructors,
                                      std::vector<std::uint32_t>& destructors) {
    std::uint32_t at = code.rva + code.extent() - 4;
    auto read_list_backwards = [&](std::vector<std::uint32_t>& list) {
        EXPECT_EQ(file.word_at(at), 0u) << "no list end at " << PeFile::hex(at);
        for (at -= 4; file.word_at(at) != 0xFFFFFFFFu && at > code.rva; at -= 4) list.insert(list.begin(), file.word_at(at));
    };
    read_list_backwards(destructors);
    at -= 4;
    read_list_backwards(constructors);
    return at;
}

TEST_P(ModuleFile, NoStaticConstructorsOrDestructors) {
    // The module's own start-up runs no constructors: an object that needs
    // one would silently stay unconstructed.
    const pe::Section* code = file.section_named(".text");
    ASSERT_NE(code, nullptr);
    std::vector<std::uint32_t> constructors, destructors;
    constructor_lists_start(file, *code, constructors, destructors);
    EXPECT_TRUE(constructors.empty()) << constructors.size() << " constructors";
    EXPECT_TRUE(destructors.empty()) << destructors.size() << " destructors";
}

TEST_P(ModuleFile, CodeUsesOnlyI686InstructionsAndX87FloatingPoint) {
    const pe::Section* code = file.section_named(".text");
    ASSERT_NE(code, nullptr);
    std::vector<std::uint32_t> constructors, destructors;
    const std::uint32_t code_end = file.image_base() + constructor_lists_start(file, *code, constructors, destructors);
    const auto instructions = listing();
    ASSERT_FALSE(instructions.empty());
    EXPECT_EQ(instructions.front().address, file.image_base() + code->rva) << "the listing does not start the code";
    int checked = 0;
    for (const compat::Instruction& instruction : instructions) {
        if (instruction.address >= code_end) break;
        ++checked;
        EXPECT_TRUE(compat::is_i686_mnemonic(instruction.mnemonic)) << instruction.line;
        EXPECT_FALSE(compat::names_a_post_i686_register(instruction.operands)) << instruction.line;
    }
    EXPECT_GT(checked, 0);
    // Every executable section is the one listed.
    for (const pe::Section& section : file.sections())
        EXPECT_TRUE(!section.executable() || &section == code) << "code in " << section.name;
}

INSTANTIATE_TEST_SUITE_P(BothModules, ModuleFile, testing::ValuesIn(test_support::kModules),
                         test_support::module_name);

// --- The checker itself, on instructions it must refuse and accept. --------

TEST(InstructionSet, RefusesEverythingNewerThanThePentiumPro) {
    struct Case {
        const char* mnemonic;
        const char* operands;
        bool i686;
    };
    const Case cases[] = {
        {"fldl", "0x8(%esp)", true},        {"fistpll", "(%esp)", true},      {"fucomip", "%st(1),%st", true},
        {"fcmovnbe", "%st(1),%st", true},   {"cmovge", "%edx,%eax", true},    {"movzbl", "%al,%eax", true},
        {"nopw", "0x0(%eax,%eax,1)", true}, {"movsl", "%ds:(%esi),%es:(%edi)", true},
        {"fnstcw", "0x6(%esp)", true},      {"setnbe", "%al", true},
        {"fisttpll", "(%esp)", false},      {"movsd", "0x8(%esp),%xmm0", false}, {"addsd", "%xmm1,%xmm0", false},
        {"cvttsd2si", "%xmm0,%eax", false}, {"movq", "%mm0,(%eax)", false},   {"emms", "", false},
        {"pxor", "%xmm0,%xmm0", false},     {"ldmxcsr", "(%esp)", false},     {"popcnt", "%eax,%eax", false},
        {"endbr32", "", false},             {"lfence", "", false},            {"movbe", "(%eax),%eax", false},
        {"(bad)", "", false},               {"vaddsd", "%xmm2,%xmm1,%xmm0", false},
    };
    for (const Case& c : cases) {
        const bool accepted = compat::is_i686_mnemonic(c.mnemonic) && !compat::names_a_post_i686_register(c.operands);
        EXPECT_EQ(accepted, c.i686) << c.mnemonic << " " << c.operands;
    }
}

}  // namespace
