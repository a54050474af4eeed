// --sync and --database on the command line, and "Synchronizuj…" in the
// window, against a real PostgreSQL server: what was sent and fetched in
// one line, no password shown, a server that cannot be used said with the
// history file left as it was, and the demo program refusing.
#include "command_line/command_line.h"
#include "command_line/survey_command.h"
#include "diagnostics/tool_settings.h"
#include "history/history_store.h"
#include "history/history_sync.h"
#include "history/server_password.h"
#include "history/store_engines.h"
#include "language/language.h"
#include "survey/tool_version.h"
#include "tests/support/command_line_run.h"
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surveys.h"
#include "tests/support/window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fstream>
#include <iterator>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Builds a stored survey of the given site at the given level through
// test_support::survey_at_level with the other arguments fixed, so two surveys made here differ
// only by site and level.
Stored_survey survey_at(const std::string& site, int level)
{
    return test_support::survey_at_level(site, 1'790'000'000, 4, level);
}

// Reads the whole file in binary mode into one string, so comparing a copy taken before a run with
// one taken after shows any change to the history file, byte for byte.
std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh database on the test server and a local history file in its own scratch
// directory, and that file already holds one survey of "Hala A" before the test body runs.
class Sync_command : public ::testing::Test, protected Command_line_run {
protected:
    Sync_command() : Command_line_run(Texts::cleared_each_run, QStringLiteral("kvr27dust32")) {}

    void SetUp() override
    {
        // The tests run as the full program; the demo program's refusal is tried by switching this
        // on inside a test, and TearDown switches it off again so the next test does not start as
        // the demo.
        set_simulated_line(false);
        std::string why;
        // On failure fresh_server_database returns an empty URL and puts the reason in why, which
        // the assertion below prints before the test stops.
        server_url = test_support::fresh_server_database(why);
        ASSERT_FALSE(server_url.empty()) << why;
        History_store store;
        // open and add return a false value when they succeed, so each assertion here stops the
        // test at the first step that fails.
        ASSERT_FALSE(store.open(file));
        ASSERT_FALSE(store.add(survey_at("Hala A", 40)));
    }
    void TearDown() override { set_simulated_line(false); }

    test_support::Scratch_directory scratch;
    // The path is built from scratch, which works only because scratch is declared before file and
    // so is constructed first.
    std::string file = (scratch.path() / "historia.sqlite").string();
    std::string server_url;
};

TEST_F(Sync_command, SaysWhatWasSentAndFetchedAndShowsNoPassword)
{
    // The test server trusts every login: a password in the URL is taken
    // and must never be shown.
    const std::string with_password = "postgresql://kvr27:tajne-haslo@" + server_url.substr(server_url.find('@') + 1);
    // The URL keeps the fixture's host and database (everything after the first '@') but names a
    // user with a password, so both the masking and the login can be checked.
    const QString url = QString::fromStdString(with_password);
    const QString history = QString::fromStdString(file);
    // The result on standard output, as every command's; nothing on
    // standard error.
    ASSERT_EQ(run({"--sync", url, "--history-file", history}), exit_code::clean) << err;
    EXPECT_EQ(err, "");
    // The user name stays and the password becomes three asterisks, so the address is still
    // recognisable.
    EXPECT_NE(out.find("Synchronizacja z postgresql://kvr27:***@"), std::string::npos) << out;
    // The first run sends the single survey written in SetUp, and the fresh server has nothing to
    // send back.
    EXPECT_NE(out.find("wysłano badań 1, umiejscowień 0, lokalizacji 0, czynności 0; pobrano badań 0"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("tajne-haslo"), std::string::npos) << out;

    // Both sides now hold the same survey, so a second run sends and fetches nothing; this shows a
    // synchronisation does not resend what the server already has.
    ASSERT_EQ(run({"--sync", url, "--history-file", history}), exit_code::clean) << err;
    EXPECT_NE(out.find("wysłano badań 0, umiejscowień 0, lokalizacji 0, czynności 0; pobrano badań 0"),
              std::string::npos)
        << "a second run changes nothing: " << out;

    // The history on the server itself.
    ASSERT_EQ(run({"--database", QString::fromStdString(server_url), "--history"}), exit_code::clean) << err;
    // --database with the server's URL reads the history straight from the server, so finding the
    // site name there shows the survey arrived.
    EXPECT_NE(out.find("Hala A"), std::string::npos) << out;
}

TEST_F(Sync_command, AServerThatCannotBeUsedIsSaidAndTheFileIsLeftAsItWas)
{
    // The file's bytes are taken before the failing runs, so both refusals below can be checked
    // against them.
    const std::string before = bytes_of(file);
    const QString history = QString::fromStdString(file);
    // A server that cannot be reached ends with the usage exit code rather than clean, and the
    // message names the URL that was tried.
    ASSERT_EQ(run({"--sync", "postgresql://kvr27@127.0.0.1:1/kvr27", "--history-file", history}), exit_code::usage);
    EXPECT_NE(err.find("Nie udało się odczytać historii badań postgresql://kvr27@127.0.0.1:1/kvr27: nie można "
                       "połączyć się z serwerem ("),
              std::string::npos)
        << err;
    EXPECT_EQ(bytes_of(file), before);

    // run_on_server returns an empty string on success; an unrelated table makes the database
    // neither empty nor a history, and synchronisation must refuse to touch it.
    ASSERT_EQ(test_support::run_on_server(server_url, "CREATE TABLE invoices (number INTEGER)"), "");
    ASSERT_EQ(run({"--sync", QString::fromStdString(server_url), "--history-file", history}), exit_code::usage);
    EXPECT_NE(err.find("baza danych na serwerze nie jest historią badań tego programu i zostaje nietknięta"),
              std::string::npos)
        << err;
    EXPECT_EQ(bytes_of(file), before);
}

TEST_F(Sync_command, MistakesAndTheDemoProgramAreRefused)
{
    const QString url = QString::fromStdString(server_url);
    const QString history = QString::fromStdString(file);
    // Each row pairs a command line that must be refused with a fragment the error text must
    // contain.
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"--sync", "records.example/kvr27"}, "--sync takes a server's URL"},
        {{"--database", "historia.sqlite", "--history"}, "--database takes a server's URL"},
        {{"--database", url, "--history-file", history, "--history"}, "cannot go together"},
        {{"--database", url, "--sync", url}, "the history is a server already"},
        {{"--sync", url, "--survey"}, "cannot go together"},
    };
    for (const auto& [arguments, says] : cases) {
        // The joined arguments label the failure, so a broken row can be told apart from the
        // others.
        EXPECT_EQ(run(arguments), exit_code::usage) << arguments.join(' ').toStdString();
        EXPECT_NE(err.find(says), std::string::npos) << arguments.join(' ').toStdString() << ": " << err;
    }

    // From here the program runs as the demo, which must refuse --sync before anything reaches the
    // server.
    set_simulated_line(true);
    const std::string before = bytes_of(file);
    EXPECT_EQ(run({"--sync", url, "--history-file", history}), exit_code::usage);
    EXPECT_NE(err.find("Program demonstracyjny nie synchronizuje historii badań z serwerem"), std::string::npos) << err;
    History_store server;
    // Opening the server's store after the refusal and finding no surveys shows that nothing from
    // the local file was sent.
    ASSERT_FALSE(server.open(server_url));
    EXPECT_EQ(server.survey_count(), 0) << "nothing reached the server";
}

