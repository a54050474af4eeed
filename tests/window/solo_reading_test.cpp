/*
 * Tests the solo reading of one detector (Button_read_kvr27), which fills four word fields, a
 * level label and a progress bar. The Solo_reading fixture fills every field with "x" and sets 42
 * on the bar and the label, so each test can see what a reading overwrote. Its message hook also
 * checks that the monitor timer is stopped and the button disabled while any message stands.
 * Solo_failures runs each failure_cases row through a world built by that row's set_up.
 * Solo_levels traces the level arithmetic through worked_cases. The remaining tests cover three
 * things: a stopped monitor, waiting for a busy tick, and the words carried in later value
 * requests.
 */
#include "survey/surveyed_addresses.h"
#include "tests/support/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <ostream>

#include <array>
#include <functional>

namespace {

// The order is U0, UR, URc, U, the same order as every Edits array.
const char* const edit_names[] = {"Edit_u0", "Edit_ur", "Edit_urc", "Edit_u"};

class Solo_reading : public Window_test {
protected:
    Solo_reading()
    {
        // Address 5 is the one every detector in these tests is added at.
        select_item("5");
        for (const char* name : edit_names)
            control<QLineEdit>(name)->setText(QStringLiteral("x"));
        // These sentinels must survive every failure case.
        control<QProgressBar>("ProgressBar_solo_dust")->setValue(42);
        control<QLabel>("Label_dust")->setText(QStringLiteral("42%"));
        // During every message: the monitor is stopped and the button is
        // disabled.
        form.message_box = [this](const QString& text) {
            messages << text;
            levels_at_messages << level();
            EXPECT_FALSE(control<QTimer>("Timer_dongle")->isActive());
            EXPECT_FALSE(control<QPushButton>("Button_read_kvr27")->isEnabled());
        };
    }

    std::array<QString, 4> edits()
    {
        std::array<QString, 4> texts;
        for (std::size_t index = 0; index < texts.size(); ++index)
            texts[index] = control<QLineEdit>(edit_names[index])->text();
        return texts;
    }
    QStringList levels_at_messages; // what the level label showed beside each message
    int bar() { return control<QProgressBar>("ProgressBar_solo_dust")->value(); }
    QString level() { return control<QLabel>("Label_dust")->text(); }
    // Every reading, failed or not, must hand back an enabled button, a running timer and no open
    // handles.
    void expect_restored()
    {
        EXPECT_TRUE(control<QPushButton>("Button_read_kvr27")->isEnabled());
        EXPECT_TRUE(control<QTimer>("Timer_dongle")->isActive());
        EXPECT_EQ(system.open_handles(), 0);
    }
};

using Edits = std::array<QString, 4>;

// set_up builds the simulated world for the case. message is the one text expected, in UTF-8.
// edits_after holds the four field texts after the reading.
struct Failure_case {
    const char* name;
    std::function<void(sim::World&)> set_up;
    const char* message;
    Edits edits_after;
};

// Frames answered with a wrong checksum while the 0x1042 read fails in all
// three attempts and every other read succeeds at once.
void fail_info_block_every_time(sim::Detector& detector)
{
    // Faults are taken one per reply, in queue order: 1 + 3 × (3 + 5) = 25 entries in all.
    detector.next_faults.push_back(sim::Reply_fault::none); // the information request
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Three wrong-checksum replies in a row, so this attempt's read of the block fails.
        for (int retry = 0; retry < 3; ++retry)
            detector.next_faults.push_back(sim::Reply_fault::wrong_checksum);
        for (int other = 0; other < 5; ++other)
            detector.next_faults.push_back(sim::Reply_fault::none);
    }
}

