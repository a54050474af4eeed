// POSIX systems give every program the standard streams of the terminal or
// of the redirection it was started with, and a terminal takes UTF-8.
#include "platform/parent_console.h"

void attach_parent_console() {}

bool is_console_window(std::FILE*)
{
    return false;
}

bool write_to_console_window(std::FILE*, std::string_view)
{
    return false;
}
