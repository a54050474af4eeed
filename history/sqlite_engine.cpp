/*
 * Carries each statement and connection call of the store to SQLite through the sqlite() table of
 * functions, and returns SQLite's result codes unchanged.
 */
#include "history/store_engines.h"

#include "history/client_libraries.h"

// The store's result codes are SQLite's own, so no code returned here needs translating.
static_assert(store_result::ok == SQLITE_OK && store_result::error == SQLITE_ERROR && store_result::row == SQLITE_ROW &&
              store_result::done == SQLITE_DONE);

std::string sqlite_last_error(sqlite3* connection)
{
    return sqlite().sqlite3_errmsg(connection);
}

bool sqlite_execute(sqlite3* connection, const char* sql)
{
    return sqlite().sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void sqlite_finalize(sqlite3_stmt* statement)
{
    sqlite().sqlite3_finalize(statement);
}

void sqlite_close(sqlite3* connection)
{
    sqlite().sqlite3_close_v2(connection);
}

Sqlite_statement::~Sqlite_statement()
{
    if (statement == nullptr)
        return;
    // A kept statement stays in its Kept_statement for the next user, so it is only reset and its
    // values cleared, leaving no row or binding behind.
    if (owned) {
        sqlite().sqlite3_finalize(statement);
    } else {
        sqlite().sqlite3_reset(statement);
        sqlite().sqlite3_clear_bindings(statement);
    }
}

int Sqlite_statement::prepare(const char* sql)
{
    return sqlite().sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
}

int Sqlite_statement::keep(Kept_statement& kept, int, const char* sql)
{
    owned = false;
    if (kept.lite == nullptr) {
        // Prepared once, on first use, with the persistent hint for reuse, and marked not owned so
        // the destructor never finalizes it; the index plays no part on SQLite.
        const int prepared =
            sqlite().sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept.lite, nullptr);
        if (prepared != SQLITE_OK)
            return prepared;
    }
    statement = kept.lite;
    return SQLITE_OK;
}

int Sqlite_statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the step.
    return sqlite().sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int Sqlite_statement::bind(int index, std::int64_t number)
{
    return sqlite().sqlite3_bind_int64(statement, index, number);
}

void Sqlite_statement::reset()
{
    sqlite().sqlite3_reset(statement);
}

int Sqlite_statement::step()
{
    return sqlite().sqlite3_step(statement);
}

std::int64_t Sqlite_statement::number(int column) const
{
    return sqlite().sqlite3_column_int64(statement, column);
}

std::string Sqlite_statement::text(int column) const
{
    // The text is fetched before its byte count so that the count is of that text; a NULL column
    // gives an empty string.
    const unsigned char* value = sqlite().sqlite3_column_text(statement, column);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value),
                                          static_cast<std::size_t>(sqlite().sqlite3_column_bytes(statement, column)))
                            : std::string();
}

std::int64_t Sqlite_statement::changed_rows() const
{
    // Counts the connection's last completed INSERT, UPDATE or DELETE, not this statement alone.
    return sqlite().sqlite3_changes(connection);
}

std::string Sqlite_statement::error() const
{
    return sqlite_last_error(connection);
}
