// The program works in a folder of its own under the build folder, so the
// settings file that Corvane writes at kill, and the files the tests make,
// never meet those of the other test programs running beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

class ScratchFolder : public testing::Environment {
public:
    void SetUp() override {
        char current[MAX_PATH];
        GetCurrentDirectoryA(sizeof current, current);
        const std::string folder = std::string(current) + "\\hardening_scratch";
        CreateDirectoryA(folder.c_str(), nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
    }
};

[[maybe_unused]] testing::Environment* const scratch_folder = testing::AddGlobalTestEnvironment(new ScratchFolder);

}  // namespace
