// The survey from the command line: its table, its report, its exit codes,
// its refusals before the line is touched, and no window; then the two
// programs themselves, run as a user runs them.
#include "command_line/command_line.h"
#include "command_line/run_command_line.h"
#include "command_line/survey_command.h"
#include "diagnostics/tool_settings.h"
#include "history/history_store.h"
#include "language/language.h"
#include "report/report_file.h"
#include "report/report_reader.h"
#include "survey/tool_version.h"
#include "tests/support/command_line_run.h"
#include "tests/support/demo_survey.h"
#include "tests/support/test_support.h"
#include "tests/support/test_surveys.h"
#include "workflows/start_run.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace {

// Fixture for the in-process runs: it is both a simulation test, giving `world` and `scratch`, and
// a command-line runner, giving `run`, `out`, `err` and `fixture`, so each test shapes the
// simulated line and then reads what the command line wrote.
class Survey_command : public test_support::Sim_test, protected Command_line_run {
protected:
    // Builds a path inside the scratch directory; the name may hold subfolders (as
    // "historia/kvr27.sqlite" does), and an empty name gives the directory itself, which the QDir
    // listings below rely on.
    QString in_scratch(const char* name) const { return QString::fromStdString((scratch.path() / name).string()); }
};

// One full survey of the demo line with a report, a site and a technician: the exit code, the
// table, the silence on standard error, the absence of any window and the report read back are all
// checked from this single run.
TEST_F(Survey_command, SurveysTheDemoLinePrintsItsTableWritesItsReportAndMakesNoWindow)
{
    sim::set_up_demo_line(world);
    const QString report = in_scratch("demo.json");
    const int code = run({"--survey", "--report", report, "--site", QString::fromUtf8("Hala 2"), "--technician",
                          QString::fromUtf8("Jan Kowalski")});

    EXPECT_EQ(code, 1); // 4 needs cleaning, 7 is saturated
    EXPECT_EQ(out, fixture("demo_table.txt"));
    EXPECT_EQ(err, "");
    // Both widgets and bare windows are checked, so neither a QWidget nor a QWindow may have been
    // made.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());

    // The report is read back from disk rather than from memory, so this checks what was actually
    // written.
    Survey_result read;
    Report_details details;
    std::string error;
    ASSERT_TRUE(read_report_file(report, read, details, error)) << error;
    EXPECT_EQ(details.site, "Hala 2");
    EXPECT_EQ(details.technician, "Jan Kowalski");
    // No --cl was given on the command line, yet the report carries 4.
    EXPECT_EQ(read.cl, 4);
    EXPECT_EQ(read.tool_version, tool_version);
    // Records are indexed by address; address 4 is the detector the table shows at 77%.
    EXPECT_TRUE(read.records[4].present);
    EXPECT_EQ(read.records[4].contamination, 77);
}

// One row of the exit-code table: a function that shapes the simulated line, the exit code
// expected, whether standard output must begin with the table's header, and a substring expected
// on standard error.
struct Exit_case {
    const char* name;
    void (*line)(sim::World& world);
    int code;
    bool table;
    const char* message; // in standard error; nullptr: nothing there
};

// A line with one interface and two detectors, at addresses 1 and 2; per the cases below it gives
// exit code 0 and its table.
void clean_and_medium(sim::World& world)
{
    world.add_interface(sim::dongle_b_interface());
    world.dongle.add_detector(1).words(100, 500, 1000, 150);
    world.dongle.add_detector(2).words(120, 520, 1000, 300);
    world.dongle.current_in_mode = {0, 40, 120};
}

// The clean line plus a detector at address 9 whose first three words are all 0xFFFF; per the
// cases below, this unknown level alone is enough for exit code 1.
void unknown_level(sim::World& world)
{
    clean_and_medium(world);
    world.dongle.add_detector(9).words(0xFFFF, 0xFFFF, 0xFFFF, 140);
}

// Adds nothing to the world: no interface, so there is no dongle to find, the table is never
// printed and the exit code is 2.
void no_dongle(sim::World&) {}

// The clean line with the third mode's current raised to 640; the start run refuses it, and the
// 640 reappears as c_low in the expected message.
void current_too_high(sim::World& world)
{
    clean_and_medium(world);
    world.dongle.current_in_mode = {0, 40, 640};
}

// Exit code 0 only for a line with nothing to clean and nothing unknown, 1 when something needs
// cleaning or is unknown, 2 when the dongle is missing or the start run fails; the message is
// matched as a substring.
const Exit_case exit_cases[] = {
    {"CleanAndMediumGiveZero", clean_and_medium, 0, true, nullptr},
    {"DemoLineGivesOne", sim::set_up_demo_line, 1, true, nullptr},
    {"UnknownLevelGivesOne", unknown_level, 1, true, nullptr},
    {"NoDongleGivesTwo", no_dongle, 2, false, "pic connection error\nNie odnaleziono dongla USB."},
    {"FailedStartRunGivesTwo", current_too_high, 2, true, "ERROR! c_high = 1023 c_low = 640 e_index = 3\n"},
};

// Parameterised over exit_cases, with the same fixture as the other survey tests.
class Command_line_exit : public Survey_command, public ::testing::WithParamInterface<Exit_case> {};

TEST_P(Command_line_exit, SaysHowTheLineStands)
{
    const Exit_case& entry = GetParam();
    entry.line(world);
    EXPECT_EQ(run({"--survey"}), entry.code);
    // rfind at position 0 is a prefix test: the table, when it is printed, starts standard output.
    EXPECT_EQ(out.rfind("adres  stan", 0) == 0, entry.table) << out;
    if (entry.message == nullptr)
        EXPECT_EQ(err, "");
    else
        EXPECT_NE(err.find(entry.message), std::string::npos) << err;
}

