// The readout tests run in a folder of their own: Corvane reads its settings
// file from the working folder at install and writes it at kill, so these
// tests neither see the speed bugs other test programs leave in the build
// folder nor leave any there themselves.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "corvane_chain.h"

namespace {

class ScratchFolder : public testing::Environment {
public:
    void SetUp() override {
        char buffer[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, buffer);
        previous_ = buffer;
        folder_ = previous_ + "\\corvane-readouts-scratch-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(folder_.c_str(), nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str())) << "cannot enter " << folder_;
    }
    void TearDown() override {
        DeleteFileA(corvane_test::kSettingsFile);
        SetCurrentDirectoryA(previous_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

private:
    std::string previous_;
    std::string folder_;
};

[[maybe_unused]] testing::Environment* const scratch = testing::AddGlobalTestEnvironment(new ScratchFolder);

}  // namespace
