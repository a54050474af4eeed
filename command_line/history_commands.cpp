/*
 * Runs the commands that work on a history store without a window: listing the due detectors,
 * listing the sites or one site's detectors, giving a stored survey its site, adding the demo
 * site, and setting a damaged store aside. Also holds the helpers that open the store, either
 * asking for a password on the terminal or taking in pending surveys, and that report damage.
 * Callers open the store with these helpers before running a command on it. Damage found while
 * reading is recorded in the store, so the commands check `damage_seen` after each read. Tables
 * and confirmations go to the console's standard output and messages to its standard error, and
 * every path returns one of the `exit_code` values.
 */
#include "command_line/history_commands.h"

#include "command_line/command_line.h"
#include "command_line/history_table.h"
#include "command_line/password_prompt.h"
#include "exchange/pending_surveys.h"
#include "history/demo_site.h"
#include "history/history_store.h"
#include "history/server_connection.h"
#include "history/site_history.h"
#include "history/store_file.h"
#include "history/store_problem_text.h"
#include "history/survey_id.h"
#include "history/sync_texts.h"
#include "survey/survey_time.h"

#include <QDateTime>
#include <QDir>

namespace {

// A file as the system writes it; a server's URL as it is, without a
// password.
std::string native(const QString& path)
{
    // A server location is shown only with its password removed, so no message or table ever
    // prints the password; a local path gets the system's separators.
    if (names_a_server(path.toStdString()))
        return url_without_password(path.toStdString());
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

int run_due_command(History_store& store, const Command_line& options, const Console& console, Translate words)
{
    const std::string only = options.history_site.toStdString();
    // A named site that has no lines may come from a damaged store instead of an unknown site, so
    // damage is checked first and reported in place of the unknown-site message.
    if (!only.empty() && store.lines(only).empty()) {
        if (say_if_damage_seen(store, options, console, words))
            return exit_code::usage;
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Historia badań %1 nie zna obiektu %2.")),
                         {native(options.history_path), only}) +
                    "\n");
        return exit_code::usage;
    }
    std::vector<Line_history> lines;
    // An empty `history_site` gathers the lines of every site; otherwise only that site's lines
    // are gathered.
    for (const std::string& site : only.empty() ? store.sites() : std::vector<std::string>{only})
        for (Line_history& line : site_history(store, site))
            lines.push_back(std::move(line));
    // Reading the lines can run into damage, so the check is repeated before any table is printed.
    if (say_if_damage_seen(store, options, console, words))
        return exit_code::usage;
    const std::vector<Due_detector> due = due_before(lines, static_cast<double>(options.due_before_day));
    // The day is turned into seconds at 86,400 per day: day 19,723 gives 1,704,067,200 seconds,
    // and those seconds are shown as a local date.
    const std::string day = local_date_text(Survey_time{options.due_before_day * 86'400, 0});
    std::string text;
    if (due.empty())
        text = fill(words(QT_TRANSLATE_NOOP("command_line", "Żadna czujka nie wymaga czyszczenia przed %1.")), {day}) +
               "\n";
    else
        text = fill(words(QT_TRANSLATE_NOOP("command_line", "Do czyszczenia przed %1:")), {day}) + "\n" +
               due_table(due, words);
    // `out` returns the system's reason when the text could not be written, for example through a
    // closed pipe, and that is reported with exit code 3.
    if (const std::string error = console.out(text); !error.empty()) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się wypisać tabeli: %1")), {error}) + "\n");
        return exit_code::usage;
    }
    // Exit code 1 when any detector is due, even though the table was printed without trouble, so
    // scripts can act on the result.
    return due.empty() ? exit_code::clean : exit_code::needs_cleaning;
}

// Uses a store of its own and passes it to the overload below.
int add_demo_site(const Command_line& options, const Console& console, Translate words)
{
    History_store store;
    return add_demo_site(store, options, console, words);
}

int add_demo_site(History_store& store, const Command_line& options, const Console& console, Translate words)
{
    // The demo site is filled in only when the store opened; a problem from either step ends with
    // the same message and exit code 3.
    Store_problem problem = store.open(options.history_path.toStdString());
    if (!problem)
        problem = fill_demo_site(store, QDateTime::currentSecsSinceEpoch());
    if (!problem)
        return exit_code::clean;
    // The damage hint is empty unless the problem is damage.
    console.err(survey_not_stored_text(problem, native(options.history_path), words) + "\n" +
                damaged_history_hint(problem, words));
    return exit_code::usage;
}

int set_aside_damaged_history(const Command_line& options, const Console& console, Translate words)
{
    const std::string path = options.history_path.toStdString();
    {
        // The store lives only inside this block, which ends before the file is set aside. Any
        // problem other than damage returns 0 and is left for the later opening of the store to
        // report.
        History_store store;
        if (store.open(path).kind != Store_problem::Kind::damaged)
            return exit_code::clean;
    }
    // The same `now` goes into the reported name and into `set_aside_damaged_store`, so the
    // message names the file that set-aside moment produced.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::string aside = damaged_store_name(path, now);
    std::string error;
    if (!set_aside_damaged_store(path, now, error)) {
        console.err(
            fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się odłożyć uszkodzonej historii badań %1: %2")),
                 {native(options.history_path), error}) +
            "\n");
        return exit_code::usage;
    }
    // Success is still announced on standard error, because standard output is reserved for
    // tables.
    console.err(fill(words(QT_TRANSLATE_NOOP(
                         "command_line", "Uszkodzona historia badań %1 została odłożona jako %2; zaczyna się nowa.")),
                     {native(options.history_path), native(QString::fromStdString(aside))}) +
                "\n");
    return exit_code::clean;
}

