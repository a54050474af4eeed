#include "history/history_schema.h"

#include "history/server_connection.h"
#include "history/stored_readings.h"
#include "survey/surveyed_addresses.h"

#include <iterator>
#include <string>

namespace {

using Statement = Store_statement;

// One step of the schema: its SQL, then what only code can do (moving
// rows into a new shape), then SQL that may only run after it; all in one
// transaction with the version it brings the store to.
struct Migration {
    const char* sql;
    bool (*convert)(Store_connection& connection) = nullptr;
    const char* after = "";
};

bool move_readings_into_surveys(Store_connection& connection);

// Each step brings the schema from its index to the next version. Plain
// SQL that PostgreSQL reads too: a company's server will hold the same.
const Migration migrations[] = {
    // 1: surveys and their readings.
    {"CREATE TABLE surveys ("
     " id TEXT PRIMARY KEY,"
     " site TEXT NOT NULL,"
     " line TEXT NOT NULL,"
     " technician TEXT NOT NULL,"
     " surveyed_utc_seconds BIGINT NOT NULL,"
     " utc_offset_minutes INTEGER NOT NULL,"
     " cl INTEGER NOT NULL,"
     " start_run TEXT NOT NULL,"
     " start_run_c_high INTEGER NOT NULL,"
     " start_run_c_low INTEGER NOT NULL,"
     " start_run_e_index INTEGER NOT NULL,"
     " tool_version TEXT NOT NULL);"
     "CREATE INDEX surveys_by_site ON surveys (site, line, surveyed_utc_seconds);"
     "CREATE TABLE readings ("
     " survey TEXT NOT NULL REFERENCES surveys (id),"
     " address INTEGER NOT NULL CHECK (address BETWEEN 0 AND 31),"
     " present INTEGER NOT NULL,"
     " not_heard INTEGER NOT NULL,"
     " u0 INTEGER NOT NULL, ur INTEGER NOT NULL, urc INTEGER NOT NULL, u INTEGER NOT NULL,"
     " t1 INTEGER NOT NULL, t2 INTEGER NOT NULL,"
     " level INTEGER NOT NULL,"
     " colour INTEGER NOT NULL,"
     " band TEXT NOT NULL,"
     " PRIMARY KEY (survey, address));"},
    // 2: what is known of each detector beside its readings: where it
    // hangs (each edit a new row, the latest counts), what was done to it
    // on a visit, and the site given later to a survey stored without one.
    {"CREATE TABLE locations ("
     " id TEXT PRIMARY KEY,"
     " site TEXT NOT NULL,"
     " line TEXT NOT NULL,"
     " address INTEGER NOT NULL CHECK (address BETWEEN 0 AND 31),"
     " location TEXT NOT NULL,"
     " detector_type TEXT NOT NULL,"
     " serial_number TEXT NOT NULL,"
     " installed TEXT NOT NULL,"
     " edited_utc_seconds BIGINT NOT NULL);"
     "CREATE INDEX locations_by_detector ON locations (site, line, address, edited_utc_seconds);"
     "CREATE TABLE actions ("
     " id TEXT PRIMARY KEY,"
     " site TEXT NOT NULL,"
     " line TEXT NOT NULL,"
     " address INTEGER NOT NULL CHECK (address BETWEEN 0 AND 31),"
     " done_utc_seconds BIGINT NOT NULL,"
     " kind TEXT NOT NULL CHECK (kind IN ('cleaned', 'replaced')),"
     " note TEXT NOT NULL,"
     " survey TEXT NOT NULL);"
     "CREATE INDEX actions_by_detector ON actions (site, line, address, done_utc_seconds);"
     "CREATE TABLE placements ("
     " id TEXT PRIMARY KEY,"
     " survey TEXT NOT NULL REFERENCES surveys (id),"
     " site TEXT NOT NULL,"
     " line TEXT NOT NULL,"
     " placed_utc_seconds BIGINT NOT NULL);"
     "CREATE INDEX placements_by_survey ON placements (survey, placed_utc_seconds);"
     // A survey's site and line: its own until it is placed, then its
     // latest placement's. Two arms, so that a query for a site reaches the
     // surveys through their index.
     "CREATE VIEW placed_surveys AS"
     " SELECT s.*, s.site AS placed_site, s.line AS placed_line FROM surveys s"
     " WHERE NOT EXISTS (SELECT 1 FROM placements p WHERE p.survey = s.id)"
     " UNION ALL"
     " SELECT s.*, p.site AS placed_site, p.line AS placed_line FROM placements p JOIN surveys s ON s.id = p.survey"
     " WHERE p.id = (SELECT q.id FROM placements q WHERE q.survey = p.survey"
     " ORDER BY q.placed_utc_seconds DESC, q.id DESC LIMIT 1);"},
    // 3: a survey's readings in its own row (see stored_readings.h): a
    // survey is one row to add and to read. The index by site holds the
    // identifier too, so that listing sites and counting surveys never
    // reads the long rows. The view names its columns, as a server's view
    // would not take in a column added after it.
    {"ALTER TABLE surveys ADD COLUMN readings TEXT NOT NULL DEFAULT '';"
     "DROP INDEX surveys_by_site;"
     "CREATE INDEX surveys_by_site ON surveys (site, line, surveyed_utc_seconds, id);"
     "DROP VIEW placed_surveys;"
     "CREATE VIEW placed_surveys AS"
     " SELECT s.id, s.surveyed_utc_seconds, s.readings, s.site AS placed_site, s.line AS placed_line"
     " FROM surveys s WHERE NOT EXISTS (SELECT 1 FROM placements p WHERE p.survey = s.id)"
     " UNION ALL"
     " SELECT s.id, s.surveyed_utc_seconds, s.readings, p.site AS placed_site, p.line AS placed_line"
     " FROM placements p JOIN surveys s ON s.id = p.survey"
     " WHERE p.id = (SELECT q.id FROM placements q WHERE q.survey = p.survey"
     " ORDER BY q.placed_utc_seconds DESC, q.id DESC LIMIT 1);",
     move_readings_into_surveys, "DROP TABLE readings;"},
};
static_assert(std::size(migrations) == history_schema_version);

// A reading's columns, in the order `record_at` takes them.
#define KVR27_RECORD_COLUMNS "r.present, r.u0, r.ur, r.urc, r.u, r.t1, r.t2, r.level, r.colour"

// The record in the row's columns from `first` on, as KVR27_RECORD_COLUMNS
// lists them.
KVR27_dust_data record_at(const Statement& row, int first)
{
    KVR27_dust_data record{};
    record.present = row.number(first) != 0;
    record.u0 = static_cast<std::int32_t>(row.number(first + 1));
    record.ur = static_cast<std::int32_t>(row.number(first + 2));
    record.urc = static_cast<std::int32_t>(row.number(first + 3));
    record.u = static_cast<std::int32_t>(row.number(first + 4));
    record.t1 = static_cast<std::int32_t>(row.number(first + 5));
    record.t2 = static_cast<std::int32_t>(row.number(first + 6));
    record.contamination = static_cast<std::int32_t>(row.number(first + 7));
    record.colour = static_cast<std::uint32_t>(row.number(first + 8));
    return record;
}

// Schema 3's step: each survey's rows of the readings table become the
// text in its own row. An address without a row (no tool ever stored one
// so) becomes an absent detector rather than leave the survey unreadable.
bool move_readings_into_surveys(Store_connection& connection)
{
    Statement rows(connection, "SELECT r.survey, r.address, r.not_heard, " KVR27_RECORD_COLUMNS
                               " FROM readings r ORDER BY r.survey, r.address");
    Statement update(connection, "UPDATE surveys SET readings = ? WHERE id = ?");
    std::string survey;
    Survey_result result;
    const auto store_survey = [&]() {
        if (survey.empty())
            return true;
        update.reset();
        return update.bind(1, stored_readings_text(result)).bind(2, survey).step() == Statement::result_done;
    };
    int code = Statement::result_ok;
    while ((code = rows.step()) == Statement::result_row) {
        const std::string id = rows.text(0);
        if (id != survey) {
            if (!store_survey())
                return false;
            survey = id;
            result.records.fill(absent_record());
            result.not_heard.fill(false);
        }
        const std::int64_t address = rows.number(1);
        if (address < 0 || address >= surveyed_addresses)
            continue;
        result.not_heard[static_cast<std::size_t>(address)] = rows.number(2) != 0;
        result.records[static_cast<std::size_t>(address)] = record_at(rows, 3);
    }
    return code == Statement::result_done && store_survey();
}

} // namespace

