// Where the test programs find the built files and the sources (as paths
// under Wine).
#pragma once

#include <string>

namespace test_support {

// Path of a built file in dist/.
inline std::string dist_path(const std::string& file) { return std::string(GAUGE_DIST_DIR) + "/" + file; }
// Path of a file of the source tree.
inline std::string source_path(const std::string& file) { return std::string(TEST_SOURCE_DIR) + "/" + file; }

}  // namespace test_support
