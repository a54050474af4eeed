/*
 * Finds the PostgreSQL test server through a file whose first line holds the superuser URL, and
 * runs single statements on it through libpq. The file's path comes from KVR27_TEST_SERVER or from
 * a default set at build time, and companion files are looked up in the same directory.
 * fresh_server_database uses that URL to create a database with a unique name and returns the URL
 * pointing at it. store_location hands that URL to the tests that run on the server.
 */
#include "tests/support/test_server.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

namespace test_support {

std::string place_name(Store_place place)
{
    return place == Store_place::file ? "file" : "server";
}

namespace {

// The file CTest's fixture writes, unless the environment names another.
const char* url_file()
{
    // The environment variable takes precedence over the path compiled into the build.
    const char* file = std::getenv("KVR27_TEST_SERVER");
#ifdef KVR27_TEST_SERVER_FILE
    if (file == nullptr)
        file = KVR27_TEST_SERVER_FILE;
#endif
    return file;
}

} // namespace

std::string test_server_file(const std::string& name, std::string& why)
{
    const char* file = url_file();
    if (file == nullptr) {
        why = "no test server in this build";
        return {};
    }
    const std::string url = file;
    // Keeps everything up to and including the last slash or backslash, then appends name. With no
    // separator, find_last_of gives npos, npos + 1 wraps to 0, and name is used alone.
    const std::string path = url.substr(0, url.find_last_of("/\\") + 1) + name;
    if (!std::ifstream(path)) {
        why = "no " + path + " (did postgresql_server_start pass?)";
        return {};
    }
    return path;
}

std::string test_server_url(std::string& why)
{
    const char* file = url_file();
    if (file == nullptr) {
        why = "no test server in this build";
        return {};
    }
    std::ifstream in(file);
    std::string url;
    std::getline(in, url);
    // An unreadable or empty file leaves url empty; why is set, and the empty url is still
    // returned.
    if (url.empty())
        why = std::string("no server's URL in ") + file + " (did postgresql_server_start pass?)";
    return url;
}

std::string run_on_server(const std::string& url, const std::string& sql)
{
    PGconn* server = PQconnectdb(url.c_str());
    std::string reason;
    if (PQstatus(server) != CONNECTION_OK) {
        reason = PQerrorMessage(server);
    } else {
        PGresult* done = PQexec(server, sql.c_str());
        const ExecStatusType status = PQresultStatus(done);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            reason = PQresultErrorMessage(done);
        PQclear(done);
    }
    PQfinish(server);
    return reason;
}

std::string value_on_server(const std::string& url, const std::string& sql)
{
    PGconn* server = PQconnectdb(url.c_str());
    std::string value;
    if (PQstatus(server) == CONNECTION_OK) {
        PGresult* done = PQexec(server, sql.c_str());
        // Any failure (connection, query or no rows) gives an empty string, which cannot be told
        // apart from an empty first value.
        if (PQresultStatus(done) == PGRES_TUPLES_OK && PQntuples(done) > 0)
            value = PQgetvalue(done, 0, 0);
        PQclear(done);
    }
    PQfinish(server);
    return value;
}

std::string fresh_server_database(std::string& why)
{
    const std::string admin = test_server_url(why);
    if (admin.empty())
        return {};
    static std::atomic<int> made{0};
    // The random part keeps separate test processes apart, and the atomic counter keeps calls
    // within one process apart. The name holds only lowercase letters, digits and underscores, so
    // it needs no quoting in CREATE DATABASE.
    const std::string name =
        "kvr27_test_" + std::to_string(std::random_device{}() % 1000000) + "_" + std::to_string(made++);
    if (std::string failed = run_on_server(admin, "CREATE DATABASE " + name); !failed.empty()) {
        why = failed;
        return {};
    }
    return admin.substr(0, admin.rfind('/') + 1) + name;
}

std::string store_location(Store_place place, const std::string& file, std::string& why)
{
    return place == Store_place::file ? file : fresh_server_database(why);
}

} // namespace test_support
