// How messages quote text from outside: short text whole, long text by its
// start, and never cut inside a UTF-8 character, so that a message stays
// well-formed text whatever it quotes.
#include <gtest/gtest.h>

#include <string>

#include "message_text.h"

namespace {

TEST(MessageText, LongTextIsCutBeforeACharacterNotInsideIt) {
    const std::string e_acute = "\xc3\xa9";  // two bytes in UTF-8
    // 39 letters, then a character whose bytes are the 40th and 41st.
    const std::string straddling = std::string(39, 'a') + e_acute + std::string(30, 'b');
    const std::string ascii = std::string(80, 'x');
    struct Row {
        const char* what;
        std::string got;
        std::string expected;
    };
    const Row rows[] = {
        {"quoted, short", host::quoted("abc"), "\"abc\""},
        {"quoted, long", host::quoted(ascii), "\"" + std::string(40, 'x') + "...\" (80 characters)"},
        {"quoted, cut at a character", host::quoted(straddling),
         "\"" + std::string(39, 'a') + "...\" (71 characters)"},
        {"shortened, cut at a character", host::shortened(straddling), std::string(39, 'a') + "... (71 characters)"},
        {"quoted_answer, escaped", host::quoted_answer("1\r\n"), "'1\\x0d\\x0a'"},
        {"quoted_answer, cut at a character", host::quoted_answer(straddling), "'" + std::string(39, 'a') + "...'"},
        {"quoted_path, whole", host::quoted_path(ascii), "\"" + ascii + "\""},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.what;
}

}  // namespace
