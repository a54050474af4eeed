// The history store on a real SQLite file: what goes in comes back whole,
// a survey is stored once, and a file that is not a usable store is left
// as it was and said why.
#include "history/history_store.h"
#include "history/history_tables.h"
#include "history/store_file.h"
#include "history/stored_readings.h"
#include "history/survey_id.h"
#include "survey/colours.h"
#include "tests/support/rated_record.h"
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surveys.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using Kind = Store_problem::Kind;

using test_support::rated_record;

// Fills the fields that the helper leaves at their defaults, so that the round trip covers each
// column: technician, cl, the start-run judgement, a record with an erased calibration at 9, and
// address 20 not heard.
Stored_survey survey_of(const std::string& site, std::int64_t utc_seconds, int level_at_4)
{
    // U0 100, UR 1000 at 4: the level is (U - U0) / 9 percent.
    Stored_survey stored = test_support::survey_at_level(site, utc_seconds, 4, level_at_4);
    stored.technician = "Jan Kowalski";
    Survey_result& result = stored.result;
    result.cl = 4;
    result.start_run.state = Start_run_outcome::State::passed;
    result.start_run.judgement.c_high = 1023;
    result.start_run.judgement.c_low = 150;
    result.start_run.judgement.e_index = 2;
    result.records[9] = rated_record(0xFFFF, 0xFFFF, 0xFFFF, 140); // erased calibration: no level
    result.not_heard[20] = true;
    return stored;
}

class Store : public ::testing::Test {
protected:
    test_support::Scratch_directory scratch;
    // A subfolder that does not exist yet, so open() has to create it.
    std::string path = (scratch.path() / "historia" / "kvr27dust32.sqlite").string();
};

// The same store on a file and on a company's server.
class Either_store : public ::testing::TestWithParam<test_support::Store_place> {
protected:
    void SetUp() override
    {
        std::string why;
        // The same mapping of place to path as in the history tests; an empty result carries its
        // reason.
        path = test_support::store_location(GetParam(), path, why);
        ASSERT_FALSE(path.empty()) << why;
    }

    test_support::Scratch_directory scratch;
    std::string path = (scratch.path() / "historia" / "kvr27dust32.sqlite").string();
};

INSTANTIATE_TEST_SUITE_P(Stores, Either_store, ::testing::Values(KVR27_STORE_PLACES),
                         [](const auto& place) { return test_support::place_name(place.param); });

