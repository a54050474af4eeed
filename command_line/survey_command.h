// The survey without a window: the same start run and survey as the
// window's, a plain table on standard output, the report when asked, the
// window's messages on standard error, and an exit code a script can act
// on (see exit_code).
#pragma once

#include "command_line/console.h"
#include "history/history_store.h"
#include "survey/survey_result.h"
#include "survey/translatable.h"

struct Survey_request;

// Runs the survey `request` asks for; `words` gives the table and the
// messages in the language in use. A PDF report needs a running
// QGuiApplication. The survey is kept in `store`, opened here unless the
// command line opened it already.
int run_survey_command(const Survey_request& request, History_store& store, const Console& console,
                       Translate words = as_written);

// 0, 1 or 2 as the survey's result says.
int survey_exit_code(const Survey_result& result);
