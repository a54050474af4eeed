// "Synchronizuj" on "Historia": the history file united with a company's
// server (what the server lacks sent, what other technicians stored for
// the same sites fetched), and the window's history on such a server when
// the settings name one. A server's password is asked once and kept for
// the session only, never written anywhere.
#include "window/form_main.h"

#include "window/place_beside.h"

#include "diagnostics/tool_settings.h"
#include "history/history_sync.h"
#include "history/server_connection.h"
#include "history/server_password.h"
#include "history/store_problem_text.h"
#include "history/sync_texts.h"
#include "language/language.h"
#include "report/qt_text.h"
#include "survey/tool_version.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>

void TForm_main::bind_sync()
{
    Button_history_sync = new QPushButton(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Synchronizuj…")));
    Button_history_sync->setObjectName(QStringLiteral("Button_history_sync"));
    Button_history_sync->setAutoDefault(false);
    Button_history_sync->setToolTip(translated_text(QT_TRANSLATE_NOOP(
        "TForm_main", "Wysyła na serwer firmy to, czego na nim brak, i pobiera badania innych techników z tych "
                      "samych obiektów. Nic nie jest usuwane.")));
    Button_history_sync->setAccessibleDescription(Button_history_sync->toolTip());
    // Beside the import buttons, in their row.
    place_beside(Button_history_import_folder, Button_history_sync);
    connect(Button_history_sync, &QPushButton::clicked, this,
            [this] { run_guarded([this] { Button_history_syncClick(); }); });
}

std::optional<QString> TForm_main::ask_text(const QString& label, const QString& suggested, bool secret) const
{
    if (text_box)
        return text_box(label, suggested, secret);
    bool given = false;
    const QString text = QInputDialog::getText(const_cast<TForm_main*>(this), windowTitle(), label,
                                               secret ? QLineEdit::Password : QLineEdit::Normal, suggested, &given);
    if (!given)
        return std::nullopt;
    return text;
}

void TForm_main::Button_history_syncClick()
{
    // While one runs the button stops it.
    if (sync_job) {
        sync_job->stop();
        return;
    }
    if (on_simulated_line()) {
        show_message(translated_words(sync_refused_on_demo));
        return;
    }
    if (history_path.isEmpty() || names_a_server(history_path.toStdString())) {
        show_message(translated_words(QT_TRANSLATE_NOOP(
            "TForm_main", "Historia badań jest już na serwerze: synchronizuje się tylko plik historii z komputera.")));
        return;
    }
    const std::optional<QString> typed = ask_text(
        translated_text(QT_TRANSLATE_NOOP("TForm_main", "Serwer historii badań firmy (postgresql://…):")),
        QString::fromStdString(split_server_location(remembered_sync_server().toStdString()).without_password), false);
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString url = typed->trimmed();
    if (!names_a_server(url.toStdString())) {
        show_message(fill(translated_words(QT_TRANSLATE_NOOP(
                              "TForm_main", "%1 nie jest adresem serwera; adres zaczyna się od postgresql://")),
                          {url_without_password(url.toStdString())}));
        return;
    }
    // The address is kept for next time as soon as it is given, whatever
    // the synchronisation comes to (a server down today is the same server
    // tomorrow); its password never.
    remember_sync_server(QString::fromStdString(split_server_location(url.toStdString()).without_password));
    const std::string file = QDir::toNativeSeparators(history_path).toStdString();
    History_store* local = nullptr;
    if (const Store_problem problem = window_history(local, true)) {
        show_message(survey_history_unreadable_text(problem, file, translated_words));
        return;
    }
    History_store server;
    if (const Store_problem problem = open_history(server, url)) {
        show_message(survey_history_unreadable_text(problem, url.toStdString(), translated_words) + "\n" +
                     server_password_hint(problem, translated_words));
        return;
    }
    // Off the window's thread: the window stays usable, and the button
    // stops it meanwhile.
    sync_url = url.toStdString();
    sync_job = std::make_unique<Sync_job>(history_path.toStdString(), std::move(server), translated_words);
    Button_history_sync->setText(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Przerwij synchronizację")));
    if (sync_watch == nullptr) {
        sync_watch = new QTimer(this);
        sync_watch->setInterval(50);
        connect(sync_watch, &QTimer::timeout, this, &TForm_main::watch_sync);
    }
    sync_watch->start();
}

void TForm_main::watch_sync()
{
    if (!sync_job || !sync_job->done())
        return;
    sync_watch->stop();
    const Sync_outcome outcome = sync_job->outcome();
    sync_job.reset();
    Button_history_sync->setText(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Synchronizuj…")));
    const std::string file = QDir::toNativeSeparators(history_path).toStdString();
    if (outcome.problem) {
        show_message(sync_failed_text(outcome, sync_url, file, translated_words));
        return;
    }
    show_notice(sync_result_text(outcome, sync_url, translated_words));
    TabSheet_historyShow();
}
