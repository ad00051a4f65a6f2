// Property paths as the feed sends them to FlightGear's property server.
//
// FlightGear answers a path it cannot parse ("/engines/engine[x]/n1") with an
// error line even for a `set`, which answers nothing otherwise, and a `get`
// with a word after the path answers nothing at all: either would put the
// answers out of step with the requests. So only plain absolute paths are
// accepted: "/" and then names separated by "/", each name of letters,
// digits, "_", "-" and "." (starting with a letter or "_"), optionally
// followed by an index in brackets ("engine[2]").
#pragma once

#include <string>
#include <string_view>

namespace live {

// Empty when the path is one the feed may send; otherwise why not.
std::string property_path_fault(std::string_view path);

}  // namespace live
