// The history's schema: the steps that bring a store, file or server, from
// any earlier version to the one this version writes, each whole or not at
// all.
#pragma once

#include "history/store_connection.h"
#include "history/store_problem.h"

#include <cstdint>

// The schema this version writes; older ones are brought up to it.
constexpr int history_schema_version = 3;

// Marks an SQLite file as this tool's history ("KV27"), so that another
// SQLite file is never taken for one and changed.
constexpr int history_application_id = 0x4B563237;

// Brings the schema of an open store from `version` to the current one,
// one transaction per step.
Store_problem bring_schema_up_to_date(Store_connection& opened, std::int64_t version);

// The problem of a store written by a newer version of the tool.
Store_problem newer_schema_problem(std::int64_t version);