// edits_after holds "x" when nothing was written, "0" when the fields were cleared because every
// read failed, and the words as read when only the information block failed.
const Failure_case failure_cases[] = {
    {"NoDongle",
     [](sim::World&) {},
     "Nie odnaleziono dongla USB. Podłącz dongle KVR27 do portu USB w komputerze. Jeśli dongle jest podłączony to "
     "upewnij się że jest poprawnie widoczny w menadżerze urządzeń (USB HID). ",
     {"x", "x", "x", "x"}},
    {"NoDetector",
     [](sim::World& world) { world.add_interface(sim::dongle_b_interface()); },
     "Nie udało się skomunikować z czujką. Upewnij się że czujka jest poprawnie podłączona i zasilona.",
     {"x", "x", "x", "x"}},
    {"InfoWordZero",
     [](sim::World& world) {
         world.add_interface(sim::dongle_b_interface());
         // A zero information word counts as no detector: the message is the same as in
         // NoDetector.
         world.dongle.add_detector(5).words(100, 500, 1000, 250).info_word = 0;
     },
     "Nie udało się skomunikować z czujką. Upewnij się że czujka jest poprawnie podłączona i zasilona.",
     {"x", "x", "x", "x"}},
    {"EveryReadFails",
     [](sim::World& world) {
         world.add_interface(sim::dongle_b_interface());
         sim::Detector& detector = world.dongle.add_detector(5).words(100, 500, 1000, 250);
         // The information request is answered, and every reply after it goes missing.
         detector.next_faults.push_back(sim::Reply_fault::none);
         detector.fault = sim::Reply_fault::no_report;
     },
     "Nie udało się pobrać wszystkich danych z czujki.",
     {"0", "0", "0", "0"}},
    {"InfoBlockReadFailsInAllAttempts",
     [](sim::World& world) {
         world.add_interface(sim::dongle_b_interface());
         fail_info_block_every_time(world.dongle.add_detector(5).words(100, 500, 1000, 250));
     },
     "Nie udało się pobrać wszystkich danych z czujki.",
     {"100", "500", "1000", "250"}},
};

// Gives googletest the case name to print in place of a byte dump of the struct.
void PrintTo(const Failure_case& row, std::ostream* out)
{
    *out << row.name;
}

class Solo_failures : public Solo_reading, public ::testing::WithParamInterface<Failure_case> {};

TEST_P(Solo_failures, ShowTheirMessageAndKeepBarAndLevel)
{
    const Failure_case& row = GetParam();
    // These preset values show which stored words the reading cleared.
    form.solo_words = {1, 2, 3, 4, 5, 6};
    row.set_up(world);
    click("Button_read_kvr27");

    EXPECT_EQ(messages, QStringList{QString::fromUtf8(row.message)});
    EXPECT_EQ(edits(), row.edits_after);
    EXPECT_EQ(bar(), 42);
    EXPECT_EQ(level(), QStringLiteral("42%"));
    if (row.edits_after[0] == QStringLiteral("x")) {
        EXPECT_EQ(form.solo_words.u0, 1); // nothing read, nothing cleared
    }
    // t1 is cleared to 0 only when the words were read but the information block failed, that is,
    // when the edits start with "100"; in every other case it keeps the preset 5.
    EXPECT_EQ(form.solo_words.t1, row.edits_after[0] == QStringLiteral("100") ? 0 : 5);
    expect_restored();
}

INSTANTIATE_TEST_SUITE_P(Failures, Solo_failures, ::testing::ValuesIn(failure_cases),
                         [](const ::testing::TestParamInfo<Failure_case>& param) { return param.param.name; });

// The four words given to the detector, the expected label text and bar value, the fields shown
// afterwards, and an optional message.
struct Worked_case {
    const char* name;
    std::uint16_t u0, ur, urc, u;
    const char* level;
    int bar;
    Edits edits;
    const char* message; // nullptr: none
};

// Shown when UR equals U0 after URc has been applied. The label then shows a dash, the bar is 0
// and the fields keep the words as read.
const char* const undetermined_message =
    "Nie można obliczyć poziomu zabrudzenia: słowa kalibracyjne czujki UR i U0 są równe (pamięć kalibracyjna "
    "czujki może być skasowana). Odczytane słowa są pokazane w polach.";

// Level = 100 × (U − U0) / (UR − U0), truncated toward zero. A URc below 900 takes UR's place, a U
// below U0 is raised to U0 + 1, a U above 900 shows 100%, and the bar is clamped to 0..100.
// UrcAbove900KeepsUr: 100 × 150 / 400 = 37.5, shown as 37%. UrcBelow900ReplacesUr: UR becomes 400,
// and 100 × 150 / 300 = 50%. ComputedMinusOne: UR becomes 0 and U is 101, so 100 × 1 / −100 = −1.
// U0AtTop: 100 × 1 / (1000 − 65535) truncates to 0.
const Worked_case worked_cases[] = {
    {"UrcAbove900KeepsUr", 100, 500, 1000, 250, "37%", 37, {"100", "500", "1000", "250"}, nullptr},
    {"UrcBelow900ReplacesUr", 100, 500, 400, 250, "50%", 50, {"100", "400", "400", "250"}, nullptr},
    {"UBelowU0IsRaised", 100, 500, 1000, 80, "0%", 0, {"100", "500", "1000", "101"}, nullptr},
    {"U900IsRated", 100, 500, 1000, 900, "200%", 100, {"100", "500", "1000", "900"}, nullptr},
    {"SaturatedShowsFullBar", 100, 500, 400, 901, "100%", 100, {"100", "500", "400", "901"}, nullptr},
    {"Above100FillsTheBar", 100, 500, 1000, 660, "140%", 100, {"100", "500", "1000", "660"}, nullptr},
    {"NegativeEmptiesTheBar", 100, 50, 1000, 150, "-100%", 0, {"100", "50", "1000", "150"}, nullptr},
    // A computed -1 is a level, not saturation.
    {"ComputedMinusOne", 100, 0, 0, 101, "-1%", 0, {"100", "0", "0", "101"}, nullptr},
    // U0 + 1 is computed in 32 bits; the stored word is cut to 16 bits.
    {"U0AtTop", 65535, 1000, 1000, 300, "0%", 0, {"65535", "1000", "1000", "0"}, nullptr},
    // No level: a dash and an empty bar, never the level read before, and
    // the words as read.
    {"CalibrationErased", 65535, 65535, 65535, 140, "—", 0, {"65535", "65535", "65535", "140"}, undetermined_message},
    {"UrcEqualToU0", 100, 500, 100, 250, "—", 0, {"100", "500", "100", "250"}, undetermined_message},
};

