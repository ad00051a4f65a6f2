// A browser's text messages on the panel's WebSocket: the four commands our
// page sends are read, and anything else, however close, is refused (the
// server then closes the connection).
#include <gtest/gtest.h>

#include <string>

#include "panel_messages.h"

namespace {

using host::BrowserCommand;

TEST(BrowserCommand, TheCommandsThePageSendsAreRead) {
    const struct {
        std::string text;
        BrowserCommand::Kind kind;
        int x, y;
    } cases[] = {
        {"up", BrowserCommand::kUp, 0, 0},
        {"resync", BrowserCommand::kResync, 0, 0},
        {"down 120 45", BrowserCommand::kDown, 120, 45},
        {"down 0 0", BrowserCommand::kDown, 0, 0},
        {"move 7 3", BrowserCommand::kMove, 7, 3},
        {"move -1 -1", BrowserCommand::kMove, -1, -1},  // the pointer left the panel
        {"down 999999 999999", BrowserCommand::kDown, 999999, 999999},  // six digits, the most
        {"move -999999 12", BrowserCommand::kMove, -999999, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const auto command = host::read_browser_command(c.text);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->kind, c.kind);
        EXPECT_EQ(command->x, c.x);
        EXPECT_EQ(command->y, c.y);
    }
}

TEST(BrowserCommand, AnythingElseIsRefused) {
    const std::string cases[] = {
        "",
        " ",
        "UP",
        "Up",
        " up",
        "up ",
        "up\n",
        "up\r\n",
        "up 1 2",
        "resync now",
        "resync ",
        "down",
        "down ",
        "down 1",
        "down 1 ",
        "down 1 2 ",
        "down 1 2 3",
        "down  1 2",
        "down 1  2",
        "down\t1\t2",
        "down 1\t2",
        "down a 2",
        "down 1 b",
        "down 1.5 2",
        "down 1e3 2",
        "down 0x10 2",
        "down +1 2",
        "down - 2",
        "down 1 -",
        "down --1 2",
        "down 1-2 3",
        "down 1000000 2",    // seven digits: past the six a coordinate may have
        "down 1 -1000000",
        "down 99999999999999999999 1",  // would overflow an int
        std::string("down 1 2\0", 9),
        std::string("up\0", 3),
        std::string("\0up", 3),
        "move 1 2 move 3 4",
        "press 1 2",
        "click 1 2",
        "\xef\xbb\xbfup",    // a UTF-8 byte order mark before it
        "d\xc3\xb6wn 1 2",
        "\xff\xfe",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE("\"" + text + "\" (" + std::to_string(text.size()) + " bytes)");
        EXPECT_FALSE(host::read_browser_command(text));
    }
    // Longer than any message the server takes (it refuses those before reading them).
    EXPECT_FALSE(host::read_browser_command("down " + std::string(300, '1') + " 2"));
}

}  // namespace
