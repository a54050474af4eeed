#include "history/store_connection.h"
#include "history/store_engines.h"

#include "history/client_libraries.h"

#include <cerrno>
#include <charconv>
#include <chrono>

#include <atomic>
#include <mutex>
#include <unordered_map>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/select.h>
#include <sys/socket.h>
#endif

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

// How long a server may take to answer one call; a front end sets it
// from the settings.
int call_limit_seconds = default_server_call_limit_seconds;

// Set while a front end wants every call on a server to end now (the
// technician stopped a synchronisation, the window closes).
std::atomic<bool> calls_stopped{false};

// Connections given up, each with why: no answer in time, or stopped.
std::mutex abandoned_guard;
std::unordered_map<const pg_conn*, std::string> abandoned;

bool is_abandoned(const pg_conn* connection)
{
    const std::lock_guard<std::mutex> lock(abandoned_guard);
    return abandoned.count(connection) != 0;
}

// Shuts the connection's socket (the server's backend sees it gone and
// ends its work) and fails every later call on it with `why`.
void abandon_connection(pg_conn* connection, std::string why)
{
    {
        const std::lock_guard<std::mutex> lock(abandoned_guard);
        abandoned.emplace(connection, std::move(why));
    }
    if (const int socket = libpq().PQsocket(connection); socket >= 0) {
#ifdef _WIN32
        shutdown(static_cast<SOCKET>(socket), SD_BOTH);
#else
        shutdown(socket, SHUT_RDWR);
#endif
    }
}

// The server's answer to what was just sent, waited for at most the call
// limit: the last result (the one that tells how the call ended), or none
// when the server did not answer in time or the connection failed. A
// server that stops answering (a stopped backend, a lost network, a lock
// held by another) then ends the call instead of holding the tool; the
// connection is given up, as its state is no longer known, and every later
// call on it fails at once.
PGresult* answer_within_limit(pg_conn* connection)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(call_limit_seconds);
    while (libpq().PQisBusy(connection) != 0) {
        if (calls_stopped) {
            abandon_connection(connection, "stopped");
            return nullptr;
        }
        // In slices, so that a stop is seen within a tenth of a second.
        const auto left = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                                   std::chrono::milliseconds(100));
        if (Clock::now() >= deadline) {
            abandon_connection(connection,
                               "the server did not answer within " + std::to_string(call_limit_seconds) + " s");
            return nullptr;
        }
        const int socket = libpq().PQsocket(connection);
        if (socket < 0)
            return nullptr;
        fd_set readable;
        FD_ZERO(&readable);
#ifdef _WIN32
        FD_SET(static_cast<SOCKET>(socket), &readable);
#else
        FD_SET(socket, &readable);
#endif
        timeval wait{static_cast<long>(left.count() / 1000), static_cast<long>((left.count() % 1000) * 1000)};
        if (select(socket + 1, &readable, nullptr, nullptr, &wait) < 0 && errno != EINTR) {
            abandon_connection(connection, "the connection failed while waiting for the server");
            return nullptr;
        }
        if (libpq().PQconsumeInput(connection) == 0)
            return nullptr;
    }
    PGresult* last = nullptr;
    while (PGresult* next = libpq().PQgetResult(connection)) {
        const ExecStatusType status = libpq().PQresultStatus(next);
        libpq().PQclear(last);
        last = next;
        // COPY waits for its rows; the call that sent it goes on from here.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT)
            break;
    }
    return last;
}

// Sends with `send` (one of libpq's PQsend… calls) and waits for the answer
// within the limit.
template <typename Send> PGresult* call_within_limit(pg_conn* connection, Send send)
{
    if (is_abandoned(connection) || libpq().PQstatus(connection) != CONNECTION_OK || send() == 0)
        return nullptr;
    return answer_within_limit(connection);
}

} // namespace

std::string server_last_error(pg_conn* connection)
{
    {
        const std::lock_guard<std::mutex> lock(abandoned_guard);
        if (const auto found = abandoned.find(connection); found != abandoned.end())
            return found->second;
    }
    return trimmed(libpq().PQerrorMessage(connection));
}

void set_server_call_limit(int seconds)
{
    call_limit_seconds = seconds > 0 ? seconds : default_server_call_limit_seconds;
}

int server_call_limit()
{
    return call_limit_seconds;
}

