#include "history/store_connection.h"
#include "history/store_engines.h"

#include <libpq-fe.h>

#include <charconv>

namespace {

// A server's message without the line break libpq ends it with.
std::string trimmed(const char* message)
{
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::int64_t parsed_number(const char* text, std::size_t length)
{
    std::int64_t value = 0;
    std::from_chars(text, text + length, value);
    return value;
}

} // namespace

std::string server_last_error(pg_conn* connection)
{
    return trimmed(PQerrorMessage(connection));
}

bool server_execute(pg_conn* connection, const char* sql)
{
    PGresult* done = PQexec(connection, sql);
    const ExecStatusType status = PQresultStatus(done);
    PQclear(done);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool server_commit(pg_conn* connection)
{
    PGresult* done = PQexec(connection, "COMMIT");
    const bool committed = PQresultStatus(done) == PGRES_COMMAND_OK && std::string_view(PQcmdStatus(done)) == "COMMIT";
    PQclear(done);
    return committed;
}

bool server_copy_in(pg_conn* connection, const char* copy_sql, const std::string& rows)
{
    PGresult* started = PQexec(connection, copy_sql);
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying)
        return false;
    const bool sent = PQputCopyData(connection, rows.data(), static_cast<int>(rows.size())) == 1;
    if (PQputCopyEnd(connection, sent ? nullptr : "not sent") != 1)
        return false;
    bool taken = sent;
    while (PGresult* ended = PQgetResult(connection)) {
        taken = taken && PQresultStatus(ended) == PGRES_COMMAND_OK;
        PQclear(ended);
    }
    return taken;
}

void server_close(pg_conn* connection)
{
    PQfinish(connection);
}

Server_statement::~Server_statement()
{
    PQclear(rows);
}

int Server_statement::prepare(const char* sql)
{
    sql_text = server_sql(sql);
    return store_result::ok;
}

int Server_statement::keep(Kept_statement& kept, int index, const char* sql)
{
    if (kept.server_name.empty()) {
        std::string name = "kvr27_kept_" + std::to_string(index);
        PGresult* prepared = PQprepare(connection, name.c_str(), server_sql(sql).c_str(), 0, nullptr);
        const bool done = PQresultStatus(prepared) == PGRES_COMMAND_OK;
        if (!done)
            failure = trimmed(PQresultErrorMessage(prepared));
        PQclear(prepared);
        if (!done)
            return store_result::error;
        kept.server_name = std::move(name);
    }
    prepared_name = kept.server_name;
    return store_result::ok;
}

int Server_statement::bind(int index, std::string_view text)
{
    if (index < 1)
        return store_result::ok;
    if (values.size() < static_cast<std::size_t>(index))
        values.resize(static_cast<std::size_t>(index));
    values[static_cast<std::size_t>(index - 1)] = std::string(text);
    return store_result::ok;
}

int Server_statement::bind(int index, std::int64_t number)
{
    return bind(index, std::string_view(std::to_string(number)));
}

void Server_statement::reset()
{
    PQclear(rows);
    rows = nullptr;
    next_row = 0;
}

int Server_statement::step()
{
    if (rows == nullptr)
        return run();
    const int result = next_row < PQntuples(rows) ? store_result::row : store_result::done;
    ++next_row;
    return result;
}

int Server_statement::run()
{
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& value : values)
        pointers.push_back(value.c_str());
    const int count = static_cast<int>(values.size());
    rows = prepared_name.empty()
               ? PQexecParams(connection, sql_text.c_str(), count, nullptr, pointers.data(), nullptr, nullptr, 0)
               : PQexecPrepared(connection, prepared_name.c_str(), count, pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(rows);
    if (status == PGRES_COMMAND_OK)
        return store_result::done;
    if (status == PGRES_TUPLES_OK) {
        next_row = 1;
        return PQntuples(rows) > 0 ? store_result::row : store_result::done;
    }
    failure = trimmed(rows != nullptr ? PQresultErrorMessage(rows) : PQerrorMessage(connection));
    PQclear(rows);
    rows = nullptr;
    return store_result::error;
}

std::int64_t Server_statement::number(int column) const
{
    return parsed_number(PQgetvalue(rows, next_row - 1, column),
                         static_cast<std::size_t>(PQgetlength(rows, next_row - 1, column)));
}

std::string Server_statement::text(int column) const
{
    return std::string(PQgetvalue(rows, next_row - 1, column),
                       static_cast<std::size_t>(PQgetlength(rows, next_row - 1, column)));
}

std::int64_t Server_statement::changed_rows() const
{
    const char* text = PQcmdTuples(rows);
    return parsed_number(text, std::char_traits<char>::length(text));
}

std::string Server_statement::error() const
{
    return failure.empty() ? server_last_error(connection) : failure;
}
