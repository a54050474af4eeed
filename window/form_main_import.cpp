// "Importuj raporty…" and "Importuj folder…" on the "Historia" tab: reports
// and history files taken into the history store off the window's thread,
// under a bar beside the buttons that moves file by file, then what was
// added and what refused, and the tab read afresh. Meanwhile the first
// button stops the import, keeping what it added.
#include "window/form_main.h"

#include "exchange/history_import.h"
#include "history/store_problem_text.h"
#include "language/language.h"
#include "report/qt_text.h"
#include "window/file_dialogs.h"
#include "window/import_summary.h"
#include "window/place_beside.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The filter text is only marked for translation here. It is translated when the dialog opens, so
// it follows the language in use at that moment.
const char* const import_filters =
    QT_TRANSLATE_NOOP("TForm_main", "Raporty i pliki historii kvr27dust32 (*.csv *.json)");

QString start_folder(const QString& last_used)
{
    // An empty last folder means nothing has been chosen yet in this run, so the dialog starts in
    // the user's documents folder.
    return last_used.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : last_used;
}

} // namespace

void TForm_main::bind_import()
{
    // The bar stays hidden except while an import runs. The format "%v / %m" shows files done over
    // the total, e.g. "3 / 12".
    Progress_history_import = new QProgressBar;
    Progress_history_import->setObjectName(QStringLiteral("Progress_history_import"));
    Progress_history_import->setFormat(QStringLiteral("%v / %m"));
    Progress_history_import->setAccessibleName(
        translated_text(QT_TRANSLATE_NOOP("TForm_main", "Importowanie do historii badań")));
    Progress_history_import->hide();
    place_beside(Button_history_sync, Progress_history_import);
}

void TForm_main::Button_history_importClick()
{
    // While an import runs this button stops it.
    if (import_job) {
        // stop() only asks the job to end. The caption, the bar and the folder button are restored
        // in watch_import once the job reports done, not here.
        import_job->stop();
        return;
    }
    // When import_files_dialog is set, it replaces the system dialog.
    const QStringList files =
        import_files_dialog
            ? import_files_dialog()
            : ask_open_file_names(
                  this, translated_text(QT_TRANSLATE_NOOP("TForm_main", "Importuj raporty do historii badań")),
                  start_folder(last_report_folder), translated_text(import_filters));
    // A cancelled dialog gives an empty list, and nothing changes, not even the remembered folder.
    if (files.isEmpty())
        return;
    // The folder of the first chosen file is remembered for the next dialog in this run.
    last_report_folder = QFileInfo(files.front()).absolutePath();
    import_into_store(files);
}

void TForm_main::Button_history_import_folderClick()
{
    const QString folder =
        import_folder_dialog
            ? import_folder_dialog()
            : ask_existing_folder(this,
                                  translated_text(QT_TRANSLATE_NOOP("TForm_main", "Importuj folder do historii badań")),
                                  start_folder(last_report_folder));
    if (folder.isEmpty())
        return;
    last_report_folder = folder;
    import_into_store({folder});
}

void TForm_main::import_into_store(const QStringList& paths)
{
    // With no history path, or with a job already running, the call does nothing, so two imports
    // never overlap.
    if (history_path.isEmpty() || import_job)
        return;
    const std::string where = QDir::toNativeSeparators(history_path).toStdString();
    History_store* store = nullptr;
    // The window's store is checked first. Any problem is reported with the native-separator path,
    // and no job starts.
    if (const Store_problem problem = window_history(store, true)) {
        show_message(survey_history_unreadable_text(problem, where, translated_words));
        return;
    }
    // The import's own connection: the window reads and adds through its
    // own meanwhile.
    History_store own;
    if (const Store_problem problem = open_history(own, history_path)) {
        show_message(survey_history_unreadable_text(problem, where, translated_words));
        return;
    }
    // Paths refused while the file list is built never reach the job, so its tally lacks them.
    // They are kept here and put in front of the job's refusals in watch_import.
    import_refused_first.clear();
    QStringList files = files_to_import(paths, import_refused_first, translated_words);
    // The total is taken before files is moved into the job, because after the move the list can
    // no longer be counted.
    const auto total = static_cast<int>(files.size());
    import_job = std::make_unique<Import_job>(std::move(own), std::move(files), translated_words);
    // The current caption is saved so that watch_import can put it back after "Przerwij import".
    import_caption = Button_history_import->text();
    Button_history_import->setText(translated_text(QT_TRANSLATE_NOOP("TForm_main", "Przerwij import")));
    Button_history_import_folder->setEnabled(false);
    Progress_history_import->setRange(0, total);
    Progress_history_import->setValue(0);
    Progress_history_import->show();
    // The timer is created on the first import and reused afterwards. As a child of the window, it
    // is deleted with the window.
    if (import_watch == nullptr) {
        import_watch = new QTimer(this);
        // Every 50 ms watch_import polls the job, so the window's thread only reads progress and
        // never waits.
        import_watch->setInterval(50);
        connect(import_watch, &QTimer::timeout, this, &TForm_main::watch_import);
    }
    import_watch->start();
}

void TForm_main::watch_import()
{
    if (!import_job)
        return;
    Progress_history_import->setValue(import_job->files_done());
    // Until the job is done, each tick only moves the bar.
    if (!import_job->done())
        return;
    import_watch->stop();
    // The tally is taken out before the reset, because the reset destroys the job.
    Import_tally tally = import_job->tally();
    import_job.reset();
    Progress_history_import->hide();
    Button_history_import->setText(import_caption);
    Button_history_import_folder->setEnabled(!history_path.isEmpty());
    // Early refusals come first. For example, two refused before the start and one refused by the
    // job give three, with the two early ones at the top.
    tally.refused.insert(tally.refused.begin(), import_refused_first.begin(), import_refused_first.end());
    show_import_summary(import_summary(tally, translated_words));
    // The tab is read afresh so the added surveys appear.
    TabSheet_historyShow();
    read_grid_locations();
}

void TForm_main::show_import_summary(const Import_summary& summary)
{
    // Nothing is shown once the window is closing.
    if (closing)
        return;
    // A set import_summary_box receives the summary instead of a message box.
    if (import_summary_box) {
        import_summary_box(summary);
        return;
    }
    QMessageBox box(summary.warning ? QMessageBox::Warning : QMessageBox::Information, windowTitle(),
                    utf8(summary.text), QMessageBox::Ok, this);
    // Refusals go in the box's detail pane, which opens on demand, so a long list does not swell
    // the message.
    if (!summary.refused.empty())
        box.setDetailedText(utf8(summary.refused));
    box.exec();
}