// The window tests use Window_test's form, its scratch directory and the messages the window would
// have shown.
class Sync_window : public Window_test {};

TEST_F(Sync_window, SynchronizujSendsAndFetchesAndSaysSo)
{
    set_simulated_line(false);
    std::string why;
    const std::string server_url = test_support::fresh_server_database(why);
    ASSERT_FALSE(server_url.empty()) << why;
    // Another laptop's survey of the same site is on the server already.
    const std::string other = (scratch.path() / "other.sqlite").string();
    {
        // A second local store syncs a level-20 survey to the server first, so the server holds
        // one survey that the window's store lacks.
        History_store laptop;
        History_store server;
        ASSERT_FALSE(laptop.open(other));
        ASSERT_FALSE(laptop.add(survey_at("Hala A", 20)));
        ASSERT_FALSE(server.open(server_url));
        ASSERT_FALSE(synchronise(laptop, server).problem);
    }
    const std::string mine = (scratch.path() / "mine.sqlite").string();
    {
        // The window's own store gets a level-30 survey of the same site, which the server does
        // not have yet.
        History_store laptop;
        ASSERT_FALSE(laptop.open(mine));
        ASSERT_FALSE(laptop.add(survey_at("Hala A", 30)));
    }
    form.history_path = QString::fromStdString(mine);
    std::vector<QString> asked;
    // The window's input box is replaced so the test answers it: each label is recorded, the
    // prompt must not be a secret one (an address, not a password), and the answer is the server's
    // URL.
    form.text_box = [&](const QString& label, const QString&, bool secret) -> std::optional<QString> {
        asked.push_back(label);
        EXPECT_FALSE(secret);
        return QString::fromStdString(server_url);
    };
    // The sync button works from the history tab, so that tab is made current before the click.
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    ASSERT_NE(form.Button_history_sync, nullptr);
    form.Button_history_sync->click();
    ASSERT_EQ(asked.size(), 1u);
    // Off the window's thread: the message comes when it is done.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, 60'000));
    ASSERT_EQ(messages.size(), 1u);
    // One survey sent (level 30) and one fetched (level 20), leaving both surveys in the local
    // store.
    EXPECT_NE(messages[0].toStdString().find("wysłano badań 1"), std::string::npos) << messages[0].toStdString();
    EXPECT_NE(messages[0].toStdString().find("pobrano badań 1"), std::string::npos) << messages[0].toStdString();
    History_store laptop;
    ASSERT_FALSE(laptop.open(mine));
    EXPECT_EQ(laptop.survey_count(), 2);

    // The demo program's window refuses and asks nothing.
    set_simulated_line(true);
    // In the demo the click must refuse before asking for an address, so the recorded prompts stay
    // empty and one more message follows.
    asked.clear();
    form.Button_history_sync->click();
    EXPECT_TRUE(asked.empty());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].toStdString().find("Program demonstracyjny"), std::string::npos);
    set_simulated_line(false);
}

