/*
 * Converts one site's history between the store and a JSON exchange file. site_history_file
 * gathers a site's surveys, placements, location edits and actions from a History_store, and
 * history_file_json writes them with a format marker and version as four arrays. read_history_file
 * checks the marker and the version and reads each array entry by entry through Json_fields chains
 * judged by fine(). It then checks that every placement names a survey in the file. Only when all
 * of this passes is the caller's History_file replaced.
 */
#include "exchange/history_file.h"

#include "history/survey_id.h"
#include "report/json_fields.h"
#include "report/qt_text.h"
#include "report/report_fields.h"
#include "survey/colours.h"
#include "survey/detector_band.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>
#include <set>

namespace {

namespace f = report_field;

// The names of the file's own fields; a survey's and a detector's follow
// the reports where they mean the same.
constexpr const char* format_field = "format";
constexpr const char* version_field = "version";
constexpr const char* surveys_field = "surveys";
constexpr const char* edits_field = "location_edits";
constexpr const char* actions_field = "actions";
constexpr const char* placements_field = "placements";
constexpr const char* detectors_field = "detectors";
constexpr const char* id_field = "id";
constexpr const char* survey_field = "survey";
constexpr const char* not_heard_field = "not_heard";
constexpr const char* c_high_field = "start_run_c_high";
constexpr const char* c_low_field = "start_run_c_low";
constexpr const char* e_index_field = "start_run_e_index";
constexpr const char* detector_type_field = "detector_type";
constexpr const char* serial_number_field = "serial_number";
constexpr const char* installed_field = "installed";
constexpr const char* edited_field = "edited_utc_seconds";
constexpr const char* done_field = "done_utc_seconds";
constexpr const char* kind_field = "kind";
constexpr const char* note_field = "note";
constexpr const char* placed_field = "placed_utc_seconds";

// Writes one detector object per index of result.records, with the address taken from the index,
// so reading can require each entry's address to equal its position.
QJsonObject survey_object(const Stored_survey& survey)
{
    const Survey_result& result = survey.result;
    QJsonObject object;
    object[id_field] = utf8(survey.id);
    object[f::site] = utf8(survey.site);
    object[f::line] = utf8(survey.line);
    object[f::technician] = utf8(survey.technician);
    object[f::surveyed_at] = utf8(iso_8601(result.when));
    object[f::cl] = result.cl;
    object[f::start_run] = start_run_key(result.start_run.state);
    object[c_high_field] = result.start_run.judgement.c_high;
    object[c_low_field] = result.start_run.judgement.c_low;
    object[e_index_field] = result.start_run.judgement.e_index;
    object[f::tool_version] = utf8(result.tool_version);
    QJsonArray detectors;
    for (std::size_t address = 0; address < result.records.size(); ++address) {
        const KVR27_dust_data& record = result.records[address];
        // The record as the store keeps it, words of an absent detector
        // too: the file gives any store the same survey back.
        QJsonObject detector;
        detector[f::address] = static_cast<int>(address);
        detector[f::present] = record.present;
        detector[not_heard_field] = result.not_heard[address];
        detector[f::u0] = record.u0;
        detector[f::ur] = record.ur;
        detector[f::urc] = record.urc;
        detector[f::u] = record.u;
        detector[f::t1] = record.t1;
        detector[f::t2] = record.t2;
        detector[f::level] = record.contamination;
        // Only the band key is stored, not the colour; read_detector rebuilds the colour from this
        // key and checks it against band_of.
        detector[f::band] = band_key(band_of(record));
        detectors.append(detector);
    }
    object[detectors_field] = detectors;
    return object;
}

QJsonObject edit_object(const Location_edit& edit)
{
    QJsonObject object;
    object[id_field] = utf8(edit.id);
    object[f::site] = utf8(edit.site);
    object[f::line] = utf8(edit.line);
    object[f::address] = edit.address;
    object[f::location] = utf8(edit.place.location);
    object[detector_type_field] = utf8(edit.place.detector_type);
    object[serial_number_field] = utf8(edit.place.serial_number);
    object[installed_field] = utf8(edit.place.installed);
    // Written as a qint64 so the JSON number keeps whole seconds; doubles hold integers exactly up
    // to 2^53.
    object[edited_field] = static_cast<qint64>(edit.edited_utc_seconds);
    return object;
}

QJsonObject action_object(const Detector_action& action)
{
    QJsonObject object;
    object[id_field] = utf8(action.id);
    object[f::site] = utf8(action.site);
    object[f::line] = utf8(action.line);
    object[f::address] = action.address;
    object[done_field] = static_cast<qint64>(action.done_utc_seconds);
    object[kind_field] = action_key(action.kind);
    object[note_field] = utf8(action.note);
    object[survey_field] = utf8(action.survey);
    return object;
}

QJsonObject placement_object(const Survey_placement& placement)
{
    QJsonObject object;
    object[id_field] = utf8(placement.id);
    object[survey_field] = utf8(placement.survey);
    object[f::site] = utf8(placement.site);
    object[f::line] = utf8(placement.line);
    object[placed_field] = static_cast<qint64>(placement.placed_utc_seconds);
    return object;
}

// An identifier of this tool's own, and an address of the line.
Json_fields& identifier(Json_fields& entry, const char* name, std::string& value)
{
    // Reads the text and then requires is_survey_id to accept it, on the same chain, so a
    // malformed identifier fails the entry like a missing field.
    return entry.text(name, value).check(is_survey_id(value));
}

Json_fields& detector_address(Json_fields& entry, int& value)
{
    // Valid addresses run from 0 to surveyed_addresses - 1.
    return entry.small_number(f::address, value).check(value >= 0 && value < surveyed_addresses);
}

std::uint32_t colour_of_band(Band band)
{
    // Absent and unknown detectors share silver with any other case, since the switch only returns
    // for the three measured bands.
    switch (band) {
    case Band::clean:
        return colour::green;
    case Band::medium:
        return colour::olive;
    case Band::needs_cleaning:
        return colour::red;
    case Band::absent:
    case Band::unknown:
        break;
    }
    return colour::silver;
}

bool read_detector(const QJsonValue& value, int address, Survey_result& result)
{
    const auto index = static_cast<std::size_t>(address);
    // The record is filled in place at `address`, so result.records and result.not_heard must
    // already hold that index.
    KVR27_dust_data& record = result.records[index];
    Json_fields entry(value);
    int read_address = -1;
    std::string band_text;
    detector_address(entry, read_address)
        .flag(f::present, record.present)
        .flag(not_heard_field, result.not_heard[index])
        .small_number(f::u0, record.u0)
        .small_number(f::ur, record.ur)
        .small_number(f::urc, record.urc)
        .small_number(f::u, record.u)
        .small_number(f::t1, record.t1)
        .small_number(f::t2, record.t2)
        .small_number(f::level, record.contamination)
        .text(f::band, band_text);
    const std::optional<Band> band = band_from_key(band_text);
    // Rejects the detector on a missing or wrongly typed field, on an address that differs from
    // its position in the array, or on an unknown band key.
    if (!entry.fine() || read_address != address || !band)
        return false;
    // The colour is what the band is read from; a band that does not fit
    // the presence (an absent detector in red) is no record of this tool.
    record.colour = colour_of_band(*band);
    // The detector is accepted only when band_of, applied to the rebuilt record, gives back the
    // band that was read.
    return band_of(record) == *band;
}

bool read_survey(const QJsonValue& value, Stored_survey& survey)
{
    Survey_result& result = survey.result;
    Json_fields entry(value);
    std::string when;
    std::string start_run;
    identifier(entry, id_field, survey.id)
        .text(f::site, survey.site)
        .text(f::line, survey.line)
        .text(f::technician, survey.technician)
        .text(f::surveyed_at, when)
        .small_number(f::cl, result.cl)
        .text(f::start_run, start_run)
        .small_number(c_high_field, result.start_run.judgement.c_high)
        .small_number(c_low_field, result.start_run.judgement.c_low)
        .small_number(e_index_field, result.start_run.judgement.e_index)
        .text(f::tool_version, result.tool_version);
    // The time and the start-run state are parsed from text after the chain, and each must parse
    // for the survey to count.
    const std::optional<Survey_time> time = parse_iso_8601(when);
    const std::optional<Start_run_outcome::State> state = start_run_from_key(start_run);
    const QJsonArray detectors = entry[detectors_field].toArray();
    // Besides the fields, the survey must list exactly surveyed_addresses detectors, with neither
    // fewer nor more.
    if (!entry.fine() || !time || !state || detectors.size() != surveyed_addresses)
        return false;
    result.when = *time;
    result.start_run.state = *state;
    // Stops at the first detector that fails, so a single bad entry refuses the whole survey.
    for (int address = 0; address < surveyed_addresses; ++address)
        if (!read_detector(detectors[address], address, result))
            return false;
    return true;
}

bool read_edit(const QJsonValue& value, Location_edit& edit)
{
    Json_fields entry(value);
    // The chain is split across two statements on the same entry, and the single fine() at the end
    // covers both halves.
    identifier(entry, id_field, edit.id).text(f::site, edit.site).text(f::line, edit.line);
    return detector_address(entry, edit.address)
        .text(f::location, edit.place.location)
        .text(detector_type_field, edit.place.detector_type)
        .text(serial_number_field, edit.place.serial_number)
        .text(installed_field, edit.place.installed)
        .number(edited_field, edit.edited_utc_seconds)
        .fine();
}

bool read_action(const QJsonValue& value, Detector_action& action)
{
    std::string kind;
    Json_fields entry(value);
    identifier(entry, id_field, action.id).text(f::site, action.site).text(f::line, action.line);
    const bool fine = detector_address(entry, action.address)
                          .number(done_field, action.done_utc_seconds)
                          .text(kind_field, kind)
                          .text(note_field, action.note)
                          .text(survey_field, action.survey)
                          .fine();
    // The kind key is resolved after the chain, so an unknown kind refuses the entry even when
    // every field is present.
    const std::optional<Detector_action::Kind> known = action_from_key(kind);
    if (!fine || !known)
        return false;
    action.kind = *known;
    return true;
}

bool read_placement(const QJsonValue& value, Survey_placement& placement)
{
    Json_fields entry(value);
    // Both the placement's own id and the survey it names must pass is_survey_id.
    identifier(entry, id_field, placement.id);
    return identifier(entry, survey_field, placement.survey)
        .text(f::site, placement.site)
        .text(f::line, placement.line)
        .number(placed_field, placement.placed_utc_seconds)
        .fine();
}

// Reads each entry of the array `name` with `read`; false with the reason
// at the first that cannot be read.
template <typename Item, typename Read>
bool read_entries(const QJsonObject& top, const char* name, std::vector<Item>& items, Read read, std::string& error,
                  Translate words)
{
    // A missing array, or a value that is not an array, refuses the file with the array's name.
    const QJsonValue value = top[name];
    if (!value.isArray()) {
        error = fill(words(QT_TRANSLATE_NOOP("exchange", "brak listy %1")), {name});
        return false;
    }
    const QJsonArray entries = value.toArray();
    for (qsizetype index = 0; index < entries.size(); ++index) {
        Item item;
        if (!read(entries[index], item)) {
            // Entries are numbered from 1 in the message, so the entry at index 2 is reported as
            // number 3.
            error = fill(words(QT_TRANSLATE_NOOP("exchange", "%1, wpis nr %2: brak pola albo pole w złej postaci")),
                         {name, std::to_string(index + 1)});
            return false;
        }
        items.push_back(std::move(item));
    }
    return true;
}

} // namespace

