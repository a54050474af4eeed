// Each table of the history, described once: its name, its columns in the
// order every statement names them, and how its record maps onto a row
// and back. The store's additions and reads and the synchronisation's
// exchange are made from these; the migrations keep the SQL each schema
// version was made with, and a test holds the two alike.
#pragma once

#include "history/history_records.h"
#include "history/store_connection.h"

#include <string>
#include <string_view>
#include <vector>

struct History_table {
    std::string name;
    std::vector<std::string> columns; // "id" first
    // The statement that adds a row is kept prepared under this name.
    Kept_sql insert_name;
    // Made from the columns: "id, site, …"; the INSERT that adds a row
    // once, by its identifier ("ON CONFLICT (id) DO NOTHING", which a server
    // reads too); the SELECT of one row by its identifier.
    std::string column_list;
    std::string insert;
    std::string select_by_id;

    // The column list with each column prefixed by `alias` and a dot.
    std::string columns_of(std::string_view alias) const;
};

const History_table& surveys_table();
const History_table& locations_table();
const History_table& actions_table();
const History_table& placements_table();

// A record bound as its table's row, from value 1 on, in the table's order.
void bind_row(Store_statement& statement, const Stored_survey& survey);
void bind_row(Store_statement& statement, const Location_edit& edit);
void bind_row(Store_statement& statement, const Detector_action& action);
void bind_row(Store_statement& statement, const Survey_placement& placement);

// The record in a row read with its table's columns, from column 0 on.
// False when the row does not read as one (a survey's readings that do
// not hold every address).
bool read_row(const Store_statement& row, Stored_survey& survey);
bool read_row(const Store_statement& row, Location_edit& edit);
bool read_row(const Store_statement& row, Detector_action& action);
bool read_row(const Store_statement& row, Survey_placement& placement);
