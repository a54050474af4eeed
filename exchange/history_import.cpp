#include "exchange/history_import.h"

#include "exchange/history_file.h"
#include "report/report_details.h"
#include "report/report_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// A site's history file holds years of surveys; a report is one survey.
constexpr qint64 largest_history_file_bytes = qint64{256} << 20;

// The namespace of derived_survey_id's version 5 UUIDs: this tool's own.
const QUuid derived_id_namespace(QStringLiteral("27d8fd0c-2da3-424b-8640-dffd2dfe35c8"));

std::string store_reason(const Store_problem& problem, Translate words)
{
    return fill(words(QT_TRANSLATE_NOOP("exchange", "historia badań nie przyjęła wpisu: %1")), {problem.reason});
}

// Up to `limit` bytes of the file, read as they come: a buffer of the
// limit (hundreds of megabytes) for each small report would cost more than
// the rest of its import.
QByteArray read_at_most(QFile& file, qint64 limit)
{
    // Room for the whole file and one byte more, which tells a file that
    // grew while it was read; more only then, up to the limit.
    QByteArray text(static_cast<qsizetype>(std::clamp<qint64>(file.size() + 1, 1, limit)), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        const qint64 read = file.read(text.data() + filled, text.size() - filled);
        if (read <= 0)
            break;
        filled += read;
        if (filled == text.size()) {
            if (filled >= limit)
                break;
            text.resize(static_cast<qsizetype>(std::min(limit, filled * 2)));
        }
    }
    text.truncate(static_cast<qsizetype>(filled));
    return text;
}

struct File_import {
    int added = 0;
    int known = 0;
    int locations_added = 0;
    int actions_added = 0;
    int placements_added = 0;
    std::string refusal;  // empty: imported
    bool stopped = false; // part way through a history file
    // Entries of a history file the store refused: the entry, the reason.
    std::vector<std::pair<std::string, std::string>> entries_refused;
};

// Adds the survey unless the store knows its identifier.
Store_problem add_survey(History_store& store, const Stored_survey& survey, File_import& outcome)
{
    bool added = false;
    const Store_problem problem = store.add(survey, added);
    if (!problem)
        ++(added ? outcome.added : outcome.known);
    return problem;
}

// An entry the store's door refuses leaves the rest of the file to be
// taken; any other problem (a full disk, a lost server) ends the file.
bool refused_alone(const Store_problem& problem)
{
    return problem.kind == Store_problem::Kind::refused || problem.kind == Store_problem::Kind::other_content;
}

File_import import_history_file(History_store& store, const History_file& file, Translate words,
                                const Import_stop& stopped)
{
    File_import outcome;
    const auto stop_now = [&stopped, &outcome] {
        outcome.stopped = stopped && stopped();
        return outcome.stopped;
    };
    const auto refuse = [&outcome, words](const char* table, const std::string& id, const Store_problem& problem) {
        if (!refused_alone(problem)) {
            outcome.refusal = store_reason(problem, words);
            return false;
        }
        outcome.entries_refused.emplace_back(std::string(table) + " " + id, problem.reason);
        return true;
    };
    // Surveys first, then their placements: a placement names a survey, an
    // action or a location a line the store holds by either.
    for (const Stored_survey& survey : file.surveys) {
        if (stop_now())
            return outcome;
        if (const Store_problem problem = add_survey(store, survey, outcome))
            if (!refuse("surveys", survey.id, problem))
                return outcome;
    }
    const auto add_each = [&store, &refuse, &stop_now](const char* table, const auto& items, int& count) {
        for (const auto& item : items) {
            if (stop_now())
                return false;
            bool added = false;
            if (const Store_problem problem = store.add(item, added)) {
                if (!refuse(table, item.id, problem))
                    return false;
            } else if (added) {
                ++count;
            }
        }
        return true;
    };
    if (add_each("placements", file.placements, outcome.placements_added) &&
        add_each("locations", file.location_edits, outcome.locations_added))
        add_each("actions", file.actions, outcome.actions_added);
    return outcome;
}

// Where the report says a detector hangs, the store learns it too, as an
// edit made when the survey was: one the store knows already (the same
// text as its latest edit before then) adds nothing, and the edit's
// identifier comes from the survey's and the address, so a report imported
// again adds nothing either. A later edit in the store still counts.
Store_problem add_report_locations(History_store& store, const Stored_survey& survey, const Report_details& details)
{
    if (!any_location(details))
        return {};
    std::array<std::string, surveyed_addresses> known{};
    for (const Location_edit& edit : store.location_edits(survey.site, survey.line))
        if (edit.edited_utc_seconds <= survey.result.when.utc_seconds && edit.address >= 0 &&
            edit.address < surveyed_addresses)
            known[static_cast<std::size_t>(edit.address)] = edit.place.location;
    for (int address = 0; address < surveyed_addresses; ++address) {
        const std::string& location = details.locations[static_cast<std::size_t>(address)];
        if (location.empty() || location == known[static_cast<std::size_t>(address)])
            continue;
        Location_edit edit;
        edit.id = QUuid::createUuidV5(derived_id_namespace,
                                      QByteArray::fromStdString(survey.id + " location " + std::to_string(address)))
                      .toString(QUuid::WithoutBraces)
                      .toStdString();
        edit.site = survey.site;
        edit.line = survey.line;
        edit.address = address;
        edit.place.location = location;
        edit.edited_utc_seconds = survey.result.when.utc_seconds;
        if (const Store_problem problem = store.add(edit))
            return problem;
    }
    return {};
}

