#include "command_line/password_prompt.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

std::optional<std::string> ask_password_on_terminal(const std::string& prompt)
{
#ifdef _WIN32
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode))
        return std::nullopt;
    std::fputs(prompt.c_str(), stderr);
    SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    std::string password;
    std::getline(std::cin, password);
    SetConsoleMode(input, mode);
#else
    if (isatty(STDIN_FILENO) == 0)
        return std::nullopt;
    termios shown{};
    if (tcgetattr(STDIN_FILENO, &shown) != 0)
        return std::nullopt;
    termios hidden = shown;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    std::string password;
    std::getline(std::cin, password);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
#endif
    std::fputs("\n", stderr);
    return password;
}

Store_problem open_store_asking_password(History_store& store, const std::string& location, const std::string& prompt,
                                         std::optional<std::string> (*ask)(const std::string&),
                                         Store_file_opening opening)
{
    Store_problem problem =
        opening == Store_file_opening::existing_only ? store.open_existing(location) : store.open(location);
    if (problem.kind != Store_problem::Kind::needs_password)
        return problem;
    const std::optional<std::string> password = ask(prompt);
    if (!password || password->empty())
        return problem;
    return store.open(location, *password);
}
