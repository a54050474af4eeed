// The check at a store's door: what the tool writes passes, and each kind
// of record it would never write (a wrong clock's date, a level that does
// not follow from the words, a control character, an identifier in
// capitals) is refused with a reason that says which.
#include "history/entry_check.h"
#include "history/survey_id.h"
#include "survey/kvr27_dust_data.h"
#include "survey/rated_record.h"
#include "tests/support/rated_record.h"
#include "tests/support/test_surveys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The store's clock in the fuzz harnesses is pinned to this same instant, so each date check here
// is measured against one fixed moment.
constexpr std::int64_t now = 1'796'965'753; // 2026-12-11 05:09:13 UTC
// The date cases pin the upper bound to one day past now: now + day - 1 passes, while now + day +
// 1 is refused.
constexpr std::int64_t day = 86'400;

using test_support::rated_record;

// A survey as the tool writes one, with every kind of record it keeps.
Stored_survey written_survey()
{
    // Address 4 holds level 77, and the survey is dated 30 days back, well inside the accepted
    // window; several refusal cases below bend address 4, so it must start out read and
    // consistent.
    Stored_survey survey = test_support::survey_at_level("Hala A", now - 30 * day, 4, 77);
    survey.technician = "Jan Kowalski";
    // Taken by reference so that the start run, records and not-heard marks set below end up in
    // the survey that is returned.
    Survey_result& result = survey.result;
    // A passed start run with in-range judgement values; the "start run out of range" case gets a
    // refusal only by raising c_low from 150 to 100 000.
    result.start_run.state = Start_run_outcome::State::passed;
    result.start_run.judgement.c_low = 150;
    result.start_run.judgement.e_index = 2;
    // Records 5 to 9 are built by rated_record from their words, covering the awkward ratings;
    // each must still pass the check that a level follows from the words.
    result.records[5] = rated_record(100, 1000, 500, 1000);        // recalibrated UR
    result.records[6] = rated_record(100, 1000, 1000, 50);         // U below U0
    result.records[7] = rated_record(2000, 1000, 1000, 950);       // saturated
    result.records[8] = rated_record(0xFFFF, 0xFFFF, 0xFFFF, 140); // erased calibration: no level
    result.records[9] = rated_record(1000, 2000, 2000, 950);       // U below U0, raised above the saturation word
    // Marking address 4, which holds a reading, is refused as "not heard, yet read"; this mark at
    // address 20 must pass with the rest of the written survey.
    result.not_heard[20] = true;
    return survey;
}

// Its place holds an installation date in YYYY-MM-DD form; the cases below bend it to a day that
// does not exist and to words.
Location_edit written_location()
{
    Location_edit edit;
    // A fresh id from new_survey_id must pass the same UUID check that refuses an id in capitals.
    edit.id = new_survey_id();
    edit.site = "Hala A";
    edit.address = 4;
    edit.place = {"regał 3, góra", "KVR27", "SN 0042", "2019-02-28"};
    edit.edited_utc_seconds = now;
    return edit;
}

Detector_action written_action()
{
    Detector_action action;
    action.id = new_survey_id();
    action.site = "Hala A";
    action.address = 4;
    action.done_utc_seconds = now;
    action.kind = Detector_action::Kind::replaced;
    // A tab, CR and LF are accepted in a note, unlike the NUL refused in a note below and the line
    // break refused in a technician's name.
    action.note = "nowa czujka\tpo zalaniu,\r\ndruga linia";
    // This id belongs to no stored survey and still passes, since entry_refusal gets no store and
    // can only judge the id's form.
    action.survey = new_survey_id();
    return action;
}

Survey_placement written_placement()
{
    Survey_placement placement;
    placement.id = new_survey_id();
    placement.survey = new_survey_id();
    placement.site = "Hala B";
    placement.placed_utc_seconds = now;
    return placement;
}

