// Synchronisations as separate processes against a real PostgreSQL server:
// one killed again and again and then run to its end gives the same stores
// as one never stopped, and two laptops synchronising the same site at the
// same moment lose nothing and store nothing twice.
#include "history/history_store.h"
#include "history/history_sync.h"
#include "history/store_engines.h"
#include "history/survey_id.h"
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surveys.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The survey of day `number`, its words its own.
Stored_survey survey_of(const std::string& site, int number)
{
    return test_support::survey_of_distinct_words(site, 1'750'000'000 + number * 3'600, number);
}

// Synchronises the store at `path` with the server; exits 0 when done.
[[noreturn]] void synchronise_and_exit(const std::string& path, const std::string& url)
{
    History_store local;
    History_store server;
    Store_problem problem = local.open(path);
    if (!problem)
        problem = server.open(url);
    if (problem) {
        std::fprintf(stderr, "cannot open: %s\n", problem.reason.c_str());
        _exit(2);
    }
    const Sync_outcome outcome = synchronise(local, server);
    if (outcome.problem)
        std::fprintf(stderr, "synchronisation failed: %s\n", outcome.problem.reason.c_str());
    _exit(outcome.problem ? 3 : 0);
}

std::set<std::string> all_ids(const History_store& store)
{
    std::set<std::string> ids;
    for (const std::string& site : store.sites())
        for (const std::string& id : store.survey_ids(site))
            ids.insert(id);
    return ids;
}

// Every survey the store holds reads back whole.
void expect_whole(const History_store& store)
{
    for (const std::string& id : all_ids(store)) {
        const std::optional<Stored_survey> read = store.survey(id);
        ASSERT_TRUE(read) << id;
        for (std::size_t address = 0; address < read->result.records.size(); ++address)
            ASSERT_EQ(read->result.records[address].u, static_cast<std::int32_t>(address)) << id;
    }
}

class Synchronisation_processes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        server_url = test_support::fresh_server_database(why);
        ASSERT_FALSE(server_url.empty()) << why;
    }

    // A laptop's store holding `surveys` (and each an action, so that more
    // than one table travels), closed again before any fork.
    std::string laptop(const std::string& name, const std::vector<Stored_survey>& surveys)
    {
        const std::string path = (scratch.path() / (name + ".sqlite")).string();
        History_store store;
        EXPECT_FALSE(store.open(path));
        EXPECT_FALSE(store.begin_batch());
        for (const Stored_survey& survey : surveys) {
            EXPECT_FALSE(store.add(survey));
            Detector_action action;
            action.id = new_survey_id();
            action.site = survey.site;
            action.address = 4;
            action.done_utc_seconds = survey.result.when.utc_seconds + 60;
            action.survey = survey.id;
            EXPECT_FALSE(store.add(action));
        }
        EXPECT_FALSE(store.commit_batch());
        return path;
    }

    test_support::Scratch_directory scratch;
    std::string server_url;
};

TEST_F(Synchronisation_processes, KilledAgainAndAgainThenRunToItsEndGivesTheSameStores)
{
    std::vector<Stored_survey> mine;
    std::vector<Stored_survey> theirs;
    for (int number = 0; number < 150; ++number) {
        const std::string site = "Hala " + std::to_string(number % 5);
        mine.push_back(survey_of(site, number));
        theirs.push_back(survey_of(site, 1000 + number));
    }
    const std::string other = laptop("other", theirs);
    const std::string path = laptop("mine", mine);
    {
        History_store local;
        History_store server;
        ASSERT_FALSE(local.open(other));
        ASSERT_FALSE(server.open(server_url));
        ASSERT_FALSE(synchronise(local, server).problem);
    }

    int finished = 0;
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            synchronise_and_exit(path, server_url);
        // From the connection to the last commit: about 0.1 to 0.3 s here.
        usleep(static_cast<useconds_t>(10'000 * (kill % 25)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "a run that was not killed succeeded";
            ++finished;
        }
    }
    const pid_t last = fork();
    ASSERT_GE(last, 0);
    if (last == 0)
        synchronise_and_exit(path, server_url);
    int status = 0;
    ASSERT_EQ(waitpid(last, &status, 0), last);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    RecordProperty("runs_finished_before_their_kill", finished);

    std::set<std::string> every;
    for (const auto* surveys : {&mine, &theirs})
        for (const Stored_survey& survey : *surveys)
            every.insert(survey.id);
    History_store local;
    History_store server;
    ASSERT_FALSE(local.open(path));
    ASSERT_FALSE(server.open(server_url));
    EXPECT_EQ(all_ids(local), every);
    EXPECT_EQ(all_ids(server), every);
    EXPECT_EQ(server.survey_count(), 300) << "each survey once";
    expect_whole(local);
    expect_whole(server);
    for (int site = 0; site < 5; ++site)
        EXPECT_EQ(local.actions("Hala " + std::to_string(site), "linia 1").size(), 60u) << site;

    const Sync_outcome again = synchronise(local, server);
    ASSERT_FALSE(again.problem);
    EXPECT_EQ(again.sent.total() + again.fetched.total(), 0);
}