File_import import_file(History_store& store, const QString& path, Translate words, const Import_stop& stopped)
{
    File_import outcome;
    const QString extension = QFileInfo(path).suffix().toLower();
    const bool json = extension == QLatin1String("json");
    if (!json && extension != QLatin1String("csv")) {
        outcome.refusal = words(QT_TRANSLATE_NOOP(
            "exchange", "importować można raporty CSV i JSON tego narzędzia oraz pliki jego historii (.json)"));
        return outcome;
    }
    QFile opened(path);
    if (!opened.open(QIODevice::ReadOnly)) {
        outcome.refusal = opened.errorString().toStdString();
        return outcome;
    }
    const QByteArray text = read_at_most(opened, largest_history_file_bytes + 1);
    if (opened.error() != QFileDevice::NoError) {
        outcome.refusal = opened.errorString().toStdString();
        return outcome;
    }
    if (text.size() > largest_history_file_bytes) {
        outcome.refusal = words(QT_TRANSLATE_NOOP("exchange", "plik jest za duży na plik historii tego narzędzia"));
        return outcome;
    }
    if (json) {
        History_file file;
        switch (read_history_file(text, file, outcome.refusal, words)) {
        case History_file_reading::read:
            return import_history_file(store, file, words, stopped);
        case History_file_reading::refused:
            return outcome;
        case History_file_reading::not_one:
            break;
        }
    }
    if (text.size() > largest_report_bytes) {
        outcome.refusal = words(QT_TRANSLATE_NOOP("exchange", "plik jest za duży na raport tego narzędzia"));
        return outcome;
    }
    Stored_survey survey;
    Report_details details;
    const bool read = json ? read_json_report(text, survey.result, details, outcome.refusal, words)
                           : read_csv_report(text, survey.result, details, outcome.refusal, words);
    if (!read)
        return outcome;
    if (details.simulated_line && !on_simulated_line()) {
        outcome.refusal = words(QT_TRANSLATE_NOOP(
            "exchange", "to raport linii symulowanej (programu demonstracyjnego), nie badanie prawdziwych czujek"));
        return outcome;
    }
    survey.id = details.survey_id.empty() ? derived_survey_id(details.site, survey.result) : details.survey_id;
    survey.site = details.site;
    survey.line = details.line;
    survey.technician = details.technician;
    if (const Store_problem problem = add_survey(store, survey, outcome)) {
        outcome.refusal = store_reason(problem, words);
        return outcome;
    }
    if (const Store_problem problem = add_report_locations(store, survey, details))
        outcome.refusal = store_reason(problem, words);
    return outcome;
}

} // namespace

int Import_tally::files_refused() const
{
    return static_cast<int>(
        std::count_if(refused.begin(), refused.end(), [](const Refused_file& file) { return file.entry.empty(); }));
}

int Import_tally::entries_refused() const
{
    return static_cast<int>(refused.size()) - files_refused();
}

QStringList files_to_import(const QStringList& paths, std::vector<Refused_file>& refused, Translate words)
{
    // Only a regular file is opened, through a link too: a FIFO would hold
    // the import until someone wrote to it, a device (/dev/zero) would give
    // bytes without end.
    const auto regular_file = [](const QString& path) {
        std::error_code failure;
        return std::filesystem::is_regular_file(std::filesystem::status(path.toStdU16String(), failure));
    };
    const std::string not_regular = words(QT_TRANSLATE_NOOP("exchange", "to nie jest zwykły plik"));
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo seen(path);
        if (seen.isDir()) {
            const QDir folder(path);
            for (const QString& name : folder.entryList({QStringLiteral("*.csv"), QStringLiteral("*.json")},
                                                        QDir::Files | QDir::System, QDir::Name)) {
                const QString file = folder.filePath(name);
                if (regular_file(file))
                    files.append(file);
                else
                    refused.push_back({file, not_regular, {}});
            }
        } else if (regular_file(path)) {
            files.append(path);
        } else if (seen.exists() || seen.isSymLink()) {
            refused.push_back({path, not_regular, {}});
        } else {
            refused.push_back({path, words(QT_TRANSLATE_NOOP("exchange", "nie ma takiego pliku ani folderu")), {}});
        }
    }
    return files;
}

