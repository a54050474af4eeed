/*
 * Runs import and export on the store the command line already opened. Import gathers the files
 * the options name, imports them, and reports each refused file on standard error before the tally
 * on standard output. Export checks that the site is known, builds its history file and writes it
 * as JSON.
 */
#include "command_line/history_transfer_command.h"

#include "command_line/command_line.h"
#include "command_line/console.h"
#include "command_line/history_commands.h"
#include "exchange/history_file.h"
#include "exchange/history_import.h"
#include "history/history_store.h"
#include "report/report_file.h"

#include <QDir>

namespace {

std::string native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

int run_import_command(History_store& store, const Command_line& options, const Console& console, Translate words)
{
    std::vector<Refused_file> refused;
    const QStringList files = files_to_import(options.import_paths, refused, words);
    Import_tally tally = import_into_history(store, files, {}, words);
    // Files refused while gathering go before those the import refused, so they are reported
    // first, and both kinds prevent a clean exit.
    tally.refused.insert(tally.refused.begin(), refused.begin(), refused.end());
    for (const Refused_file& file : tally.refused)
        console.err(refusal_text(file, words) + "\n");
    // A tally that cannot be printed fails the run even when every file was read.
    if (const std::string error = console.out(import_tally_text(tally, words) + "\n"); !error.empty()) {
        console.err(error + "\n");
        return exit_code::usage;
    }
    return tally.refused.empty() ? exit_code::clean : exit_code::usage;
}

int run_export_command(History_store& store, const Command_line& options, const Console& console, Translate words)
{
    const std::string site = options.history_site.toStdString();
    if (store.lines(site).empty()) {
        // An empty line list may come from a damaged page rather than an unknown site, so damage
        // is reported instead of the unknown-site message.
        if (say_if_damage_seen(store, options, console, words))
            return exit_code::usage;
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Historia badań %1 nie zna obiektu %2.")),
                         {native(options.history_path), site}) +
                    "\n");
        return exit_code::usage;
    }
    const History_file file = site_history_file(store, site);
    // Damage met while the file was built stops the command before anything is written.
    if (say_if_damage_seen(store, options, console, words))
        return exit_code::usage;
    std::string error;
    if (!write_whole_file(options.export_path, history_file_json(file), error, words)) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się zapisać historii do pliku %1: %2")),
                         {native(options.export_path), error}) +
                    "\n");
        return exit_code::usage;
    }
    return exit_code::clean;
}
