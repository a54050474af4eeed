// A company's PostgreSQL server as a history store: connecting to it and
// reading which schema its database holds. The password comes from where
// libpq looks for it (the URL, PGPASSWORD, the password file) or from the
// technician, asked by a front end when the server wants one.
#pragma once

#include "history/store_connection.h"
#include "history/store_problem.h"

#include <cstdint>
#include <string>

// Connects to the server `url` names ("postgresql://user@host/database",
// with libpq's parameters such as "?sslmode=verify-full"). `password`, when
// not empty, is used instead of one from elsewhere.
Store_problem connect_to_server(const std::string& url, const std::string& password, Store_connection& opened);

// Connects to the server and brings its schema up to date, under the lock
// each laptop takes for it.
Store_problem open_store_server(const std::string& url, const std::string& password, Store_connection& opened);

// The schema version of the server's database: 0 when it holds no table at
// all; not_a_store when it holds tables of something else.
Store_problem server_schema_version(Store_connection& connection, std::int64_t& version);

// The statement that records `version` on a server, in the migration's own
// transaction.
std::string server_version_sql(std::int64_t version);

// Takes the lock under which one laptop at a time reads the server's
// schema version and brings it up to date; the statements in between each
// see what the laptop before it committed. The lock ends with the
// connection too.
bool lock_server_schema(Store_connection& connection);
void unlock_server_schema(Store_connection& connection);

// The URL as a message or the diagnostics may show it: any password in it
// replaced by "***".
std::string url_without_password(const std::string& url);
