// A process killed while it stores leaves every stored survey whole or
// absent, never half: SQLite's journal rolls an unfinished transaction back
// when the store is next opened.
#include "history/history_store.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surveys.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Stores surveys until it is killed.
[[noreturn]] void store_forever(const std::string& path)
{
    // Runs in the forked child, with its own store on the shared file.
    History_store store;
    // _exit skips destructors and exit handlers. Codes 2 (cannot open) and 3 (an add failed) tell
    // the parent that the writer stopped by itself instead of being killed.
    if (store.open(path))
        _exit(2);
    for (int number = 0;; ++number)
        if (store.add(test_support::survey_of_distinct_words("Hala A", 1'790'000'000 + number, number)))
            _exit(3);
}

// Returns the first column of the first row, or an empty text when the statement fails or gives no
// row. That is how foreign_key_check reports that no key is broken.
std::string single_text(sqlite3* database, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
}

TEST(Store_killed, WhileStoringLeavesEverySurveyWholeOrAbsent)
{
    test_support::Scratch_directory scratch;
    const std::string path = (scratch.path() / "store.sqlite").string();
    {
        // Made and closed in its own scope, so the schema exists before any child opens the file.
        History_store made;
        ASSERT_FALSE(made.open(path));
    }
    History_store watcher;
    ASSERT_FALSE(watcher.open(path));
    // 40 rounds, each forking a writer and killing it.
    for (int kill = 0; kill < 40; ++kill) {
        const int stored_before = watcher.survey_count();
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
            store_forever(path);
        // Once the writer is storing (however loaded the machine), a little
        // later, at a different point of a transaction each time.
        for (int wait = 0; wait < 10'000 && watcher.survey_count() <= stored_before; ++wait)
            usleep(1000);
        // Then 0 to 3000 µs more in 300 µs steps, cycling over 11 delays, so the kill lands at
        // different points.
        usleep(static_cast<useconds_t>(300 * (kill % 11)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFSIGNALED tells a kill apart from a child that called _exit.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
    }
    watcher.close();

    History_store store;
    ASSERT_FALSE(store.open(path)) << "the store opens after the kills";
    // Each round waited for at least one new survey, so more than 40 are stored.
    EXPECT_GT(store.survey_count(), 40);
    std::vector<std::string> ids;
    {
        // Lists the ids straight from SQLite, not through the store, so the count below compares
        // two independent readings.
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT id FROM surveys", -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(database);
    }
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(store.survey_count()));
    for (const std::string& id : ids) {
        const std::optional<Stored_survey> read = store.survey(id);
        ASSERT_TRUE(read) << "survey " << id << " does not read whole";
        // A survey cut off mid-transaction would fail to read or hold wrong values; each one must
        // read fully with u equal to its address.
        for (std::size_t address = 0; address < read->result.records.size(); ++address)
            ASSERT_EQ(read->result.records[address].u, static_cast<std::int32_t>(address)) << "survey " << id;
    }
    // Closed first so the raw checks run on the file alone.
    store.close();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    EXPECT_EQ(single_text(database, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(single_text(database, "PRAGMA foreign_key_check"), "");
    sqlite3_close(database);
}

} // namespace
