/*
 * Reads a report saved as CSV or JSON back into a survey result and its details, and refuses any
 * file whose shape, values or ratings do not hold. read_report_file picks the reader from the
 * file's format, turns away anything that is not a regular file or is too large, and hands the
 * bytes to read_csv_report or read_json_report. Each reader collects one Detector_fields per
 * address, which record_from checks by rating the words again. It also collects the survey-wide
 * values into a name-to-text map, which survey_fields checks. Both readers fill a local result and
 * details, and finish copies them out only after every check has passed, so a refused file leaves
 * the caller's objects untouched.
 */
#include "report/report_reader.h"

#include "history/survey_id.h"
#include "report/csv_report.h"
#include "report/json_fields.h"
#include "report/report_fields.h"
#include "report/report_file.h"
#include "survey/colours.h"
#include "survey/detector_band.h"
#include "survey/rated_record.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <vector>

namespace {

namespace f = report_field;

// The six words of a detector, always in the order u0, ur, urc, u, t1, t2, which both readers and
// record_from keep.
constexpr std::size_t word_count = 6;

// The fields of one detector as a file gives them.
struct Detector_fields {
    // False for an absent detector, whose words are then never read and stay zero.
    bool present = false;
    std::array<std::int32_t, word_count> words{};
    std::optional<int> level;
    std::string band;
    bool saturated = false;
};

// A reason for refusing a file, in the language in use.
std::string say(Translate words, const char* pattern, std::initializer_list<std::string> values = {})
{
    return fill(words(pattern), values);
}

// Rates the detector again from its words and checks that the file's level,
// band and saturation are what the rating gives.
bool record_from(const Detector_fields& fields, int address, KVR27_dust_data& record, std::string& error,
                 Translate words)
{
    // The band is checked first, for absent detectors too, so every row must name a known band
    // key.
    const std::optional<Band> band = band_from_key(fields.band);
    if (!band) {
        error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: nieznane pasmo \"%2\""),
                    {std::to_string(address), fields.band});
        return false;
    }
    // An absent detector is compared as absent_record() gives it, so the file's level, band and
    // saturation must match that record.
    KVR27_dust_data rated = absent_record();
    if (fields.present) {
        for (const std::int32_t word : fields.words)
            if (word < 0 || word > highest_rated_u) {
                error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: słowo spoza zakresu 0–65536"),
                            {std::to_string(address)});
                return false;
            }
        // The record as the file keeps it, saturated as it says, rated
        // again from its words.
        KVR27_dust_data kept{};
        kept.present = true;
        kept.u0 = fields.words[0];
        kept.ur = fields.words[1];
        kept.urc = fields.words[2];
        kept.u = fields.words[3];
        kept.t1 = fields.words[4];
        kept.t2 = fields.words[5];
        // The file's saturation goes into the record as contamination 100 and red before
        // rated_again runs; the comparison below then checks the rated result against the file's
        // flag.
        if (fields.saturated) {
            kept.contamination = 100;
            kept.colour = colour::red;
        }
        rated = rated_again(kept);
    }
    // All three must agree. Because level is optional, an empty level in the file matches only a
    // rating that gives no known level.
    if (band_of(rated) != *band || known_level(rated) != fields.level || saturated(rated) != fields.saturated) {
        error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: poziom albo pasmo nie wynika ze słów czujki"),
                    {std::to_string(address)});
        return false;
    }
    record = rated;
    return true;
}

// Copies the whole result, but only the six detail fields a file carries; the caller's other
// details, such as the language and the comparison, stay as they were. It always returns true, so
// the readers can return its value.
bool finish(Survey_result& result, Report_details& details, Survey_result& read, Report_details& read_details)
{
    result = read;
    details.site = read_details.site;
    details.technician = read_details.technician;
    details.survey_id = read_details.survey_id;
    details.line = read_details.line;
    details.locations = read_details.locations;
    details.simulated_line = read_details.simulated_line;
    return true;
}

// --- CSV -------------------------------------------------------------------

