#include "history/store_connection.h"

#include <sqlite3.h>

#if KVR27_POSTGRESQL
#include <libpq-fe.h>
#endif

#include <charconv>
#include <utility>

namespace {

#if KVR27_POSTGRESQL
// A server's message without the line break libpq ends it with.
std::string trimmed(const char* message)
{
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}
#endif

} // namespace

bool names_a_server(std::string_view location)
{
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::string server_sql(const char* sql)
{
    std::string text;
    int next = 1;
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

std::string Store_connection::last_error() const
{
#if KVR27_POSTGRESQL
    if (server != nullptr)
        return trimmed(PQerrorMessage(server));
#endif
    return lite != nullptr ? sqlite3_errmsg(lite) : "the store is not open";
}

bool Store_connection::execute(const char* sql)
{
    if (*sql == '\0')
        return is_open();
#if KVR27_POSTGRESQL
    if (server != nullptr) {
        PGresult* done = PQexec(server, sql);
        const ExecStatusType status = PQresultStatus(done);
        PQclear(done);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
#endif
    return lite != nullptr && sqlite3_exec(lite, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Store_connection::commit()
{
#if KVR27_POSTGRESQL
    if (server != nullptr) {
        // A server answers COMMIT with ROLLBACK when the transaction had
        // already failed.
        PGresult* done = PQexec(server, "COMMIT");
        const bool committed =
            PQresultStatus(done) == PGRES_COMMAND_OK && std::string_view(PQcmdStatus(done)) == "COMMIT";
        PQclear(done);
        return committed;
    }
#endif
    return execute("COMMIT");
}

bool Store_connection::copy_in(const char* copy_sql, const std::string& rows)
{
#if KVR27_POSTGRESQL
    if (server == nullptr)
        return false;
    PGresult* started = PQexec(server, copy_sql);
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying)
        return false;
    const bool sent = PQputCopyData(server, rows.data(), static_cast<int>(rows.size())) == 1;
    if (PQputCopyEnd(server, sent ? nullptr : "not sent") != 1)
        return false;
    bool taken = sent;
    while (PGresult* ended = PQgetResult(server)) {
        taken = taken && PQresultStatus(ended) == PGRES_COMMAND_OK;
        PQclear(ended);
    }
    return taken;
#else
    (void)copy_sql;
    (void)rows;
    return false;
#endif
}

void append_copy_text(std::string& rows, std::string_view value)
{
    for (const char character : value) {
        switch (character) {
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

void Store_connection::close(Kept_statements& kept)
{
    for (const Kept_statement& statement : kept)
        if (statement.lite != nullptr)
            sqlite3_finalize(statement.lite);
    kept.clear();
    if (lite != nullptr)
        sqlite3_close_v2(lite);
    lite = nullptr;
#if KVR27_POSTGRESQL
    if (server != nullptr)
        PQfinish(server);
#endif
    server = nullptr;
}

Store_statement::Store_statement(Store_connection& opened, const char* sql) : connection(opened)
{
    if (connection.server != nullptr) {
        server_text = server_sql(sql);
        return;
    }
    result = sqlite3_prepare_v2(connection.lite, sql, -1, &statement, nullptr);
}

Store_statement::Store_statement(Store_connection& opened, Kept_statements& kept, const char* sql)
    : connection(opened), owned(false)
{
    for (const Kept_statement& known : kept)
        if (known.sql == sql) {
            statement = known.lite;
            server_name = known.server_name;
            return;
        }
#if KVR27_POSTGRESQL
    if (connection.server != nullptr) {
        std::string name = "kvr27_kept_" + std::to_string(kept.size());
        PGresult* prepared = PQprepare(connection.server, name.c_str(), server_sql(sql).c_str(), 0, nullptr);
        const bool done = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        if (!done)
            server_error = trimmed(PQresultErrorMessage(prepared));
        PQclear(prepared);
        if (!done) {
            result = result_error;
            return;
        }
        server_name = name;
        kept.push_back({sql, nullptr, std::move(name)});
        return;
    }
#endif
    result = sqlite3_prepare_v3(connection.lite, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (result == SQLITE_OK)
        kept.push_back({sql, statement, {}});
}

Store_statement::~Store_statement()
{
#if KVR27_POSTGRESQL
    PQclear(rows);
#endif
    if (statement == nullptr)
        return;
    if (owned) {
        sqlite3_finalize(statement);
    } else {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
}

Store_statement& Store_statement::bind(int index, std::string_view text)
{
    if (result != result_ok)
        return *this;
    if (connection.server != nullptr) {
        if (index < 1)
            return *this;
        if (values.size() < static_cast<std::size_t>(index))
            values.resize(static_cast<std::size_t>(index));
        values[static_cast<std::size_t>(index - 1)] = std::string(text);
        return *this;
    }
    result = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Store_statement& Store_statement::bind(int index, std::int64_t number)
{
    if (connection.server != nullptr)
        return bind(index, std::string_view(std::to_string(number)));
    if (result == result_ok)
        result = sqlite3_bind_int64(statement, index, number);
    return *this;
}

void Store_statement::reset()
{
    if (connection.server != nullptr) {
#if KVR27_POSTGRESQL
        PQclear(rows);
#endif
        rows = nullptr;
        next_row = 0;
    } else {
        sqlite3_reset(statement);
    }
    if (result == result_row || result == result_done)
        result = result_ok;
}

int Store_statement::step()
{
    if (result != result_ok && result != result_row)
        return result;
    if (connection.server != nullptr) {
        if (rows == nullptr)
            return result = run_on_server();
#if KVR27_POSTGRESQL
        result = next_row < PQntuples(rows) ? result_row : result_done;
        ++next_row;
#endif
        return result;
    }
    result = sqlite3_step(statement);
    return result;
}

int Store_statement::run_on_server()
{
#if KVR27_POSTGRESQL
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& value : values)
        pointers.push_back(value.c_str());
    const int count = static_cast<int>(values.size());
    rows =
        server_name.empty()
            ? PQexecParams(connection.server, server_text.c_str(), count, nullptr, pointers.data(), nullptr, nullptr, 0)
            : PQexecPrepared(connection.server, server_name.c_str(), count, pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(rows);
    if (status == PGRES_COMMAND_OK)
        return result_done;
    if (status == PGRES_TUPLES_OK) {
        next_row = 1;
        return PQntuples(rows) > 0 ? result_row : result_done;
    }
    server_error = trimmed(rows != nullptr ? PQresultErrorMessage(rows) : PQerrorMessage(connection.server));
    PQclear(rows);
    rows = nullptr;
    return result_error;
#else
    return result_error;
#endif
}

std::int64_t Store_statement::number(int column) const
{
    if (connection.server == nullptr)
        return sqlite3_column_int64(statement, column);
    std::int64_t value = 0;
#if KVR27_POSTGRESQL
    const char* text = PQgetvalue(rows, next_row - 1, column);
    std::from_chars(text, text + PQgetlength(rows, next_row - 1, column), value);
#endif
    return value;
}

std::string Store_statement::text(int column) const
{
    if (connection.server == nullptr) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value),
                                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                                : std::string();
    }
#if KVR27_POSTGRESQL
    return std::string(PQgetvalue(rows, next_row - 1, column),
                       static_cast<std::size_t>(PQgetlength(rows, next_row - 1, column)));
#else
    return {};
#endif
}

std::int64_t Store_statement::changed_rows() const
{
    if (connection.server == nullptr)
        return sqlite3_changes(connection.lite);
    std::int64_t changed = 0;
#if KVR27_POSTGRESQL
    const char* text = PQcmdTuples(rows);
    std::from_chars(text, text + std::char_traits<char>::length(text), changed);
#endif
    return changed;
}

std::string Store_statement::error() const
{
    if (connection.server != nullptr)
        return server_error.empty() ? connection.last_error() : server_error;
    return connection.last_error();
}
