// A gauge module loaded into the host process: the library, its exported
// Linkage and ImportTable, and the gauge headers its Linkage lists.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace host {

class ModuleLibrary {
public:
    // Loads the module and stores the service table's address in its
    // ImportTable before anything else of it runs.
    ModuleLibrary(const std::string& path, void* panel_services);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    const std::string& path() const { return path_; }
    void* handle() const { return handle_; }
    gauge::Linkage& linkage() const { return *linkage_; }
    gauge::ImportTable& import_table() const { return *import_table_; }
    const std::vector<gauge::GaugeHeader*>& headers() const { return headers_; }

    // The header whose name is gauge_name; throws if the module has none.
    gauge::GaugeHeader& header(const std::string& gauge_name) const;

private:
    std::string path_;
    void* handle_ = nullptr;
    gauge::Linkage* linkage_ = nullptr;
    gauge::ImportTable* import_table_ = nullptr;
    std::vector<gauge::GaugeHeader*> headers_;
};

}  // namespace host