// Splits CSV text into rows of fields: quoted fields may hold separators,
// doubled quotes and line breaks; lines may end with LF or CR LF.
bool split_csv(const std::string& text, char separator, std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> fields;
    std::string current;
    bool quoted = false;
    bool row_open = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        // Inside quotes every character is kept, separators and line breaks included. A doubled
        // quote gives one quote and a single quote closes the field. Text after the closing quote
        // joins the same field, so "a"b reads as ab.
        if (quoted) {
            if (character != '"') {
                current += character;
            } else if (index + 1 < text.size() && text[index + 1] == '"') {
                current += '"';
                ++index;
            } else {
                quoted = false;
            }
            continue;
        }
        if (character == '"') {
            quoted = true;
            // An opening quote opens the row even when the field turns out empty, so a line
            // holding only "" gives one empty field rather than no field.
            row_open = true;
        } else if (character == separator) {
            fields.push_back(current);
            current.clear();
            row_open = true;
        } else if (character == '\n' || character == '\r') {
            // CR LF is taken as one break, and a lone CR also ends a row.
            if (character == '\r' && index + 1 < text.size() && text[index + 1] == '\n')
                ++index;
            // A blank line still pushes a row, an empty one; the detector rows refuse it, and the
            // name-value loop skips it.
            if (row_open || !current.empty())
                fields.push_back(current);
            rows.push_back(fields);
            fields.clear();
            current.clear();
            row_open = false;
        } else {
            current += character;
            row_open = true;
        }
    }
    // An unclosed quote refuses the whole text, not only its last row.
    if (quoted)
        return false;
    // A last line without a break still gives its row, while a text that ends in a break adds no
    // empty row after it.
    if (row_open || !current.empty()) {
        fields.push_back(current);
        rows.push_back(fields);
    }
    return true;
}

// Texts are UTF-8: a byte that is none (a file edited in another
// encoding) becomes U+FFFD here, as every writer would write it, so the
// survey reads the same from each format.
std::string utf8_text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

// The whole text must be a decimal that fits in 32 bits. from_chars takes a leading '-' but not
// '+' or spaces, so "+5", " 5" and "5x" all fail, and so does a number out of range.
bool parse_int(const std::string& text, std::int32_t& value)
{
    const char* const end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && stop == end && !text.empty();
}

bool parse_flag(const std::string& text, bool& value)
{
    // Only the exact texts "0" and "1" are accepted; "true" or " 1" refuse the row.
    if (text != "0" && text != "1")
        return false;
    value = text == "1";
    return true;
}

bool csv_detector(const std::vector<std::string>& row, int address, Detector_fields& fields, std::string& error,
                  Translate words)
{
    // address, present, level, band, saturated, then the six words
    constexpr std::size_t columns = 5 + word_count;
    std::int32_t row_address = -1;
    // The row's own address must equal the expected one, so detector rows must run in order with
    // no gap. Cells beyond the eleven, such as the location, are allowed.
    if (row.size() < columns || !parse_int(row[0], row_address) || row_address != address) {
        error = say(words, QT_TRANSLATE_NOOP("report", "wiersz adresu %1 nie ma oczekiwanej postaci"),
                    {std::to_string(address)});
        return false;
    }
    if (!parse_flag(row[1], fields.present) || !parse_flag(row[4], fields.saturated)) {
        error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: pola obecności i nasycenia przyjmują 0 albo 1"),
                    {std::to_string(address)});
        return false;
    }
    // An empty level cell leaves the level empty, meaning the file gives no level.
    if (!row[2].empty()) {
        std::int32_t level = 0;
        if (!parse_int(row[2], level)) {
            error =
                say(words, QT_TRANSLATE_NOOP("report", "adres %1: poziom nie jest liczbą"), {std::to_string(address)});
            return false;
        }
        fields.level = level;
    }
    fields.band = row[3];
    // The word cells of an absent detector are not read, so they may hold anything.
    if (!fields.present)
        return true;
    for (std::size_t index = 0; index < word_count; ++index)
        if (!parse_int(row[5 + index], fields.words[index])) {
            error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: słowo czujki nie jest liczbą"),
                        {std::to_string(address)});
            return false;
        }
    return true;
}

