// Two laptops and a company's server (a real PostgreSQL server): a
// synchronisation is a union, a second one changes nothing, the later
// location edit counts on both, hostile texts arrive as text, and a
// server that cannot be used leaves this computer's store untouched.
#include "history/history_store.h"
#include "history/history_sync.h"
#include "history/history_tables.h"
#include "history/server_connection.h"
#include "history/server_password.h"
#include "history/site_history.h"
#include "history/survey_id.h"
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surveys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr std::int64_t day = 86'400;
constexpr std::int64_t first_day = 20'000;

Stored_survey survey_at(const std::string& site, std::int64_t utc_seconds, int level)
{
    Stored_survey stored = test_support::survey_at_level(site, utc_seconds, 4, level);
    stored.technician = "Jan Kowalski";
    return stored;
}

Location_edit location_at(const std::string& site, int address, std::int64_t utc_seconds, std::string where)
{
    Location_edit edit;
    edit.id = new_survey_id();
    edit.site = site;
    edit.address = address;
    edit.place.location = std::move(where);
    edit.edited_utc_seconds = utc_seconds;
    return edit;
}

std::set<std::string> ids_of(const History_store& store, const std::string& site)
{
    const std::vector<std::string> ids = store.survey_ids(site);
    return {ids.begin(), ids.end()};
}

class Synchronisation : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        server_url = test_support::fresh_server_database(why);
        ASSERT_FALSE(server_url.empty()) << why;
        ASSERT_FALSE(first.open((scratch.path() / "first.sqlite").string()));
        ASSERT_FALSE(second.open((scratch.path() / "second.sqlite").string()));
    }

    Sync_outcome synchronise_with_server(History_store& local)
    {
        History_store server;
        if (Store_problem problem = server.open(server_url)) {
            Sync_outcome outcome;
            outcome.problem = problem;
            outcome.failed_on_server = true;
            return outcome;
        }
        return synchronise(local, server);
    }

    test_support::Scratch_directory scratch;
    std::string server_url;
    History_store first;
    History_store second;
};

TEST_F(Synchronisation, IsAUnionOfTheSameSitesAndASecondRunChangesNothing)
{
    // The first laptop: two surveys of Hala A, a location, a cleaning, and a
    // survey stored without a site and placed at Hala A later.
    const Stored_survey a1 = survey_at("Hala A", first_day * day, 20);
    const Stored_survey a2 = survey_at("Hala A", (first_day + 30) * day, 25);
    const Stored_survey unplaced = survey_at("", (first_day + 31) * day, 26);
    for (const Stored_survey* survey : {&a1, &a2, &unplaced})
        ASSERT_FALSE(first.add(*survey));
    ASSERT_FALSE(
        first.add(Survey_placement{new_survey_id(), unplaced.id, "Hala A", "linia 1", (first_day + 32) * day}));
    const Location_edit earlier = location_at("Hala A", 4, (first_day + 1) * day, "Hala A, regał 3");
    ASSERT_FALSE(first.add(earlier));
    Detector_action cleaned;
    cleaned.id = new_survey_id();
    cleaned.site = "Hala A";
    cleaned.address = 4;
    cleaned.done_utc_seconds = (first_day + 30) * day + 60;
    cleaned.note = "odkurzona";
    ASSERT_FALSE(first.add(cleaned));

    // The second laptop: Hala A, the later edit of the same detector, and
    // a site the first laptop never visited.
    const Stored_survey b1 = survey_at("Hala A", (first_day + 60) * day, 10);
    const Stored_survey b2 = survey_at("Hala B", (first_day + 61) * day, 40);
    ASSERT_FALSE(second.add(b1));
    ASSERT_FALSE(second.add(b2));
    const Location_edit later = location_at("Hala A", 4, (first_day + 61) * day, "Hala A, regał 5");
    ASSERT_FALSE(second.add(later));

    Sync_outcome outcome = synchronise_with_server(first);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.surveys, 3);
    EXPECT_EQ(outcome.sent.placements, 1);
    EXPECT_EQ(outcome.sent.locations, 1);
    EXPECT_EQ(outcome.sent.actions, 1);
    EXPECT_EQ(outcome.fetched.total(), 0);

    outcome = synchronise_with_server(second);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.surveys, 2);
    EXPECT_EQ(outcome.fetched.surveys, 3) << "the first laptop's Hala A, the placed one among them";
    EXPECT_EQ(outcome.fetched.placements, 1);
    EXPECT_EQ(outcome.fetched.locations, 1);
    EXPECT_EQ(outcome.fetched.actions, 1);

    outcome = synchronise_with_server(first);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.total(), 0);
    EXPECT_EQ(outcome.fetched.surveys, 1) << "Hala A of the second laptop, not Hala B";
    EXPECT_EQ(outcome.fetched.locations, 1);

    // Both laptops now hold the same Hala A; only the second holds Hala B.
    const std::set<std::string> hala_a = {a1.id, a2.id, unplaced.id, b1.id};
    EXPECT_EQ(ids_of(first, "Hala A"), hala_a);
    EXPECT_EQ(ids_of(second, "Hala A"), hala_a);
    EXPECT_TRUE(first.survey_ids("Hala B").empty());
    EXPECT_EQ(ids_of(second, "Hala B"), std::set<std::string>{b2.id});
    for (History_store* laptop : {&first, &second}) {
        const Line_history line = line_history(*laptop, "Hala A", "linia 1");
        EXPECT_EQ(line.detectors[4].location.location, "Hala A, regał 5") << "the later edit counts";
        EXPECT_EQ(laptop->location_edits("Hala A", "linia 1").size(), 2u) << "the earlier stays in its history";
        EXPECT_EQ(line.detectors[4].actions.size(), 1u);
        const std::optional<Stored_survey> read = laptop->survey(a2.id);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->result.records[4].contamination, 25);
        EXPECT_EQ(read->technician, "Jan Kowalski");
    }

    // Again on both: nothing changes anywhere.
    for (History_store* laptop : {&first, &second}) {
        outcome = synchronise_with_server(*laptop);
        ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
        EXPECT_EQ(outcome.sent.total(), 0);
        EXPECT_EQ(outcome.fetched.total(), 0);
    }
    History_store server;
    ASSERT_FALSE(server.open(server_url));
    EXPECT_EQ(server.survey_count(), 5);
}

