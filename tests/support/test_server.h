// The PostgreSQL server the history tests run against (started by CTest's
// fixture, tests/support/postgresql-server.sh): each test gets a database
// of its own on it.
#pragma once

#include <string>

namespace test_support {

// Where the tests meet a server: "file" for the SQLite store, "server" for
// PostgreSQL. Parameters of the tests that run on both.
enum class Store_place { file, server };
std::string place_name(Store_place place);

// The superuser's URL of the test server, or empty (with `why` set) when
// none was started.
std::string test_server_url(std::string& why);

// A file the fixture wrote beside the server's URL (root.crt, the root
// that signed the server's certificate; other-root.crt, one that did not).
std::string test_server_file(const std::string& name, std::string& why);

// A new empty database on the test server; its URL, or empty with `why`.
std::string fresh_server_database(std::string& why);

// Where a test at `place` opens its store: the path `file`, or a new
// database on the test server. Empty, with `why`, when there is no server.
std::string store_location(Store_place place, const std::string& file, std::string& why);

// Runs SQL on the server at `url`; empty when it ran, else the reason.
std::string run_on_server(const std::string& url, const std::string& sql);
// The first value the query gives, or empty.
std::string value_on_server(const std::string& url, const std::string& sql);

} // namespace test_support