Store_problem newer_schema_problem(std::int64_t version)
{
    return Store_problem{Store_problem::Kind::newer_schema, "its schema is version " + std::to_string(version) +
                                                                ", this version of the tool knows up to " +
                                                                std::to_string(history_schema_version)};
}

Store_problem bring_schema_up_to_date(Store_connection& opened, std::int64_t version)
{
    while (version < history_schema_version) {
        // The whole step or nothing: the version is written in the same
        // transaction as the tables it describes.
        const bool server = opened.on_server();
        if (!opened.execute(server ? "BEGIN" : "BEGIN IMMEDIATE"))
            return Store_problem{Store_problem::Kind::cannot_open, opened.last_error()};
        const Migration& migration = migrations[version];
        const std::string version_sql = server ? server_version_sql(version + 1)
                                               : "PRAGMA application_id = " + std::to_string(history_application_id) +
                                                     "; PRAGMA user_version = " + std::to_string(version + 1) + ";";
        const bool done = opened.execute(migration.sql) &&
                          (migration.convert == nullptr || migration.convert(opened)) &&
                          opened.execute(migration.after) && opened.execute(version_sql.c_str()) && opened.commit();
        if (!done) {
            std::string reason = opened.last_error();
            opened.execute("ROLLBACK");
            return Store_problem{Store_problem::Kind::cannot_open, "the store could not be brought to schema version " +
                                                                       std::to_string(version + 1) + ": " + reason};
        }
        ++version;
    }
    return {};
}
