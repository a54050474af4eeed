/*
 * Asks for a password on the terminal without showing it, and opens a store, trying once more with
 * the password when the first opening needs one. On Windows, line input is switched on and echo
 * off, and the line is read as wide characters and converted to UTF-8. Elsewhere, termios echo is
 * turned off around a getline. The prompt and the closing newline go to standard error, leaving
 * standard output for the command's result.
 */
#include "command_line/password_prompt.h"

#include "platform/parent_console.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

void say_on_error_stream(const std::string& text)
{
    // Text goes through the console window when stderr is one and the write works; otherwise it
    // goes to the plain stream, flushed so the prompt shows before input is read.
    if (!is_console_window(stderr) || !write_to_console_window(stderr, text)) {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    }
}

#ifdef _WIN32
// The line typed, read as the console's wide characters: read as bytes, a
// letter outside ASCII would come in the console's code page, and a
// password of Polish letters would never match.
std::optional<std::string> read_console_line(HANDLE input)
{
    std::wstring line;
    for (;;) {
        wchar_t typed[256];
        DWORD count = 0;
        // A failed read, or one giving no characters, yields no password, so a closed input is not
        // taken as an empty one.
        if (ReadConsoleW(input, typed, 256, &count, nullptr) == 0 || count == 0)
            return std::nullopt;
        line.append(typed, count);
        // Reading goes on in chunks of up to 256 characters until a CR or LF arrives; the line is
        // cut before the first of them.
        const std::size_t end = line.find_first_of(L"\r\n");
        if (end != std::wstring::npos) {
            line.resize(end);
            break;
        }
    }
    // The first call only measures the UTF-8 size; the second fills a string of that size.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text.data(), size, nullptr, nullptr);
    return text;
}
#endif

} // namespace

std::optional<std::string> ask_password_on_terminal(const std::string& prompt)
{
#ifdef _WIN32
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode))
        return std::nullopt;
    say_on_error_stream(prompt);
    SetConsoleMode(input, (mode | ENABLE_LINE_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    const std::optional<std::string> password = read_console_line(input);
    // The console's own mode comes back right after the read, whatever the read gave.
    SetConsoleMode(input, mode);
    say_on_error_stream("\n");
    return password;
#else
    // Not a terminal (a pipe, a script): no prompt and no password.
    if (isatty(STDIN_FILENO) == 0)
        return std::nullopt;
    termios shown{};
    if (tcgetattr(STDIN_FILENO, &shown) != 0)
        return std::nullopt;
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    // TCSAFLUSH also drops input typed before the change, so keys pressed ahead of the prompt do
    // not end up in the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    std::string password;
    std::getline(std::cin, password);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    say_on_error_stream("\n");
    // At end of input getline leaves the string empty, which open_store_asking_password treats as
    // no password.
    return password;
#endif
}

Store_problem open_store_asking_password(History_store& store, const std::string& location, const std::string& prompt,
                                         std::optional<std::string> (*ask)(const std::string&),
                                         Store_file_opening opening)
{
    Store_problem problem =
        opening == Store_file_opening::existing_only ? store.open_existing(location) : store.open(location);
    // Only a needs-password problem leads to asking; any other outcome, success included, is
    // returned at once.
    if (problem.kind != Store_problem::Kind::needs_password)
        return problem;
    const std::optional<std::string> password = ask(prompt);
    // No answer, or an empty one, returns the first problem, so the caller still learns a password
    // is needed.
    if (!password || password->empty())
        return problem;
    return store.open(location, *password);
}