TEST_F(Synchronisation, HostileTextsArriveAsTheyWereTyped)
{
    // Names hold no control character (the store's door refuses them); a
    // note may hold tabs and line breaks, and COPY's escapes must carry
    // them as they are.
    const std::string hostile[] = {
        "Hala'); DROP TABLE surveys; --",
        "backslash \\ and \\. alone, \\t and \\n as typed",
        "\\.",
        "Łódź \"cudzysłów\" $1 ? ?1",
    };
    const std::string note = "tab\there, line\nfeed, return\r, backslash \\ and\n\\.\nalone";
    std::vector<std::string> ids;
    for (const std::string& site : hostile) {
        Stored_survey survey = survey_at(site, first_day * day, 30);
        survey.technician = site;
        survey.line = site;
        ids.push_back(survey.id);
        ASSERT_FALSE(first.add(survey));
        Location_edit edit = location_at(site, 3, first_day * day, site);
        edit.line = site;
        ASSERT_FALSE(first.add(edit));
        Detector_action action;
        action.id = new_survey_id();
        action.site = site;
        action.line = site;
        action.address = 3;
        action.done_utc_seconds = first_day * day;
        action.note = note + site;
        ASSERT_FALSE(first.add(action));
    }
    const Sync_outcome outcome = synchronise_with_server(first);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.surveys, 4);

    History_store server;
    ASSERT_FALSE(server.open(server_url));
    EXPECT_EQ(server.survey_count(), 4) << "the surveys table is still there";
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const std::optional<Stored_survey> read = server.survey(ids[index]);
        ASSERT_TRUE(read) << index;
        EXPECT_EQ(read->site, hostile[index]);
        EXPECT_EQ(read->technician, hostile[index]);
        EXPECT_EQ(server.lines(hostile[index]), std::vector<std::string>{hostile[index]});
        EXPECT_EQ(line_history(server, hostile[index], hostile[index]).detectors[3].location.location, hostile[index]);
        const std::vector<Detector_action> actions = server.actions(hostile[index], hostile[index]);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].note, note + hostile[index]);
    }

    // And back to a laptop that had none of it but a survey of each site.
    for (const std::string& site : hostile) {
        Stored_survey own = survey_at(site, (first_day + 1) * day, 10);
        own.line = site;
        ASSERT_FALSE(second.add(own));
    }
    const Sync_outcome back = synchronise_with_server(second);
    ASSERT_FALSE(back.problem) << back.problem.reason;
    EXPECT_EQ(back.fetched.surveys, 4);
    for (std::size_t index = 0; index < ids.size(); ++index) {
        EXPECT_EQ(second.survey(ids[index])->technician, hostile[index]);
        EXPECT_EQ(second.actions(hostile[index], hostile[index]).at(0).note, note + hostile[index]);
    }
}

