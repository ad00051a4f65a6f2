// The parts of a path as written: Windows paths take '/' and '\' alike, and
// a drive's colon ends the drive ("C:name" is the file "name" in the
// drive's current folder).
#include <gtest/gtest.h>

#include <string>

#include "path_names.h"

namespace {

TEST(PathNames, FolderFileNameAndStemOfPathsAsUsersWriteThem) {
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
        const char* stem;
    };
    const Row rows[] = {
        {"Corvane.gau", "", "Corvane.gau", "Corvane"},
        {"Z:/dist/Corvane.gau", "Z:/dist", "Corvane.gau", "Corvane"},
        {"dist\\fixtures\\Testbed.gau", "dist\\fixtures", "Testbed.gau", "Testbed"},
        {"C:Corvane.gau", "", "Corvane.gau", "Corvane"},
        {"C:\\Corvane.gau", "C:", "Corvane.gau", "Corvane"},
        {"a.b/flight", "a.b", "flight", "flight"},
        {"flights/take.off.flight", "flights", "take.off.flight", "take.off"},
        {"a//b//", "a", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(host::parent_folder(row.path), row.folder);
        EXPECT_EQ(host::file_name(row.path), row.name);
        EXPECT_EQ(host::file_stem(row.path), row.stem);
    }
}

}  // namespace
