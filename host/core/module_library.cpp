#include "module_library.h"

#include <windows.h>

#include "host_error.h"

namespace host {

namespace {

constexpr int kMaxGaugesPerModule = 64;

std::string last_error_text() {
    return "Windows error " + std::to_string(GetLastError());
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path, void* panel_services) : path_(path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) throw HostError(path + ": cannot load the module (" + last_error_text() + ")");
    handle_ = module;

    linkage_ = reinterpret_cast<gauge::Linkage*>(GetProcAddress(module, "Linkage"));
    import_table_ = reinterpret_cast<gauge::ImportTable*>(GetProcAddress(module, "ImportTable"));
    if (!linkage_ || !import_table_) {
        FreeLibrary(module);
        throw HostError(path + ": not a gauge module (it does not export Linkage and ImportTable)");
    }

    bool stored = false;
    for (auto* entry = import_table_->entries; entry->id != 0 || entry->address; ++entry) {
        if (entry->id == gauge::kPanelServicesImportId) {
            entry->address = panel_services;
            stored = true;
            break;
        }
    }
    if (!stored) {
        FreeLibrary(module);
        throw HostError(path + ": its ImportTable has no entry for the panel services (id 0x0F)");
    }

    for (int i = 0; linkage_->gauges[i]; ++i) {
        if (i == kMaxGaugesPerModule) {
            FreeLibrary(module);
            throw HostError(path + ": the gauge list of its Linkage is not terminated");
        }
        headers_.push_back(linkage_->gauges[i]);
    }
}

ModuleLibrary::~ModuleLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

gauge::GaugeHeader& ModuleLibrary::header(const std::string& gauge_name) const {
    for (auto* header : headers_)
        if (header->name && gauge_name == header->name) return *header;
    throw HostError(path_ + ": the module has no gauge named \"" + gauge_name + "\"");
}

}  // namespace host