// Rows put on the server around the tool (a technician's role may insert):
// each that the tool would never write is skipped by a laptop's door with
// a message naming it, the rest arrive, and the next synchronisation says
// the same again.
TEST_F(Synchronisation, RowsTheToolWouldNeverWriteAreSkippedOneByOneAndTheRestArrive)
{
    const Stored_survey good = survey_at("Hala A", first_day * day, 20);
    ASSERT_FALSE(first.add(good));
    ASSERT_FALSE(synchronise_with_server(first).problem);

    // Copies of the good survey, each with one column bent.
    const History_table& surveys = surveys_table();
    const auto bent_copy = [&](const std::string& id, const std::string& column, const std::string& value) {
        std::string select;
        for (const std::string& name : surveys.columns)
            select += std::string(select.empty() ? "" : ", ") + (name == "id"     ? "'" + id + "'"
                                                                 : name == column ? value
                                                                                  : name);
        return "INSERT INTO surveys (" + surveys.column_list + ") SELECT " + select + " FROM surveys WHERE id = '" +
               good.id + "'";
    };
    std::string capitals = good.id;
    for (char& character : capitals)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    const struct {
        std::string id;
        std::string column;
        std::string value;
    } bent[] = {
        {new_survey_id(), "readings", "'garbage'"},
        {new_survey_id(), "utc_offset_minutes", "100000"},
        {new_survey_id(), "surveyed_utc_seconds", "9000000000000000"},
        {new_survey_id(), "technician", "repeat('x', 100000)"},
        {new_survey_id(), "cl", "2147483647"},
        {"not-a-uuid", "site", "site"},
        {capitals, "site", "site"},
    };
    std::set<std::string> bad_ids;
    for (const auto& row : bent) {
        ASSERT_EQ(test_support::run_on_server(server_url, bent_copy(row.id, row.column, row.value)), "") << row.column;
        bad_ids.insert(row.id);
    }
    const std::string escaped_location = new_survey_id();
    ASSERT_EQ(
        test_support::run_on_server(server_url, "INSERT INTO locations (" + locations_table().column_list +
                                                    ") VALUES ('" + escaped_location +
                                                    "', 'Hala A', 'linia 1', 4, E'\\x1b[2J\\x1b]0;owned\\x07', '', "
                                                    "'', '', 1728000000)"),
        "");
    bad_ids.insert(escaped_location);

    ASSERT_FALSE(second.add(survey_at("Hala A", (first_day + 30) * day, 25)));
    for (int run = 0; run < 2; ++run) {
        const Sync_outcome outcome = synchronise_with_server(second);
        ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
        EXPECT_EQ(outcome.fetched.surveys, run == 0 ? 1 : 0) << "the good survey arrives once";
        EXPECT_EQ(outcome.skipped.size(), bad_ids.size()) << run;
        std::set<std::string> named;
        for (const std::string& skipped : outcome.skipped)
            for (const std::string& id : bad_ids)
                if (skipped.find(" " + id + ": ") != std::string::npos)
                    named.insert(id);
        EXPECT_EQ(named, bad_ids) << run;
    }
    EXPECT_TRUE(second.holds_survey(good.id));
    EXPECT_EQ(second.survey_count(), 2);
    EXPECT_TRUE(second.location_edits("Hala A", "linia 1").empty());
}

