// What the front ends say of a synchronisation with a company's server,
// in the same words on the command line and in the window. No password is
// ever shown.
#pragma once

#include "history/history_sync.h"
#include "survey/translatable.h"

#include <string>

// "Synchronizacja z <server>: wysłano …; pobrano …."
std::string sync_result_text(const Sync_outcome& outcome, const std::string& url, Translate words = as_written);

// The failure, and that the history file stays as it was.
std::string sync_failed_text(const Sync_outcome& outcome, const std::string& url, const std::string& history_file,
                             Translate words = as_written);

// Where a password may come from, for a server that asked for one and got
// none; empty for other problems.
std::string server_password_hint(const Store_problem& problem, Translate words = as_written);

// The demo program's answer: its surveys never reach a company's server.
extern const char* const sync_refused_on_demo;
