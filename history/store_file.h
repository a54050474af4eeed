// A history store in an SQLite file on this computer: opening it (its
// folder made, its pragmas set, a file of something else or a damaged one
// told apart and left as it is) and setting a damaged one aside.
#pragma once

#include "history/store_connection.h"
#include "history/store_problem.h"

#include <cstdint>
#include <string>

enum class Store_file_opening {
    make,          // a store not there yet is made, its folder too
    existing_only, // a store not there is `cannot_open`, and nothing is made
};

// Opens the store at `path` and brings its schema up to date. A store
// damaged anywhere (SQLite's quick check of every page) is `damaged`.
Store_problem open_store_file(const std::string& path, Store_connection& opened,
                              Store_file_opening opening = Store_file_opening::make);

// Moves a damaged store out of the way, to "<path>.damaged-<YYYYMMDD-HHMMSS>"
// (the moment given, UTC), so that a fresh one can start; the file itself
// is kept. False, with the reason, when it cannot be moved.
// Its write-ahead log, if one is left, goes with it.
bool set_aside_damaged_store(const std::string& path, std::int64_t utc_seconds, std::string& error);
// The name a damaged store at `path` is set aside under at that moment.
std::string damaged_store_name(const std::string& path, std::int64_t utc_seconds);
