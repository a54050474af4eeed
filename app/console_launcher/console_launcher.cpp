// The console's way into a window program. A program of the window
// subsystem started from cmd runs beside the prompt: cmd does not wait for
// it, takes the next line typed (a password meant for the program) as its
// own command and sets %ERRORLEVEL% itself. This console program, installed
// as NAME.com beside NAME.exe, is the one cmd finds first for NAME: it starts
// NAME.exe with the same arguments and the console's own handles, waits for
// it and ends with its exit code.
//
// With no arguments the window is all that is asked for: the launcher starts
// it and gives the prompt back at once, as the Start menu would.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// As when the program could not be run for its command line.
constexpr int could_not_start_exit_code = 3;

// The command line after the program's own name, leading blanks kept, as
// Windows splits the name off: a quoted name ends at its closing quote, an
// unquoted one at the first blank.
const wchar_t* after_program_name(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        return *line == L'"' ? line + 1 : line;
    }
    while (*line != L'\0' && *line != L' ' && *line != L'\t')
        ++line;
    return line;
}

bool only_blanks(const wchar_t* text)
{
    while (*text == L' ' || *text == L'\t')
        ++text;
    return *text == L'\0';
}

std::wstring own_path()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// NAME.exe beside NAME.com.
std::wstring window_program_beside(const std::wstring& launcher)
{
    const std::size_t folder_end = launcher.find_last_of(L"\\/");
    const std::size_t dot = launcher.find_last_of(L'.');
    const bool has_extension = dot != std::wstring::npos && (folder_end == std::wstring::npos || dot > folder_end);
    return (has_extension ? launcher.substr(0, dot) : launcher) + L".exe";
}

void say_on_error_stream(const std::wstring& text)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(error, &mode) != 0) {
        WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring system_reason(DWORD code)
{
    wchar_t* message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring reason = length != 0 ? std::wstring(message, length) : L"error " + std::to_wstring(code);
    LocalFree(message);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

// Ctrl+C reaches the program too, which ends as a console program would;
// the launcher stays to hand on its exit code.
BOOL WINAPI wait_for_the_program(DWORD)
{
    return TRUE;
}

} // namespace

int main()
{
    const std::wstring program = window_program_beside(own_path());
    const wchar_t* arguments = after_program_name(GetCommandLineW());
    std::wstring command = L"\"" + program + L"\"" + arguments;

    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &started) == 0) {
        say_on_error_stream(L"kvr27dust32: " + program + L": " + system_reason(GetLastError()) + L"\r\n");
        return could_not_start_exit_code;
    }
    CloseHandle(started.hThread);
    if (only_blanks(arguments)) {
        CloseHandle(started.hProcess);
        return 0;
    }
    SetConsoleCtrlHandler(wait_for_the_program, TRUE);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(started.hProcess, &exit_code);
    CloseHandle(started.hProcess);
    return static_cast<int>(exit_code);
}
