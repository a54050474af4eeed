/*
 * Describes the four history tables once and turns each record into a row of decimal texts and
 * back. Each table accessor builds its description lazily through described, which derives the
 * column list, the add-once INSERT and the SELECT by identifier from the column names. row_of
 * writes a record in the table's column order, bind_row binds that row by position, and
 * read_fields reads the columns back by the same indexes. The column vectors, the row_of overloads
 * and the read_fields overloads must therefore keep one order. Rows that arrive as texts pass
 * through Row_texts, which parses numbers with from_chars after read_row has checked the row's
 * width.
 */
#include "history/history_tables.h"

#include "history/stored_readings.h"

#include <charconv>

namespace {

// The separators depend on whether column_list is still empty, so the first column gets none. For
// the five columns of placements, the values become "?, ?, ?, ?, ?" and the INSERT reads "INSERT
// INTO placements (id, survey, site, line, placed_utc_seconds) VALUES (?, ?, ?, ?, ?) ON CONFLICT
// (id) DO NOTHING".
History_table described(std::string name, std::vector<std::string> columns, Kept_sql insert_name, Kept_sql select_name)
{
    // The three trailing empty members are column_list, insert and select_by_id. They are filled
    // below from table.columns, the moved-in copy, not from the moved-from argument.
    History_table table{std::move(name), std::move(columns), insert_name, select_name, {}, {}, {}};
    std::string values;
    for (const std::string& column : table.columns) {
        if (!table.column_list.empty()) {
            table.column_list += ", ";
            values += ", ";
        }
        table.column_list += column;
        values += '?';
    }
    // Inserting an identifier that is already there adds nothing, so adding the same row again is
    // harmless.
    table.insert = "INSERT INTO " + table.name + " (" + table.column_list + ") VALUES (" + values +
                   ") ON CONFLICT (id) DO NOTHING";
    table.select_by_id = "SELECT " + table.column_list + " FROM " + table.name + " WHERE id = ?";
    return table;
}

} // namespace

// For alias "p" on placements this gives "p.id, p.survey, p.site, p.line, p.placed_utc_seconds".
std::string History_table::columns_of(std::string_view alias) const
{
    std::string list;
    for (const std::string& column : columns) {
        if (!list.empty())
            list += ", ";
        list.append(alias).append(".").append(column);
    }
    return list;
}

const History_table& surveys_table()
{
    // A function-local static is built on the first call only, and the returned reference stays
    // valid for the rest of the program. Its thirteen column names must match row_of and
    // read_fields for surveys, index by index.
    static const History_table table =
        described("surveys",
                  {"id", "site", "line", "technician", "surveyed_utc_seconds", "utc_offset_minutes", "cl", "start_run",
                   "start_run_c_high", "start_run_c_low", "start_run_e_index", "tool_version", "readings"},
                  Kept_sql::add_survey, Kept_sql::survey_by_id);
    return table;
}

const History_table& locations_table()
{
    static const History_table table = described("locations",
                                                 {"id", "site", "line", "address", "location", "detector_type",
                                                  "serial_number", "installed", "edited_utc_seconds"},
                                                 Kept_sql::add_location_edit, Kept_sql::location_edit_by_id);
    return table;
}

const History_table& actions_table()
{
    static const History_table table =
        described("actions", {"id", "site", "line", "address", "done_utc_seconds", "kind", "note", "survey"},
                  Kept_sql::add_action, Kept_sql::action_by_id);
    return table;
}

const History_table& placements_table()
{
    static const History_table table = described("placements", {"id", "survey", "site", "line", "placed_utc_seconds"},
                                                 Kept_sql::add_placement, Kept_sql::placement_by_id);
    return table;
}

