#include "history/server_connection.h"

#include "history/history_schema.h"
#include "history/server_password.h"

#include "history/client_libraries.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

Store_problem problem(Store_problem::Kind kind, std::string reason)
{
    return Store_problem{kind, std::move(reason)};
}

// The table that marks a database as this tool's history and holds the
// version of its schema.
constexpr const char* schema_table = "kvr27dust32_schema";

} // namespace

Store_problem connect_to_server(const std::string& url, const std::string& password, Store_connection& opened)
{
    // The URL first, expanded, without its password: libpq's messages
    // (about a port it cannot read, a host it cannot find) may quote the
    // URL, never the password, which follows as a parameter of its own and
    // overrides, as what follows the URL does.
    const Server_location location = split_server_location(url);
    const std::string& secret = password.empty() ? location.password : password;
    // Nothing waits for ever: the connection within the call limit, each
    // statement and lock wait ended by the server itself a second before
    // the tool gives the call up (server_call_limit), and a dead peer found
    // by keep-alives.
    const int limit = server_call_limit();
    const std::string connect_timeout = std::to_string(limit);
    const std::string server_limit = std::to_string(std::max(1, limit - 1) * 1000);
    const std::string options = "-c statement_timeout=" + server_limit + " -c lock_timeout=" + server_limit;
    std::vector<const char*> keys = {"dbname",          "client_encoding", "application_name", "connect_timeout",
                                     "options",         "keepalives",      "keepalives_idle",  "keepalives_interval",
                                     "keepalives_count"};
    std::vector<const char*> values = {location.without_password.c_str(),
                                       "UTF8",
                                       "kvr27dust32",
                                       connect_timeout.c_str(),
                                       options.c_str(),
                                       "1",
                                       "10",
                                       "5",
                                       "3"};
    if (!secret.empty()) {
        keys.push_back("password");
        values.push_back(secret.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    if (std::string missing; !libpq_loaded(missing))
        return problem(Store_problem::Kind::cannot_open,
                       "PostgreSQL's client library is not installed (" + missing + ")");
    PGconn* server = libpq().PQconnectdbParams(keys.data(), values.data(), 1);
    if (server == nullptr)
        return problem(Store_problem::Kind::cannot_open, "out of memory");
    if (libpq().PQstatus(server) != CONNECTION_OK) {
        const bool wants_password = libpq().PQconnectionNeedsPassword(server) != 0 && secret.empty();
        std::string reason = without_passwords(libpq().PQerrorMessage(server), url, password);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        libpq().PQfinish(server);
        return problem(wants_password ? Store_problem::Kind::needs_password : Store_problem::Kind::cannot_open,
                       std::move(reason));
    }
    // The server's notices ("… does not exist, skipping") are not the
    // technician's business.
    libpq().PQsetNoticeProcessor(
        server, [](void*, const char*) {}, nullptr);
    opened.server = server;
    return {};
}

Store_problem open_store_server(const std::string& url, const std::string& password, Store_connection& opened)
{
    if (Store_problem refused = connect_to_server(url, password, opened))
        return refused;
    // Read, and brought up to date, under the lock each laptop takes for
    // it: a schema half made by another is never taken for a stranger's
    // tables, and two laptops never make it twice.
    if (!lock_server_schema(opened))
        return problem(Store_problem::Kind::cannot_open, opened.last_error());
    std::int64_t version = 0;
    Store_problem refused = server_schema_version(opened, version);
    if (!refused && version > history_schema_version)
        refused = newer_schema_problem(version);
    if (!refused)
        refused = bring_schema_up_to_date(opened, version);
    unlock_server_schema(opened);
    return refused;
}

Store_problem server_schema_version(Store_connection& connection, std::int64_t& version)
{
    Store_statement marked(connection, "SELECT to_regclass(?) IS NOT NULL");
    if (marked.bind(1, std::string_view(schema_table)).step() != Store_statement::result_row)
        return problem(Store_problem::Kind::cannot_open, marked.error());
    if (marked.text(0) == "t") {
        Store_statement held(connection, "SELECT version FROM kvr27dust32_schema");
        if (held.step() != Store_statement::result_row)
            return problem(Store_problem::Kind::cannot_open, held.error());
        version = held.number(0);
        return {};
    }
    Store_statement tables(connection, "SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
    if (tables.step() != Store_statement::result_row)
        return problem(Store_problem::Kind::cannot_open, tables.error());
    if (tables.number(0) != 0)
        return problem(Store_problem::Kind::not_a_store, "the database holds another program's tables");
    version = 0;
    return {};
}

std::string server_version_sql(std::int64_t version)
{
    if (version == 1)
        return "CREATE TABLE kvr27dust32_schema (version INTEGER NOT NULL); "
               "INSERT INTO kvr27dust32_schema VALUES (1);";
    return "UPDATE kvr27dust32_schema SET version = " + std::to_string(version) + ";";
}

// "KV27", as the SQLite files carry it.
bool lock_server_schema(Store_connection& connection)
{
    return connection.execute("SELECT pg_advisory_lock(1264988727)");
}

void unlock_server_schema(Store_connection& connection)
{
    connection.execute("SELECT pg_advisory_unlock(1264988727)");
}

std::string url_without_password(const std::string& url)
{
    return split_server_location(url).shown;
}