void stop_server_calls(bool stopped)
{
    calls_stopped = stopped;
}

bool server_execute(pg_conn* connection, const char* sql)
{
    PGresult* done = call_within_limit(connection, [&] { return libpq().PQsendQuery(connection, sql); });
    const ExecStatusType status = libpq().PQresultStatus(done);
    libpq().PQclear(done);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

bool server_commit(pg_conn* connection)
{
    PGresult* done = call_within_limit(connection, [&] { return libpq().PQsendQuery(connection, "COMMIT"); });
    const bool committed = done != nullptr && libpq().PQresultStatus(done) == PGRES_COMMAND_OK &&
                           std::string_view(libpq().PQcmdStatus(done)) == "COMMIT";
    libpq().PQclear(done);
    return committed;
}

bool server_copy_in(pg_conn* connection, const char* copy_sql, const std::string& rows)
{
    PGresult* started = call_within_limit(connection, [&] { return libpq().PQsendQuery(connection, copy_sql); });
    const bool copying = libpq().PQresultStatus(started) == PGRES_COPY_IN;
    libpq().PQclear(started);
    if (!copying)
        return false;
    const bool sent = libpq().PQputCopyData(connection, rows.data(), static_cast<int>(rows.size())) == 1;
    if (libpq().PQputCopyEnd(connection, sent ? nullptr : "not sent") != 1)
        return false;
    PGresult* ended = answer_within_limit(connection);
    const bool taken = sent && libpq().PQresultStatus(ended) == PGRES_COMMAND_OK;
    libpq().PQclear(ended);
    return taken;
}

void server_close(pg_conn* connection)
{
    {
        const std::lock_guard<std::mutex> lock(abandoned_guard);
        abandoned.erase(connection);
    }
    libpq().PQfinish(connection);
}

Server_statement::~Server_statement()
{
    libpq().PQclear(rows);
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
        const std::string text = server_sql(sql);
        PGresult* prepared = call_within_limit(
            connection, [&] { return libpq().PQsendPrepare(connection, name.c_str(), text.c_str(), 0, nullptr); });
        const bool done = libpq().PQresultStatus(prepared) == PGRES_COMMAND_OK;
        if (!done)
            failure =
                prepared != nullptr ? trimmed(libpq().PQresultErrorMessage(prepared)) : server_last_error(connection);
        libpq().PQclear(prepared);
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
    libpq().PQclear(rows);
    rows = nullptr;
    next_row = 0;
}

int Server_statement::step()
{
    if (rows == nullptr)
        return run();
    const int result = next_row < libpq().PQntuples(rows) ? store_result::row : store_result::done;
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
    rows = call_within_limit(connection, [&] {
        return prepared_name.empty() ? libpq().PQsendQueryParams(connection, sql_text.c_str(), count, nullptr,
                                                                 pointers.data(), nullptr, nullptr, 0)
                                     : libpq().PQsendQueryPrepared(connection, prepared_name.c_str(), count,
                                                                   pointers.data(), nullptr, nullptr, 0);
    });
    const ExecStatusType status = libpq().PQresultStatus(rows);
    if (status == PGRES_COMMAND_OK)
        return store_result::done;
    if (status == PGRES_TUPLES_OK) {
        next_row = 1;
        return libpq().PQntuples(rows) > 0 ? store_result::row : store_result::done;
    }
    failure = trimmed(rows != nullptr ? libpq().PQresultErrorMessage(rows) : libpq().PQerrorMessage(connection));
    libpq().PQclear(rows);
    rows = nullptr;
    return store_result::error;
}

std::int64_t Server_statement::number(int column) const
{
    return parsed_number(libpq().PQgetvalue(rows, next_row - 1, column),
                         static_cast<std::size_t>(libpq().PQgetlength(rows, next_row - 1, column)));
}

std::string Server_statement::text(int column) const
{
    return std::string(libpq().PQgetvalue(rows, next_row - 1, column),
                       static_cast<std::size_t>(libpq().PQgetlength(rows, next_row - 1, column)));
}

std::int64_t Server_statement::changed_rows() const
{
    const char* text = libpq().PQcmdTuples(rows);
    return parsed_number(text, std::char_traits<char>::length(text));
}

std::string Server_statement::error() const
{
    return failure.empty() ? server_last_error(connection) : failure;
}
