// A gauge module loaded into the host process: the library, its exported
// Linkage and ImportTable, and the gauge headers its Linkage lists.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace host {

class ModuleLibrary {
public:
    // Loads the module file at `path` (from the current folder when it is
    // relative; the system's search for a DLL of that name is not used) and
    // stores the service table's address in its ImportTable before anything
    // else of it runs. A file that cannot be loaded is a HostError that says
    // why in words (module_file.h).
    ModuleLibrary(const std::string& path, void* panel_services);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The path as given, and the file the system loaded (a full path).
    const std::string& path() const { return path_; }
    const std::string& loaded_file() const { return loaded_file_; }
    void* handle() const { return handle_; }
    gauge::Linkage& linkage() const { return *linkage_; }
    gauge::ImportTable& import_table() const { return *import_table_; }
    const std::vector<gauge::GaugeHeader*>& headers() const { return headers_; }

    // The header whose name is gauge_name; throws if the module has none.
    gauge::GaugeHeader& header(const std::string& gauge_name) const;

private:
    std::string path_;
    std::string loaded_file_;
    void* handle_ = nullptr;
    gauge::Linkage* linkage_ = nullptr;
    gauge::ImportTable* import_table_ = nullptr;
    std::vector<gauge::GaugeHeader*> headers_;
};

}  // namespace host