TEST_F(Synchronisation, AServerThatCannotBeUsedIsSaidAndThisStoreIsLeftAsItWas)
{
    ASSERT_FALSE(first.add(survey_at("Hala A", first_day * day, 20)));
    std::string why;
    const std::string admin = test_support::test_server_url(why);

    // Nobody listens on the port.
    const std::string down = "postgresql://kvr27@127.0.0.1:1/kvr27";
    History_store server;
    Store_problem problem = server.open(down);
    EXPECT_EQ(problem.kind, Store_problem::Kind::cannot_open);
    EXPECT_NE(problem.reason.find("refused"), std::string::npos) << problem.reason;

    // A database of another program, and one of a newer version.
    ASSERT_EQ(test_support::run_on_server(server_url, "CREATE TABLE invoices (number INTEGER)"), "");
    problem = server.open(server_url);
    EXPECT_EQ(problem.kind, Store_problem::Kind::not_a_store) << problem.reason;
    ASSERT_EQ(test_support::run_on_server(server_url, "DROP TABLE invoices"), "");
    ASSERT_FALSE(server.open(server_url));
    server.close();
    ASSERT_EQ(test_support::run_on_server(server_url, "UPDATE kvr27dust32_schema SET version = 99"), "");
    problem = server.open(server_url);
    EXPECT_EQ(problem.kind, Store_problem::Kind::newer_schema) << problem.reason;
    EXPECT_NE(problem.reason.find("99"), std::string::npos) << problem.reason;
    ASSERT_EQ(test_support::run_on_server(server_url, "UPDATE kvr27dust32_schema SET version = 3"), "");

    // A login the server refuses: a role that does not exist.
    const std::string stranger = "postgresql://nobody@" + server_url.substr(server_url.find('@') + 1);
    problem = server.open(stranger);
    EXPECT_EQ(problem.kind, Store_problem::Kind::cannot_open);
    EXPECT_NE(problem.reason.find("nobody"), std::string::npos) << problem.reason;

    // A failure in the middle of the exchange: the server takes nothing of
    // it, and this store gets nothing either.
    ASSERT_FALSE(second.add(survey_at("Hala A", (first_day + 1) * day, 21)));
    ASSERT_FALSE(synchronise_with_server(second).problem);
    ASSERT_EQ(test_support::run_on_server(server_url, "ALTER TABLE actions RENAME TO actions_away"), "");
    const Sync_outcome outcome = synchronise_with_server(first);
    EXPECT_TRUE(outcome.problem);
    EXPECT_TRUE(outcome.failed_on_server);
    EXPECT_NE(outcome.problem.reason.find("actions"), std::string::npos) << outcome.problem.reason;
    EXPECT_EQ(first.survey_count(), 1) << "nothing fetched";
    ASSERT_EQ(test_support::run_on_server(server_url, "ALTER TABLE actions_away RENAME TO actions"), "");
    History_store check;
    ASSERT_FALSE(check.open(server_url));
    EXPECT_EQ(check.survey_count(), 1) << "the server took back what it had taken in the failed run";
    (void)admin;
}

// The role a company gives its technicians may read and add, nothing
// more: it synchronises, but cannot make or change the schema.
TEST_F(Synchronisation, ATechniciansRoleReadsAndAddsButCannotChangeTheSchema)
{
    std::string why;
    const std::string admin = test_support::test_server_url(why);
    const std::string role = "tech_" + new_survey_id().substr(0, 8);
    ASSERT_EQ(test_support::run_on_server(admin, "CREATE ROLE " + role + " LOGIN"), "");
    const std::string as_technician =
        server_url.substr(0, server_url.find("://") + 3) + role + server_url.substr(server_url.find('@'));

    // An empty database: the technician may not create the schema.
    ASSERT_EQ(test_support::run_on_server(server_url, "REVOKE CREATE ON SCHEMA public FROM PUBLIC"), "");
    History_store server;
    Store_problem problem = server.open(as_technician);
    EXPECT_EQ(problem.kind, Store_problem::Kind::cannot_open);
    EXPECT_NE(problem.reason.find("schema version 1"), std::string::npos) << problem.reason;

    // Made by the owner, with the grants the README gives.
    ASSERT_FALSE(server.open(server_url));
    server.close();
    ASSERT_EQ(test_support::run_on_server(server_url, "GRANT USAGE ON SCHEMA public TO " + role +
                                                          "; GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO " +
                                                          role),
              "");
    ASSERT_FALSE(first.add(survey_at("Hala A", first_day * day, 20)));
    ASSERT_FALSE(server.open(as_technician));
    const Sync_outcome outcome = synchronise(first, server);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.surveys, 1);
    EXPECT_NE(test_support::run_on_server(as_technician, "DELETE FROM surveys"), "") << "it may not delete";
}

