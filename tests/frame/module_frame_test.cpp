// The module frame of both gauges, as the panel host sees it after loading
// the real modules: exports, Linkage, ImportTable, header, and the routines'
// service calls in order. (The calling convention of every routine:
// calling_convention_test.cpp.)
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "module_facts.h"
#include "service_table.h"

using test_support::FreshGauge;
using test_support::ModuleFacts;

namespace {

// Value-parameterized fixture: each TEST_P below runs once for every entry of
// test_support::kModules, and GetParam() gives that module's facts.
class EachModule : public testing::TestWithParam<ModuleFacts> {};

// The export directory of a loaded module, read from its image in memory.
struct Exports {
    std::string dll_name;
    std::set<std::string> names;
    // One entry per slot of the export address table, in table order and not matched to names, so
    // an export with no name still adds an address here.
    std::vector<const void*> addresses;
};

// Goes from the DOS header through e_lfanew to the 32-bit NT headers, then to the export data
// directory. Every RVA is added to the module handle, which is the image base in memory. Nothing
// checks that the image is PE32 or has an export directory.
Exports read_exports(void* module) {
    auto* base = static_cast<const std::uint8_t*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const auto& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* directory = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    Exports exports;
    exports.dll_name = reinterpret_cast<const char*>(base + directory->Name);
    auto* names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    auto* functions = reinterpret_cast<const DWORD*>(base + directory->AddressOfFunctions);
    for (DWORD i = 0; i < directory->NumberOfNames; ++i)
        exports.names.insert(reinterpret_cast<const char*>(base + names[i]));
    // The names come from NumberOfNames and the addresses from NumberOfFunctions. Checking both
    // counts catches an extra export that has only an ordinal.
    for (DWORD i = 0; i < directory->NumberOfFunctions; ++i) exports.addresses.push_back(base + functions[i]);
    return exports;
}

// Whether an address lies in an executable section of the module.
bool in_code(void* module, const void* address) {
    MEMORY_BASIC_INFORMATION info;
    // VirtualQuery describes the whole region holding the address. AllocationBase equals the
    // module handle only when that region belongs to this image's mapping.
    VirtualQuery(address, &info, sizeof info);
    return info.AllocationBase == module &&
           (info.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE)) != 0;
}

// Same test as in_code, but for writable pages. PAGE_WRITECOPY also counts, because an image's
// writable sections stay copy-on-write until their first write.
bool in_writable_data(void* module, const void* address) {
    MEMORY_BASIC_INFORMATION info;
    VirtualQuery(address, &info, sizeof info);
    return info.AllocationBase == module && (info.Protect & (PAGE_READWRITE | PAGE_WRITECOPY)) != 0;
}

// Both exports must be data the host reads in place: they must lie in writable sections and in no
// executable one.
TEST_P(EachModule, ExportsExactlyLinkageAndImportTableAsData) {
    FreshGauge fresh(GetParam().gauge_name);
    auto& library = fresh.gauge().library();
    const Exports exports = read_exports(library.handle());
    EXPECT_EQ(exports.dll_name, GetParam().file_name);
    EXPECT_EQ(exports.names, (std::set<std::string>{"Linkage", "ImportTable"}));
    // ASSERT stops the test here, so the address checks below only run once exactly two slots are
    // present.
    ASSERT_EQ(exports.addresses.size(), 2u);
    for (const void* address : exports.addresses) {
        EXPECT_FALSE(in_code(library.handle(), address));
        EXPECT_TRUE(in_writable_data(library.handle(), address));
    }
}

TEST_P(EachModule, LinkageListsTheOneGaugeHeader) {
    FreshGauge fresh(GetParam().gauge_name);
    auto& library = fresh.gauge().library();
    const gauge::Linkage& linkage = library.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.flags, 0u);
    EXPECT_EQ(linkage.priority, 0u);
    EXPECT_EQ(linkage.version, 0u);
    // The gauges list ends at a null entry: slot 0 points at this gauge's header and slot 1 ends
    // the list.
    EXPECT_EQ(linkage.gauges[0], &fresh.gauge().header());
    EXPECT_EQ(linkage.gauges[1], nullptr);
    // ASSERT, not EXPECT, because calling a pointer that lies outside the module's code would
    // crash the test instead of failing it.
    ASSERT_TRUE(in_code(library.handle(), reinterpret_cast<const void*>(linkage.init)));
    ASSERT_TRUE(in_code(library.handle(), reinterpret_cast<const void*>(linkage.deinit)));
    // init and deinit do nothing and call no service.
    linkage.init();
    linkage.deinit();
    // An empty log shows that neither call reached a panel service.
    EXPECT_TRUE(fresh.panel().log().lines().empty());
}

