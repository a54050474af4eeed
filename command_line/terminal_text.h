// What the tool prints to a terminal: a text from a file, a store or a
// server may hold control characters (an escape sequence in a site's name)
// that a terminal would obey, moving the cursor, recolouring or retitling
// it. Shown escaped instead, the technician sees what the text holds.
#pragma once

#include <string>
#include <string_view>

// The text with each control character but the line feed and the tab
// (C0, DEL, and C1 written in UTF-8) as "\xNN" or "\u00NN"; everything
// else as it is.
std::string terminal_safe(std::string_view text);
