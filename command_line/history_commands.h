// The history on the command line beside --history: what --due-before
// prints, what --demo-site adds, and --set-aside-damaged-history, the
// technician's consent to start afresh beside a damaged store.
#pragma once

#include "command_line/console.h"
#include "history/history_store.h"
#include "survey/translatable.h"

#include <QString>

struct Command_line;

// Each command of the history works on the open `store` the command line
// opened for it.

// Prints the history's sites, or one site's detectors; 0, or 3 when the
// store cannot be read or holds no such site.
int run_history_command(History_store& store, const Command_line& options, const Console& console,
                        Translate words = as_written);

// Prints the detectors due before the day the options name, of every site
// or of one; 0 when none is due, 1 when some are, 3 when the store cannot
// be read or holds no such site.
int run_due_command(History_store& store, const Command_line& options, const Console& console,
                    Translate words = as_written);

// Adds the demo site to the options' store, opening it into `store`; 0, or
// 3 with the reason on the console when it could not be added.
int add_demo_site(History_store& store, const Command_line& options, const Console& console,
                  Translate words = as_written);
// The same before the window opens its own.
int add_demo_site(const Command_line& options, const Console& console, Translate words = as_written);

// With --set-aside-damaged-history: a damaged store is moved aside under a
// dated name, and says so, so that a fresh one starts; any other store is
// left as it is. 0, or 3 when it could not be moved.
int set_aside_damaged_history(const Command_line& options, const Console& console, Translate words = as_written);

// Opens the store the options name (a file as `opening` says: a command
// that only reads makes none); when it cannot be used, says why on the
// console (with the way to start afresh beside a damaged one) and gives
// false.
bool open_store_or_say(History_store& store, const Command_line& options, const Console& console,
                       Translate words = as_written, Store_file_opening opening = Store_file_opening::make);

// Opens (or makes) the store at `path` and adds the surveys kept beside it
// while it was busy (exchange/pending_surveys.h).
Store_problem open_store_taking_pending(History_store& store, const QString& path);

// After a command read the store: when a read met a damaged page, says so
// as open_store_or_say does and gives true; what was read is not to be
// shown.
bool say_if_damage_seen(const History_store& store, const Command_line& options, const Console& console,
                        Translate words = as_written);

// What a message about a store that cannot be used adds for a damaged one:
// how to start afresh. Empty for other problems.
std::string damaged_history_hint(const Store_problem& problem, Translate words = as_written);

// With --place-survey: gives a stored survey a site and line. 0, or 3 when
// the store cannot be used or holds no such survey.
int run_place_survey_command(History_store& store, const Command_line& options, const Console& console,
                             Translate words = as_written);
