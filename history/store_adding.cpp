#include "history/history_store.h"

#include "history/history_tables.h"
#include "survey/surveyed_addresses.h"

#include <string>

namespace {

using Statement = Store_statement;

Store_problem cannot_store(std::string reason)
{
    return Store_problem{Store_problem::Kind::cannot_store, std::move(reason)};
}

// Runs the table's INSERT, which skips a row the table holds under its
// identifier already. One statement is whole or absent by itself, alone
// as inside an import's batch, where a failed one is taken back without
// the rest of the batch.
template <typename Record>
Store_problem insert_once(Store_connection& connection, Kept_statements& kept, bool in_batch,
                          const History_table& table, const Record& record, bool* added = nullptr)
{
    if (!connection.is_open())
        return cannot_store("the store is not open");
    // A server takes a whole transaction back with one failed statement:
    // inside a batch each addition there is whole or absent by itself.
    const bool guarded = in_batch && connection.on_server();
    if (guarded && !connection.execute("SAVEPOINT kvr27_one"))
        return cannot_store(connection.last_error());
    Statement insert(connection, kept, table.insert_name, table.insert.c_str());
    bind_row(insert, record);
    if (insert.step() == Statement::result_done) {
        if (added != nullptr)
            *added = insert.changed_rows() > 0;
        if (guarded)
            connection.execute("RELEASE SAVEPOINT kvr27_one");
        return {};
    }
    Store_problem failed = cannot_store(insert.error());
    if (guarded)
        connection.execute("ROLLBACK TO SAVEPOINT kvr27_one");
    return failed;
}

bool valid_address(int address)
{
    return address >= 0 && address < surveyed_addresses;
}

} // namespace

Store_problem History_store::add(const Stored_survey& stored)
{
    bool added = false;
    return add(stored, added);
}

Store_problem History_store::add(const Stored_survey& stored, bool& added)
{
    return insert_once(connection, kept, in_batch, surveys_table(), stored, &added);
}

Store_problem History_store::add(const Location_edit& edit)
{
    if (!valid_address(edit.address))
        return cannot_store("no detector has address " + std::to_string(edit.address));
    return insert_once(connection, kept, in_batch, locations_table(), edit);
}

Store_problem History_store::add(const Detector_action& action)
{
    if (!valid_address(action.address))
        return cannot_store("no detector has address " + std::to_string(action.address));
    return insert_once(connection, kept, in_batch, actions_table(), action);
}

Store_problem History_store::add(const Survey_placement& placement)
{
    return insert_once(connection, kept, in_batch, placements_table(), placement);
}

Store_problem History_store::begin_batch()
{
    if (!connection.is_open())
        return cannot_store("the store is not open");
    if (!connection.execute(connection.on_server() ? "BEGIN" : "BEGIN IMMEDIATE"))
        return cannot_store(connection.last_error());
    in_batch = true;
    return {};
}

Store_problem History_store::commit_batch()
{
    if (!connection.is_open())
        return cannot_store("the store is not open");
    in_batch = false;
    if (connection.commit())
        return {};
    std::string reason = connection.last_error();
    connection.execute("ROLLBACK");
    return cannot_store(std::move(reason));
}

void History_store::abandon_batch()
{
    if (in_batch)
        connection.execute("ROLLBACK");
    in_batch = false;
}
