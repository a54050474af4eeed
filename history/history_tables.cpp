#include "history/history_tables.h"

#include "history/stored_readings.h"

namespace {

History_table described(std::string name, std::vector<std::string> columns, Kept_sql insert_name)
{
    History_table table{std::move(name), std::move(columns), insert_name, {}, {}, {}};
    std::string values;
    for (const std::string& column : table.columns) {
        if (!table.column_list.empty()) {
            table.column_list += ", ";
            values += ", ";
        }
        table.column_list += column;
        values += '?';
    }
    table.insert = "INSERT INTO " + table.name + " (" + table.column_list + ") VALUES (" + values +
                   ") ON CONFLICT (id) DO NOTHING";
    table.select_by_id = "SELECT " + table.column_list + " FROM " + table.name + " WHERE id = ?";
    return table;
}

} // namespace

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
    static const History_table table =
        described("surveys",
                  {"id", "site", "line", "technician", "surveyed_utc_seconds", "utc_offset_minutes", "cl", "start_run",
                   "start_run_c_high", "start_run_c_low", "start_run_e_index", "tool_version", "readings"},
                  Kept_sql::add_survey);
    return table;
}

const History_table& locations_table()
{
    static const History_table table = described("locations",
                                                 {"id", "site", "line", "address", "location", "detector_type",
                                                  "serial_number", "installed", "edited_utc_seconds"},
                                                 Kept_sql::add_location_edit);
    return table;
}

const History_table& actions_table()
{
    static const History_table table =
        described("actions", {"id", "site", "line", "address", "done_utc_seconds", "kind", "note", "survey"},
                  Kept_sql::add_action);
    return table;
}

const History_table& placements_table()
{
    static const History_table table =
        described("placements", {"id", "survey", "site", "line", "placed_utc_seconds"}, Kept_sql::add_placement);
    return table;
}

void bind_row(Store_statement& statement, const Stored_survey& survey)
{
    const Survey_result& result = survey.result;
    const Start_run_judgement& judgement = result.start_run.judgement;
    statement.bind(1, survey.id)
        .bind(2, survey.site)
        .bind(3, survey.line)
        .bind(4, survey.technician)
        .bind(5, result.when.utc_seconds)
        .bind(6, std::int64_t{result.when.utc_offset_minutes})
        .bind(7, std::int64_t{result.cl})
        .bind(8, std::string_view(start_run_key(result.start_run.state)))
        .bind(9, std::int64_t{judgement.c_high})
        .bind(10, std::int64_t{judgement.c_low})
        .bind(11, std::int64_t{judgement.e_index})
        .bind(12, result.tool_version)
        .bind(13, stored_readings_text(result));
}

void bind_row(Store_statement& statement, const Location_edit& edit)
{
    statement.bind(1, edit.id)
        .bind(2, edit.site)
        .bind(3, edit.line)
        .bind(4, std::int64_t{edit.address})
        .bind(5, edit.place.location)
        .bind(6, edit.place.detector_type)
        .bind(7, edit.place.serial_number)
        .bind(8, edit.place.installed)
        .bind(9, edit.edited_utc_seconds);
}

void bind_row(Store_statement& statement, const Detector_action& action)
{
    statement.bind(1, action.id)
        .bind(2, action.site)
        .bind(3, action.line)
        .bind(4, std::int64_t{action.address})
        .bind(5, action.done_utc_seconds)
        .bind(6, std::string_view(action_key(action.kind)))
        .bind(7, action.note)
        .bind(8, action.survey);
}

void bind_row(Store_statement& statement, const Survey_placement& placement)
{
    statement.bind(1, placement.id)
        .bind(2, placement.survey)
        .bind(3, placement.site)
        .bind(4, placement.line)
        .bind(5, placement.placed_utc_seconds);
}

bool read_row(const Store_statement& row, Stored_survey& survey)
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

bool read_row(const Store_statement& row, Location_edit& edit)
{
    edit.id = row.text(0);
    edit.site = row.text(1);
    edit.line = row.text(2);
    edit.address = static_cast<int>(row.number(3));
    edit.place = {row.text(4), row.text(5), row.text(6), row.text(7)};
    edit.edited_utc_seconds = row.number(8);
    return true;
}

bool read_row(const Store_statement& row, Detector_action& action)
{
    action.id = row.text(0);
    action.site = row.text(1);
    action.line = row.text(2);
    action.address = static_cast<int>(row.number(3));
    action.done_utc_seconds = row.number(4);
    action.kind = action_from_key(row.text(5)).value_or(Detector_action::Kind::cleaned);
    action.note = row.text(6);
    action.survey = row.text(7);
    return true;
}

bool read_row(const Store_statement& row, Survey_placement& placement)
{
    placement.id = row.text(0);
    placement.survey = row.text(1);
    placement.site = row.text(2);
    placement.line = row.text(3);
    placement.placed_utc_seconds = row.number(4);
    return true;
}
