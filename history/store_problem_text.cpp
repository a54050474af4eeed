/*
 * Turns a Store_problem into one sentence that names the store, what went wrong and the underlying
 * reason. There are three such sentences: a survey not stored, the history not read, and a change
 * not stored. Each template is marked with QT_TRANSLATE_NOOP so that its Polish source is
 * collected for translation, and it is translated only when passed through `words`. The phrase for
 * the kind comes from kind_words, which prefers server wording when the location names a server.
 */
#include "history/store_problem_text.h"

#include "history/server_connection.h"

namespace {

// A server's database is not a file: the same kinds in its own words.
const char* server_kind_words(Store_problem::Kind kind)
{
    // Only the kinds whose file wording would mislead for a server get a phrase of their own;
    // every other kind returns null, so the caller falls back to the file wording.
    switch (kind) {
    case Store_problem::Kind::cannot_open:
        return QT_TRANSLATE_NOOP("history", "nie można połączyć się z serwerem");
    case Store_problem::Kind::read_only:
        return QT_TRANSLATE_NOOP("history", "brak prawa zapisu na serwerze");
    case Store_problem::Kind::not_a_store:
        return QT_TRANSLATE_NOOP("history",
                                 "baza danych na serwerze nie jest historią badań tego programu i zostaje nietknięta");
    case Store_problem::Kind::newer_schema:
        return QT_TRANSLATE_NOOP("history",
                                 "bazę danych na serwerze założyła nowsza wersja programu i zostaje nietknięta");
    default:
        return nullptr;
    }
}

const char* kind_words(Store_problem::Kind kind, const std::string& location)
{
    // A server location with a kind such as damaged or busy gets no server phrase and takes the
    // file wording below.
    if (names_a_server(location))
        if (const char* words = server_kind_words(kind))
            return words;
    switch (kind) {
    // none shares the cannot_open phrase, so a problem without a kind still yields a readable
    // sentence.
    case Store_problem::Kind::none:
    case Store_problem::Kind::cannot_open:
        return QT_TRANSLATE_NOOP("history", "nie można otworzyć pliku");
    case Store_problem::Kind::read_only:
        return QT_TRANSLATE_NOOP("history", "brak prawa zapisu do pliku");
    case Store_problem::Kind::not_a_store:
        return QT_TRANSLATE_NOOP("history", "plik nie jest historią badań tego programu i zostaje nietknięty");
    case Store_problem::Kind::newer_schema:
        return QT_TRANSLATE_NOOP("history", "plik zapisała nowsza wersja programu i zostaje nietknięty");
    case Store_problem::Kind::damaged:
        return QT_TRANSLATE_NOOP("history", "plik jest uszkodzony i zostaje nietknięty");
    case Store_problem::Kind::cannot_store:
        return QT_TRANSLATE_NOOP("history", "zapis się nie udał");
    case Store_problem::Kind::needs_password:
        return QT_TRANSLATE_NOOP("history", "serwer wymaga hasła");
    case Store_problem::Kind::busy:
        return QT_TRANSLATE_NOOP("history", "historię zajmuje inny program (import albo druga kopia)");
    case Store_problem::Kind::refused:
        return QT_TRANSLATE_NOOP("history", "takiego wpisu to narzędzie nie tworzy");
    case Store_problem::Kind::other_content:
        return QT_TRANSLATE_NOOP("history", "wpis o tym identyfikatorze jest już w historii z inną treścią");
    }
    // Reached only for a value outside the enumerators; the sentence then has nothing between its
    // colon and the parenthesis.
    return "";
}

} // namespace

std::string survey_not_stored_text(const Store_problem& problem, const std::string& path, Translate words)
{
    // %1 is the location with any password removed, %2 the kind's phrase and %3 the reason as
    // given; kind_words returns the Polish source, so the phrase too goes through `words`.
    return fill(words(QT_TRANSLATE_NOOP("history", "Badanie nie zostało zapisane w historii badań %1: %2 (%3).")),
                {url_without_password(path), words(kind_words(problem.kind, path)), problem.reason});
}

std::string survey_history_unreadable_text(const Store_problem& problem, const std::string& path, Translate words)
{
    return fill(words(QT_TRANSLATE_NOOP("history", "Nie udało się odczytać historii badań %1: %2 (%3).")),
                {url_without_password(path), words(kind_words(problem.kind, path)), problem.reason});
}

std::string history_change_not_stored_text(const Store_problem& problem, const std::string& path, Translate words)
{
    return fill(words(QT_TRANSLATE_NOOP("history", "Zmiana nie została zapisana w historii badań %1: %2 (%3).")),
                {url_without_password(path), words(kind_words(problem.kind, path)), problem.reason});
}
