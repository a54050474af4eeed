/*
 * The read side of History_store: each method runs one SQL query on the open connection and copies
 * its rows into strings, counts or records. A closed connection is never an error here, and every
 * method then returns an empty list, zero or no value. Where surveys are placed comes from the
 * placed_surveys view by placed_site and placed_line, while location edits, actions and placements
 * are read whole through their table descriptions and read_row. Lists of surveys and records are
 * ordered by their time column and then by id, so rows with equal times keep a stable order.
 */
#include "history/history_store.h"

#include "history/history_tables.h"
#include "history/stored_readings.h"
#include "survey/surveyed_addresses.h"

#include <string>

namespace {

using Statement = Store_statement;

// The rows of a table, every column, picked and ordered as `rest` says.
std::string whole_rows(const History_table& table, const char* rest)
{
    // For example, whole_rows(placements_table(), "WHERE survey = ?") gives "SELECT " +
    // column_list + " FROM " + name + " WHERE survey = ?", with the columns in the table's own
    // order.
    return "SELECT " + table.column_list + " FROM " + table.name + " " + rest;
}

// Each record the statement yields, in its order.
template <typename Record> std::vector<Record> records_of(Statement& statement)
{
    // A row that read_row rejects is dropped without a word, so the list may be shorter than the
    // rows the query matched; stepping stops at the first result that is not a row, whether an
    // error or the end.
    std::vector<Record> records;
    while (statement.step() == Statement::result_row) {
        Record record;
        if (read_row(statement, record))
            records.push_back(std::move(record));
    }
    return records;
}

} // namespace

bool History_store::holds_survey(std::string_view id) const
{
    if (!connection.is_open())
        return false;
    // Only whether a row exists matters; SELECT 1 reads nothing of the survey.
    Statement known(connection, kept, Kept_sql::holds_survey, "SELECT 1 FROM surveys WHERE id = ?");
    return known.bind(1, id).step() == Statement::result_row;
}

int History_store::survey_count() const
{
    if (!connection.is_open())
        return 0;
    Statement count(connection, "SELECT count(*) FROM surveys");
    // A failed step reads as zero surveys, the same as an empty store.
    return count.step() == Statement::result_row ? static_cast<int>(count.number(0)) : 0;
}

std::optional<Stored_survey> History_store::survey(std::string_view id) const
{
    if (!connection.is_open())
        return std::nullopt;
    Statement survey(connection, surveys_table().select_by_id.c_str());
    Stored_survey stored;
    // An absent id and a row that read_row cannot read both give no value, so a caller cannot tell
    // the two apart.
    if (survey.bind(1, id).step() != Statement::result_row || !read_row(survey, stored))
        return std::nullopt;
    return stored;
}

std::vector<std::string> History_store::sites() const
{
    std::vector<std::string> names;
    if (!connection.is_open())
        return names;
    // A site is one the store holds a survey of: a location or an action
    // left of a site whose surveys were all placed elsewhere makes none.
    // The sites of the surveys' own come from the index by site, each kept
    // at its first survey that was never placed (not every survey checked,
    // as the view would); then the sites of the latest placements, few.
    Statement statement(connection,
                        "SELECT c.site FROM (SELECT DISTINCT site FROM surveys WHERE site <> '') c"
                        " WHERE EXISTS (SELECT 1 FROM surveys s WHERE s.site = c.site"
                        " AND NOT EXISTS (SELECT 1 FROM placements p WHERE p.survey = s.id))"
                        " UNION"
                        " SELECT p.site FROM placements p JOIN surveys s ON s.id = p.survey"
                        " WHERE p.site <> '' AND p.id = (SELECT q.id FROM placements q WHERE q.survey = p.survey"
                        " ORDER BY q.placed_utc_seconds DESC, q.id DESC LIMIT 1)"
                        " ORDER BY 1");
    // The UNION drops a site that turns up in both halves, and the final ORDER BY 1 sorts the
    // combined list by name; the comparisons against '' keep surveys without a site out of it.
    while (statement.step() == Statement::result_row)
        names.push_back(statement.text(0));
    return names;
}

