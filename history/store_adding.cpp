/*
 * Adds surveys, location edits, detector actions and placements to the history, each only once
 * under its identifier. enter checks a record, inserts it with its table's kept INSERT and, when
 * the row was already held, reads the stored row back to tell identical content from conflicting
 * content. begin_batch, commit_batch and abandon_batch wrap many additions in one transaction;
 * while one is open, each addition on a server runs inside its own savepoint.
 */
#include "history/history_store.h"

#include "history/history_tables.h"

#include <string>
#include <type_traits>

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
Store_problem insert_once(Store_connection& connection, Kept_statements& kept, bool in_batch,
                          const History_table& table, const Row& row, bool& added)
{
    // A server takes a whole transaction back with one failed statement:
    // inside a batch each addition there is whole or absent by itself.
    const bool guarded = in_batch && connection.on_server();
    // The savepoint is released on success and rolled back to on failure, leaving the batch open
    // for the next record.
    if (guarded && !connection.execute("SAVEPOINT kvr27_one"))
        return cannot_store(connection.last_error());
    Statement insert(connection, kept, table.insert_name, table.insert.c_str());
    bind_row(insert, row);
    // A duplicate identifier finishes the statement with no row changed, which is how added tells
    // a new record from a known one.
    if (insert.step() == Statement::result_done) {
        added = insert.changed_rows() > 0;
        if (guarded)
            connection.execute("RELEASE SAVEPOINT kvr27_one");
        return {};
    }
    Store_problem failed = cannot_store(insert.error());
    // A busy or locked file is reported as busy rather than cannot_store.
    if (store_result::tells_busy(insert.code()))
        failed.kind = Store_problem::Kind::busy;
    if (guarded)
        connection.execute("ROLLBACK TO SAVEPOINT kvr27_one");
    return failed;
}

const History_table& table_of(const Stored_survey&)
{
    return surveys_table();
}
const History_table& table_of(const Location_edit&)
{
    return locations_table();
}
const History_table& table_of(const Detector_action&)
{
    return actions_table();
}
const History_table& table_of(const Survey_placement&)
{
    return placements_table();
}

// A value as the message shows it: quoted, control characters as \xNN,
// long ones cut.
std::string shown(const std::string& value)
{
    // Example: a 70-character value shows its first 60 and "…" before the closing quote; a tab
    // shows as \x09.
    constexpr std::size_t longest_shown = 60;
    std::string text = "\"";
    for (std::size_t index = 0; index < value.size() && index < longest_shown; ++index) {
        const auto character = static_cast<unsigned char>(value[index]);
        if (character < 0x20 || character == 0x7F) {
            constexpr char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[character >> 4];
            text += digits[character & 0x0F];
        } else {
            text += static_cast<char>(character);
        }
    }
    return text + (value.size() > longest_shown ? "…\"" : "\"");
}

// "site: stored "Hala A", new "Hala B"" for each column the two rows hold
// otherwise; a survey's readings by their name alone.
std::string differences(const History_table& table, const Row& stored, const Row& incoming, Translate words)
{
    std::string text;
    // Stops at the fewer of the table's columns and the stored row's values; incoming is read at
    // the same indexes.
    for (std::size_t column = 0; column < table.columns.size() && column < stored.size(); ++column) {
        if (stored[column] == incoming[column])
            continue;
        if (!text.empty())
            text += "; ";
        text += table.columns[column];
        // Readings are named but their values are not shown.
        if (table.columns[column] != "readings")
            text += fill(words(QT_TRANSLATE_NOOP("history", ": w historii %1, tu %2")),
                         {shown(stored[column]), shown(incoming[column])});
    }
    return text;
}

} // namespace