TEST_P(EachModule, ImportTableHoldsTheServiceTableThenTheEndPair) {
    FreshGauge fresh(GetParam().gauge_name);
    const gauge::ImportTable& table = fresh.gauge().library().import_table();
    // Entry 0 must be the slot the load filled with the host's panel service table. The zero id
    // and null address in entry 1 end the table.
    EXPECT_EQ(table.entries[0].id, 0x0Fu);
    EXPECT_EQ(table.entries[0].address, host::panel_services_table());
    EXPECT_EQ(table.entries[1].id, 0u);
    EXPECT_EQ(table.entries[1].address, nullptr);
}

TEST_P(EachModule, HeaderAsStored) {
    FreshGauge fresh(GetParam().gauge_name);
    const gauge::GaugeHeader& header = fresh.gauge().header();
    void* module = fresh.gauge().library().handle();
    EXPECT_EQ(header.version, 610u);
    EXPECT_STREQ(header.name, GetParam().gauge_name);
    // Checked before the two dereferences below. Elements is a pointer to a pointer, and both
    // levels must lie in the module's writable data.
    ASSERT_NE(header.elements, nullptr);
    EXPECT_TRUE(in_writable_data(module, header.elements));
    EXPECT_TRUE(in_writable_data(module, *header.elements));
    EXPECT_EQ((*header.elements)->kind, gauge::kStaticImage);
    EXPECT_EQ((*header.elements)->draw_flags, 5u);
    // The first element must point back to the header that lists it.
    EXPECT_EQ((*header.elements)->gauge, &header);
    for (auto routine : {reinterpret_cast<const void*>(header.query), reinterpret_cast<const void*>(header.install),
                         reinterpret_cast<const void*>(header.initialize), reinterpret_cast<const void*>(header.update),
                         reinterpret_cast<const void*>(header.generate), reinterpret_cast<const void*>(header.draw),
                         reinterpret_cast<const void*>(header.kill)})
        EXPECT_TRUE(in_code(module, routine));
    EXPECT_EQ(header.reserved0, 0u);
    EXPECT_EQ(header.default_width_mm, GetParam().default_width_mm);
    // Every reserved word must read zero, as well as reserved0.
    for (gauge::u32 word : header.reserved1) EXPECT_EQ(word, 0u);
}

TEST_P(EachModule, EntryPointReturnsOneForEveryNotification) {
    FreshGauge fresh(GetParam().gauge_name);
    auto* base = static_cast<std::uint8_t*>(fresh.gauge().library().handle());
    // The entry point is an RVA taken from the optional header. It is called directly, with the
    // module base as its instance handle, for each of the four notification reasons.
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    auto entry = reinterpret_cast<BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID)>(
        base + nt->OptionalHeader.AddressOfEntryPoint);
    for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
        EXPECT_EQ(entry(reinterpret_cast<HINSTANCE>(base), reason, nullptr), 1) << "reason " << reason;
}

TEST_P(EachModule, QueryReturnsTheServiceResultUnchangedBeforeAndAfterInstall) {
    FreshGauge fresh(GetParam().gauge_name);
    // The query must pass the service's result through unchanged. The log's first and last lines
    // show that the query called query_elements both before and after install's calls.
    EXPECT_EQ(fresh.gauge().query(), host::Panel::kQueryResult);
    fresh.gauge().install();
    EXPECT_EQ(fresh.gauge().query(), host::Panel::kQueryResult);
    EXPECT_EQ(fresh.panel().log().lines().front(), "query_elements");
    EXPECT_EQ(fresh.panel().log().lines().back(), "query_elements");
}

TEST_P(EachModule, DrawAlwaysPlots) {
    FreshGauge fresh(GetParam().gauge_name);
    auto& gauge = fresh.gauge();
    auto& log = fresh.panel().log();
    auto draw_plots = [&] {
        // Each check clears the log first, so the comparison sees only this one draw's calls:
        // exactly one plot_elements and nothing else.
        log.clear();
        gauge.draw();
        return log.lines() == std::vector<std::string>{"plot_elements"};
    };
    EXPECT_TRUE(draw_plots()) << "before install";
    gauge.install();
    EXPECT_TRUE(draw_plots()) << "after install";
    gauge.initialize();
    gauge.update();
    EXPECT_TRUE(draw_plots()) << "after update";
    gauge.kill();
    EXPECT_TRUE(draw_plots()) << "after kill";
    // Four draws in the lambda, before install, after install, after update and after kill, so a
    // count of 4 means each one reached the routine.
    EXPECT_EQ(gauge.draw_count(), 4);
}

