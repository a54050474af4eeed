/*
 * Keeps a survey the store would not take as a one-survey history file beside the store, and adds
 * such files at a later opening. keep_pending_survey names the file with pending_survey_path and
 * writes it; pending_survey_text tells the technician where it went or why it could not be kept.
 * add_pending_surveys finds every file named after the store and the mark, reads each as a history
 * file, and removes only those whose every survey the store took.
 */
#include "exchange/pending_surveys.h"

#include "exchange/history_file.h"
#include "report/report_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Between the store's path and the survey id; add_pending_surveys matches the store's file name
// plus this mark to find its own files.
const QString pending_mark = QStringLiteral(".pending-");

} // namespace

QString pending_survey_path(const QString& store_path, const std::string& survey_id)
{
    return store_path + pending_mark + QString::fromStdString(survey_id) + QStringLiteral(".json");
}

bool keep_pending_survey(const QString& store_path, const Stored_survey& survey, std::string& error, Translate words)
{
    History_file file;
    file.site = survey.site;
    file.surveys.push_back(survey);
    // One survey per file, under the survey's own site, so each file can be added or kept apart
    // from the others.
    return write_whole_file(pending_survey_path(store_path, survey.id), history_file_json(file), error, words);
}

std::string pending_survey_text(const QString& store_path, const std::string& survey_id, const std::string& error,
                                Translate words)
{
    const std::string path = QDir::toNativeSeparators(pending_survey_path(store_path, survey_id)).toStdString();
    // A non-empty error means the keep failed, and the text then gives that reason instead of a
    // place.
    if (!error.empty())
        return fill(words(QT_TRANSLATE_NOOP("exchange", "Nie udało się go też zachować w pliku %1: %2")),
                    {path, error});
    return fill(words(QT_TRANSLATE_NOOP(
                    "exchange", "Zachowano je w pliku %1; trafi do historii badań przy jej następnym otwarciu.")),
                {path});
}

int add_pending_surveys(History_store& store, const QString& store_path)
{
    const QFileInfo store_file(store_path);
    const QDir folder = store_file.dir();
    // Matched by the store's file name in its folder: for a store "h.db" this takes
    // "h.db.pending-<id>.json", sorted by name.
    const QStringList names =
        folder.entryList({store_file.fileName() + pending_mark + QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    int added = 0;
    for (const QString& name : names) {
        QFile pending(folder.filePath(name));
        // A file that will not open, or does not read as a history file, is left in place for a
        // later try.
        if (!pending.open(QIODevice::ReadOnly))
            continue;
        History_file file;
        std::string reason;
        if (read_history_file(pending.readAll(), file, reason) != History_file_reading::read)
            continue;
        pending.close();
        bool whole = true;
        for (const Stored_survey& survey : file.surveys) {
            bool new_here = false;
            const Store_problem problem = store.add(survey, new_here);
            // Known already with the same content: in, all the same.
            whole = whole && !problem;
            // Counts only surveys new to the store; one it knows already is in, but not added.
            added += !problem && new_here ? 1 : 0;
        }
        // An empty survey list leaves whole true, so such a file is removed too.
        if (whole)
            QFile::remove(folder.filePath(name));
    }
    return added;
}