void PrintTo(const Worked_case& row, std::ostream* out)
{
    *out << row.name;
}

class Solo_levels : public Solo_reading, public ::testing::WithParamInterface<Worked_case> {};

TEST_P(Solo_levels, ShowLevelBarAndTheWordsUsed)
{
    const Worked_case& row = GetParam();
    plug_dongle();
    // The last two words, 21 and 22, must end up in t1 and t2 whatever the level turns out to be.
    add_detector(5).words(row.u0, row.ur, row.urc, row.u, 21, 22);
    click("Button_read_kvr27");

    EXPECT_EQ(level(), QString::fromUtf8(row.level));
    EXPECT_EQ(bar(), row.bar);
    EXPECT_EQ(edits(), row.edits);
    EXPECT_EQ(messages, row.message != nullptr ? QStringList{QString::fromUtf8(row.message)} : QStringList{});
    if (row.message != nullptr) {
        // The label already shows the dash when the message appears, never the old 42%.
        EXPECT_EQ(levels_at_messages, QStringList{QString::fromUtf8(row.level)});
    }
    EXPECT_EQ(form.solo_words.t1, 21);
    EXPECT_EQ(form.solo_words.t2, 22);
    expect_restored();
}

INSTANTIATE_TEST_SUITE_P(Worked, Solo_levels, ::testing::ValuesIn(worked_cases),
                         [](const ::testing::TestParamInfo<Worked_case>& param) { return param.param.name; });

TEST_F(Solo_reading, StoppedMonitorStaysStoppedAfterTheReading)
{
    // The reading restores the timer only if it was running before.
    control<QTimer>("Timer_dongle")->stop();
    click("Button_read_kvr27");
    EXPECT_FALSE(control<QTimer>("Timer_dongle")->isActive());
    EXPECT_TRUE(control<QPushButton>("Button_read_kvr27")->isEnabled());
}

TEST_F(Solo_reading, WaitsForARunningTickBeforeTouchingTheDongle)
{
    plug_dongle();
    add_detector(5).words(100, 500, 1000, 250);
    // A tick is marked as running. The single shot fires while the reading waits, checks that no
    // request has gone out yet, and then frees the reading.
    form.busy = true;
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(world.dongle.requests.empty());
        form.busy = false;
    });
    click("Button_read_kvr27");
    EXPECT_GE(heard.sleeps.size(), 1u);
    // The wait polls in 1 ms sleeps.
    EXPECT_EQ(heard.sleeps.front(), 1u);
    EXPECT_EQ(level(), QStringLiteral("37%"));
}

TEST_F(Solo_reading, ValueRequestsCarryTheWordsOfTheReadBefore)
{
    plug_dongle();
    add_detector(5).words(100, 500, 1000, 250, 21, 22);
    click("Button_read_kvr27");
    // The URc read left 1000 and 0 in the pair; the value 2 read left 250, 0.
    const std::vector<sim::Report> sent = frames();
    ASSERT_GE(sent.size(), 7u);
    // The last two frames are the value 2 and value 3 requests. Bytes 5 and 6 hold a little-endian
    // word left by the read before them.
    const sim::Report& value_2 = sent[sent.size() - 2];
    const sim::Report& value_3 = sent.back();
    EXPECT_EQ(value_2[2], 225);
    EXPECT_EQ(value_2[5] | (value_2[6] << 8), 1000);
    EXPECT_EQ(value_3[3], 3);
    EXPECT_EQ(value_3[5] | (value_3[6] << 8), 250);
}

} // namespace
