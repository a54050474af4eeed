// The one connection a history store talks through: an SQLite file on
// this computer or a company's PostgreSQL server. The store's statements
// are written once, in SQL both read, with "?" (or "?N") for every value:
// on a server they become "$N" and every value still goes as a bound
// parameter, never as part of the SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

// A statement a store keeps prepared for its frequent work, by its SQL: a
// prepared SQLite statement, or the name it was prepared under on a server.
struct Kept_statement {
    const char* sql = nullptr;
    sqlite3_stmt* lite = nullptr;
    std::string server_name;
};
using Kept_statements = std::vector<Kept_statement>;

struct Store_connection {
    sqlite3* lite = nullptr;
    pg_conn* server = nullptr;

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
    static constexpr int result_ok = 0;     // SQLITE_OK
    static constexpr int result_error = 1;  // SQLITE_ERROR
    static constexpr int result_row = 100;  // SQLITE_ROW
    static constexpr int result_done = 101; // SQLITE_DONE

    Store_statement(Store_connection& connection, const char* sql);
    Store_statement(Store_connection& connection, Kept_statements& kept, const char* sql);
    ~Store_statement();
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
    int run_on_server();

    Store_connection& connection;
    sqlite3_stmt* statement = nullptr;
    int result = result_ok;
    bool owned = true;
    // On a server: the statement's text or prepared name, its values, and
    // the whole result, read row by row.
    std::string server_text;
    std::string server_name;
    std::vector<std::string> values;
    pg_result* rows = nullptr;
    int next_row = 0;
    std::string server_error;
};
