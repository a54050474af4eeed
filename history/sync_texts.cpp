/*
 * Builds the messages that report a synchronisation's result, its failure or a missing password.
 * Each one fills a translation-marked template through `words`, and a server address always passes
 * through url_without_password first.
 */
#include "history/sync_texts.h"

#include "history/server_connection.h"

namespace {

std::string counts_text(const Sync_counts& counts, Translate words)
{
    // The four counts go in the order surveys, placements, locations, actions; the same phrasing
    // serves both what was sent and what was fetched.
    return fill(words(QT_TRANSLATE_NOOP("history", "badań %1, umiejscowień %2, lokalizacji %3, czynności %4")),
                {std::to_string(counts.surveys), std::to_string(counts.placements), std::to_string(counts.locations),
                 std::to_string(counts.actions)});
}

} // namespace

// Only marked for translation here, so whoever shows it must still pass it through `words` or
// translated_words.
const char* const sync_refused_on_demo = QT_TRANSLATE_NOOP(
    "history", "Program demonstracyjny nie synchronizuje historii badań z serwerem: jego linia jest symulowana.");

std::string sync_result_text(const Sync_outcome& outcome, const std::string& url, Translate words)
{
    std::string text =
        fill(words(QT_TRANSLATE_NOOP("history", "Synchronizacja z %1: wysłano %2; pobrano %3.")),
             {url_without_password(url), counts_text(outcome.sent, words), counts_text(outcome.fetched, words)});
    // A heading with the number of skipped rows follows, then each skipped row's description on an
    // indented line of its own; when nothing was skipped the text stays one line.
    if (!outcome.skipped.empty()) {
        text += "\n" + fill(words(QT_TRANSLATE_NOOP("history", "Pominięte wiersze (%1):")),
                            {std::to_string(outcome.skipped.size())});
        for (const std::string& skipped : outcome.skipped)
            text += "\n  " + skipped;
    }
    return text;
}

std::string sync_failed_text(const Sync_outcome& outcome, const std::string& url, const std::string& history_file,
                             Translate words)
{
    // The history file's name appears as given, unlike the server address.
    return fill(words(QT_TRANSLATE_NOOP(
                    "history", "Synchronizacja z %1 nie powiodła się (%2); historia badań %3 pozostaje bez zmian.")),
                {url_without_password(url), outcome.problem.reason, history_file});
}

std::string server_password_hint(const Store_problem& problem, Translate words)
{
    if (problem.kind != Store_problem::Kind::needs_password)
        return "";
    // Ends with a newline, so the hint forms a line of its own wherever it is placed; for other
    // kinds the empty string adds nothing.
    return words(QT_TRANSLATE_NOOP("history", "Hasło można podać w zmiennej PGPASSWORD, w pliku haseł "
                                              "(~/.pgpass, %APPDATA%\\postgresql\\pgpass.conf) albo wpisać, "
                                              "gdy program o nie zapyta.")) +
           std::string("\n");
}
