// The two engines a history store talks to, each with everything that
// differs between them in one place: SQLite's interface in
// sqlite_engine.cpp, libpq's in postgresql_engine.cpp. Store_connection and
// Store_statement hand every call to one of them; the SQL is the same text
// for both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

// A statement a store keeps prepared for its frequent work: a prepared
// SQLite statement, or the name it was prepared under on a server.
struct Kept_statement {
    sqlite3_stmt* lite = nullptr;
    std::string server_name;
};

// The results of SQLite's interface, which both engines give.
namespace store_result {
constexpr int ok = 0;              // SQLITE_OK
constexpr int error = 1;           // SQLITE_ERROR
constexpr int row = 100;           // SQLITE_ROW
constexpr int done = 101;          // SQLITE_DONE
constexpr int busy = 5;            // SQLITE_BUSY
constexpr int locked = 6;          // SQLITE_LOCKED
constexpr int corrupt = 11;        // SQLITE_CORRUPT
constexpr int not_a_database = 26; // SQLITE_NOTADB
// A code (extended or not) that says another connection holds the file.
inline bool tells_busy(int code)
{
    return (code & 0xFF) == busy || (code & 0xFF) == locked;
}
// A code (extended or not) that says the file's pages are damaged.
inline bool tells_damage(int code)
{
    return (code & 0xFF) == corrupt || (code & 0xFF) == not_a_database;
}
} // namespace store_result

std::string sqlite_last_error(sqlite3* connection);
bool sqlite_execute(sqlite3* connection, const char* sql);
void sqlite_finalize(sqlite3_stmt* statement);
void sqlite_close(sqlite3* connection);

// Every call to a server ends within this limit (seconds): one that finds
// no answer in time fails, and its connection with it. The default, until
// a front end sets the one of its settings.
constexpr int default_server_call_limit_seconds = 30;
void set_server_call_limit(int seconds);
int server_call_limit();
// While true, every call on a server ends at once (within a tenth of a
// second for one waiting), its connection given up: "stopped".
void stop_server_calls(bool stopped);

std::string server_last_error(pg_conn* connection);
bool server_execute(pg_conn* connection, const char* sql);
// A server answers COMMIT with ROLLBACK when the transaction had already
// failed: true only when it committed.
bool server_commit(pg_conn* connection);
bool server_copy_in(pg_conn* connection, const char* copy_sql, const std::string& rows);
void server_close(pg_conn* connection);

// One statement on an SQLite file: its own, finalized at the end, or one
// the store keeps, reset and unbound instead.
class Sqlite_statement {
public:
    explicit Sqlite_statement(sqlite3* opened) : connection(opened) {}
    ~Sqlite_statement();
    Sqlite_statement(const Sqlite_statement&) = delete;
    Sqlite_statement& operator=(const Sqlite_statement&) = delete;

    int prepare(const char* sql);
    int keep(Kept_statement& kept, int index, const char* sql);
    int bind(int index, std::string_view text);
    int bind(int index, std::int64_t number);
    void reset();
    int step();
    std::int64_t number(int column) const;
    std::string text(int column) const;
    std::int64_t changed_rows() const;
    std::string error() const;

private:
    sqlite3* connection;
    sqlite3_stmt* statement = nullptr;
    bool owned = true;
};

// One statement on a server: its text (with "$N") or the name it was
// prepared under, its values, and the whole result, read row by row.
class Server_statement {
public:
    explicit Server_statement(pg_conn* opened) : connection(opened) {}
    ~Server_statement();
    Server_statement(const Server_statement&) = delete;
    Server_statement& operator=(const Server_statement&) = delete;

    int prepare(const char* sql);
    int keep(Kept_statement& kept, int index, const char* sql);
    int bind(int index, std::string_view text);
    int bind(int index, std::int64_t number);
    void reset();
    int step();
    std::int64_t number(int column) const;
    std::string text(int column) const;
    std::int64_t changed_rows() const;
    std::string error() const;

private:
    int run();

    pg_conn* connection;
    std::string sql_text;
    std::string prepared_name;
    std::vector<std::string> values;
    pg_result* rows = nullptr;
    int next_row = 0;
    std::string failure;
};