TEST_P(Either_store, KeepsEverySurveyWholeAndEachOnce)
{
    History_store store;
    ASSERT_FALSE(store.open(path)) << "the folder is made too";
    const Stored_survey stored = survey_of("Hala A", 1'790'000'000, 20);
    // The second add of the same survey must report no problem and leave one survey stored.
    ASSERT_FALSE(store.add(stored));
    ASSERT_FALSE(store.add(stored)) << "the same survey again is no fault";
    EXPECT_EQ(store.survey_count(), 1);

    store.close();
    // Reopening makes the reads below come from storage, not from anything the open store still
    // holds.
    ASSERT_FALSE(store.open(path)) << "an existing store opens again";
    const std::optional<Stored_survey> back = store.survey(stored.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->site, "Hala A");
    EXPECT_EQ(back->line, "linia 1");
    EXPECT_EQ(back->technician, "Jan Kowalski");
    EXPECT_EQ(back->result.when.utc_seconds, 1'790'000'000);
    // The offset, the tool version and the line come from the shared helper, not from survey_of.
    EXPECT_EQ(back->result.when.utc_offset_minutes, 60);
    EXPECT_EQ(back->result.cl, 4);
    EXPECT_EQ(back->result.start_run.state, Start_run_outcome::State::passed);
    EXPECT_EQ(back->result.start_run.judgement.c_low, 150);
    EXPECT_EQ(back->result.start_run.judgement.e_index, 2);
    EXPECT_EQ(back->result.tool_version, "4.0");
    EXPECT_EQ(back->result.not_heard, stored.result.not_heard);
    for (std::size_t address = 0; address < stored.result.records.size(); ++address) {
        const KVR27_dust_data& want = stored.result.records[address];
        const KVR27_dust_data& got = back->result.records[address];
        // std::tie compares all nine fields at once; the address in the message names the record
        // that differs.
        EXPECT_EQ(std::tie(got.present, got.u0, got.ur, got.urc, got.u, got.t1, got.t2, got.contamination, got.colour),
                  std::tie(want.present, want.u0, want.ur, want.urc, want.u, want.t1, want.t2, want.contamination,
                           want.colour))
            << address;
    }
    // An identifier never stored gives an empty optional.
    EXPECT_FALSE(store.survey(new_survey_id()));
}

// Everything enters through one door: what the tool would never write is
// refused with its reason, a known identifier with other content is said
// and the stored record stays, and an action, a location or a placement
// needs the line or survey it belongs to.
TEST_P(Either_store, ItsDoorRefusesWhatTheToolNeverWritesAndKeepsWhatItHolds)
{
    History_store store;
    ASSERT_FALSE(store.open(path));
    const Stored_survey stored = survey_of("Hala A", 1'790'000'000, 20);
    ASSERT_FALSE(store.add(stored));

    Stored_survey capitals = stored;
    // An uppercase id is refused by add, although is_survey_id accepts uppercase in the last test.
    for (char& character : capitals.id)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    // Refused while the store's clock puts this time in the future; accepted at the end once the
    // clock is moved.
    Stored_survey wrong_clock = survey_of("Hala A", 1'924'992'000, 20); // 2031
    // The readings give 77 % at 4 but the record claims 5 %, so the record contradicts itself and
    // is refused.
    Stored_survey bent = survey_of("Hala A", 1'790'000'000, 77);
    bent.result.records[4].contamination = 5;
    for (const Stored_survey* refused : {&capitals, &wrong_clock, &bent}) {
        const Store_problem problem = store.add(*refused);
        EXPECT_EQ(problem.kind, Kind::refused) << problem.reason;
        EXPECT_FALSE(problem.reason.empty());
    }

    // Same id as the stored survey, but a different site, technician and time. The problem names
    // the table, each differing column and, for the site, both values. `added` reports that
    // nothing was written.
    Stored_survey other = stored;
    other.site = "Hala B";
    other.technician = "Anna Nowak";
    other.result.when.utc_seconds -= 86'400;
    bool added = true;
    const Store_problem differs = store.add(other, added);
    EXPECT_EQ(differs.kind, Kind::other_content);
    EXPECT_FALSE(added);
    for (const char* said :
         {"surveys", "site: w historii \"Hala A\", tu \"Hala B\"", "technician", "surveyed_utc_seconds"})
        EXPECT_NE(differs.reason.find(said), std::string::npos) << said << " in " << differs.reason;
    EXPECT_EQ(differs.reason.find("readings"), std::string::npos) << "the readings are alike";
    ASSERT_TRUE(store.survey(stored.id));
    EXPECT_EQ(store.survey(stored.id)->site, "Hala A") << "what the store holds stays";
    EXPECT_EQ(store.survey_count(), 1);

    Detector_action phantom;
    phantom.id = new_survey_id();
    phantom.site = "Hala Z";
    phantom.address = 4;
    phantom.done_utc_seconds = 1'790'000'000;
    // An action for a site with no survey is refused, so sites() gains no site from it.
    EXPECT_EQ(store.add(phantom).kind, Kind::refused) << "no survey of that site's line: no phantom site";
    EXPECT_TRUE(store.sites() == std::vector<std::string>{"Hala A"});
    Detector_action cleaned = phantom;
    cleaned.site = "Hala A";
    EXPECT_FALSE(store.add(cleaned));
    EXPECT_FALSE(store.add(cleaned)) << "the same action again is no fault";
    // The same action id with a different note is a conflict, not a duplicate.
    cleaned.note = "inna notatka";
    EXPECT_EQ(store.add(cleaned).kind, Kind::other_content);

    Survey_placement nowhere;
    nowhere.id = new_survey_id();
    nowhere.survey = new_survey_id();
    nowhere.site = "Hala C";
    nowhere.placed_utc_seconds = 1'790'000'000;
    EXPECT_EQ(store.add(nowhere).kind, Kind::refused) << "no such survey";

    // The clock the door reads is the store's: the same survey is taken
    // by a store whose clock is in 2031.
    store.clock = [] { return std::int64_t{1'924'992'000}; };
    EXPECT_FALSE(store.add(wrong_clock));
}

TEST_P(Either_store, GivesEachDetectorsLevelsInTheOrderOfTheSurveys)
{
    History_store store;
    ASSERT_FALSE(store.open(path));
    const std::int64_t day = 86'400;
    // Added out of time order and across sites; the survey with no site counts in survey_count but
    // not in sites(), which comes sorted.
    ASSERT_FALSE(store.add(survey_of("Hala B", 20'100 * day, 30)));
    ASSERT_FALSE(store.add(survey_of("Hala B", 20'000 * day, 10)));
    ASSERT_FALSE(store.add(survey_of("Hala A", 20'050 * day, 50)));
    ASSERT_FALSE(store.add(survey_of("", 20'060 * day, 55))); // no site yet: stored, listed under none
    EXPECT_EQ(store.survey_count(), 4);
    EXPECT_EQ(store.sites(), (std::vector<std::string>{"Hala A", "Hala B"}));

    // Hala B's two levels at 4 come back ordered by day, although they were added the other way
    // round.
    const std::vector<Level_point> levels = test_support::stored_levels(store, "Hala B", "linia 1", 4);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_DOUBLE_EQ(levels[0].day, 20'000);
    EXPECT_DOUBLE_EQ(levels[0].level, 10);
    EXPECT_DOUBLE_EQ(levels[1].day, 20'100);
    EXPECT_DOUBLE_EQ(levels[1].level, 30);
    EXPECT_TRUE(test_support::stored_levels(store, "Hala B", "linia 1", 9).empty()) << "no level, no point";
    EXPECT_TRUE(test_support::stored_levels(store, "Hala B", "linia 1", 5).empty()) << "absent, no point";
    EXPECT_TRUE(test_support::stored_levels(store, "Hala B", "linia 2", 4).empty());
}

// The file's bytes as they are (a database holds bytes a text read would
// stop at on Windows).
std::string file_bytes(const std::string& path)
{
    // Binary mode with stream iterators reads every byte, including zero bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `bytes` as the file at `path`.
void write_bytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream writes and closes at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Its ASSERTs return only from this helper, so a failed setup shows as a failure, and the case
// then checks what open says.
void run_sql(const std::string& path, const char* sql)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

TEST_F(Store, LeavesAFileItCannotUseAsItWasAndSaysWhy)
{
    const std::string file = (scratch.path() / "store.sqlite").string();
    // Each case makes a file the store cannot use and names the problem open must report.
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        Kind kind;
    } cases[] = {
        {"text", [](const std::string& at) { write_bytes(at, std::string(5000, 'x')); }, Kind::damaged},
        {"another program's database",
         [](const std::string& at) { run_sql(at, "CREATE TABLE invoices (number INTEGER)"); }, Kind::not_a_store},
        {"a newer schema",
         [](const std::string& at) {
             // A real store is made first, then its user_version is raised to 99 so that the
             // schema reads as newer than the store.
             History_store newer;
             ASSERT_FALSE(newer.open(at));
             newer.close();
             run_sql(at, "PRAGMA user_version = 99");
         },
         Kind::newer_schema},
        {"a damaged page",
         [](const std::string& at) {
             History_store store;
             ASSERT_FALSE(store.open(at));
             // 40 surveys grow the file past three 4096-byte pages, so that the overwritten start
             // leaves the rest of the data in place.
             for (int survey = 0; survey < 40; ++survey)
                 ASSERT_FALSE(store.add(survey_of("Hala A", 1'790'000'000 + survey, survey)));
             store.close();
             std::string bytes = file_bytes(at);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             bytes.replace(0, 100, std::string(100, '\x5a')); // the header and its magic string
             write_bytes(at, bytes);
         },
         Kind::damaged},
    };
    for (const auto& row : cases) {
        std::filesystem::remove(file);
        row.make(file);
        // A snapshot of the bytes before open, to show that open writes nothing to a file it
        // refuses.
        const std::string before = file_bytes(file);
        History_store store;
        const Store_problem problem = store.open(file);
        EXPECT_EQ(problem.kind, row.kind) << row.name << ": " << problem.reason;
        EXPECT_FALSE(problem.reason.empty()) << row.name;
        EXPECT_FALSE(store.is_open()) << row.name;
        EXPECT_EQ(file_bytes(file), before) << row.name << ": the file was changed";
    }
}

TEST_F(Store, CannotOpenWhereNoFolderCanBeMade)
{
    // A plain file where the folder would have to be, so no folder can be made.
    write_bytes((scratch.path() / "plik").string(), "a file, not a folder");
    History_store store;
    const Store_problem problem = store.open((scratch.path() / "plik" / "store.sqlite").string());
    EXPECT_EQ(problem.kind, Kind::cannot_open) << problem.reason;
    EXPECT_FALSE(problem.reason.empty());
    // add on a store that never opened returns a problem.
    EXPECT_TRUE(store.add(survey_of("Hala A", 0, 10))) << "nothing is stored without a store";
}

TEST_F(Store, ADamagedStoreIsSetAsideUnderADatedNameAndKept)
{
    const std::string file = (scratch.path() / "store.sqlite").string();
    write_bytes(file, "not a database at all, but the technician's years of surveys perhaps");
    write_bytes(file + "-wal", "its log");
    std::string error;
    // The damaged file and its -wal are renamed with that UTC time, written as year, month, day,
    // then hour, minute, second.
    ASSERT_TRUE(set_aside_damaged_store(file, 1'796'965'753, error)) << error; // 2026-12-11 05:09:13 UTC
    const std::filesystem::path aside = scratch.path() / "store.sqlite.damaged-20261211-050913";
    EXPECT_EQ(test_support::read_file(aside), "not a database at all, but the technician's years of surveys perhaps");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(test_support::read_file(scratch.path() / "store.sqlite.damaged-20261211-050913-wal"), "its log");
    EXPECT_FALSE(std::filesystem::exists(file + "-wal")) << "a fresh store must not take the old log for its own";

    write_bytes(file, "again");
    // The same time gives the same name, which is taken, so it refuses, fills `error` and leaves
    // the file in place.
    EXPECT_FALSE(set_aside_damaged_store(file, 1'796'965'753, error)) << "never over an earlier one";
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test_support::read_file(file), "again");

    History_store fresh;
    std::filesystem::remove(file);
    // With the old file and its log moved away, a new store opens at the same path.
    EXPECT_FALSE(fresh.open(file));
}

// A survey's readings are one text in its row; one that does not hold
// every address exactly once (cut short, edited by hand) is refused whole
// rather than read as detectors that were not there.
// Every addition, read and exchange of a table is made from its
// description; the tables themselves from the migrations. A store made
// from scratch has exactly the described columns, in their order.
TEST_F(Store, ItsTablesHaveTheDescribedColumnsInTheirOrder)
{
    {
        History_store store;
        ASSERT_FALSE(store.open(path));
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    for (const History_table* table : {&surveys_table(), &locations_table(), &actions_table(), &placements_table()}) {
        const std::string sql = "SELECT name FROM pragma_table_info('" + table->name + "') ORDER BY cid";
        sqlite3_stmt* columns = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &columns, nullptr), SQLITE_OK);
        std::vector<std::string> names;
        while (sqlite3_step(columns) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns, 0)));
        sqlite3_finalize(columns);
        EXPECT_EQ(names, table->columns) << table->name;
    }
    sqlite3_close(database);
}

TEST(Stored_readings, ReadBackWholeOrNotAtAll)
{
    const Stored_survey stored = survey_of("Hala A", 1'790'000'000, 20);
    // Writes the readings as text and reads them back into an empty result.
    const std::string text = stored_readings_text(stored.result);
    Survey_result back;
    ASSERT_TRUE(read_stored_readings(text, back));
    EXPECT_EQ(back.records[4].contamination, 20);
    EXPECT_EQ(back.records[9].u0, 0xFFFF);
    EXPECT_TRUE(back.not_heard[20]);
    EXPECT_EQ(back.not_heard, stored.result.not_heard);

    // Entries are separated by ';', so cutting at the last one drops the last address and keeping
    // text up to the first one gives a copy of the first entry.
    const std::size_t last_entry = text.rfind(';');
    const std::string first_entry = text.substr(0, text.find(';'));
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"empty", ""},
        {"the last address missing", text.substr(0, last_entry)},
        {"an address twice", text + ";" + first_entry},
        {"an address out of range", text.substr(0, last_entry) + ";32 0 0 0 0 0 0 0 0 0 0 absent"},
        {"a word missing", text.substr(0, text.rfind(' ', text.rfind(' ') - 1)) + " absent"},
        {"a word not a number", text.substr(0, last_entry) + ";31 1 0 x 0 0 0 0 0 0 0 absent"},
        {"an unknown band", text.substr(0, text.rfind(' ')) + " brudna"},
    };
    // Each broken text must be refused and leave the result exactly as it was: 20 % at 4 still.
    for (const auto& [what, broken] : refused) {
        Survey_result untouched = stored.result;
        EXPECT_FALSE(read_stored_readings(broken, untouched)) << what;
        EXPECT_EQ(untouched.records[4].contamination, 20) << what << ": the result was changed";
    }
}

TEST(Survey_id, IsARandomVersion4Uuid)
{
    std::set<std::string> seen;
    for (int draw = 0; draw < 1000; ++draw) {
        const std::string id = new_survey_id();
        ASSERT_TRUE(is_survey_id(id)) << id;
        // Index 14 is the version digit. Index 19 holds the variant and must be 8, 9, a or b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    // 1000 draws, all distinct.
    EXPECT_EQ(seen.size(), 1000u);
    // Refused: one digit too few, a non-hex digit, and a hyphen out of place; the uppercase form
    // is accepted.
    EXPECT_FALSE(is_survey_id("3f2b8c1e-0000-4000-8000-00000000000"));
    EXPECT_FALSE(is_survey_id("3f2b8c1e-0000-4000-8000-00000000000g"));
    EXPECT_FALSE(is_survey_id("3f2b8c1e00000-4000-8000-000000000000"));
    EXPECT_TRUE(is_survey_id("3F2B8C1E-0000-4000-8000-000000000000"));
}

} // namespace