TEST(Entry_check, TakesEveryRecordTheToolWrites)
{
    EXPECT_EQ(entry_refusal(written_survey(), now), "");
    Stored_survey unplaced = written_survey();
    unplaced.site.clear();
    // These are the edges the tool can still write: no site at all, a date one second short of a
    // day ahead, and an offset of 840 minutes.
    unplaced.result.when = {now + day - 1, 14 * 60}; // a clock a day ahead, at the far end of the world
    EXPECT_EQ(entry_refusal(unplaced, now), "") << "a survey stored without a site";
    EXPECT_EQ(entry_refusal(written_location(), now), "");
    EXPECT_EQ(entry_refusal(written_action(), now), "");
    EXPECT_EQ(entry_refusal(written_placement(), now), "");
    // Rating a record's words again must give back the same record at every level, including below
    // 0 and above 100, so the level check never refuses what rating itself produces.
    for (int level : {-3, 0, 30, 61, 100, 140})
        EXPECT_TRUE(same_record(rated_again(record_at_level(level)), record_at_level(level))) << level;
    EXPECT_TRUE(same_record(rated_again(absent_record()), absent_record()));
}

// Matching only a part of the refusal checks which field was named without fixing the whole
// message.
struct Survey_case {
    const char* name;
    std::function<void(Stored_survey&)> bend;
    const char* reason; // a part of the refusal
};

