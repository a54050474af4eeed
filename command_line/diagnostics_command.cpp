/*
 * Collects the tool's language, the history path and the current log path into the inputs of the
 * support file, writes that file to the path given with --diagnostics, and turns a failed write
 * into a message on standard error.
 */
#include "command_line/diagnostics_command.h"

#include "command_line/command_line.h"
#include "diagnostics/diagnostics_file.h"

#include <QDir>

int run_diagnostics_command(const Command_line& options, const Console& console, Translate words)
{
    Diagnostics_inputs inputs;
    inputs.language = options.language;
    inputs.history_path = options.history_path;
    inputs.log_path = current_log_path();
    std::string error;
    // On failure the message names the target file with the system's separators and gives the
    // writer's reason, then exits with 3.
    if (!write_diagnostics_file(options.diagnostics_path, inputs, error, words)) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się zapisać diagnostyki do pliku %1: %2")),
                         {QDir::toNativeSeparators(options.diagnostics_path).toStdString(), error}) +
                    "\n");
        return exit_code::usage;
    }
    return exit_code::clean;
}
