/*
 * Loads a gauge module and binds it to the host. The file is first checked by module_file_problem,
 * then loaded by its full path, and its exported Linkage and ImportTable are looked up. The panel
 * services address is written into the ImportTable entry with the services id. Then the null-ended
 * gauge list of the Linkage is copied into headers_, where header() looks gauges up by name. Each
 * failure after loading frees the library before throwing HostError, so a finished object owns a
 * loaded module, which the destructor frees.
 */
#include "module_library.h"

#include <windows.h>

#include "file_system.h"
#include "host_error.h"
#include "module_file.h"
#include "system_error.h"

namespace host {

namespace {

// Bounds the scan of the Linkage's gauge list, so a list without its null end throws instead of
// reading on through module memory.
constexpr int kMaxGaugesPerModule = 64;

// Why the loader refused a file that looks like a 32-bit DLL.
std::string load_failure(const std::string& path, DWORD error) {
    // Only a missing dependency gets a closer look. Each imported DLL name is loaded on its own
    // with the system's usual search, and the ones that fail are joined, as in "a.dll, b.dll". Any
    // other error, or no import that fails, falls back to the system's text for the code.
    if (error == ERROR_MOD_NOT_FOUND) {
        std::string missing;
        for (const auto& name : imported_dll_names(path)) {
            HMODULE dll = LoadLibraryA(name.c_str());
            if (dll)
                FreeLibrary(dll);
            else
                missing += (missing.empty() ? "" : ", ") + name;
        }
        if (!missing.empty()) return "a DLL it imports cannot be found: " + missing;
    }
    return system_error_text(error);
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path, void* panel_services) : path_(path) {
    // A full path: the loader takes exactly that file and never searches its
    // folders for one of the same name.
    const std::string file = full_path(path);
    if (const std::string problem = module_file_problem(file); !problem.empty())
        throw HostError(path_ + ": cannot load the module: " + problem);
    HMODULE module = LoadLibraryW(system_path(file).c_str());
    if (!module) {
        // Read before any other call can overwrite the thread's last error.
        const DWORD error = GetLastError();
        throw HostError(path_ + ": cannot load the module: " + load_failure(file, error));
    }
    handle_ = module;
    std::wstring loaded(32768, L'\0');
    // A name that fills the whole buffer was cut short. The length check then empties it, as it
    // does for a 0 return on failure, and the checked full path is shown instead.
    const DWORD length = GetModuleFileNameW(module, loaded.data(), static_cast<DWORD>(loaded.size()));
    loaded.resize(length < loaded.size() ? length : 0);
    loaded_file_ = loaded.empty() ? file : shown_path(loaded);

    linkage_ = reinterpret_cast<gauge::Linkage*>(GetProcAddress(module, "Linkage"));
    import_table_ = reinterpret_cast<gauge::ImportTable*>(GetProcAddress(module, "ImportTable"));
    if (!linkage_ || !import_table_) {
        FreeLibrary(module);
        throw HostError(path_ + ": not a gauge module (it does not export Linkage and ImportTable)");
    }

    bool stored = false;
    // The table ends at a row whose id is 0 and whose address is null. Only the first row with the
    // services id is written.
    for (auto* entry = import_table_->entries; entry->id != 0 || entry->address; ++entry) {
        if (entry->id == gauge::kPanelServicesImportId) {
            entry->address = panel_services;
            stored = true;
            break;
        }
    }
    if (!stored) {
        FreeLibrary(module);
        throw HostError(path_ + ": its ImportTable has no entry for the panel services (id 0x0F)");
    }

    // The headers point into the module's memory and stay usable only while the library is loaded.
    for (int i = 0; linkage_->gauges[i]; ++i) {
        if (i == kMaxGaugesPerModule) {
            FreeLibrary(module);
            throw HostError(path_ + ": the gauge list of its Linkage is not terminated");
        }
        headers_.push_back(linkage_->gauges[i]);
    }
}

ModuleLibrary::~ModuleLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

gauge::GaugeHeader& ModuleLibrary::header(const std::string& gauge_name) const {
    // Entries with no name are skipped. Of two gauges with the same name, the first listed wins.
    for (auto* header : headers_)
        if (header->name && gauge_name == header->name) return *header;
    throw HostError(path_ + ": the module has no gauge named \"" + gauge_name + "\"");
}

}  // namespace host
