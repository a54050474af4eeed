// The window's history store: opened once, where the settings put it, and
// kept open for every survey, edit, import and look at the history while
// the window runs. A server's password is asked once and kept for the
// session only, never written anywhere.
#include "window/form_main.h"

#include "exchange/pending_surveys.h"
#include "history/server_connection.h"
#include "language/language.h"
#include "report/qt_text.h"

#include <QFileInfo>

Store_problem TForm_main::open_history(History_store& store, const QString& location) const
{
    const std::string where = location.toStdString();
    if (!names_a_server(where))
        return store.open(where);
    Store_problem problem = store.open(where, server_passwords[location]);
    if (problem.kind != Store_problem::Kind::needs_password)
        return problem;
    const std::optional<QString> password = ask_text(
        utf8(fill(translated_words(QT_TRANSLATE_NOOP("TForm_main", "Hasło do %1:")), {url_without_password(where)})),
        {}, true);
    if (!password || password->isEmpty())
        return problem;
    problem = store.open(where, password->toStdString());
    if (!problem)
        server_passwords[location] = password->toStdString();
    return problem;
}

Store_problem TForm_main::window_history(History_store*& store, bool making) const
{
    store = nullptr;
    if (history_path.isEmpty())
        return {};
    const std::string where = history_path.toStdString();
    const bool on_file = !names_a_server(where);
    // A file taken away while the window runs (set aside, moved) is no
    // longer the history the settings name.
    const bool still_there = !on_file || QFileInfo::exists(history_path);
    if (history_store.is_open() && history_store_at == history_path && still_there) {
        store = &history_store;
        return {};
    }
    history_store.close();
    history_store.words = translated_words;
    // Reading makes no file: a store not made yet is a history without
    // sites. A server's is there to be asked.
    if (!making && !still_there)
        return {};
    if (const Store_problem problem = open_history(history_store, history_path))
        return problem;
    // Surveys that ended while the store was busy wait beside it.
    if (on_file)
        add_pending_surveys(history_store, history_path);
    history_store_at = history_path;
    ++history_store_opening;
    store = &history_store;
    return {};
}