TEST_F(Sync_window, AServersPasswordIsAskedOnceAndNeverShown)
{
    set_simulated_line(false);
    std::string why;
    const std::string server_url = test_support::fresh_server_database(why);
    ASSERT_FALSE(server_url.empty()) << why;
    // The test server asks this role for its password, "tajne-haslo".
    const QString url =
        QString::fromStdString("postgresql://kvr27_password@" + server_url.substr(server_url.find('@') + 1));
    const std::string mine = (scratch.path() / "mine.sqlite").string();
    {
        History_store laptop;
        ASSERT_FALSE(laptop.open(mine));
        ASSERT_FALSE(laptop.add(survey_at("Hala A", 30)));
    }
    form.history_path = QString::fromStdString(mine);
    int addresses_asked = 0;
    int passwords_asked = 0;
    // Non-secret prompts get the address and secret prompts get the password, and each kind is
    // counted.
    form.text_box = [&](const QString&, const QString&, bool secret) -> std::optional<QString> {
        if (!secret) {
            ++addresses_asked;
            return url;
        }
        ++passwords_asked;
        return QStringLiteral("tajne-haslo");
    };
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    // Each click waits until its own message has arrived, so the second synchronisation starts
    // only after the first has ended.
    for (qsizetype run = 1; run <= 2; ++run) {
        form.Button_history_sync->click();
        ASSERT_TRUE(QTest::qWaitFor([this, run] { return messages.size() == run; }, 60'000));
    }
    EXPECT_EQ(addresses_asked, 2);
    // The address is asked on each click but the password only on the first, so it is kept for the
    // rest of the session.
    EXPECT_EQ(passwords_asked, 1) << "kept for the session";
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].toStdString().find("wysłano badań 1"), std::string::npos) << messages[0].toStdString();
    // The second run finds the survey already on the server and sends nothing.
    EXPECT_NE(messages[1].toStdString().find("wysłano badań 0"), std::string::npos) << messages[1].toStdString();
    for (const QString& message : messages)
        EXPECT_FALSE(message.contains(QStringLiteral("tajne"))) << message.toStdString();
}