TEST(Entry_check, RefusesEachSurveyTheToolWouldNeverWrite)
{
    const Survey_case cases[] = {
        {"id in capitals", [](Stored_survey& s) { s.id = "3F2B0C1D-0000-4000-8000-00000000000A"; }, "UUID"},
        {"id no UUID", [](Stored_survey& s) { s.id = "survey-1"; }, "UUID"},
        {"site with NUL", [](Stored_survey& s) { s.site = std::string("Hala\0A", 6); },
         "obiekt: zawiera znak sterujący"},
        {"site with escape", [](Stored_survey& s) { s.site = "\x1b[2JHala"; }, "obiekt: zawiera znak sterujący"},
        {"site with C1", [](Stored_survey& s) { s.site = "Hala \xc2\x9b"; }, "obiekt: zawiera znak sterujący"},
        {"site not UTF-8", [](Stored_survey& s) { s.site = "Hala \xc3"; }, "obiekt: nie jest poprawnym tekstem UTF-8"},
        {"site overlong UTF-8", [](Stored_survey& s) { s.site = "\xc0\xaf"; }, "UTF-8"},
        {"site of 100 kB", [](Stored_survey& s) { s.site = std::string(100'000, 'a'); }, "ma więcej niż 200 znaków"},
        {"line empty", [](Stored_survey& s) { s.line.clear(); }, "linia: jest puste"},
        {"technician over two lines", [](Stored_survey& s) { s.technician = "Jan\nKowalski"; }, "technik"},
        {"dated 1970", [](Stored_survey& s) { s.result.when.utc_seconds = 0; }, "rok 2000"},
        {"dated 0000", [](Stored_survey& s) { s.result.when.utc_seconds = -62'167'219'200; }, "rok 2000"},
        {"dated 2031", [](Stored_survey& s) { s.result.when.utc_seconds = 1'924'992'000; }, "dzień po dacie"},
        {"a day and a second ahead", [](Stored_survey& s) { s.result.when.utc_seconds = now + day + 1; },
         "dzień po dacie"},
        {"offset 100 000 min", [](Stored_survey& s) { s.result.when.utc_offset_minutes = 100'000; }, "UTC 100000"},
        {"offset 7 min", [](Stored_survey& s) { s.result.when.utc_offset_minutes = 7; }, "UTC 7"},
        {"CL 0", [](Stored_survey& s) { s.result.cl = 0; }, "CL 0"},
        {"CL 2147483647", [](Stored_survey& s) { s.result.cl = 2147483647; }, "CL 2147483647"},
        {"level 5 from the words of 77",
         [](Stored_survey& s) {
             // Giving level 5 its own colour keeps the level and colour in step with each other,
             // so the refusal can come only from their not following from the words behind 77.
             s.result.records[4].contamination = 5;
             s.result.records[4].colour = record_at_level(5).colour;
         },
         "adres 4: poziom albo pasmo nie wynika"},
        {"level 500", [](Stored_survey& s) { s.result.records[4].contamination = 500; }, "adres 4: poziom"},
        {"level -50", [](Stored_survey& s) { s.result.records[4].contamination = -50; }, "adres 4: poziom"},
        {"word 70000", [](Stored_survey& s) { s.result.records[4].ur = 70'000; }, "adres 4: słowo spoza zakresu"},
        {"absent with a level", [](Stored_survey& s) { s.result.records[0].contamination = 40; }, "adres 0: poziom"},
        {"not heard, yet read", [](Stored_survey& s) { s.result.not_heard[4] = true; }, "adres 4: nieusłyszany"},
        {"start run out of range", [](Stored_survey& s) { s.result.start_run.judgement.c_low = 100'000; },
         "startu linii"},
        {"tool version with escape", [](Stored_survey& s) { s.result.tool_version = "4.0\x1b"; }, "wersja narzędzia"},
    };
    // Each case starts from a fresh written survey, so exactly one field is bent and any refusal
    // comes from that field.
    for (const Survey_case& row : cases) {
        Stored_survey survey = written_survey();
        row.bend(survey);
        const std::string refusal = entry_refusal(survey, now);
        // An accepted survey yields an empty refusal, where find returns npos, so a case that
        // wrongly passes fails here too.
        EXPECT_NE(refusal.find(row.reason), std::string::npos) << row.name << ": \"" << refusal << "\"";
    }
}

TEST(Entry_check, RefusesEachLocationActionAndPlacementTheToolWouldNeverWrite)
{
    // Each refusal is computed while the table is built, from an immediately invoked lambda that
    // bends one field of a fresh record; the loop below only searches the stored text.
    const struct {
        const char* name;
        std::string refusal;
        const char* reason;
    } cases[] = {
        {"location at address 32",
         entry_refusal(
             [] {
                 auto e = written_location();
                 // Address 4 passes, while 32 here and -1 for the action below are both refused.
                 e.address = 32;
                 return e;
             }(),
             now),
         "adresie 32"},
        {"location without a site",
         entry_refusal(
             [] {
                 auto e = written_location();
                 e.site.clear();
                 return e;
             }(),
             now),
         "obiekt: jest puste"},
        {"location with an escape",
         entry_refusal(
             [] {
                 auto e = written_location();
                 e.place.location = "\x1b]0;x\x07";
                 return e;
             }(),
             now),
         "lokalizacja"},
        {"installed on 30 February",
         entry_refusal(
             [] {
                 auto e = written_location();
                 // The form is right but the day does not exist, so the check must test the day
                 // against the month and not only the digit pattern.
                 e.place.installed = "2019-02-30";
                 return e;
             }(),
             now),
         "RRRR-MM-DD"},
        {"installed in words",
         entry_refusal(
             [] {
                 auto e = written_location();
                 e.place.installed = "luty 2019";
                 return e;
             }(),
             now),
         "RRRR-MM-DD"},
        {"action at address -1",
         entry_refusal(
             [] {
                 auto a = written_action();
                 a.address = -1;
                 return a;
             }(),
             now),
         "adresie -1"},
        {"action in 2031",
         entry_refusal(
             [] {
                 auto a = written_action();
                 // The same 2031 instant refused for a survey, showing that action dates are held
                 // to the same window.
                 a.done_utc_seconds = 1'924'992'000;
                 return a;
             }(),
             now),
         "dzień po dacie"},
        {"action's note with NUL",
         entry_refusal(
             [] {
                 auto a = written_action();
                 // The explicit length of 3 keeps the embedded NUL; built from a C string alone,
                 // the text would stop before it.
                 a.note = std::string("a\0b", 3);
                 return a;
             }(),
             now),
         "notatka"},
        {"action's survey no UUID",
         entry_refusal(
             [] {
                 auto a = written_action();
                 a.survey = "x";
                 return a;
             }(),
             now),
         "UUID"},
        {"placement of no UUID",
         entry_refusal(
             [] {
                 auto p = written_placement();
                 p.survey = "42";
                 return p;
             }(),
             now),
         "UUID"},
        {"placement without a site",
         entry_refusal(
             [] {
                 auto p = written_placement();
                 p.site.clear();
                 return p;
             }(),
             now),
         "obiekt: jest puste"},
    };
    // This loop reports each case's name and full refusal, so a failure shows which rule failed to
    // fire or which wrong message fired instead.
    for (const auto& row : cases)
        EXPECT_NE(row.refusal.find(row.reason), std::string::npos) << row.name << ": \"" << row.refusal << "\"";
}

} // namespace
