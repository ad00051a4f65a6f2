// The browser page of the panel: its HTML, script and style, built into the
// program (page/), so that nothing is read from disk to serve them.
#pragma once

#include <string_view>

namespace host {

struct PageFile {
    std::string_view path;          // "/panel.js"
    std::string_view content_type;  // "text/javascript; charset=utf-8"
    std::string_view body;
};

// The page's file at exactly `path` (a request target without its query),
// or nullptr: no other path names one.
const PageFile* page_file(std::string_view path);

}  // namespace host