template <typename Record> Store_problem History_store::enter(const Record& record, bool* added)
{
    // Checks run in order: an open store, the record's own refusal, the site and line or survey it
    // refers to, and only then the insert; any refusal stores nothing.
    if (!connection.is_open())
        return cannot_store("the store is not open");
    if (std::string refusal = entry_refusal(record, clock(), words); !refusal.empty())
        return {Store_problem::Kind::refused, std::move(refusal)};
    // An edit or action must name a site and line that some placement already holds.
    if constexpr (std::is_same_v<Record, Location_edit> || std::is_same_v<Record, Detector_action>) {
        if (!holds_line(record.site, record.line))
            return {Store_problem::Kind::refused,
                    fill(words(QT_TRANSLATE_NOOP("history", "historia nie ma badania obiektu %1, linii %2")),
                         {shown(record.site), shown(record.line)})};
    }
    if constexpr (std::is_same_v<Record, Survey_placement>) {
        if (!holds_survey(record.survey))
            return {Store_problem::Kind::refused,
                    fill(words(QT_TRANSLATE_NOOP("history", "historia nie ma badania %1")), {record.survey})};
    }
    const History_table& table = table_of(record);
    const Row row = row_of(record);
    bool new_row = false;
    // added is set before the comparison, so a known record reports false even when its content
    // differs.
    if (Store_problem failed = insert_once(connection, kept, in_batch, table, row, new_row))
        return failed;
    if (added != nullptr)
        *added = new_row;
    if (new_row)
        return {};
    // Known already: the same content is no news; other content is said,
    // and what the store holds stays.
    Statement stored(connection, kept, table.select_name, table.select_by_id.c_str());
    Record held;
    // The stored row is read back by identifier; a missing or unreadable row fails as cannot_store
    // with the statement's error.
    if (stored.bind(1, record.id).step() != Statement::result_row || !read_row(stored, held))
        return cannot_store(stored.error());
    const Row held_row = row_of(held);
    // Equal rows are no error. Unequal ones are reported as other_content, listing each differing
    // column, and the held row is kept.
    if (held_row == row)
        return {};
    return {Store_problem::Kind::other_content,
            fill(words(QT_TRANSLATE_NOOP("history", "%1 %2 jest już w historii z inną treścią: %3")),
                 {table.name, record.id, differences(table, held_row, row, words)})};
}

bool History_store::holds_line(std::string_view site, std::string_view line) const
{
    Statement known(connection, kept, Kept_sql::holds_line,
                    "SELECT 1 FROM placed_surveys WHERE placed_site = ?1 AND placed_line = ?2 LIMIT 1");
    return known.bind(1, site).bind(2, line).step() == Statement::result_row;
}

Store_problem History_store::add(const Stored_survey& stored)
{
    return enter(stored, nullptr);
}

Store_problem History_store::add(const Stored_survey& stored, bool& added)
{
    return enter(stored, &added);
}

Store_problem History_store::add(const Location_edit& edit)
{
    return enter(edit, nullptr);
}

Store_problem History_store::add(const Location_edit& edit, bool& added)
{
    return enter(edit, &added);
}

Store_problem History_store::add(const Detector_action& action)
{
    return enter(action, nullptr);
}

Store_problem History_store::add(const Detector_action& action, bool& added)
{
    return enter(action, &added);
}

Store_problem History_store::add(const Survey_placement& placement)
{
    return enter(placement, nullptr);
}

Store_problem History_store::add(const Survey_placement& placement, bool& added)
{
    return enter(placement, &added);
}

Store_problem History_store::begin_batch()
{
    if (!connection.is_open())
        return cannot_store("the store is not open");
    // On SQLite, BEGIN IMMEDIATE takes the write lock at once, so a busy file fails here rather
    // than partway through the batch.
    if (!connection.execute(connection.on_server() ? "BEGIN" : "BEGIN IMMEDIATE"))
        return cannot_store(connection.last_error());
    in_batch = true;
    return {};
}

Store_problem History_store::commit_batch()
{
    if (!connection.is_open())
        return cannot_store("the store is not open");
    // Cleared before committing, so later additions take no savepoints even when the commit fails.
    in_batch = false;
    if (connection.commit())
        return {};
    std::string reason = connection.last_error();
    // The reason is read before the rollback so that ROLLBACK's own outcome does not replace it.
    connection.execute("ROLLBACK");
    return cannot_store(std::move(reason));
}

void History_store::abandon_batch()
{
    // ROLLBACK is sent only when a batch is open; without one, this only clears the flag.
    if (in_batch)
        connection.execute("ROLLBACK");
    in_batch = false;
}
