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
    // The statements that add a row and read one by its identifier are
    // kept prepared under these names.
    Kept_sql insert_name;
    Kept_sql select_name;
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

// A record as its table's row: one text per column, in the table's order,
// numbers in decimal. Bound as it is to the table's INSERT, compared with
// the row a store holds, sent to a server as it is.
using Row = std::vector<std::string>;
Row row_of(const Stored_survey& survey);
Row row_of(const Location_edit& edit);
Row row_of(const Detector_action& action);
Row row_of(const Survey_placement& placement);

// The row bound from value 1 on.
void bind_row(Store_statement& statement, const Row& row);

// The record in a row read with its table's columns, from column 0 on.
// False when the row does not read as one (a survey's readings that do
// not hold every address).
bool read_row(const Store_statement& row, Stored_survey& survey);
bool read_row(const Store_statement& row, Location_edit& edit);
bool read_row(const Store_statement& row, Detector_action& action);
bool read_row(const Store_statement& row, Survey_placement& placement);
// The same from a row's texts (a row as a server sends it), numbers read
// as a server's are; false too when the row has not the table's columns.
bool read_row(const Row& row, Stored_survey& survey);
bool read_row(const Row& row, Location_edit& edit);
bool read_row(const Row& row, Detector_action& action);
bool read_row(const Row& row, Survey_placement& placement);