// Names each instance after its case, so a failure names the line setup, not an index.
INSTANTIATE_TEST_SUITE_P(Cases, Command_line_exit, ::testing::ValuesIn(exit_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A line that stops answering once the start run has passed is no clean
// line: whatever failed, the survey says the dongle or the channel failed
// and the exit code is 2, not "absent 32, to clean: none" and 0.
TEST_F(Survey_command, KeepsEverySurveyInTheHistoryAndLeavesAStoreItCannotUseAsItWas)
{
    // The demo line needs cleaning, so each survey below ends with 1.
    sim::set_up_demo_line(world);
    // The store lies in a subfolder; the counts below show that both surveys reached it.
    const QString store = in_scratch("historia/kvr27.sqlite");
    const QStringList arguments{"--survey", "--site", "Hala 2", "--technician", "Jan", "--history-file", store};
    EXPECT_EQ(run(arguments), 1);
    // The same site and technician typed with spaces around them, as the
    // window takes them: no second site that looks like the first.
    EXPECT_EQ(run({"--survey", "--site", " Hala 2  ", "--technician", "Jan ", "--history-file", store}), 1);
    EXPECT_EQ(err, "");
    {
        History_store history;
        // open and add return a falsy value on success, so ASSERT_FALSE asserts that they worked.
        ASSERT_FALSE(history.open(store.toStdString()));
        EXPECT_EQ(history.survey_count(), 2);
        // A single site after both runs: the padded " Hala 2  " from the second run is taken as
        // the same site.
        EXPECT_EQ(history.sites(), std::vector<std::string>{"Hala 2"});
        for (const std::string& id : history.survey_ids("Hala 2"))
            EXPECT_EQ(history.survey(id)->technician, "Jan");
        // Two stored levels for address 4 on "linia 1", one per survey, the first being the demo
        // line's 77.
        const std::vector<Level_point> levels = test_support::stored_levels(history, "Hala 2", "linia 1", 4);
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ(levels[0].level, 77);
    }

    // Another program's file, or a damaged one: the survey is shown and
    // reported as ever, the file is not touched, and the message says why.
    const QString damaged = in_scratch("damaged.sqlite");
    {
        // 3000 '#' bytes: a file that exists but is no SQLite database.
        std::ofstream(damaged.toStdString(), std::ios::binary) << std::string(3000, '#');
    }
    // Cleared so that only this run's table is compared with the fixture.
    out.clear();
    const QString report = in_scratch("demo.csv");
    // A store it cannot use does not change the exit code: it stays the survey's 1.
    EXPECT_EQ(run({"--survey", "--history-file", damaged, "--report", report}), 1);
    EXPECT_EQ(out, fixture("demo_table.txt"));
    EXPECT_TRUE(std::filesystem::exists(report.toStdString()));
    // The message names the file with native separators, as the user would type it.
    EXPECT_NE(err.find("Badanie nie zostało zapisane w historii badań " +
                       QDir::toNativeSeparators(damaged).toStdString() + ": plik jest uszkodzony i zostaje nietknięty"),
              std::string::npos)
        << err;
    // Byte for byte as it was written above: the survey never wrote into it.
    EXPECT_EQ(test_support::read_file(damaged.toStdString()), std::string(3000, '#'));
    EXPECT_NE(err.find("uruchom program z opcją --set-aside-damaged-history"), std::string::npos) << err;

    // With the technician's consent the damaged file is set aside, kept
    // whole, and the survey goes into a fresh store.
    err.clear();
    // Still 1: setting the file aside is no failure of the survey.
    EXPECT_EQ(run({"--survey", "--history-file", damaged, "--set-aside-damaged-history"}), 1);
    EXPECT_NE(err.find("Uszkodzona historia badań " + QDir::toNativeSeparators(damaged).toStdString() +
                       " została odłożona jako "),
              std::string::npos)
        << err;
    // The set-aside copy is named after the store with a ".damaged-" suffix; exactly one copy must
    // exist.
    const QStringList aside = QDir(in_scratch("")).entryList({"damaged.sqlite.damaged-*"});
    ASSERT_EQ(aside.size(), 1) << err;
    // The copy keeps all 3000 bytes of the damaged file.
    EXPECT_EQ(test_support::read_file(in_scratch(aside[0].toUtf8().constData()).toStdString()), std::string(3000, '#'));
    History_store fresh;
    // A new store now sits at the old path, holding only this run's survey.
    ASSERT_FALSE(fresh.open(damaged.toStdString()));
    EXPECT_EQ(fresh.survey_count(), 1);
    // Closed before the next run, so that it does not hold the store.
    fresh.close();
    err.clear();
    // With a sound store the option does nothing: exit 0 and still just one set-aside file.
    EXPECT_EQ(run({"--history", "--history-file", damaged, "--set-aside-damaged-history"}), 0)
        << "a sound store is left as it is";
    EXPECT_EQ(QDir(in_scratch("")).entryList({"damaged.sqlite.damaged-*"}).size(), 1);
}

// Builds a store by hand, then checks the sites table, one site's detector table with its
// forecast, and the refusals of --history.
TEST_F(Survey_command, HistoryPrintsTheSitesAndASitesDetectorsWithTheirForecast)
{
    const QString path = in_scratch("historia.sqlite");
    {
        History_store store;
        ASSERT_FALSE(store.open(path.toStdString()));
        // Address 4 rises a third of a point a day from 10 % on day 20 000:
        // 61 % on day 20 153, 2025-03-06, exactly (no scatter, so the
        // interval is that day too).
        for (int survey = 0; survey < 3; ++survey) {
            Stored_survey stored;
            // The ids differ only in their last digit, one per survey.
            stored.id = "00000000-0000-4000-8000-00000000000" + std::to_string(survey);
            stored.site = "Hala A";
            // Days 20 000, 20 030 and 20 060, counted in seconds since the epoch.
            stored.result.when = {(20'000 + 30 * survey) * std::int64_t{86'400}, 60};
            stored.result.cl = 4;
            // Every address starts absent, so only address 4 appears in the detector table.
            for (KVR27_dust_data& record : stored.result.records)
                record = absent_record();
            KVR27_dust_data& record = stored.result.records[4];
            // The fifth field is 100 + 9 × (10, 20, 30), that is 190, 280 and 370 for surveys 0 to
            // 2; compute_contamination turns them into the 10, 20 and 30 % the comment above
            // describes, and the table shows the last, 30%.
            record = {true, 100, 1000, 1000, 100 + 9 * (10 + 10 * survey), 21, 22, 0, 0};
            record.compute_contamination();
            ASSERT_FALSE(store.add(stored));
        }
        // A location edit for address 4, which fills the "lokalizacja" column with "regał 3".
        Location_edit where;
        where.id = "00000000-0000-4000-8000-000000000010";
        where.site = "Hala A";
        where.address = 4;
        where.place.location = "regał 3";
        where.edited_utc_seconds = 20'000 * std::int64_t{86'400};
        ASSERT_FALSE(store.add(where));
    }
    // The survey has no line name, and the listing shows it under "linia 1".
    EXPECT_EQ(run({"--history", "--history-file", path}), 0);
    EXPECT_EQ(out, "obiekt  linia    badania\nHala A  linia 1  3\n");
    out.clear();
    EXPECT_EQ(run({"--history", "Hala A", "--history-file", path}), 0);
    // The forecast traced: from 30% on day 20 060, reaching 61% takes 31 more points at a third of
    // a point a day, which is 93 days, landing on day 20 153; with no scatter, the interval is
    // that same day.
    EXPECT_EQ(out, "Hala A, linia 1: 3 badania\n"
                   "adres  lokalizacja  poziom  pasmo   poziomy  tempo          prognoza 61% (przedział 95%)        "
                   "      ostatnio\n"
                   "4      regał 3      30%     czysta  3        10.1 pp/mies.  2025-03-06 (od 2025-03-06 do "
                   "2025-03-06)\n");
    EXPECT_EQ(err, "");

    // Exit code 3 stands for a refused or unreadable request, here a site the store does not know.
    EXPECT_EQ(run({"--history", "Hala B", "--history-file", path}), 3);
    EXPECT_NE(err.find("nie zna obiektu Hala B"), std::string::npos) << err;
    EXPECT_EQ(run({"--history", "Hala A", "Hala B", "--history-file", path}), 3) << "one site at a time";
    EXPECT_EQ(run({"--history", "--survey"}), 3);
    // A bare site name is no command at all without --history.
    EXPECT_EQ(run({"Hala A"}), 3) << "a site without --history";
    {
        // The same unusable file as before, now under a new name.
        std::ofstream(in_scratch("zepsuta.sqlite").toStdString(), std::ios::binary) << std::string(3000, '#');
    }
    err.clear();
    // A survey still ends with 1 beside such a file, but a request that only reads the history
    // cannot be answered, so it ends with 3.
    EXPECT_EQ(run({"--history", "--history-file", in_scratch("zepsuta.sqlite")}), 3);
    EXPECT_NE(err.find("Nie udało się odczytać historii badań"), std::string::npos) << err;
}

// Where history_path comes from: --history-file first, then the remembered setting, then the
// default file in the user's data folder.
TEST(History_file, TheOptionComesBeforeTheSettingAndTheSettingBeforeTheUsersDataFolder)
{
    // The setting is the tests' own, but it outlives a run (under Wine in
    // the prefix's registry): none before, none after, however this ends.
    remember_history_path(QString());
    // The destructor clears the setting however the test ends, including an ASSERT that returns
    // early.
    const struct Forget {
        ~Forget() { remember_history_path(QString()); }
    } forget;
    // Read while no setting is remembered, so this is the data-folder default the last check
    // expects.
    const QString in_data_folder = default_history_path();
    ASSERT_TRUE(in_data_folder.endsWith("/history.sqlite")) << in_data_folder.toStdString();
    remember_history_path(QStringLiteral("/srv/firma/historia.sqlite"));
    // The first argument is the program's name, as in argv.
    EXPECT_EQ(read_command_line({"kvr27dust32", "--history"}, Language::polish).history_path,
              QStringLiteral("/srv/firma/historia.sqlite"));
    EXPECT_EQ(
        read_command_line({"kvr27dust32", "--history", "--history-file", "inna.sqlite"}, Language::polish).history_path,
        QStringLiteral("inna.sqlite"));
    remember_history_path(QString());
    // history_path is filled in even when no history option is given.
    EXPECT_EQ(read_command_line({"kvr27dust32"}, Language::polish).history_path, in_data_folder);
}

// A survey stored without --site is listed apart from the sites, and --place-survey gives it one
// once only.
TEST_F(Survey_command, ASurveyKeptWithoutASiteIsListedAndGivenOneLater)
{
    const QString path = in_scratch("historia.sqlite");
    sim::set_up_demo_line(world);
    // No --site, so the store keeps the survey unplaced.
    ASSERT_EQ(run({"--survey", "--history-file", path}), 1);
    History_store store;
    ASSERT_FALSE(store.open(path.toStdString()));
    const std::vector<std::string> unplaced = store.unplaced_survey_ids();
    ASSERT_EQ(unplaced.size(), 1u);
    // Closed before the next run, so the command line opens the store alone.
    store.close();
    const QString id = QString::fromStdString(unplaced[0]);

    out.clear();
    EXPECT_EQ(run({"--history", "--history-file", path}), 0);
    // The unplaced list begins with a heading that itself tells the user how to give such a survey
    // a site.
    EXPECT_NE(out.find("Badania bez obiektu (obiekt nadaje --place-survey ID OBIEKT):\nidentyfikator"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(unplaced[0] + "  "), std::string::npos) << out;

    err.clear();
    out.clear();
    // The id is given upper-cased, and it is still found; the confirmation names it in its stored
    // form.
    EXPECT_EQ(run({"--place-survey", id.toUpper(), "Hala Z", "--line", "linia 2", "--history-file", path}), 0) << err;
    EXPECT_EQ(out, "Badanie " + unplaced[0] + " należy teraz do obiektu Hala Z, linia 2.\n");
    EXPECT_EQ(err, "");
    out.clear();
    EXPECT_EQ(run({"--history", "--history-file", path}), 0);
    // The survey now counts under its new site and line, and the unplaced list is gone.
    EXPECT_EQ(out, "obiekt  linia    badania\nHala Z  linia 2  1\n");

    // A survey stored with a site keeps it.
    sim::set_up_demo_line(world);
    ASSERT_EQ(run({"--survey", "--site", "Hala Y", "--history-file", path}), 1);
    ASSERT_FALSE(store.open(path.toStdString()));
    const std::vector<std::string> placed = store.survey_ids("Hala Y");
    store.close();
    ASSERT_EQ(placed.size(), 1u);
    err.clear();
    // A survey that already has a site is refused with 3, and the message names that site.
    EXPECT_EQ(run({"--place-survey", QString::fromStdString(placed[0]), "Hala Z", "--history-file", path}), 3);
    EXPECT_EQ(err, "Badanie " + placed[0] +
                       " ma już obiekt Hala Y; --place-survey nadaje obiekt tylko badaniom zapisanym bez niego.\n");

    // An unknown id, a missing site, and --site given alongside --place-survey: each is refused
    // with 3 and some message.
    for (const QStringList& wrong :
         {QStringList{"--place-survey", "00000000-0000-4000-8000-000000000000", "Hala Z", "--history-file", path},
          QStringList{"--place-survey", id, "--history-file", path},
          QStringList{"--place-survey", id, "Hala Z", "--site", "Hala Y", "--history-file", path}}) {
        err.clear();
        EXPECT_EQ(run(wrong), 3) << wrong.join(' ').toStdString();
        EXPECT_FALSE(err.empty());
    }
}

// A store damaged anywhere (pages at its start, in its middle, in an
// index) is said to be damaged by every look at it, with exit code 3,
// never read as an empty or partial history; a store that is not there is
// said so, and no look makes one.
TEST_F(Survey_command, EveryLookAtADamagedOrMissingHistorySaysSoAndMakesNothing)
{
    // Fills a store large enough to damage in three places, then checks that every read command
    // refuses it without changing it; then checks the same commands against a store that is
    // missing.
    const QString path = in_scratch("historia.sqlite");
    const std::string file = path.toStdString();
    // The surveys are dated back from now, one per day.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    {
        History_store store;
        ASSERT_FALSE(store.open(file));
        // Added in one batch, 300 surveys make a file of more than 60 pages; every level is 20
        // except the last, which is 70.
        ASSERT_FALSE(store.begin_batch());
        for (int survey = 0; survey < 300; ++survey)
            ASSERT_FALSE(store.add(
                test_support::survey_at_level("Hala A", now - (300 - survey) * 86'400, 4, survey < 299 ? 20 : 70)));
        ASSERT_FALSE(store.commit_batch());
    }
    // The store's bytes as they are (read_file reads text).
    const auto bytes_of = [](const std::string& at) {
        std::ifstream in(at, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string sound = bytes_of(file);
    // 4096 is taken as SQLite's page size; the ASSERT below ensures the middle page lies well away
    // from the first pages.
    constexpr std::size_t page = 4096;
    ASSERT_GT(sound.size(), 60 * page);
    std::size_t index_page = 0;
    {
        // The root page of the surveys_by_site index is read from sqlite_master, read-only, so
        // that the damage can hit exactly that index.
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* root = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT rootpage FROM sqlite_master WHERE name = 'surveys_by_site'", -1,
                                     &root, nullptr),
                  SQLITE_OK);
        if (sqlite3_step(root) == SQLITE_ROW)
            index_page = static_cast<std::size_t>(sqlite3_column_int64(root, 0));
        sqlite3_finalize(root);
        sqlite3_close(database);
    }
    // Above 1, so damaging it does not also hit the file's header page.
    ASSERT_GT(index_page, 1u);
    const struct {
        const char* name;
        std::size_t first_page; // from 1, as SQLite counts
        std::size_t pages;
    } damages[] = {{"pages 3 to 7", 3, 5},
                   {"a page in the middle", sound.size() / page / 2, 1},
                   {"the index's root page", index_page, 1}};
    const QString exported = in_scratch("hala.json");
    for (const auto& damage : damages) {
        std::string bytes = sound;
        // A fixed seed and a linear congruential step give the same noise on every run; the top
        // byte of each step becomes one damaged byte.
        std::uint32_t noise = 12345;
        for (std::size_t at = (damage.first_page - 1) * page; at < (damage.first_page - 1 + damage.pages) * page;
             ++at) {
            noise = noise * 1103515245u + 12345u;
            bytes[at] = static_cast<char>(noise >> 24);
        }
        // The damaged copy replaces the store, and each damage starts again from the sound bytes.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        for (const QStringList& look :
             {QStringList{"--history"}, QStringList{"--history", "Hala A"}, QStringList{"--due-before", "2099-01-01"},
              QStringList{"--export-history", "Hala A", exported}}) {
            out.clear();
            err.clear();
            // Every look fails with 3 and writes nothing to standard output, so a damaged store
            // never passes for an empty history.
            EXPECT_EQ(run(look + QStringList{"--history-file", path}), 3) << damage.name << ": " << out;
            EXPECT_NE(err.find("plik jest uszkodzony"), std::string::npos) << damage.name << ": " << err;
            EXPECT_NE(err.find("--set-aside-damaged-history"), std::string::npos) << damage.name;
            EXPECT_EQ(out, "") << damage.name;
        }
        // The export target is never created, not even as an empty or partial file.
        EXPECT_FALSE(QFileInfo::exists(exported)) << damage.name;
        // Looking at the store leaves its damaged bytes exactly as they were.
        EXPECT_EQ(bytes_of(file), bytes) << damage.name << ": the file was changed";
    }
    err.clear();
    // The damage left from the last pass is set aside, yet --history still ends with 3, unlike the
    // survey earlier in this file.
    EXPECT_EQ(run({"--history", "--history-file", path, "--set-aside-damaged-history"}), 3);
    EXPECT_NE(err.find("została odłożona jako"), std::string::npos) << err;
    EXPECT_EQ(QDir(in_scratch("")).entryList({"historia.sqlite.damaged-*"}).size(), 1);

    // The folder "nowhere" does not exist.
    const QString nowhere = in_scratch("nowhere/historia.sqlite");
    for (const QStringList& look : {QStringList{"--history"}, QStringList{"--due-before", "2099-01-01"},
                                    QStringList{"--export-history", "Hala A", exported},
                                    QStringList{"--place-survey", "00000000-0000-4000-8000-000000000000", "Hala Z"}}) {
        err.clear();
        EXPECT_EQ(run(look + QStringList{"--history-file", nowhere}), 3) << look.join(' ').toStdString();
        EXPECT_NE(err.find("Nie udało się odczytać historii badań " + QDir::toNativeSeparators(nowhere).toStdString() +
                           ": nie można otworzyć pliku"),
                  std::string::npos)
            << err;
        // No look creates the missing folder, and so no store inside it.
        EXPECT_FALSE(QFileInfo::exists(in_scratch("nowhere"))) << look.join(' ').toStdString();
    }
}

// A survey that ends while another program holds the store past its wait
// (a long import, a second copy) is kept beside the store and added at the
// store's next opening: never lost.
TEST_F(Survey_command, ASurveyMeetingABusyStoreWaitsBesideItAndIsAddedAtTheNextOpening)
{
    // A second connection holds the store's write lock while the survey runs; the survey is kept
    // beside the store and folded in at its next opening.
    sim::set_up_demo_line(world);
    const QString path = in_scratch("historia.sqlite");
    {
        // Created first, so that the raw connection below opens an existing store.
        History_store store;
        ASSERT_FALSE(store.open(path.toStdString()));
    }
    sqlite3* holder = nullptr;
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the rollback, which comes
    // only after the survey has finished.
    ASSERT_EQ(sqlite3_open(path.toStdString().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    err.clear();
    // Still 1: a busy store does not change the survey's outcome.
    EXPECT_EQ(run({"--survey", "--site", "Hala A", "--history-file", path}), 1);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_NE(err.find("historię zajmuje inny program"), std::string::npos) << err;
    EXPECT_NE(err.find("trafi do historii badań przy jej następnym otwarciu"), std::string::npos) << err;
    // Exactly one file waiting beside the store, named after it with a ".pending-" suffix.
    const QStringList pending = QDir(in_scratch("")).entryList({"historia.sqlite.pending-*.json"});
    ASSERT_EQ(pending.size(), 1) << err;

    out.clear();
    // The next opening adds the waiting survey, so the listing counts it, and the waiting file is
    // removed.
    EXPECT_EQ(run({"--history", "--history-file", path}), 0) << err;
    EXPECT_EQ(out, "obiekt  linia    badania\nHala A  linia 1  1\n");
    EXPECT_TRUE(QDir(in_scratch("")).entryList({"historia.sqlite.pending-*.json"}).isEmpty());
}

TEST_F(Survey_command, DueBeforeListsWhatNeedsCleaningByADayAndSaysSoInItsExitCode)
{
    // The demo site's history is put into a fresh store, and the tests then query it with
    // --due-before.
    const QString path = in_scratch("historia.sqlite");
    // The demo site's last survey is a month ago: its detector at 4 reads
    // over 61 %, 2 rises toward it, 12 stays flat.
    ASSERT_EQ(run({"--history", "--demo-site", "--history-file", path}), 0) << err;
    EXPECT_NE(out.find("Obiekt demonstracyjny  linia 1  12"), std::string::npos) << out;
    // The second --demo-site run leaves the count at 12.
    ASSERT_EQ(run({"--history", "--demo-site", "--history-file", path}), 0) << "added once";
    EXPECT_NE(out.find("Obiekt demonstracyjny  linia 1  12"), std::string::npos) << out;

    out.clear();
    // Two years from today, so the result does not depend on the day the test runs.
    const QString in_two_years = QDate::currentDate().addYears(2).toString(Qt::ISODate);
    // Exit code 1 means some detector is due before the given date.
    EXPECT_EQ(run({"--due-before", in_two_years, "--history-file", path}), 1) << err;
    EXPECT_NE(out.find("Do czyszczenia przed " + in_two_years.toStdString() + ":\n"), std::string::npos) << out;
    EXPECT_NE(out.find("obiekt                 linia    adres  lokalizacja"), std::string::npos) << out;
    // The spaces around each address keep "  2  " from matching inside "12".
    for (const char* address : {"  2  ", "  4  ", "  7  "})
        EXPECT_NE(out.find(std::string("Obiekt demonstracyjny  linia 1") + address), std::string::npos)
            << address << "\n"
            << out;
    EXPECT_EQ(out.find("linia 1  12 "), std::string::npos) << "a flat detector is never due\n" << out;

    out.clear();
    // A date long past still lists detectors that need cleaning already, with exit code 1.
    EXPECT_EQ(run({"--due-before", "2000-01-01", QString::fromUtf8("Obiekt demonstracyjny"), "--history-file", path}),
              1)
        << "what needs cleaning already is due before any day";
    // Only detectors due already are listed, so the wording for a forecast falling before the date
    // must not appear.
    EXPECT_EQ(out.find("prognoza przed tą datą"), std::string::npos) << out;

    // A date not in ISO form, a missing date, and --due-before combined with --history or
    // --survey: each is refused with 3.
    for (const QStringList& wrong : {QStringList{"--due-before", "31.12.2027"}, QStringList{"--due-before"},
                                     QStringList{"--due-before", "2027-01-01", "--history"},
                                     QStringList{"--due-before", "2027-01-01", "--survey"}}) {
        err.clear();
        EXPECT_EQ(run(wrong), 3) << wrong.join(' ').toStdString();
        EXPECT_FALSE(err.empty());
    }
    EXPECT_EQ(run({"--due-before", "2027-01-01", "Hala Z", "--history-file", path}), 3);
    EXPECT_NE(err.find("nie zna obiektu Hala Z"), std::string::npos) << err;

    // A store that exists but has no surveys in it.
    const QString empty = in_scratch("pusta.sqlite");
    {
        History_store store;
        ASSERT_FALSE(store.open(empty.toStdString()));
    }
    out.clear();
    // Nothing due gives 0 and a single sentence.
    EXPECT_EQ(run({"--due-before", "2027-01-01", "--history-file", empty}), 0);
    EXPECT_EQ(out, "Żadna czujka nie wymaga czyszczenia przed 2027-01-01.\n");
}

// Each transport fault injected right after the start run must give exit code 2, with the table
// printed and the failure named.
TEST_F(Survey_command, ALineThatStopsAnsweringAfterTheStartRunIsNoCleanLine)
{
    clean_and_medium(world);
    // One start run on the clean line counts the exchanges it takes, so the faults below begin
    // exactly where the survey's own exchanges begin.
    run_start_run(4, false, [](const std::string&) {});
    const int survey_starts_at = world.exchanges;

    const struct {
        const char* name;
        void (*fault)(sim::World& world);
    } faults[] = {
        {"silent dongle", [](sim::World& w) { w.dongle.fault = sim::Reply_fault::no_report; }},
        {"late replies", [](sim::World& w) { w.dongle.fault = sim::Reply_fault::late; }},
        {"bad checksums", [](sim::World& w) { w.dongle.fault = sim::Reply_fault::wrong_checksum; }},
        {"refused requests", [](sim::World& w) { w.refuse_requests = true; }},
        {"transfers that never complete", [](sim::World& w) { w.transfers_never_complete = true; }},
        {"unplugged", [](sim::World& w) { w.unplugged_from_exchange = w.exchanges; }},
    };
    // Each fault gets a freshly reset world with the same clean line, so the exchange count
    // matches the one measured above.
    for (const auto& entry : faults) {
        sim_system::reset_world();
        clean_and_medium(world);
        // The hook captures by reference and fires once, at the first exchange of the survey.
        world.on_exchange = [&](int exchange) {
            if (exchange == survey_starts_at)
                entry.fault(world);
        };
        out.clear();
        err.clear();
        EXPECT_EQ(run({"--survey"}), 2) << entry.name;
        // The table is still printed, so the user sees how far the survey got before it failed.
        EXPECT_EQ(out.rfind("adres  stan", 0), 0u) << entry.name;
        EXPECT_NE(err.find("Dongle lub kanał zawiódł w trakcie badania"), std::string::npos)
            << entry.name << ": " << err;
        // Cleared so that the hook, which refers to this loop's entry, does not outlive it.
        world.on_exchange = nullptr;
    }
}

// A table that cannot be written is said on standard error and ends with
// 3; the report is still written.
TEST_F(Survey_command, TableThatCannotBeWrittenGivesThreeAndTheReportIsStillWritten)
{
    // A clean line, so the exit code of 3 comes from the failed table alone.
    clean_and_medium(world);
    const QString report = in_scratch("survey.csv");
    // The first function writes standard output and returns an error text, non-empty on failure;
    // this one always fails, while the second collects standard error.
    const Console full_output{[](const std::string&) { return std::string("No space left on device"); },
                              [this](const std::string& text) { err += text; }};
    // run_command_line is called directly so that this failing console is the one used.
    EXPECT_EQ(run_command_line(read_command_line({"kvr27dust32-sim", "--survey", "--report", report}, Language::polish),
                               full_output),
              3);
    EXPECT_NE(err.find("Nie udało się wypisać tabeli: No space left on device"), std::string::npos) << err;
    // The report is written even though the table could not be.
    EXPECT_TRUE(std::filesystem::exists(report.toStdString()));
}

// An earlier report dated after the survey about to run is refused before
// the line is touched.
TEST_F(Survey_command, AnEarlierReportFromTheFutureIsRefused)
{
    // The earlier report is built from demo_survey, then dated at the last second that a
    // four-digit year can hold.
    Survey_result earlier = demo_survey();
    // Resetting here keeps world.exchanges at zero for the check at the end, whatever demo_survey
    // did to the world.
    sim_system::reset_world();
    earlier.when = {253402300799, 0}; // 9999-12-31 23:59:59 UTC
    const QString earlier_path = in_scratch("earlier.json");
    std::string error;
    // Written with empty details, so the report names no site.
    ASSERT_TRUE(write_report_file(earlier_path, earlier, {}, error)) << error;

    sim::set_up_demo_line(world);
    EXPECT_EQ(run({"--survey", "--compare", earlier_path}), 3);
    EXPECT_NE(err.find("raport pochodzi z 9999-12-31 23:59 (UTC+00:00), a więc nie sprzed tego badania"),
              std::string::npos)
        << err;
    EXPECT_EQ(out, "");
    // No exchange took place: the report was refused before the line was touched.
    EXPECT_EQ(world.exchanges, 0);
}

// Nobody is there to agree to comparing two sites: a report of another
// site is refused, naming both; one of the same site, or one naming none,
// is taken.
TEST_F(Survey_command, AnEarlierReportOfAnotherSiteIsRefused)
{
    // An earlier report, 30 days old, that names site "Hala A".
    Survey_result earlier = demo_survey();
    sim_system::reset_world();
    earlier.when.utc_seconds -= 30 * 86400;
    const QString earlier_path = in_scratch("earlier.csv");
    std::string error;
    ASSERT_TRUE(write_report_file(earlier_path, earlier, {"Hala A", "", std::nullopt}, error)) << error;

    sim::set_up_demo_line(world);
    // Refused with 3 and no exchange, because the sites differ.
    EXPECT_EQ(run({"--survey", "--compare", earlier_path, "--site", "Hala B"}), 3);
    EXPECT_NE(err.find("raport dotyczy obiektu \"Hala A\", a to badanie obiektu \"Hala B\""), std::string::npos) << err;
    EXPECT_EQ(world.exchanges, 0);
    // " Hala A " matches once its spaces are trimmed, and an empty site names none; both are
    // taken, and the table gains its "poprzednio" column.
    for (const char* site : {" Hala A ", ""}) {
        err.clear();
        out.clear();
        EXPECT_EQ(run({"--survey", "--compare", earlier_path, "--site", site}), 1) << site << err;
        EXPECT_NE(out.find("poprzednio"), std::string::npos) << site;
    }
}

// Every malformed command line is refused with 3 and a message, writes nothing to standard output,
// and never reaches the line.
TEST_F(Survey_command, WrongCommandLinesAreRefusedBeforeTheLineIsTouched)
{
    sim::set_up_demo_line(world);
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"--survey", "--cl", "17"}, "--cl takes a number from 1 to 16, not \"17\""},
        {{"--survey", "--cl", "four"}, "--cl takes a number from 1 to 16, not \"four\""},
        {{"--survey", "--report", "survey.txt"}, "\"survey.txt\" must end in .csv, .json or .pdf"},
        {{"--report", "survey.csv"}, "--report needs --survey"},
        {{"--compare", "earlier.json", "--lang", "en"}, "--compare needs --survey"},
        {{"--survey", "--bogus"}, "bogus"},
        {{"--survey", "extra"}, "unexpected argument \"extra\""},
        {{"--survey", "--lang", "de"}, "--lang takes pl or en"},
        {{"--survey", "--cl"}, "cl"},
        {{"--survey", "--compare", "missing.json"}, "Nie udało się wczytać raportu"},
        {{"--import"}, "--import needs one or more files or folders"},
        {{"--import", "a.csv", "--survey"}, "--survey and --import cannot go together"},
        {{"--import", "a.csv", "--site", "Hala"}, "--site needs --survey"},
        {{"--line", "linia 2"}, "--line needs --survey"},
        {{"--history", "--line", "linia 2"}, "--line needs --survey"},
        {{"--export-history", "Hala"}, "--export-history needs a site and the file to write"},
        {{"--export-history", "Hala", "a.json", "b.json"}, "unexpected argument \"b.json\""},
        {{"--history", "--export-history", "Hala", "a.json"}, "--history and --export-history cannot go together"},
        {{"--survey", "--history"}, "--survey and --history cannot go together"},
        {{"--diagnostics"}, "diagnostics"},
        {{"--diagnostics", "d.txt", "--survey"}, "--survey and --diagnostics cannot go together"},
        {{"--diagnostics", "d.txt", "--report", "a.csv"}, "--report needs --survey"},
    };
    // Each case is a fresh run; the message is matched as a substring of standard error.
    for (const auto& entry : cases) {
        out.clear();
        err.clear();
        EXPECT_EQ(run(entry.arguments), 3) << entry.arguments.join(' ').toStdString();
        EXPECT_NE(err.find(entry.says), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
    // Checked once after all cases: none of them made a single exchange.
    EXPECT_EQ(world.exchanges, 0);
}

// The folder "missing" does not exist, so the PDF cannot be written.
TEST_F(Survey_command, ReportThatCannotBeWrittenGivesThreeAfterTheTable)
{
    sim::set_up_demo_line(world);
    EXPECT_EQ(run({"--survey", "--report", in_scratch("missing/survey.pdf")}), 3);
    // The table is printed before the report is attempted, so it appears in full despite the exit
    // code of 3.
    EXPECT_EQ(out, fixture("demo_table.txt"));
    EXPECT_NE(err.find("Nie udało się zapisać raportu do pliku"), std::string::npos) << err;
}

// A report 90 days old with address 4 at 40% is compared with the demo survey: the table gains its
// comparison columns, and the new CSV names the report it was compared with.
TEST_F(Survey_command, ComparesWithAnEarlierReport)
{
    Survey_result earlier = demo_survey();
    sim_system::reset_world();
    earlier.when.utc_seconds -= 90 * 86400;
    earlier.records[4].u = 250; // 40% then
    // Recomputed so that the stored level matches the changed u.
    earlier.records[4].compute_contamination();
    const QString earlier_path = in_scratch("earlier.csv");
    std::string error;
    ASSERT_TRUE(write_report_file(earlier_path, earlier, {}, error)) << error;

    sim::set_up_demo_line(world);
    const QString report = in_scratch("now.csv");
    EXPECT_EQ(run({"--survey", "--compare", earlier_path, "--report", report}), 1);
    EXPECT_EQ(out.rfind("adres  stan       poziom    pasmo                poprzednio  zmiana  prognoza 61%\n", 0), 0u)
        << out;
    // 77% now against 40% then gives +37 pp; "już" stands in the forecast column because the
    // detector is already past 61%.
    EXPECT_NE(out.find("\n4      obecna     77%       wymaga czyszczenia   40%         +37 pp  już\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" dni wcześniej.\n"), std::string::npos);
    // The CSV report records the comparison in a "compared_with" field.
    EXPECT_NE(file_bytes(report.toStdString()).find("compared_with,"), std::string::npos);
}

TEST_F(Survey_command, HelpAndVersion)
{
    EXPECT_EQ(run({"--version"}), 0);
    // The version line is the application's name, a space, and tool_version.
    EXPECT_EQ(out, QCoreApplication::applicationName().toStdString() + " " + tool_version + "\n");
    out.clear();
    EXPECT_EQ(run({"--help"}), 0);
    // The help lists the survey options and the exit codes, down to the codes for a running second
    // copy and for a missing display.
    for (const char* option :
         {"--survey", "--cl <N>", "--report <FILE>", "--site <TEXT>", "--line <NAME>", "--technician <TEXT>",
          "--compare <FILE>", "--lang <pl|en>", "--version", "Exit codes", "the channel failed during the survey",
          "another copy of the program is running", "no display answers"})
        EXPECT_NE(out.find(option), std::string::npos) << option << "\n" << out;
    // Neither --help nor --version touches the line.
    EXPECT_EQ(world.exchanges, 0);
}

// Only the tool's own options make it run without a window; --lang alone and Qt's own -platform
// still open the window, while a bogus option beside --survey goes to the command line to be
// refused there.
TEST(Command_line_choice, OnlyTheToolsOwnOptionsLeaveTheWindow)
{
    const struct {
        QStringList arguments;
        bool without_window;
    } cases[] = {
        {{}, false},
        {{"--lang", "en"}, false},
        {{"-platform", "offscreen"}, false},
        {{"--survey"}, true},
        {{"--survey", "--lang", "en"}, true},
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--help-all"}, true},
        {{"--version"}, true},
        {{"-v"}, true},
        {{"--report", "x.csv"}, true},
        {{"--diagnostics", "d.txt"}, true},
        {{"--bogus", "--survey"}, true},
    };
    for (const auto& entry : cases) {
        QStringList arguments = entry.arguments;
        arguments.prepend(QStringLiteral("kvr27dust32"));
        EXPECT_EQ(runs_without_window(arguments), entry.without_window) << arguments.join(' ').toStdString();
    }
}

// --- The programs, as a user runs them --------------------------------------

struct Program_run {
    // Stays -1 when the process times out or does not exit normally.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs `program` in `directory` without a display and without a chosen Qt
// platform, as over ssh or from a scheduled job.
Program_run run_program(const QString& program, const QStringList& arguments, const std::filesystem::path& directory)
{
    // The display variables and the Qt platform choice are removed, so the program must cope with
    // no display at all.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The virtual clock lets the demo program skip its prescribed waits instead of sleeping
    // through them.
    environment.insert(QStringLiteral("KVR27_DEMO_CLOCK"), QStringLiteral("virtual"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(directory.string()));
    process.start(program, arguments);
    Program_run run;
    // A run that takes more than 50 seconds or crashes returns code -1 and empty output.
    if (!process.waitForFinished(50000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    // Text goes out with the system's line ends: CR LF on Windows.
    const auto text = [](QByteArray bytes) { return bytes.replace("\r\n", "\n").toStdString(); };
    run.code = process.exitCode();
    run.out = text(process.readAllStandardOutput());
    run.err = text(process.readAllStandardError());
    return run;
}

// The simulated program is always tested; the system program only when the build defines it.
const QStringList programs = {
    QStringLiteral(KVR27_SIM_PROGRAM),
#ifdef KVR27_SYSTEM_PROGRAM
    QStringLiteral(KVR27_SYSTEM_PROGRAM),
#endif
};

TEST(Command_line_program, BothProgramsGiveHelpAndVersion)
{
    const test_support::Scratch_directory scratch;
    for (const QString& program : programs) {
        const std::string name = QFileInfo(program).fileName().toStdString();
        const Program_run version = run_program(program, {QStringLiteral("--version")}, scratch.path());
        EXPECT_EQ(version.code, 0) << name;
        // Only the demo program adds "(simulated line)" to its version line.
        const bool demo = program == QStringLiteral(KVR27_SIM_PROGRAM);
        EXPECT_EQ(version.out, std::string("kvr27dust32 ") + tool_version + (demo ? " (simulated line)" : "") + "\n");
        const Program_run help = run_program(program, {QStringLiteral("--help")}, scratch.path());
        EXPECT_EQ(help.code, 0) << name;
        EXPECT_NE(help.out.find("--survey"), std::string::npos) << help.out;
        // --cl 0 is out of range, so it is refused with 3 and nothing on standard output.
        const Program_run wrong = run_program(
            program, {QStringLiteral("--survey"), QStringLiteral("--cl"), QStringLiteral("0")}, scratch.path());
        EXPECT_EQ(wrong.code, 3) << name;
        EXPECT_EQ(wrong.out, "");
    }
}

TEST(Command_line_program, BothProgramsWriteTheDiagnosticsWithoutADisplayOrSayWhyNot)
{
    const test_support::Scratch_directory scratch;
    for (const QString& program : programs) {
        const std::string name = QFileInfo(program).fileName().toStdString();
        // Removed first, so each program's file is checked on its own.
        std::filesystem::remove(scratch.path() / "diagnostyka.txt");
        const Program_run written =
            run_program(program, {QStringLiteral("--diagnostics"), QStringLiteral("diagnostyka.txt")}, scratch.path());
        EXPECT_EQ(written.code, 0) << name << written.err;
        EXPECT_EQ(written.out, "") << name;
        // The relative name is resolved in the scratch directory, which is the process's working
        // directory.
        const std::string text = test_support::read_file(scratch.path() / "diagnostyka.txt");
        EXPECT_NE(text.find("== HID devices ==\n"), std::string::npos) << name;
        // Each names whose log it carries.
        EXPECT_NE(text.find(name.find("-sim") != std::string::npos ? "Of: the demo program (simulated line)\n"
                                                                   : "Of: the tool (this system's dongles)\n"),
                  std::string::npos)
            << name << text;
        // The folder "brak" does not exist, so the diagnostics cannot be written and the exit code
        // is 3.
        const Program_run refused =
            run_program(program,
                        {QStringLiteral("--diagnostics"), QStringLiteral("brak/diagnostyka.txt"),
                         QStringLiteral("--lang"), QStringLiteral("pl")},
                        scratch.path());
        EXPECT_EQ(refused.code, 3) << name;
        EXPECT_NE(refused.err.find("Nie udało się zapisać diagnostyki do pliku"), std::string::npos) << refused.err;
    }
}

#ifdef KVR27_SYSTEM_PROGRAM
TEST(Command_line_program, SystemProgramWithoutADongleGivesTwo)
{
    // No dongle here: the start run and the first request find none.
    const test_support::Scratch_directory scratch;
    const Program_run run =
        run_program(QStringLiteral(KVR27_SYSTEM_PROGRAM),
                    {QStringLiteral("--survey"), QStringLiteral("--lang"), QStringLiteral("pl")}, scratch.path());
    // Exit code 2 with nothing on standard output: the table is never started.
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("pic connection error\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nie odnaleziono dongla USB."), std::string::npos) << run.err;
}
#endif

TEST(Command_line_program, DemoProgramSurveysWithoutADisplayAndWritesThePdf)
{
    // The demo line on the virtual clock: the prescribed waits are not slept.
    const test_support::Scratch_directory scratch;
    const Program_run run = run_program(QStringLiteral(KVR27_SIM_PROGRAM),
                                        {QStringLiteral("--survey"), QStringLiteral("--lang"), QStringLiteral("pl"),
                                         QStringLiteral("--report"), QStringLiteral("demo.pdf")},
                                        scratch.path());
    // The demo line needs cleaning, so the exit code is 1.
    EXPECT_EQ(run.code, 1) << run.err;
    // Standard output is the table alone: the transport's steps stay in
    // the log.
    EXPECT_EQ(run.out.rfind("adres  stan", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("HID"), std::string::npos);
    EXPECT_EQ(run.out.find("Creating"), std::string::npos);
    // Address 7's row in Polish: present, saturated, needs cleaning.
    EXPECT_NE(run.out.find("\n7      obecna     nasycona  wymaga czyszczenia\n"), std::string::npos) << run.out;
    // "%PDF-" is how every PDF file begins.
    EXPECT_EQ(file_bytes(scratch.path() / "demo.pdf").substr(0, 5), "%PDF-");
    // The transport's steps go to msp430_log.txt in the working directory, not to standard output.
    EXPECT_NE(test_support::read_file(scratch.path() / "msp430_log.txt").find("HID: Creating HID devices..."),
              std::string::npos);
}

} // namespace

namespace {

TEST_F(Survey_command, SpeaksTheLanguageItIsGiven)
{
    sim::set_up_demo_line(world);
    // --lang en overrides the Polish passed in as the default.
    const Command_line options = read_command_line({"kvr27dust32", "--survey", "--lang", "en"}, Language::polish);
    ASSERT_EQ(options.language, Language::english);
    ASSERT_TRUE(use_language(options.language).program_texts);
    // The writer returns an empty string, which means the write succeeded.
    const Console console{[this](const std::string& text) {
                              out += text;
                              return std::string();
                          },
                          [this](const std::string& text) { err += text; }};
    const int code = run_command_line(options, console, translated_words);
    // Polish is restored right after the run, before any expectation can end the test.
    use_language(Language::polish);

    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.rfind("address  state    level      band\n", 0), 0u) << out;
    // The summary's counts add up to 32 addresses: 2 clean + 1 medium + 2 needs cleaning + 26
    // absent + 1 unknown.
    for (const char* line :
         {"\n4        present  77%        needs cleaning\n", "\n7        present  saturated  needs cleaning\n",
          "\n9        present  ?          level unknown\n", "\n3        absent              absent\n",
          "\nSummary: clean 2, medium contamination 1, needs cleaning 2, absent 26, level unknown 1.\n",
          "\nTo clean: address 4 (77%), address 7 (saturated).\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

} // namespace