std::vector<std::string> History_store::lines(std::string_view site) const
{
    std::vector<std::string> names;
    if (!connection.is_open())
        return names;
    Statement statement(connection,
                        "SELECT DISTINCT placed_line FROM placed_surveys WHERE placed_site = ?1 ORDER BY 1");
    statement.bind(1, site);
    // DISTINCT gives each line once, however many surveys it holds.
    while (statement.step() == Statement::result_row)
        names.push_back(statement.text(0));
    return names;
}

int History_store::survey_count(std::string_view site, std::string_view line) const
{
    if (!connection.is_open())
        return 0;
    Statement statement(connection, "SELECT count(*) FROM placed_surveys WHERE placed_site = ? AND placed_line = ?");
    if (statement.bind(1, site).bind(2, line).step() != Statement::result_row)
        return 0;
    return static_cast<int>(statement.number(0));
}

std::vector<std::string> History_store::survey_ids(std::string_view site) const
{
    std::vector<std::string> ids;
    if (!connection.is_open())
        return ids;
    Statement statement(connection, "SELECT id FROM placed_surveys WHERE placed_site = ? "
                                    "ORDER BY surveyed_utc_seconds, id");
    statement.bind(1, site);
    while (statement.step() == Statement::result_row)
        ids.push_back(statement.text(0));
    return ids;
}

std::vector<Line_reading> History_store::readings(std::string_view site, std::string_view line) const
{
    std::vector<Line_reading> rows;
    if (!connection.is_open())
        return rows;
    Statement statement(connection, "SELECT id, surveyed_utc_seconds, readings FROM placed_surveys "
                                    "WHERE placed_site = ? AND placed_line = ? ORDER BY surveyed_utc_seconds, id");
    statement.bind(1, site).bind(2, line);
    // One Survey_result is reused for every row: read_stored_readings fills it before its records
    // are copied out, and a row it rejects is skipped before any copy.
    Survey_result result;
    while (statement.step() == Statement::result_row) {
        // A row that does not read is left out rather than shown as
        // detectors that were not there.
        if (!read_stored_readings(statement.text(2), result))
            continue;
        const std::string id = statement.text(0);
        const std::int64_t utc_seconds = statement.number(1);
        // Each readable survey becomes surveyed_addresses rows, one per address counting from 0,
        // all with the survey's id and time; three readable surveys give three times
        // surveyed_addresses rows, in survey order and then address order.
        for (int address = 0; address < surveyed_addresses; ++address)
            rows.push_back({id, utc_seconds, address, result.records[static_cast<std::size_t>(address)]});
    }
    return rows;
}

std::vector<Location_edit> History_store::location_edits(std::string_view site, std::string_view line) const
{
    if (!connection.is_open())
        return {};
    // Built once, on the first call, and kept for the rest of the run; only the SQL text is kept,
    // and the statement is prepared anew on each call.
    static const std::string sql =
        whole_rows(locations_table(), "WHERE site = ? AND line = ? ORDER BY edited_utc_seconds, id");
    Statement statement(connection, sql.c_str());
    statement.bind(1, site).bind(2, line);
    return records_of<Location_edit>(statement);
}

std::vector<Detector_action> History_store::actions(std::string_view site, std::string_view line) const
{
    if (!connection.is_open())
        return {};
    static const std::string sql =
        whole_rows(actions_table(), "WHERE site = ? AND line = ? ORDER BY done_utc_seconds, id");
    Statement statement(connection, sql.c_str());
    statement.bind(1, site).bind(2, line);
    return records_of<Detector_action>(statement);
}

std::vector<Survey_placement> History_store::placements(std::string_view survey) const
{
    if (!connection.is_open())
        return {};
    static const std::string sql = whole_rows(placements_table(), "WHERE survey = ? ORDER BY placed_utc_seconds, id");
    Statement statement(connection, sql.c_str());
    statement.bind(1, survey);
    return records_of<Survey_placement>(statement);
}

std::vector<std::string> History_store::unplaced_survey_ids() const
{
    std::vector<std::string> ids;
    if (!connection.is_open())
        return ids;
    // A survey whose placed_site is empty is one the view places at no site; such surveys are
    // listed here oldest first.
    Statement statement(connection, "SELECT id FROM placed_surveys WHERE placed_site = '' "
                                    "ORDER BY surveyed_utc_seconds, id");
    while (statement.step() == Statement::result_row)
        ids.push_back(statement.text(0));
    return ids;
}
