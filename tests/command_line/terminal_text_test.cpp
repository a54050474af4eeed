// What reaches a terminal: a control character from a file, a store or a
// server is shown, not obeyed; Polish letters, tabs and line feeds pass.
#include "command_line/terminal_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Terminal_text, ShowsControlCharactersEscapedAndLeavesTheRest)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Hala Łódź, regał 3\tłańcuch\n", "Hala Łódź, regał 3\tłańcuch\n"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {std::string("a\0b\rc\x7f", 6), "a\\x00b\\x0dc\\x7f"},
        {"CSI \xc2\x9b"
         "31m, NEL \xc2\x85, NBSP \xc2\xa0",
         "CSI \\u009b31m, NEL \\u0085, NBSP \xc2\xa0"},
        {"cut \xc2", "cut \xc2"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(terminal_safe(row.text), row.shown) << row.text;
}

} // namespace
