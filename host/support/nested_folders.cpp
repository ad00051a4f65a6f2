/*
 * Walks up from the folder with parent_folder until a level exists or none is named, then makes
 * the missing levels outermost first, since make_folder needs each parent present.
 */
#include "nested_folders.h"

#include <vector>

#include "file_system.h"
#include "path_names.h"

namespace host {

void make_folders(const std::string& folder, const std::string& what) {
    std::vector<std::string> missing;  // the deepest first
    for (std::string level = folder; !level.empty() && !is_folder(level); level = parent_folder(level))
        missing.push_back(level);
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) make_folder(*level, what);
}

}  // namespace host