// The test server asks the role kvr27_password (and only it) for its
// password, "tajne-haslo".
TEST_F(Synchronisation, APasswordComesFromWhereLibpqLooksOrIsGivenAndNoneIsSaidSo)
{
    const std::string url = "postgresql://kvr27_password@" + server_url.substr(server_url.find('@') + 1);
    History_store server;
    EXPECT_EQ(server.open(url).kind, Store_problem::Kind::needs_password);
    const Store_problem wrong = server.open(url, "zle-haslo");
    EXPECT_EQ(wrong.kind, Store_problem::Kind::cannot_open);
    EXPECT_NE(wrong.reason.find("password authentication failed"), std::string::npos) << wrong.reason;
    EXPECT_EQ(wrong.reason.find("zle-haslo"), std::string::npos) << wrong.reason;
    EXPECT_FALSE(server.open(url, "tajne-haslo"));
    server.close();
#ifdef _WIN32
    ASSERT_EQ(_putenv_s("PGPASSWORD", "tajne-haslo"), 0);
    EXPECT_FALSE(server.open(url)) << "from the environment";
    ASSERT_EQ(_putenv_s("PGPASSWORD", ""), 0);
#else
    ASSERT_EQ(setenv("PGPASSWORD", "tajne-haslo", 1), 0);
    EXPECT_FALSE(server.open(url)) << "from the environment";
    ASSERT_EQ(unsetenv("PGPASSWORD"), 0);
#endif
}

// Alike in number is not alike: each side holds a row the other lacks,
// for surveys and locations both, and the synchronisation still
// exchanges them; only then does a further one find nothing to do.
TEST_F(Synchronisation, AsManyRowsOnBothSidesButNotTheSameAreStillExchanged)
{
    const Stored_survey s1 = survey_at("Hala A", first_day * day, 20);
    const Stored_survey s2 = survey_at("Hala A", (first_day + 1) * day, 21);
    const Stored_survey s3 = survey_at("Hala A", (first_day + 2) * day, 22);
    ASSERT_FALSE(first.add(s1));
    ASSERT_FALSE(first.add(location_at("Hala A", 1, first_day * day, "regał 1")));
    ASSERT_FALSE(synchronise_with_server(first).problem);
    ASSERT_FALSE(second.add(s2));
    ASSERT_FALSE(second.add(location_at("Hala A", 2, first_day * day, "regał 2")));
    ASSERT_FALSE(synchronise_with_server(second).problem);
    // Two surveys and two locations on each side now, one of each other.
    ASSERT_FALSE(first.add(s3));
    ASSERT_FALSE(first.add(location_at("Hala A", 3, first_day * day, "regał 3")));

    Sync_outcome outcome = synchronise_with_server(first);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.surveys, 1);
    EXPECT_EQ(outcome.fetched.surveys, 1);
    EXPECT_EQ(outcome.sent.locations, 1);
    EXPECT_EQ(outcome.fetched.locations, 1);
    EXPECT_EQ(ids_of(first, "Hala A"), (std::set<std::string>{s1.id, s2.id, s3.id}));
    EXPECT_EQ(first.location_edits("Hala A", "linia 1").size(), 3u);

    outcome = synchronise_with_server(first);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.total() + outcome.fetched.total(), 0);
    outcome = synchronise_with_server(second);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.fetched.surveys, 1);
    EXPECT_EQ(ids_of(second, "Hala A"), ids_of(first, "Hala A"));
}

// A URL that asks for TLS with the server verified gets both: the role
// kvr27_tls may only log in over TLS, and the server's certificate names
// localhost, signed by root.crt.
TEST_F(Synchronisation, TheConnectionIsEncryptedAndTheServerVerifiedWhenTheUrlAsksForIt)
{
    std::string why;
    const std::string root = test_support::test_server_file("root.crt", why);
    ASSERT_FALSE(root.empty()) << why;
    const std::string other_root = test_support::test_server_file("other-root.crt", why);
    ASSERT_FALSE(other_root.empty()) << why;
    // postgresql://kvr27@127.0.0.1:PORT/DATABASE
    const std::string after_host = server_url.substr(server_url.find("127.0.0.1") + 9);
    const auto url = [&](const std::string& host, const std::string& parameters) {
        return "postgresql://kvr27_tls@" + host + after_host + "?" + parameters;
    };
    ASSERT_FALSE(first.add(survey_at("Hala A", first_day * day, 20)));

    History_store server;
    const Store_problem verified = server.open(url("localhost", "sslmode=verify-full&sslrootcert=" + root));
    ASSERT_FALSE(verified) << verified.reason;
    const Sync_outcome outcome = synchronise(first, server);
    ASSERT_FALSE(outcome.problem) << outcome.problem.reason;
    EXPECT_EQ(outcome.sent.surveys, 1);
    server.close();

    struct Refused {
        std::string url;
        std::string reason;
    };
    const Refused refused[] = {
        {url("localhost", "sslmode=disable"), "no encryption"},
        {url("127.0.0.1", "sslmode=verify-full&sslrootcert=" + root), "does not match host name"},
        {url("localhost", "sslmode=verify-full&sslrootcert=" + other_root), "certificate verify failed"},
    };
    for (const Refused& attempt : refused) {
        const Store_problem problem = server.open(attempt.url);
        EXPECT_EQ(problem.kind, Store_problem::Kind::cannot_open) << attempt.url;
        EXPECT_NE(problem.reason.find(attempt.reason), std::string::npos) << attempt.url << ": " << problem.reason;
        server.close();
    }
}