Store_problem open_store_taking_pending(History_store& store, const QString& path)
{
    const Store_problem problem = store.open(path.toStdString());
    // Pending surveys are taken in only when the store opened and is a local file, not a server.
    if (!problem && !store.on_server())
        add_pending_surveys(store, path);
    return problem;
}

bool open_store_or_say(History_store& store, const Command_line& options, const Console& console, Translate words,
                       Store_file_opening opening)
{
    const std::string location = options.history_path.toStdString();
    // The prompt names the location without its password and ends in a space; the password is
    // asked on the terminal only when opening needs it.
    const Store_problem problem = open_store_asking_password(
        store, location,
        fill(words(QT_TRANSLATE_NOOP("command_line", "Hasło do %1:")), {url_without_password(location)}) + " ",
        ask_password_on_terminal, opening);
    if (!problem && !store.on_server())
        add_pending_surveys(store, options.history_path);
    // The hints add text only for the kind of problem they concern, so at most the relevant advice
    // follows the main message.
    if (problem)
        console.err(survey_history_unreadable_text(problem, native(options.history_path), words) + "\n" +
                    damaged_history_hint(problem, words) + server_password_hint(problem, words));
    return !problem;
}

bool say_if_damage_seen(const History_store& store, const Command_line& options, const Console& console,
                        Translate words)
{
    if (!store.damage_seen())
        return false;
    // Damage found during reads becomes a damaged `Store_problem` with a fixed reason, so the user
    // sees the same message and hint as when opening fails.
    const Store_problem damaged{Store_problem::Kind::damaged, "database disk image is malformed"};
    console.err(survey_history_unreadable_text(damaged, native(options.history_path), words) + "\n" +
                damaged_history_hint(damaged, words));
    return true;
}

std::string damaged_history_hint(const Store_problem& problem, Translate words)
{
    if (problem.kind != Store_problem::Kind::damaged)
        return "";
    return words(QT_TRANSLATE_NOOP("command_line", "Aby odłożyć uszkodzony plik i zacząć nową historię badań, uruchom "
                                                   "program z opcją --set-aside-damaged-history.")) +
           std::string("\n");
}

int run_place_survey_command(History_store& store, const Command_line& options, const Console& console, Translate words)
{
    const std::string survey = options.place_survey_id.toStdString();
    // The survey is looked up by the id given with --place-survey; an unknown id ends with exit
    // code 3.
    const std::optional<Stored_survey> stored = store.survey(survey);
    if (!stored) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Historia badań %1 nie zna badania %2.")),
                         {native(options.history_path), survey}) +
                    "\n");
        return exit_code::usage;
    }
    // A survey stored with a site keeps it: a wrong one is corrected
    // otherwise, with a record of the correction.
    if (!stored->site.empty()) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Badanie %1 ma już obiekt %2; --place-survey nadaje "
                                                                 "obiekt tylko badaniom zapisanym bez niego.")),
                         {survey, stored->site}) +
                    "\n");
        return exit_code::usage;
    }
    Survey_placement placement;
    // A placement gets its own new id and is added as a separate record; the stored survey itself
    // is not rewritten.
    placement.id = new_survey_id();
    placement.survey = survey;
    placement.site = options.history_site.toStdString();
    // Without --line, `placement.line` keeps its default value, which the confirmation then
    // prints.
    if (!options.survey.line.isEmpty())
        placement.line = options.survey.line.toStdString();
    placement.placed_utc_seconds = QDateTime::currentSecsSinceEpoch();
    if (const Store_problem problem = store.add(placement)) {
        console.err(survey_not_stored_text(problem, native(options.history_path), words) + "\n");
        return exit_code::usage;
    }
    // A failure to print the confirmation is only reported: the placement is already stored, so
    // the exit code stays 0.
    if (const std::string error =
            console.out(fill(words(QT_TRANSLATE_NOOP("command_line", "Badanie %1 należy teraz do obiektu %2, %3.")),
                             {survey, placement.site, placement.line}) +
                        "\n");
        !error.empty())
        console.err(error + "\n");
    return exit_code::clean;
}

int run_history_command(History_store& store, const Command_line& options, const Console& console, Translate words)
{
    const std::string site = options.history_site.toStdString();
    // As in the due command, a named site with no lines is first checked for damage, and only then
    // reported as unknown.
    if (!site.empty() && store.lines(site).empty()) {
        if (say_if_damage_seen(store, options, console, words))
            return exit_code::usage;
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Historia badań %1 nie zna obiektu %2.")),
                         {native(options.history_path), site}) +
                    "\n");
        return exit_code::usage;
    }
    // With no site given, the table lists every site; with a site given, it shows that site's
    // detectors.
    const std::string table = site.empty() ? sites_table(store, words) : site_table(store, site, words);
    // Building the table reads the store, so damage met during those reads is reported before
    // anything is printed.
    if (say_if_damage_seen(store, options, console, words))
        return exit_code::usage;
    if (const std::string error = console.out(table); !error.empty()) {
        console.err(fill(words(QT_TRANSLATE_NOOP("command_line", "Nie udało się wypisać tabeli: %1")), {error}) + "\n");
        return exit_code::usage;
    }
    return exit_code::clean;
}