bool start_run_from(const std::string& state, const std::string& current, Start_run_outcome& outcome,
                    std::string& error, Translate words)
{
    const auto parsed = start_run_from_key(state);
    if (!parsed) {
        error = say(words, QT_TRANSLATE_NOOP("report", "nieznany wynik startu linii \"%1\""), {state});
        return false;
    }
    outcome.state = *parsed;
    // The line current is parsed only for an outcome that was measured; for any other outcome its
    // cell is ignored, even when it is not a number.
    if (outcome.measured() && !parse_int(current, outcome.judgement.c_low)) {
        error = say(words, QT_TRANSLATE_NOOP("report", "prąd linii nie jest liczbą"));
        return false;
    }
    return true;
}

// How a file holds a text: a CSV cell may carry an apostrophe against a
// spreadsheet's formulas, a JSON string is the text itself.
enum class Text_cells { csv, json };

bool survey_fields(const std::map<std::string, std::string>& values, Text_cells cells, Survey_result& read,
                   Report_details& read_details, std::string& error, Translate words)
{
    // A name missing from the map reads as empty text, so a missing field is refused wherever an
    // empty one would be.
    const auto value = [&values](const char* name) {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    };
    const auto text = [&value, cells](const char* name) {
        return utf8_text(cells == Text_cells::csv ? csv_text_of_cell(value(name)) : value(name));
    };
    // The tool's name must match exactly; it is checked before anything else so another program's
    // file is named as such.
    if (value(f::tool_name) != f::tool) {
        error = say(words, QT_TRANSLATE_NOOP("report", "to nie jest raport narzędzia kvr27dust32"));
        return false;
    }
    const auto when = parse_iso_8601(value(f::surveyed_at));
    if (!when) {
        error = say(words, QT_TRANSLATE_NOOP("report", "brak daty badania albo data w nieznanej postaci"));
        return false;
    }
    read.when = *when;
    read.tool_version = text(f::tool_version);
    if (!parse_int(value(f::cl), read.cl)) {
        error = say(words, QT_TRANSLATE_NOOP("report", "parametr CL nie jest liczbą"));
        return false;
    }
    if (!start_run_from(value(f::start_run), value(f::line_current), read.start_run, error, words))
        return false;
    read_details.site = text(f::site);
    read_details.technician = text(f::technician);
    // Reports written before they carried an identifier and a line have
    // neither: the survey is then known by its site, time and words, on the
    // line every survey had then.
    std::string id = value(f::survey_id);
    // An empty identifier is allowed. A non-empty one is checked as written, and only then is its
    // lower-case form stored.
    if (!id.empty() && !is_survey_id(id)) {
        error = say(words, QT_TRANSLATE_NOOP("report", "identyfikator badania nie ma postaci UUID"));
        return false;
    }
    // One survey, one identifier, whatever case a hand wrote it in.
    std::transform(id.begin(), id.end(), id.begin(), [](char character) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    });
    read_details.survey_id = id;
    // The line is set only when its name is in the map, even with an empty value; otherwise
    // read_details keeps the line Report_details starts with.
    if (values.count(f::line) != 0)
        read_details.line = text(f::line);
    // What the file says, whichever program reads it.
    read_details.simulated_line = value(f::simulated_line) == "true";
    return true;
}

// --- JSON ------------------------------------------------------------------

std::string text_of(const QJsonValue& value)
{
    // Any value that is not a string, a missing one included, gives empty text.
    return value.toString().toStdString();
}

