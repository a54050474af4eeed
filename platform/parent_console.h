// Makes the standard output and error of a command-line run reach the
// terminal it was started from, with every letter shown as it is.
//
// Windows starts a program built for the window subsystem without standard
// streams, even from a console; the program must attach to its parent's
// console itself. Streams redirected to a file or a pipe, or handed on by
// the console launcher, are kept as they are. Elsewhere the streams are
// already the terminal's and nothing is done.
#pragma once

#include <cstdio>
#include <string_view>

void attach_parent_console();

// Whether the stream is a Windows console. Such a console shows bytes in
// its code page (852 on a Polish system garbles every letter outside
// ASCII), so UTF-8 text goes to it as wide characters
// (write_to_console_window). A file, a pipe or a terminal elsewhere takes
// the UTF-8 bytes themselves.
bool is_console_window(std::FILE* stream);

// Writes UTF-8 text to a Windows console as its own wide characters;
// returns whether all of it was written.
bool write_to_console_window(std::FILE* stream, std::string_view text);