std::string derived_survey_id(const std::string& site, const Survey_result& result)
{
    // A version 5 (SHA-1, name-based) UUID in the tool's own namespace over
    // what tells one survey from another in any of its reports: the site's
    // length and bytes, the moment in UTC seconds, and per address "-" for
    // no detector or its six words U0 UR URc U T1 T2, one address a line.
    // The length keeps a site with line breaks from reading as the rest.
    std::string name = std::to_string(site.size()) + ':' + site + '\n' + std::to_string(result.when.utc_seconds);
    for (const KVR27_dust_data& record : result.records) {
        name += '\n';
        if (!record.present) {
            name += '-';
            continue;
        }
        for (const std::int32_t word : {record.u0, record.ur, record.urc, record.u, record.t1, record.t2})
            name += std::to_string(word) + ' ';
    }
    return QUuid::createUuidV5(derived_id_namespace, QByteArray::fromStdString(name))
        .toString(QUuid::WithoutBraces)
        .toStdString();
}

Import_tally import_into_history(History_store& store, const QStringList& files, const Import_progress& progress,
                                 Translate words, const Import_stop& stopped)
{
    // Files go in batches of one transaction each: one commit (the costly
    // part of a small addition) for many reports, and a killed import
    // loses at most the batch it was in, which importing again adds.
    constexpr int batch_files = 100;
    Import_tally tally;
    const auto total = static_cast<int>(files.size());
    tally.files_total = total;
    int index = 0;
    while (index < total && !tally.stopped) {
        const Import_tally before = tally;
        QStringList batch_read;
        const bool in_batch = !store.begin_batch();
        const int batch_end = std::min(total, index + batch_files);
        for (; index < batch_end; ++index) {
            if (stopped && stopped()) {
                tally.stopped = true;
                break;
            }
            const QString& path = files[index];
            const File_import outcome = import_file(store, path, words, stopped);
            tally.surveys_added += outcome.added;
            tally.surveys_known += outcome.known;
            tally.locations_added += outcome.locations_added;
            tally.actions_added += outcome.actions_added;
            tally.placements_added += outcome.placements_added;
            for (const auto& [entry, reason] : outcome.entries_refused)
                tally.refused.push_back({path, reason, entry});
            if (outcome.stopped) {
                // In part: counted among the files gone through, not read.
                tally.stopped = true;
                batch_read << path;
                ++index;
                break;
            }
            if (outcome.refusal.empty()) {
                ++tally.files_read;
                batch_read << path;
            } else {
                tally.refused.push_back({path, outcome.refusal, {}});
            }
            if (progress)
                progress(index + 1, total);
        }
        if (!in_batch)
            continue;
        if (const Store_problem problem = store.commit_batch()) {
            // Nothing of the batch reached the store: its files are refused.
            const std::vector<Refused_file> refused = tally.refused;
            tally = before;
            tally.refused = refused;
            for (const QString& path : batch_read)
                tally.refused.push_back({path, store_reason(problem, words), {}});
        }
    }
    tally.files_done = index;
    return tally;
}

std::string import_tally_text(const Import_tally& tally, Translate words)
{
    std::string text;
    if (tally.stopped) {
        const char* const files =
            QT_TRANSLATE_NOOP("exchange", "Import przerwany po %1 z %2 plików; to, co dodał, zostaje. Ten sam "
                                          "import powtórzony doda resztę, niczego dwa razy.");
        text = fill(words(by_count(tally.files_total,
                                   QT_TRANSLATE_NOOP("exchange", "Import przerwany po %1 z %2 pliku; to, co dodał, "
                                                                 "zostaje. Ten sam import powtórzony doda resztę, "
                                                                 "niczego dwa razy."),
                                   files, files)),
                    {std::to_string(tally.files_done), std::to_string(tally.files_total)}) +
               " ";
    }
    text += fill(words(QT_TRANSLATE_NOOP(
                     "exchange", "Przeczytane pliki: %1, dodane badania: %2, już znane: %3, odrzucone pliki: %4.")),
                 {std::to_string(tally.files_read), std::to_string(tally.surveys_added),
                  std::to_string(tally.surveys_known), std::to_string(tally.files_refused())});
    if (tally.locations_added + tally.actions_added + tally.placements_added > 0)
        text += " " +
                fill(words(QT_TRANSLATE_NOOP("exchange", "Dodane lokalizacje: %1, czynności: %2, umiejscowienia: %3.")),
                     {std::to_string(tally.locations_added), std::to_string(tally.actions_added),
                      std::to_string(tally.placements_added)});
    if (const int entries = tally.entries_refused(); entries > 0)
        text += " " + fill(words(QT_TRANSLATE_NOOP("exchange", "Odrzucone wpisy: %1.")), {std::to_string(entries)});
    return text;
}

std::string refusal_text(const Refused_file& refused, Translate words)
{
    const std::string path = QDir::toNativeSeparators(refused.path).toStdString();
    if (refused.entry.empty())
        return fill(words(QT_TRANSLATE_NOOP("exchange", "Odrzucono plik %1: %2")), {path, refused.reason});
    return fill(words(QT_TRANSLATE_NOOP("exchange", "Odrzucono z pliku %1 wpis %2: %3")),
                {path, refused.entry, refused.reason});
}