bool json_detector(const QJsonValue& value, int address, Detector_fields& fields, std::string& error, Translate words)
{
    Json_fields detector(value);
    std::int32_t json_address = -1;
    // The entry's address must equal its index in the array, and its flags and band are read in
    // the same chain.
    detector.small_number(f::address, json_address)
        .check(json_address == address)
        .flag(f::present, fields.present)
        .flag(f::saturated, fields.saturated)
        .text(f::band, fields.band);
    if (!detector.fine()) {
        error = say(words, QT_TRANSLATE_NOOP("report", "wpis adresu %1 nie ma oczekiwanej postaci"),
                    {std::to_string(address)});
        return false;
    }
    // A null level stands for no level, as an empty CSV cell does.
    if (!detector.small_number_or_null(f::level, fields.level).fine()) {
        error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: poziom nie jest liczbą"), {std::to_string(address)});
        return false;
    }
    if (!fields.present)
        return true;
    // JSON names each word, in the order Detector_fields keeps them.
    const char* const names[word_count] = {f::u0, f::ur, f::urc, f::u, f::t1, f::t2};
    for (std::size_t index = 0; index < word_count; ++index)
        if (!detector.small_number(names[index], fields.words[index]).fine()) {
            error = say(words, QT_TRANSLATE_NOOP("report", "adres %1: brak słowa %2"),
                        {std::to_string(address), names[index]});
            return false;
        }
    return true;
}

} // namespace

bool read_csv_report(const QByteArray& text, Survey_result& result, Report_details& details, std::string& error,
                     Translate words)
{
    // Older reports start without the byte-order mark; a spreadsheet's
    // variant of the report is split by semicolons, which its header shows.
    std::string bytes = text.toStdString();
    // The mark is removed before the separator is chosen, since the header's first cell is what
    // decides it.
    if (bytes.starts_with(utf8_byte_order_mark))
        bytes.erase(0, std::string_view(utf8_byte_order_mark).size());
    const std::string_view first_name = f::address;
    // A semicolon is used only when the text starts with the address column's name followed
    // directly by ';'; anything else is split by commas.
    const char separator =
        bytes.size() > first_name.size() && bytes.starts_with(first_name) && bytes[first_name.size()] == ';' ? ';'
                                                                                                             : ',';
    std::vector<std::vector<std::string>> rows;
    if (!split_csv(bytes, separator, rows)) {
        error = say(words, QT_TRANSLATE_NOOP("report", "niedomknięty cudzysłów"));
        return false;
    }
    const std::vector<std::string> header_start = {f::address, f::present, f::level, f::band, f::saturated, f::u0,
                                                   f::ur,      f::urc,     f::u,     f::t1,   f::t2};
    // The header must start with these eleven names in this order; more columns may follow.
    if (rows.empty() || rows[0].size() < header_start.size() ||
        !std::equal(header_start.begin(), header_start.end(), rows[0].begin())) {
        error = say(words, QT_TRANSLATE_NOOP("report",
                                             "to nie jest raport narzędzia kvr27dust32 (pierwszy wiersz nie pasuje)"));
        return false;
    }
    // Found by its name: older reports have no such column.
    const auto location_column = std::find(rows[0].begin(), rows[0].end(), std::string(f::location));
    // Without that column the index equals the header's length, so for rows no longer than the
    // header the test below fails and the locations stay as Report_details starts them.
    const auto location_index = static_cast<std::size_t>(location_column - rows[0].begin());
    Survey_result read;
    Report_details read_details;
    std::size_t index = 1;
    // The rows right after the header are the detectors, one per address from 0 up.
    for (int address = 0; address < surveyed_addresses; ++address, ++index) {
        Detector_fields fields;
        if (index >= rows.size()) {
            error = say(words, QT_TRANSLATE_NOOP("report", "brak wierszy dla wszystkich adresów 0–31"));
            return false;
        }
        const std::vector<std::string>& row = rows[index];
        if (!csv_detector(row, address, fields, error, words) ||
            !record_from(fields, address, read.records[static_cast<std::size_t>(address)], error, words))
            return false;
        if (location_index < row.size())
            read_details.locations[static_cast<std::size_t>(address)] =
                utf8_text(csv_text_of_cell(row[location_index]));
    }
    // The rows after the detectors are name-value pairs. Rows with fewer than two cells are
    // skipped, and emplace keeps the first of any repeated name.
    std::map<std::string, std::string> values;
    for (; index < rows.size(); ++index)
        if (rows[index].size() >= 2)
            values.emplace(rows[index][0], rows[index][1]);
    if (!survey_fields(values, Text_cells::csv, read, read_details, error, words))
        return false;
    return finish(result, details, read, read_details);
}