TEST(Server_url, ShowsNoPassword)
{
    EXPECT_EQ(url_without_password("postgresql://tech:tajne@records.example/kvr27"),
              "postgresql://tech:***@records.example/kvr27");
    EXPECT_EQ(url_without_password("postgresql://tech@records.example/kvr27?sslmode=verify-full&password=tajne"),
              "postgresql://tech@records.example/kvr27?sslmode=verify-full&password=***");
    EXPECT_EQ(url_without_password("postgresql://records.example:5432/kvr27"),
              "postgresql://records.example:5432/kvr27");
    EXPECT_TRUE(names_a_server("postgres://x/y"));
    EXPECT_FALSE(names_a_server("C:\\Users\\jan\\historia.sqlite"));

    // Passwords typed with the URL's reserved characters, percent-encoded,
    // as a parameter, in libpq's key=value form: shown as ***, kept
    // nowhere, the password itself told apart whole.
    const struct {
        const char* location;
        const char* shown;
        const char* kept;
        const char* password;
    } cases[] = {
        {"postgresql://jan:a/b#c?d@db.example/kvr27", "postgresql://jan:***@db.example/kvr27",
         "postgresql://jan@db.example/kvr27", "a/b#c?d"},
        {"postgresql://jan:p@ss@db.example:5432/kvr27?application_name=a@b",
         "postgresql://jan:***@db.example:5432/kvr27?application_name=a@b",
         "postgresql://jan@db.example:5432/kvr27?application_name=a@b", "p@ss"},
        {"postgresql://jan:p%40ss%2F@db.example/kvr27", "postgresql://jan:***@db.example/kvr27",
         "postgresql://jan@db.example/kvr27", "p@ss/"},
        {"postgresql://jan@db.example/kvr27?password=tajne&sslmode=verify-full",
         "postgresql://jan@db.example/kvr27?password=***&sslmode=verify-full",
         "postgresql://jan@db.example/kvr27?sslmode=verify-full", "tajne"},
        {"postgresql://db.example/kvr27?sslmode=require&password=t%26j",
         "postgresql://db.example/kvr27?sslmode=require&password=***", "postgresql://db.example/kvr27?sslmode=require",
         "t&j"},
        {"host=db.example user=jan password='ta jne\\'' dbname=kvr27",
         "host=db.example user=jan password=*** dbname=kvr27", "host=db.example user=jan  dbname=kvr27", "ta jne'"},
        {"postgresql://jan@db.example/kvr27", "postgresql://jan@db.example/kvr27", "postgresql://jan@db.example/kvr27",
         ""},
    };
    for (const auto& row : cases) {
        const Server_location split = split_server_location(row.location);
        EXPECT_EQ(split.shown, row.shown) << row.location;
        EXPECT_EQ(url_without_password(row.location), row.shown) << row.location;
        EXPECT_EQ(split.without_password, row.kept) << row.location;
        EXPECT_EQ(split.password, row.password) << row.location;
        EXPECT_EQ(split.has_password, *row.password != '\0') << row.location;
    }
}

// libpq's own messages about a location it cannot use never carry the
// password: it is given apart from the URL, and what it says is scrubbed.
TEST(Server_url, NoMessageOfAFailedConnectionShowsThePassword)
{
    for (const std::string url : {"postgresql://jan:a/b#c?d@127.0.0.1:1/kvr27?connect_timeout=2",
                                  "postgresql://jan:tajne1@127.0.0.1:notaport/kvr27",
                                  "postgresql://jan:tajne2@127.0.0.1:1/kvr27?sslmode=nonsense",
                                  "postgresql://jan@127.0.0.1:1/kvr27?password=tajne3&connect_timeout=2"}) {
        History_store store;
        const Store_problem problem = store.open(url);
        EXPECT_TRUE(problem) << url;
        EXPECT_FALSE(problem.reason.empty()) << url;
        for (const char* secret : {"a/b#c?d", "tajne1", "tajne2", "tajne3"})
            EXPECT_EQ(problem.reason.find(secret), std::string::npos) << url << ": " << problem.reason;
    }
}

} // namespace