namespace {

// Decimal text that does not depend on the locale, so a stored number reads back the same on every
// system.
std::string number(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace

// The values follow the surveys column order. The readings go into one text column through
// stored_readings_text and are parsed back in read_fields.
Row row_of(const Stored_survey& survey)
{
    const Survey_result& result = survey.result;
    const Start_run_judgement& judgement = result.start_run.judgement;
    return {survey.id,
            survey.site,
            survey.line,
            survey.technician,
            number(result.when.utc_seconds),
            number(result.when.utc_offset_minutes),
            number(result.cl),
            start_run_key(result.start_run.state),
            number(judgement.c_high),
            number(judgement.c_low),
            number(judgement.e_index),
            result.tool_version,
            stored_readings_text(result)};
}

Row row_of(const Location_edit& edit)
{
    return {edit.id,
            edit.site,
            edit.line,
            number(edit.address),
            edit.place.location,
            edit.place.detector_type,
            edit.place.serial_number,
            edit.place.installed,
            number(edit.edited_utc_seconds)};
}

Row row_of(const Detector_action& action)
{
    return {action.id,
            action.site,
            action.line,
            number(action.address),
            number(action.done_utc_seconds),
            action_key(action.kind),
            action.note,
            action.survey};
}

Row row_of(const Survey_placement& placement)
{
    return {placement.id, placement.survey, placement.site, placement.line, number(placement.placed_utc_seconds)};
}

// Binding is by position: row[0], the id, goes to value 1, and row[12] of a survey goes to value
// 13.
void bind_row(Store_statement& statement, const Row& row)
{
    // A number's text takes its column's number type, in SQLite's INTEGER
    // columns as in the server's.
    for (std::size_t column = 0; column < row.size(); ++column)
        statement.bind(static_cast<int>(column) + 1, row[column]);
}

namespace {

// Indexes 0 to 12 follow the columns of surveys_table. A start-run key that start_run_from_key
// does not recognise reads as dongle_missing instead of failing the row. Only the readings text
// can make this return false.
template <typename Source> bool read_fields(const Source& row, Stored_survey& survey)
{
    survey.id = row.text(0);
    survey.site = row.text(1);
    survey.line = row.text(2);
    survey.technician = row.text(3);
    Survey_result& result = survey.result;
    result.when.utc_seconds = row.number(4);
    result.when.utc_offset_minutes = static_cast<int>(row.number(5));
    result.cl = static_cast<int>(row.number(6));
    result.start_run.state = start_run_from_key(row.text(7)).value_or(Start_run_outcome::State::dongle_missing);
    result.start_run.judgement.c_high = static_cast<int>(row.number(8));
    result.start_run.judgement.c_low = static_cast<int>(row.number(9));
    result.start_run.judgement.e_index = static_cast<int>(row.number(10));
    result.tool_version = row.text(11);
    return read_stored_readings(row.text(12), result);
}

template <typename Source> bool read_fields(const Source& row, Location_edit& edit)
{
    edit.id = row.text(0);
    edit.site = row.text(1);
    edit.line = row.text(2);
    edit.address = static_cast<int>(row.number(3));
    edit.place = {row.text(4), row.text(5), row.text(6), row.text(7)};
    edit.edited_utc_seconds = row.number(8);
    return true;
}

template <typename Source> bool read_fields(const Source& row, Detector_action& action)
{
    action.id = row.text(0);
    action.site = row.text(1);
    action.line = row.text(2);
    action.address = static_cast<int>(row.number(3));
    action.done_utc_seconds = row.number(4);
    // An action key that is not recognised reads as cleaned, so the row still loads.
    action.kind = action_from_key(row.text(5)).value_or(Detector_action::Kind::cleaned);
    action.note = row.text(6);
    action.survey = row.text(7);
    return true;
}

template <typename Source> bool read_fields(const Source& row, Survey_placement& placement)
{
    placement.id = row.text(0);
    placement.survey = row.text(1);
    placement.site = row.text(2);
    placement.line = row.text(3);
    placement.placed_utc_seconds = row.number(4);
    return true;
}

// A row as texts, its numbers read the way a server's are.
struct Row_texts {
    const Row& row;
    // A column past the end of the row reads as empty text.
    std::string text(int column) const { return column < static_cast<int>(row.size()) ? row[column] : std::string(); }
    std::int64_t number(int column) const
    {
        const std::string value = text(column);
        std::int64_t parsed = 0;
        // from_chars leaves parsed at 0 when the text does not begin with a number, so an empty or
        // non-numeric field reads as 0. A text such as "42x" reads as 42.
        std::from_chars(value.data(), value.data() + value.size(), parsed);
        return parsed;
    }
};

} // namespace

bool read_row(const Store_statement& row, Stored_survey& survey)
{
    return read_fields(row, survey);
}
bool read_row(const Store_statement& row, Location_edit& edit)
{
    return read_fields(row, edit);
}
bool read_row(const Store_statement& row, Detector_action& action)
{
    return read_fields(row, action);
}
bool read_row(const Store_statement& row, Survey_placement& placement)
{
    return read_fields(row, placement);
}
// The width check comes first, so a row of the wrong length is refused before any field is read.
bool read_row(const Row& row, Stored_survey& survey)
{
    return row.size() == surveys_table().columns.size() && read_fields(Row_texts{row}, survey);
}
bool read_row(const Row& row, Location_edit& edit)
{
    return row.size() == locations_table().columns.size() && read_fields(Row_texts{row}, edit);
}
bool read_row(const Row& row, Detector_action& action)
{
    return row.size() == actions_table().columns.size() && read_fields(Row_texts{row}, action);
}
bool read_row(const Row& row, Survey_placement& placement)
{
    return row.size() == placements_table().columns.size() && read_fields(Row_texts{row}, placement);
}
