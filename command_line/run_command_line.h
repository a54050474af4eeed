// The commands without a window: what the options ask is run here, the
// help or the version printed, a mistake reported, or one of the commands
// (the survey, the history's listings, import, export, synchronisation,
// diagnostics) run with its exit code.
#pragma once

#include "command_line/console.h"
#include "survey/translatable.h"

struct Command_line;

// Returns the exit code (see exit_code).
int run_command_line(const Command_line& options, const Console& console, Translate words = as_written);
