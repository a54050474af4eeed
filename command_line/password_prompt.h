// The password of a company's server, asked on the terminal when libpq
// found none (no PGPASSWORD, no password file) and the server wants one.
#pragma once

#include "history/history_store.h"

#include <optional>
#include <string>

// Reads a line from the terminal without showing it; nothing when the
// standard input is not a terminal (a script, a pipe).
std::optional<std::string> ask_password_on_terminal(const std::string& prompt);

// Opens the store at `location` (a file as `opening` says); for a server
// that asks for a password, asks for it once with `prompt` (through `ask`)
// and tries again.
Store_problem
open_store_asking_password(History_store& store, const std::string& location, const std::string& prompt,
                           std::optional<std::string> (*ask)(const std::string&) = ask_password_on_terminal,
                           Store_file_opening opening = Store_file_opening::make);
