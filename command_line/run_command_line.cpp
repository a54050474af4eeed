/*
 * Hands the parsed command line to its command and returns that command's exit code. Before the
 * switch, a damaged store may be set aside and the demo site added, both only for actions that use
 * the store. The single History_store is then opened when first needed and shared. Listings and
 * export open only an existing store, import may make one, the survey opens its own when it keeps
 * a history, and sync and diagnostics open nothing here.
 */
#include "command_line/run_command_line.h"

#include "command_line/command_line.h"
#include "command_line/diagnostics_command.h"
#include "command_line/history_commands.h"
#include "command_line/history_transfer_command.h"
#include "command_line/survey_command.h"
#include "command_line/sync_command.h"

int run_command_line(const Command_line& options, const Console& console, Translate words)
{
    // Diagnostics, sync, help, version, error and window are left out, so
    // --set-aside-damaged-history and --demo-site do nothing for them.
    const bool uses_store =
        options.action == Command_line::Action::survey || options.action == Command_line::Action::history ||
        options.action == Command_line::Action::due || options.action == Command_line::Action::import_files ||
        options.action == Command_line::Action::export_history || options.action == Command_line::Action::place_survey;
    // Setting aside comes first, so the demo site and the command open a fresh store instead of
    // the damaged one.
    if (options.set_aside_damaged_history && uses_store)
        if (const int failed = set_aside_damaged_history(options, console, words); failed != exit_code::clean)
            return failed;
    // The one store of the run: opened once, by the demo site or at the
    // latest by the command that uses it, and passed down.
    History_store store;
    store.words = words;
    if (options.fill_demo_site && uses_store)
        if (const int failed = add_demo_site(store, options, console, words); failed != exit_code::clean)
            return failed;
    // A store already opened by the demo site is reused whatever `opening` says; a failed opening
    // has already said why on the console, so the caller only returns the usage code.
    const auto opened = [&](Store_file_opening opening = Store_file_opening::make) {
        return store.is_open() || open_store_or_say(store, options, console, words, opening);
    };
    // A look at the history makes no store where there is none.
    const auto opened_existing = [&] { return opened(Store_file_opening::existing_only); };
    switch (options.action) {
    case Command_line::Action::survey:
        // The survey gets the store even unopened and opens it itself only when the request keeps
        // a history.
        return run_survey_command(options.survey, store, console, words);
    case Command_line::Action::history:
        return opened_existing() ? run_history_command(store, options, console, words) : exit_code::usage;
    case Command_line::Action::due:
        return opened_existing() ? run_due_command(store, options, console, words) : exit_code::usage;
    case Command_line::Action::place_survey:
        return opened_existing() ? run_place_survey_command(store, options, console, words) : exit_code::usage;
    case Command_line::Action::import_files:
        return opened() ? run_import_command(store, options, console, words) : exit_code::usage;
    case Command_line::Action::export_history:
        return opened_existing() ? run_export_command(store, options, console, words) : exit_code::usage;
    case Command_line::Action::diagnostics:
        return run_diagnostics_command(options, console, words);
    case Command_line::Action::sync:
        return run_sync_command(options, console, words);
    case Command_line::Action::help:
    case Command_line::Action::version:
        // Help and version go to standard output, and failing to print them counts as an error.
        if (const std::string error = console.out(options.output.toStdString()); !error.empty()) {
            console.err(error + "\n");
            return exit_code::usage;
        }
        return exit_code::clean;
    case Command_line::Action::error:
    case Command_line::Action::window:
        break;
    }
    // Error and window leave the switch: the options' output goes to standard error with the usage
    // code.
    console.err(options.output.toStdString());
    return exit_code::usage;
}