TEST_P(EachModule, ProcessorIsAtDoublePrecisionAfterLoad) {
    // Put the unit at extended precision, as an executable's start-up leaves
    // it, then load the module afresh.
    unsigned short extended = 0x037F;
    // In the x87 control word, bits 8 and 9 are the precision field. 0x037F sets them to 0x0300,
    // extended precision. After the load they must read 0x0200, double precision.
    asm volatile("fldcw %0" ::"m"(extended));
    FreshGauge fresh(GetParam().gauge_name);
    unsigned short control = 0;
    // fnstcw stores the control word without first checking for pending exceptions.
    asm volatile("fnstcw %0" : "=m"(control));
    EXPECT_EQ(control & 0x0300, 0x0200) << std::hex << control;
}

INSTANTIATE_TEST_SUITE_P(BothModules, EachModule, testing::ValuesIn(test_support::kModules),
                         test_support::module_name);

// --- The services each routine calls, in order. ---------------------------

using Lines = std::vector<std::string>;

// The service log lines expected from each routine of one gauge. Draw has no field, since both
// gauges expect plot_elements alone.
struct RoutineOrder {
    const char* gauge_name;
    Lines install, initialize, update, generate, kill;
};

// Corvane binds five named variables in initialize and looks them up again in kill. Brisolt calls
// only the element and mouse-area services.
const RoutineOrder kOrders[] = {
    {"Corvane",
     {"install_elements", "install_mouse_areas", "register_mouse_areas", "initialize_variable 61",
      "initialize_variable 116", "initialize_variable 64"},
     {"bind_named_variable 737_ET", "bind_named_variable 737_ER", "bind_named_variable 737_CT",
      "bind_named_variable 737_CR", "bind_named_variable 737_DH", "initialize_elements"},
     {"look_up_variable 61", "look_up_variable 64", "update_elements"},
     {"generate_elements 7"},
     {"look_up_variable 737_ET", "look_up_variable 737_ER", "look_up_variable 737_CT",
      "look_up_variable 737_CR", "look_up_variable 737_DH", "unregister_mouse_areas", "kill_elements"}},
    {"Brisolt",
     {"install_elements", "install_mouse_areas", "register_mouse_areas"},
     {"initialize_elements"},
     {"update_elements"},
     {"generate_elements 7"},
     {"unregister_mouse_areas", "kill_elements"}},
};

class RoutineServices : public testing::TestWithParam<RoutineOrder> {};

TEST_P(RoutineServices, EachRoutineCallsItsServicesInOrder) {
    const RoutineOrder& order = GetParam();
    FreshGauge fresh(order.gauge_name);
    auto& gauge = fresh.gauge();
    auto& log = fresh.panel().log();
    // Clears the log, runs the routine, and returns just the lines that routine logged.
    auto calls_of = [&](auto routine) {
        log.clear();
        routine();
        return log.lines();
    };
    EXPECT_EQ(calls_of([&] { gauge.install(); }), order.install);
    EXPECT_EQ(calls_of([&] { gauge.initialize(); }), order.initialize);
    EXPECT_EQ(calls_of([&] { gauge.update(); }), order.update);
    // A second update must call the same services as the first.
    EXPECT_EQ(calls_of([&] { gauge.update(); }), order.update);
    // The 7 passed to generate must come back in the log line unchanged.
    EXPECT_EQ(calls_of([&] { gauge.generate(7); }), order.generate);
    EXPECT_EQ(calls_of([&] { gauge.draw(); }), Lines{"plot_elements"});
    EXPECT_EQ(calls_of([&] { gauge.kill(); }), order.kill);
    // A second life on the same loaded module calls the same services.
    EXPECT_EQ(calls_of([&] { gauge.install(); }), order.install);
    EXPECT_EQ(calls_of([&] { gauge.initialize(); }), order.initialize);
    EXPECT_EQ(calls_of([&] { gauge.kill(); }), order.kill);
}

// Each instance is named by its gauge name, so a failure names the module.
INSTANTIATE_TEST_SUITE_P(BothModules, RoutineServices, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.gauge_name); });

}  // namespace