TEST_F(Sync_command, WithoutAPasswordOrATerminalTheWaysToGiveOneAreNamed)
{
    const QString url =
        QString::fromStdString("postgresql://kvr27_password@" + server_url.substr(server_url.find('@') + 1));
    const std::string before = bytes_of(file);
    // No terminal to ask at: standard input from /dev/null, as in a script
    // (under Wine the tests' standard input is /dev/null already).
#ifndef _WIN32
    const int terminal = dup(STDIN_FILENO);
    const int nothing = open("/dev/null", O_RDONLY);
    ASSERT_GE(nothing, 0);
    // Standard input becomes /dev/null, so the program finds no terminal to ask for the password.
    dup2(nothing, STDIN_FILENO);
#endif
    const int code = run({"--sync", url, "--history-file", QString::fromStdString(file)});
#ifndef _WIN32
    // Standard input is restored before any expectation is checked.
    dup2(terminal, STDIN_FILENO);
    close(terminal);
    close(nothing);
#endif
    EXPECT_EQ(code, exit_code::usage);
    EXPECT_NE(err.find("serwer wymaga hasła"), std::string::npos) << err;
    // Besides saying a password is needed, the error names the PGPASSWORD environment variable as
    // one way to give it.
    EXPECT_NE(err.find("PGPASSWORD"), std::string::npos) << err;
    EXPECT_EQ(bytes_of(file), before);
}