bool read_json_report(const QByteArray& text, Survey_result& result, Report_details& details, std::string& error,
                      Translate words)
{
    QJsonParseError problem{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &problem);
    if (problem.error != QJsonParseError::NoError) {
        error = say(words, QT_TRANSLATE_NOOP("report", "niepoprawny JSON: %1"), {problem.errorString().toStdString()});
        return false;
    }
    if (!document.isObject()) {
        error = say(words,
                    QT_TRANSLATE_NOOP("report", "to nie jest raport narzędzia kvr27dust32 (JSON nie jest obiektem)"));
        return false;
    }
    const QJsonObject report = document.object();
    std::map<std::string, std::string> values;
    // Missing or non-string values become empty text, which survey_fields judges just as it judges
    // an empty CSV cell.
    for (const char* name :
         {f::tool_name, f::tool_version, f::surveyed_at, f::start_run, f::site, f::technician, f::survey_id})
        values[name] = text_of(report[name]);
    if (report[f::line].isString())
        values[f::line] = text_of(report[f::line]);
    if (report[f::simulated_line].toBool())
        values[f::simulated_line] = "true";
    // A missing value, or one that is not a number, leaves the name out; parse_int then sees empty
    // text and refuses the file.
    for (const char* name : {f::cl, f::line_current})
        if (report[name].isDouble())
            values[name] = std::to_string(report[name].toInteger());
    Survey_result read;
    Report_details read_details;
    // Unlike the CSV reader, the survey fields are checked before the detectors, so another tool's
    // file is refused before its detectors are looked at.
    if (!survey_fields(values, Text_cells::json, read, read_details, error, words))
        return false;
    const QJsonArray detectors = report["detectors"].toArray();
    // Exactly one entry per address: no more and no fewer.
    if (detectors.size() != surveyed_addresses) {
        error = say(words, QT_TRANSLATE_NOOP("report", "brak wpisów dla wszystkich adresów 0–31"));
        return false;
    }
    for (int address = 0; address < surveyed_addresses; ++address) {
        Detector_fields fields;
        if (!json_detector(detectors[address], address, fields, error, words) ||
            !record_from(fields, address, read.records[static_cast<std::size_t>(address)], error, words))
            return false;
        // The location is not passed through utf8_text, since a JSON string is already decoded
        // text; a missing one gives empty text.
        read_details.locations[static_cast<std::size_t>(address)] = text_of(detectors[address].toObject()[f::location]);
    }
    return finish(result, details, read, read_details);
}

bool read_report_file(const QString& path, Survey_result& result, Report_details& details, std::string& error,
                      Translate words)
{
    const std::optional<Report_format> format = report_format_of(path);
    // PDF reports and unknown extensions cannot be read back, so both are refused here.
    if (!format || *format == Report_format::pdf) {
        error = say(words, QT_TRANSLATE_NOOP("report", "porównać można raport JSON albo CSV tego narzędzia"));
        return false;
    }
    // A FIFO or a device would hold the reader until someone wrote to it.
    if (const QFileInfo seen(path); seen.exists() && !seen.isFile()) {
        error = say(words, QT_TRANSLATE_NOOP("report", "to nie jest zwykły plik"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    // One byte more than the limit is read, so with the limit of 1 << 20 = 1048576 bytes a file of
    // exactly that size is accepted, while a larger one is known to be too large after reading at
    // most 1048577 bytes.
    const QByteArray text = file.read(largest_report_bytes + 1);
    if (text.size() > largest_report_bytes) {
        error = say(words, QT_TRANSLATE_NOOP("report", "plik jest za duży na raport tego narzędzia"));
        return false;
    }
    return *format == Report_format::json ? read_json_report(text, result, details, error, words)
                                          : read_csv_report(text, result, details, error, words);
}