TEST_F(Synchronisation_processes, TwoLaptopsOnOneSiteAtOnceLoseNothingAndStoreNothingTwice)
{
    // Both laptops imported the same 100 reports; each has 100 of its own.
    std::vector<Stored_survey> shared;
    for (int number = 0; number < 100; ++number)
        shared.push_back(survey_of("Hala A", number));
    std::vector<Stored_survey> first = shared;
    std::vector<Stored_survey> second = shared;
    for (int number = 0; number < 100; ++number) {
        first.push_back(survey_of("Hala A", 200 + number));
        second.push_back(survey_of("Hala A", 400 + number));
    }
    const std::string first_path = laptop("first", first);
    const std::string second_path = laptop("second", second);

    // Both wait at the pipe, then start together.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (const std::string& path : {first_path, second_path}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char start = 0;
            if (read(go[0], &start, 1) != 1)
                _exit(4);
            synchronise_and_exit(path, server_url);
        }
        children.push_back(child);
    }
    close(go[0]);
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    History_store server;
    ASSERT_FALSE(server.open(server_url));
    EXPECT_EQ(server.survey_count(), 300);
    EXPECT_EQ(all_ids(server).size(), 300u);
    EXPECT_EQ(server.actions("Hala A", "linia 1").size(), 400u) << "each laptop's actions, each once";
    expect_whole(server);
    for (const std::string& path : {first_path, second_path}) {
        History_store local;
        ASSERT_FALSE(local.open(path));
        ASSERT_FALSE(synchronise(local, server).problem);
        EXPECT_EQ(local.survey_count(), 300) << path;
        EXPECT_EQ(local.actions("Hala A", "linia 1").size(), 400u) << path;
    }
}

// A server that stops answering holds nothing for ever: a backend stopped
// (SIGSTOP) in the middle of a synchronisation, or another connection
// holding the schema lock, ends the call within the limit with a message,
// and this computer's store is as it was.
TEST(Stalled_server, EndsEveryCallWithinTheLimitAndLeavesThisStoreAsItWas)
{
    std::string why;
    const std::string url = test_support::fresh_server_database(why);
    ASSERT_FALSE(url.empty()) << why;
    test_support::Scratch_directory scratch;
    History_store local;
    ASSERT_FALSE(local.open((scratch.path() / "local.sqlite").string()));
    ASSERT_FALSE(local.add(survey_of("Hala A", 1)));
    set_server_call_limit(3);

    History_store server;
    ASSERT_FALSE(server.open(url));
    const std::string backend = test_support::value_on_server(
        url,
        "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND application_name = 'kvr27dust32'");
    ASSERT_FALSE(backend.empty());
    const pid_t stopped = static_cast<pid_t>(std::stol(backend));
    ASSERT_EQ(kill(stopped, SIGSTOP), 0);
    const Sync_outcome outcome = synchronise(local, server);
    kill(stopped, SIGCONT);
    EXPECT_TRUE(outcome.problem);
    EXPECT_TRUE(outcome.failed_on_server);
    EXPECT_NE(outcome.problem.reason.find("did not answer within 3 s"), std::string::npos) << outcome.problem.reason;
    EXPECT_FALSE(server.add(survey_of("Hala A", 2)).reason.empty()) << "the connection is given up";
    server.close();

    // The schema lock, held by another connection: opening waits no longer.
    PGconn* holder = PQconnectdb(url.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    PQclear(PQexec(holder, "SELECT pg_advisory_lock(1264988727)"));
    const Store_problem locked = server.open(url);
    PQfinish(holder);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(locked.reason.empty());

    set_server_call_limit(default_server_call_limit_seconds);
    EXPECT_EQ(local.survey_count(), 1);
    ASSERT_FALSE(server.open(url)) << "a server that answers again is used again";
}

} // namespace
