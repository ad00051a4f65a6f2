// The test bench's programs run in a folder of their own: Corvane reads and
// writes its settings file in the working folder, and a scripted flight ends
// with the gauges' kill, so other test programs running at the same time in
// the build folder must not see these flights' files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

class ScratchFolder : public testing::Environment {
public:
    void SetUp() override {
        const std::string folder = "testbench-scratch-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder.c_str(), nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str())) << "cannot enter " << folder;
        DeleteFileA("737aspdbugs.txt");
    }
};

[[maybe_unused]] testing::Environment* const scratch = testing::AddGlobalTestEnvironment(new ScratchFolder);

}  // namespace
