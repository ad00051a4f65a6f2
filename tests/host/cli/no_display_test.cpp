// The window without a display to show it on: under Wine, with DISPLAY
// unset or naming an X server that is not there, panelhost refuses within
// seconds and says so, instead of waiting for ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "panelhost_process.h"

namespace {

// Sets an environment variable for the programs this test starts, and puts
// the old value back at the end.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~EnvironmentVariable() { set(old_ ? old_->c_str() : nullptr); }

private:
    void set(const char* value) { _putenv((name_ + "=" + (value ? value : "")).c_str()); }

    std::string name_;
    std::optional<std::string> old_;
};

TEST(NoDisplay, TheWindowIsRefusedWithinSecondsSayingThatNoDisplayCouldBeOpened) {
    const std::string advice = "; under Wine the window needs an X server (run it on a desktop, or under xvfb-run)\n";
    struct Case {
        const char* display;  // nullptr: unset
        std::string output;
    };
    const Case cases[] = {
        {nullptr, "panelhost: window: no display could be opened: DISPLAY is not set" + advice},
        {":97", "panelhost: window: no display could be opened at DISPLAY=:97" + advice},
    };
    EnvironmentVariable wayland("WAYLAND_DISPLAY", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "DISPLAY unset");
        EnvironmentVariable display("DISPLAY", c.display);
        // --close-after does not come into it: the window never opens.
        const auto run = testbench::run_panelhost("window --close-after 1", 60000);
        ASSERT_FALSE(run.timed_out) << "panelhost window waited for a display for a minute";
        EXPECT_LT(run.seconds, 15.0);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, c.output);
    }
}

}  // namespace
