/*
 * Synchronises the local history store with a server's. It refuses on the simulated line, opens
 * the local store (saying why when it cannot), opens the server, asking for a password on the
 * terminal when one is wanted, runs synchronise and prints what it came to.
 */
#include "command_line/sync_command.h"

#include "command_line/command_line.h"
#include "command_line/history_commands.h"
#include "command_line/password_prompt.h"
#include "history/history_sync.h"
#include "history/server_connection.h"
#include "history/store_problem_text.h"
#include "history/sync_texts.h"
#include "survey/tool_version.h"

#include <QDir>

int run_sync_command(const Command_line& options, const Console& console, Translate words)
{
    // Checked before either store is opened, so a demo run touches neither.
    if (on_simulated_line()) {
        console.err(words(sync_refused_on_demo) + std::string("\n"));
        return exit_code::usage;
    }
    History_store local;
    local.words = words;
    if (!open_store_or_say(local, options, console, words))
        return exit_code::usage;
    const std::string url = options.sync_url.toStdString();
    History_store server;
    const std::string prompt =
        fill(words(QT_TRANSLATE_NOOP("command_line", "Hasło do %1:")), {url_without_password(url)}) + " ";
    // The prompt names the URL with its password taken out; an opening that still fails adds the
    // hint about the server's password.
    if (const Store_problem problem = open_store_asking_password(server, url, prompt)) {
        console.err(survey_history_unreadable_text(problem, url, words) + "\n" + server_password_hint(problem, words));
        return exit_code::usage;
    }
    const Sync_outcome outcome = synchronise(local, server);
    if (outcome.problem) {
        console.err(
            sync_failed_text(outcome, url, QDir::toNativeSeparators(options.history_path).toStdString(), words) + "\n");
        return exit_code::usage;
    }
    // What it came to is the command's result: on standard output, as
    // every command's result.
    if (const std::string error = console.out(sync_result_text(outcome, url, words) + "\n"); !error.empty())
        console.err(error + "\n");
    return exit_code::clean;
}
