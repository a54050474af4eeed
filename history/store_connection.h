// The one connection a history store talks through: an SQLite file on
// this computer or a company's PostgreSQL server. The store's statements
// are written once, in SQL both read, with "?" (or "?N") for every value:
// on a server they become "$N" and every value still goes as a bound
// parameter, never as part of the SQL text. What differs between the two
// is in store_engines.h, one place per engine.
#pragma once

#include "history/store_engines.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The statements a store keeps prepared for its frequent work (an import
// of thousands of files, a synchronisation's additions), by name.
enum class Kept_sql {
    add_survey,
    add_location_edit,
    add_action,
    add_placement,
    survey_by_id,
    location_edit_by_id,
    action_by_id,
    placement_by_id,
    holds_survey,
    holds_line,
    count
};
using Kept_statements = std::array<Kept_statement, static_cast<std::size_t>(Kept_sql::count)>;

struct Store_connection {
    sqlite3* lite = nullptr;
    pg_conn* server = nullptr;
    // Set when a statement met a damaged page: what was read since is not
    // the whole history, and the store is damaged.
    bool damage_seen = false;

    bool is_open() const { return lite != nullptr || server != nullptr; }
    bool on_server() const { return server != nullptr; }
    // The last failure in the database's own words.
    std::string last_error() const;
    // Runs SQL without values, several statements at once; true when all ran.
    bool execute(const char* sql);
    // Ends the transaction; false, with the reason in last_error, when it
    // did not reach the database whole.
    bool commit();
    // Sends `rows` (COPY's text format, see copy_text) to a server's
    // "COPY … FROM STDIN"; true when the server took them all.
    bool copy_in(const char* copy_sql, const std::string& rows);
    // Finalizes the kept statements and closes the connection.
    void close(Kept_statements& kept);
};

// Whether `location` names a PostgreSQL server ("postgresql://…" or
// "postgres://…") rather than a file.
bool names_a_server(std::string_view location);

// The SQL with "?" and "?N" turned into a server's "$N". Question marks
// inside quoted literals are left alone.
std::string server_sql(const char* sql);

// `value` as one field of COPY's text format: backslash, tab, line feed
// and carriage return escaped, everything else as it is.
void append_copy_text(std::string& rows, std::string_view value);

// One statement, stepped row by row: finalized however the function that
// made it ends, or one the store keeps prepared, reset and unbound instead.
// Its results are those of SQLite's interface (`result_ok`, `result_row`,
// `result_done`, anything else a failure) on both kinds of database.
class Store_statement {
public:
    static constexpr int result_ok = store_result::ok;
    static constexpr int result_error = store_result::error;
    static constexpr int result_row = store_result::row;
    static constexpr int result_done = store_result::done;

    Store_statement(Store_connection& connection, const char* sql);
    Store_statement(Store_connection& connection, Kept_statements& kept, Kept_sql name, const char* sql);
    Store_statement(const Store_statement&) = delete;
    Store_statement& operator=(const Store_statement&) = delete;

    bool ready() const { return result == result_ok; }
    int code() const { return result; }
    Store_statement& bind(int index, std::string_view text);
    Store_statement& bind(int index, std::int64_t number);
    // Ready to be stepped again with the same values.
    void reset();
    // result_row, result_done or a failure.
    int step();
    std::int64_t number(int column) const;
    std::string text(int column) const;
    // The rows the last INSERT, UPDATE or DELETE changed.
    std::int64_t changed_rows() const;
    std::string error() const;

private:
    // The result, noted on the connection when it tells of damage.
    int noted(int code);

    Store_connection* owner;
    std::variant<Sqlite_statement, Server_statement> engine;
    int result = result_ok;
};
