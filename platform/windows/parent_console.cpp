// A program of the window subsystem gets no standard handles when it is
// started from a console without redirection. Attaching to the parent's
// console and reopening the C streams on it makes the command-line survey
// print there; handles that a redirection or the console launcher gave the
// program stay in use. Attached, the program can turn the console's echo
// off for a password, and Ctrl+C ends it as any console program.
#include "platform/parent_console.h"

#include <io.h>
#include <windows.h>

#include <string>

namespace {

HANDLE handle_of(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool has_handle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void attach_parent_console()
{
    const bool output_given = has_handle(STD_OUTPUT_HANDLE);
    const bool error_given = has_handle(STD_ERROR_HANDLE);
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    FILE* reopened = nullptr;
    if (!output_given)
        freopen_s(&reopened, "CONOUT$", "w", stdout);
    if (!error_given)
        freopen_s(&reopened, "CONOUT$", "w", stderr);
}

bool is_console_window(std::FILE* stream)
{
    const HANDLE handle = handle_of(stream);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool write_to_console_window(std::FILE* stream, std::string_view text)
{
    const HANDLE handle = handle_of(stream);
    std::fflush(stream);
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD written = 0;
        if (WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written, nullptr) == 0 ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}
