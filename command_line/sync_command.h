// --sync URL: the history file synchronised with a company's server.
#pragma once

#include "command_line/console.h"
#include "survey/translatable.h"

struct Command_line;

// 0 when synchronised; 3 when either store could not be used or the
// synchronisation failed, said on the console (the file then as it was).
int run_sync_command(const Command_line& options, const Console& console, Translate words = as_written);
