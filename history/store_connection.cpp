/*
 * Routes the store's connection and statement calls to SQLite or a server. Each Store_statement
 * holds a variant of the two engine statements, chosen by which pointer of the connection is set,
 * and forwards every call to it. The statement keeps its latest result, so once a call fails, the
 * binds and steps after it are skipped and step returns that failure. Helpers here also renumber
 * the shared SQL's marks for a server and write COPY text fields.
 */
#include "history/store_connection.h"

#include <utility>

namespace {

using Engine_statement = std::variant<Sqlite_statement, Server_statement>;

// A statement of the connection's engine, made in place.
Engine_statement statement_for(const Store_connection& connection)
{
    // A connection with a server pointer gets a server statement; any other gets an SQLite one.
    if (connection.server != nullptr)
        return Engine_statement(std::in_place_type<Server_statement>, connection.server);
    return Engine_statement(std::in_place_type<Sqlite_statement>, connection.lite);
}

} // namespace

bool names_a_server(std::string_view location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::string server_sql(const char* sql)
{
    std::string text;
    int next = 1;
    // quote holds the opening quote character while inside a literal; a doubled quote closes and
    // reopens it, so "'it''s?'" stays whole.
    char quote = 0;
    for (const char* at = sql; *at != '\0'; ++at) {
        const char character = *at;
        if (quote != 0) {
            if (character == quote)
                quote = 0;
            text += character;
        } else if (character == '\'' || character == '"') {
            quote = character;
            text += character;
        } else if (character == '?') {
            text += '$';
            // Example: "a = ? AND b = ?" gives "$1" and "$2"; "?2" keeps its own number as "$2".
            if (at[1] >= '0' && at[1] <= '9') {
                while (at[1] >= '0' && at[1] <= '9')
                    text += *++at;
            } else {
                text += std::to_string(next++);
            }
        } else {
            text += character;
        }
    }
    return text;
}

void append_copy_text(std::string& rows, std::string_view value)
{
    for (const char character : value) {
        switch (character) {
        // Example: a tab becomes a backslash followed by "t", so a field never holds COPY's column
        // or row separator.
        case '\\':
            rows += "\\\\";
            break;
        case '\t':
            rows += "\\t";
            break;
        case '\n':
            rows += "\\n";
            break;
        case '\r':
            rows += "\\r";
            break;
        default:
            rows += character;
        }
    }
}

std::string Store_connection::last_error() const
{
    if (server != nullptr)
        return server_last_error(server);
    return lite != nullptr ? sqlite_last_error(lite) : "the store is not open";
}

bool Store_connection::execute(const char* sql)
{
    // An empty statement runs nothing and succeeds exactly when a connection is open.
    if (*sql == '\0')
        return is_open();
    if (server != nullptr)
        return server_execute(server, sql);
    return lite != nullptr && sqlite_execute(lite, sql);
}

bool Store_connection::commit()
{
    if (server != nullptr)
        return server_commit(server);
    return execute("COMMIT");
}

bool Store_connection::copy_in(const char* copy_sql, const std::string& rows)
{
    // An SQLite store has no COPY, so this is false there.
    return server != nullptr && server_copy_in(server, copy_sql, rows);
}

void Store_connection::close(Kept_statements& kept)
{
    // A kept SQLite statement is finalized with its connection; a server
    // forgets its prepared ones when the connection ends.
    for (Kept_statement& statement : kept) {
        if (statement.lite != nullptr)
            sqlite_finalize(statement.lite);
        // Clearing the server names too makes a reopened connection prepare each kept statement
        // afresh.
        statement = {};
    }
    if (lite != nullptr)
        sqlite_close(lite);
    lite = nullptr;
    if (server != nullptr)
        server_close(server);
    server = nullptr;
    damage_seen = false;
}

Store_statement::Store_statement(Store_connection& connection, const char* sql)
    : owner(&connection), engine(statement_for(connection))
{
    result = noted(std::visit([&](auto& statement) { return statement.prepare(sql); }, engine));
}

Store_statement::Store_statement(Store_connection& connection, Kept_statements& kept, Kept_sql name, const char* sql)
    : owner(&connection), engine(statement_for(connection))
{
    const auto index = static_cast<std::size_t>(name);
    result = noted(
        std::visit([&](auto& statement) { return statement.keep(kept[index], static_cast<int>(index), sql); }, engine));
}

int Store_statement::noted(int code)
{
    // Only SQLite codes are checked for damage.
    if (owner->lite != nullptr && store_result::tells_damage(code))
        owner->damage_seen = true;
    return code;
}

Store_statement& Store_statement::bind(int index, std::string_view text)
{
    // Once the prepare or a bind has failed, later binds are skipped, so the first failure stays
    // in result for step to return.
    if (result == result_ok)
        result = std::visit([&](auto& statement) { return statement.bind(index, text); }, engine);
    return *this;
}

Store_statement& Store_statement::bind(int index, std::int64_t number)
{
    if (result == result_ok)
        result = std::visit([&](auto& statement) { return statement.bind(index, number); }, engine);
    return *this;
}

void Store_statement::reset()
{
    std::visit([](auto& statement) { statement.reset(); }, engine);
    // A failure is kept through reset; only a row or done result returns to ok.
    if (result == result_row || result == result_done)
        result = result_ok;
}

int Store_statement::step()
{
    // After result_done, or any failure, step returns the same code without running the statement
    // again until reset.
    if (result != result_ok && result != result_row)
        return result;
    result = noted(std::visit([](auto& statement) { return statement.step(); }, engine));
    return result;
}

std::int64_t Store_statement::number(int column) const
{
    return std::visit([&](const auto& statement) { return statement.number(column); }, engine);
}

std::string Store_statement::text(int column) const
{
    return std::visit([&](const auto& statement) { return statement.text(column); }, engine);
}

std::int64_t Store_statement::changed_rows() const
{
    return std::visit([](const auto& statement) { return statement.changed_rows(); }, engine);
}

std::string Store_statement::error() const
{
    return std::visit([](const auto& statement) { return statement.error(); }, engine);
}