// For each survey id of the site, takes the survey when the store returns it and that id's
// placements in any case. Location edits and actions are then gathered line by line for the site.
History_file site_history_file(const History_store& store, std::string_view site)
{
    History_file file;
    file.site = std::string(site);
    for (const std::string& id : store.survey_ids(site)) {
        if (std::optional<Stored_survey> survey = store.survey(id))
            file.surveys.push_back(std::move(*survey));
        for (Survey_placement& placement : store.placements(id))
            file.placements.push_back(std::move(placement));
    }
    for (const std::string& line : store.lines(site)) {
        for (Location_edit& edit : store.location_edits(site, line))
            file.location_edits.push_back(std::move(edit));
        for (Detector_action& action : store.actions(site, line))
            file.actions.push_back(std::move(action));
    }
    return file;
}

QByteArray history_file_json(const History_file& file)
{
    QJsonObject top;
    top[format_field] = history_file_format;
    top[version_field] = history_file_version;
    top[f::site] = utf8(file.site);
    QJsonArray surveys;
    for (const Stored_survey& survey : file.surveys)
        surveys.append(survey_object(survey));
    top[surveys_field] = surveys;
    QJsonArray edits;
    for (const Location_edit& edit : file.location_edits)
        edits.append(edit_object(edit));
    top[edits_field] = edits;
    QJsonArray actions;
    for (const Detector_action& action : file.actions)
        actions.append(action_object(action));
    top[actions_field] = actions;
    QJsonArray placements;
    for (const Survey_placement& placement : file.placements)
        placements.append(placement_object(placement));
    top[placements_field] = placements;
    // Writes indented JSON so the exchange file stays readable and comparable by eye.
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

History_file_reading read_history_file(const QByteArray& text, History_file& file, std::string& error, Translate words)
{
    // A report is no history file: it is told so without parsing it twice.
    if (!text.contains(history_file_format))
        return History_file_reading::not_one;
    QJsonParseError problem{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &problem);
    // Invalid JSON, a top level that is not an object, or a different format value all mean "not a
    // history file" rather than a refused one, so the caller can try another reading.
    if (problem.error != QJsonParseError::NoError || !document.isObject() ||
        document.object()[format_field].toString() != QLatin1String(history_file_format))
        return History_file_reading::not_one;
    const QJsonObject top = document.object();
    const QJsonValue version = top[version_field];
    // The version must be a JSON number equal to history_file_version; a non-number version is
    // shown as "?" in the message.
    if (!version.isDouble() || version.toDouble() != history_file_version) {
        error = fill(
            words(QT_TRANSLATE_NOOP("exchange", "plik historii w wersji %1, a to narzędzie czyta tylko wersję %2")),
            {version.isDouble() ? QString::number(version.toDouble()).toStdString() : std::string("?"),
             std::to_string(history_file_version)});
        return History_file_reading::refused;
    }
    // Everything is read into a local History_file, so the caller's `file` stays untouched on any
    // refusal.
    History_file read;
    if (!top[f::site].isString()) {
        error = fill(words(QT_TRANSLATE_NOOP("exchange", "brak pola %1")), {f::site});
        return History_file_reading::refused;
    }
    read.site = top[f::site].toString().toStdString();
    if (!read_entries(top, surveys_field, read.surveys, read_survey, error, words) ||
        !read_entries(top, edits_field, read.location_edits, read_edit, error, words) ||
        !read_entries(top, actions_field, read.actions, read_action, error, words) ||
        !read_entries(top, placements_field, read.placements, read_placement, error, words))
        return History_file_reading::refused;
    // A placement names a survey of the file: the store keeps none of a
    // survey it does not hold.
    std::set<std::string> surveys;
    for (const Stored_survey& survey : read.surveys)
        surveys.insert(survey.id);
    // The error gives the placement's number counted from 1 and the survey id it names.
    for (std::size_t index = 0; index < read.placements.size(); ++index)
        if (surveys.count(read.placements[index].survey) == 0) {
            error = fill(words(QT_TRANSLATE_NOOP("exchange", "%1, wpis nr %2: badania %3 nie ma w pliku")),
                         {placements_field, std::to_string(index + 1), read.placements[index].survey});
            return History_file_reading::refused;
        }
    // Moved into the caller's file only after every entry and cross-check has passed.
    file = std::move(read);
    return History_file_reading::read;
}