#ifndef _WIN32
// A server that stops answering in the middle of the window's
// synchronisation holds neither the window nor its closing: the
// synchronisation runs off the window's thread, and closing the window
// stops it (with a call limit of ten minutes, a close that waited for the
// server would outlast the test's own limit).
TEST_F(Sync_window, ClosingTheWindowStopsASynchronisationWithAStalledServer)
{
    set_simulated_line(false);
    std::string why;
    const std::string server_url = test_support::fresh_server_database(why);
    ASSERT_FALSE(server_url.empty()) << why;
    const std::string mine = (scratch.path() / "mine.sqlite").string();
    {
        History_store laptop;
        ASSERT_FALSE(laptop.open(mine));
        ASSERT_FALSE(laptop.add(survey_at("Hala A", 30)));
    }
    form.history_path = QString::fromStdString(mine);
    // Every prompt gets the server's URL; this role needs no password.
    form.text_box = [&](const QString&, const QString&, bool) -> std::optional<QString> {
        return QString::fromStdString(server_url);
    };
    // A ten-minute limit per server call means that a close which waited for the server would
    // outlast the test; the default is restored after the close.
    set_server_call_limit(600);
    // The schema lock, held by another connection, stalls the
    // synchronisation's first look at the server's schema; the server itself
    // ends that wait only after its own limit, nine minutes on.
    PGconn* holder = PQconnectdb(server_url.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    {
        // The schema is created before the lock is taken, so it is the synchronisation's first
        // look at the schema that stalls, not this setup.
        History_store made;
        ASSERT_FALSE(made.open(server_url)) << "the schema made before the lock is taken";
    }
    // The transaction stays open after the lock, so the lock is held until PQfinish closes the
    // holder's connection; the result itself is not needed and is freed at once.
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE surveys IN ACCESS EXCLUSIVE MODE"));
    form.Button_history_sync->click();
    // While the synchronisation runs the button turns into a stop button, which shows the window
    // is still responding.
    EXPECT_NE(form.Button_history_sync->text().toStdString().find("Przerwij"), std::string::npos);
    QTest::qWait(300);
    // After 300 ms there is no message yet, so the synchronisation is still waiting on the lock.
    EXPECT_TRUE(messages.isEmpty()) << "the synchronisation waits on the server";
    // The close has to return without waiting for the stalled server call.
    form.close();
    // Closing the holder's connection ends its transaction and frees the lock for the tests that
    // follow.
    PQfinish(holder);
    set_server_call_limit(default_server_call_limit_seconds);
    History_store laptop;
    ASSERT_FALSE(laptop.open(mine));
    // The local store still holds only its own survey after the stopped synchronisation.
    EXPECT_EQ(laptop.survey_count(), 1) << "this store keeps what it held";
    // The address without its password is remembered even though this synchronisation never
    // finished, so the next prompt can offer it.
    EXPECT_EQ(remembered_sync_server().toStdString(), split_server_location(server_url).without_password)
        << "the address is offered again after a synchronisation that did not end";
}

// The window's history on a server whose surveys another connection holds:
// the tab says it reads and the window answers meanwhile; its button ends
// the wait, and a close during the next read returns at once.
TEST_F(Sync_window, AReadOfTheHistoryThatWaitsOnTheServerIsStoppedOrEndedByTheClose)
{
    set_simulated_line(false);
    std::string why;
    const std::string server_url = test_support::fresh_server_database(why);
    ASSERT_FALSE(server_url.empty()) << why;
    {
        // The server gets one survey, so a read that completes shows one site and at least one
        // row.
        History_store server;
        ASSERT_FALSE(server.open(server_url));
        ASSERT_FALSE(server.add(survey_at("Hala A", 30)));
    }
    // The history path is the server's URL, so the history tab reads from the server, not from a
    // file.
    form.history_path = QString::fromStdString(server_url);
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    ASSERT_EQ(form.ComboBox_history_site->count(), 1) << "read while nothing holds the server";

    set_server_call_limit(600);
    PGconn* holder = PQconnectdb(server_url.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK);
    // With the surveys table locked, the tab's next read of the history waits on the server.
    PQclear(PQexec(holder, "BEGIN; LOCK TABLE surveys IN ACCESS EXCLUSIVE MODE"));
    QString shown_while_reading;
    bool stop_offered = false;
    bool window_answered = false;
    // The timer fires only if TabSheet_historyShow keeps the event loop turning while it waits;
    // the lambda records what the tab shows mid-read and then presses the stop button.
    QTimer::singleShot(600, &form, [&] {
        shown_while_reading = form.Label_history_problem->text();
        stop_offered = form.Button_history_stop_reading->isVisibleTo(&form);
        window_answered = true;
        form.Button_history_stop_reading->click();
    });
    // The call returns once the stop button ends the read.
    form.TabSheet_historyShow();
    EXPECT_TRUE(window_answered);
    EXPECT_EQ(shown_while_reading, QStringLiteral("Wczytywanie historii badań…"));
    EXPECT_TRUE(stop_offered);
    EXPECT_TRUE(form.Label_history_problem->text().startsWith(QStringLiteral("Wczytywanie historii badań przerwane.")))
        << form.Label_history_problem->text().toStdString();
    EXPECT_FALSE(form.Button_history_stop_reading->isVisibleTo(&form));
    // A read that was stopped shows no rows, not partial ones.
    EXPECT_EQ(form.Table_history->rowCount(), 0) << "nothing shown of a read not ended";

    // This time the window is closed during the read, and the read must end with no message.
    QTimer::singleShot(600, &form, [&] { form.close(); });
    form.TabSheet_historyShow();
    EXPECT_EQ(form.history_read, nullptr) << "the close ended the read";
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // The lock is released so the next read can complete.
    PQfinish(holder);
    set_server_call_limit(default_server_call_limit_seconds);

    // Once the server answers, the same call reads the history again.
    form.TabSheet_historyShow();
    EXPECT_EQ(form.ComboBox_history_site->count(), 1) << "read again once the server answers";
    EXPECT_GT(form.Table_history->rowCount(), 0);
}
#endif

} // namespace
