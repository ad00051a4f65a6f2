// The module frame: entry point, exported records and the run-time start-up.
#include "module.h"

#include <float.h>
#include <windows.h>

namespace {

void GAUGE_CALL do_nothing() {}

}  // namespace

namespace gauge {

u32 GAUGE_CALL query() { return query_elements(gauge_root()); }
void GAUGE_CALL generate(u32 phase) { generate_elements(gauge_root(), phase); }
void GAUGE_CALL draw() { plot_elements(gauge_root()); }

}  // namespace gauge

extern "C" {

gauge::ImportTable ImportTable = {
    .entries = {
        {.id = gauge::kPanelServicesImportId, .address = nullptr},
        {.id = 0, .address = nullptr},
    },
};

gauge::Linkage Linkage = {
    .module_id = gauge::kLinkageModuleId,
    .init = do_nothing,
    .deinit = do_nothing,
    .flags = 0,
    .priority = 0,
    .version = 0,
    .gauges = {&gauge::gauge_header, nullptr},
};

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// The module's own run-time start-up. It sets the x87 unit to 53-bit (double)
// precision, so that every operation on a double is carried out as exact IEEE
// double arithmetic, and then runs the entry point. The module needs no other
// start-up work: it has no constructors, no heap and no thread-local data.
BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    _controlfp(_PC_53, _MCW_PC);
    return DllMain(instance, reason, reserved);
}

}  // extern "C"
