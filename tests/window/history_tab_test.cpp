// The "Historia" tab on a store in the scratch folder: filled only once it
// is shown, a location and an action written down and shown at once, the
// due list for a chosen day, the known sites offered by "Obiekt", and a
// damaged store said in the tab while the rest of the window goes on; the
// reports of the window's survey with its line and locations, and reports
// imported from the tab.
#include "history/history_store.h"
#include "history/survey_id.h"
#include "report/report_file.h"
#include "report/report_reader.h"
#include "tests/support/rated_record.h"
#include "tests/support/test_surveys.h"
#include "tests/support/window_fixture.h"
#include "window/history_plot_widget.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

// Seconds in a day. Every time in the fixture is Unix seconds, so an offset such as 30 * day steps
// whole days back from the clock.
constexpr std::int64_t day = 86'400;
using test_support::rated_record;

// Builds a real store file in the scratch folder and points the form at it before any test
// switches to the tab. This lets each test see what the tab reads from disk and reopen the file to
// check what it wrote.
class History_tab : public Window_test {
protected:
    // "Hala B": five surveys a month apart, the last `last_ago` days ago;
    // the detector at 4 rises 8 points a month from 20 %, the one at 7
    // stays at 30 %, the one at 9 reads 70 % in the last. "Magazyn": one
    // survey on each of two lines.
    static constexpr std::int64_t last_ago = 10;
    // Read once, when the fixture is built. The survey times and the due dates the tests expect
    // are all taken from it, so they follow the real clock rather than a fixed date.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const std::int64_t last_survey = now - last_ago * day;

    // The local store is opened, filled and closed by scope before any test body runs, so the
    // window reads a finished file. EXPECT_FALSE on open and add treats a false return as success.
    History_tab()
    {
        form.history_path = QString::fromStdString(store_path().string());
        History_store store;
        EXPECT_FALSE(store.open(store_path().string()));
        for (int index = 0; index < 5; ++index) {
            // For index 0 to 4 the offset (4 - index) * 30 days gives 120, 90, 60, 30 and 0 days
            // before last_survey, so index 4 is the newest survey.
            Stored_survey survey = survey_of("Hala B", "linia 1", last_survey - (4 - index) * 30 * day);
            // Detector 4 gets 20, 28, 36, 44 and 52 in that order. The tab later shows 52% for it
            // and counts 5 surveys.
            survey.result.records[4] = record_at_level(20 + 8 * index);
            survey.result.records[7] = record_at_level(30);
            // Detector 9 appears only in the newest survey, so its survey count is 1. Being
            // already at 70, it heads the due list as due now.
            if (index == 4)
                survey.result.records[9] = record_at_level(70);
            EXPECT_FALSE(store.add(survey));
        }
        // Two lines under "Magazyn" give the line box something to choose. "Hala B" has one line,
        // so the box stays hidden there.
        for (const char* line : {"linia 1", "linia 2"})
            EXPECT_FALSE(store.add(survey_of("Magazyn", line, now - 100 * day)));
    }

    // The same path serves the constructor and the tests that reopen the store after the tab has
    // written to it.
    std::filesystem::path store_path() const { return scratch.path() / "historia.sqlite"; }

    // Takes test_support's survey, then sets the line and a zero UTC offset. With a zero offset,
    // the UTC day the due test computes from last_survey is the day the survey was stored under.
    static Stored_survey survey_of(const std::string& site, const std::string& line, std::int64_t utc_seconds)
    {
        Stored_survey survey = test_support::survey_at_level(site, utc_seconds, 1, 10);
        survey.line = line;
        survey.result.when.utc_offset_minutes = 0;
        return survey;
    }

    // Making the history page current is what makes the window read the store, as the first test
    // checks.
    void show_history_tab() { form.PageControl1->setCurrentWidget(form.TabSheet_history); }

    // Both tables are looked up by object name on each call, so a test always gets the widget the
    // form holds at that moment.
    QTableWidget* detectors() { return control<QTableWidget>("Table_history"); }
    QTableWidget* due() { return control<QTableWidget>("Table_due"); }

    // The row of `address` in a table whose column 0 or 1 holds it.
    static int row_of(QTableWidget* table, int address, int column = 0)
    {
        // Returns the first row whose cell text equals the address. A result of -1 lets callers
        // fail with an assertion instead of indexing a missing row.
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, column)->text() == QString::number(address))
                return row;
        return -1;
    }

    // Cell texts in row order, so comparing against a list also checks the order of the rows.
    static QStringList column_of(QTableWidget* table, int column)
    {
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            cells << table->item(row, column)->text();
        return cells;
    }

    void choose_detector(int address)
    {
        const int row = row_of(detectors(), address);
        // This ASSERT ends only this helper; the address is streamed into the failure so the
        // message shows which detector was missing.
        ASSERT_GE(row, 0) << address;
        // Selecting the row is what the tab reacts to: the plot takes the detector and the action
        // button becomes enabled.
        detectors()->selectRow(row);
    }
};

TEST_F(History_tab, IsReadWhenFirstShownWithEachKnownDetectorOfTheChosenLine)
{
    auto* sites = control<QComboBox>("ComboBox_history_site");
    // The combo is empty before the tab is shown, which proves the store is read lazily.
    EXPECT_EQ(sites->count(), 0) << "nothing is read before the tab is shown";

    show_history_tab();
    ASSERT_EQ(sites->count(), 2);
    EXPECT_EQ(sites->itemText(0), QStringLiteral("Hala B"));
    EXPECT_EQ(sites->itemText(1), QStringLiteral("Magazyn"));
    EXPECT_TRUE(control<QComboBox>("ComboBox_history_line")->isHidden()) << "one line: nothing to choose";
    // Addresses are listed in ascending order. Address 1 comes from test_support's base survey;
    // the fixture itself sets only 4, 7 and 9.
    EXPECT_EQ(column_of(detectors(), 0), (QStringList{"1", "4", "7", "9"}));

    const int row = row_of(detectors(), 4);
    // Column 2 holds the last level: 20 + 8 * 4 = 52. Column 4 holds the monthly rise, and a rise
    // of 8 points every 30 days is expected to read 8.1.
    EXPECT_EQ(detectors()->item(row, 2)->text(), QStringLiteral("52%"));
    EXPECT_EQ(detectors()->item(row, 4)->text(), QStringLiteral("8.1 pp/mies."));
    EXPECT_TRUE(detectors()->item(row, 5)->text().contains(QStringLiteral(" (od "))) << "a date with its interval";
    // Column 7 counts surveys: 5 for detector 4, which is in every fixture survey, and 1 for
    // detector 9.
    EXPECT_EQ(detectors()->item(row, 7)->text(), QStringLiteral("5"));
    EXPECT_EQ(detectors()->item(row_of(detectors(), 9), 7)->text(), QStringLiteral("1"));

    auto* plot = control<History_plot_widget>("History_plot");
    // Nothing is plotted until a row is chosen, and an action cannot be written without a
    // detector.
    EXPECT_FALSE(plot->detector);
    EXPECT_FALSE(control<QPushButton>("Button_history_action")->isEnabled());
    choose_detector(7);
    ASSERT_TRUE(plot->detector);
    EXPECT_EQ(plot->detector->address, 7);
    // Detector 7 is in all five "Hala B" surveys, so the plot holds five levels.
    EXPECT_EQ(plot->detector->levels.size(), 5u);
    EXPECT_TRUE(control<QPushButton>("Button_history_action")->isEnabled());

    sites->setCurrentIndex(1);
    auto* lines = control<QComboBox>("ComboBox_history_line");
    EXPECT_FALSE(lines->isHidden());
    ASSERT_EQ(lines->count(), 2);
    // The second line of "Magazyn" knows only detector 1.
    lines->setCurrentIndex(1);
    EXPECT_EQ(column_of(detectors(), 0), (QStringList{"1"}));
    // Changing the site drops the chosen detector instead of plotting a detector from another
    // site.
    EXPECT_FALSE(plot->detector) << "the chosen detector was on another site";
}

TEST_F(History_tab, LocationAndActionAreStoredAndShownAtOnceAndTheActionNamesTheWindowsSurvey)
{
    // A survey from the window on the same site and line, 77 % at 4.
    plug_dongle();
    add_detector(4).words(100, 1000, 1000, 793, 21, 22);
    control<QLineEdit>("Edit_site")->setText(QStringLiteral("Hala B"));
    control<QLineEdit>("Edit_line")->setText(QStringLiteral("linia 1"));
    // Button2 runs the survey, which the window stores under the site and line typed above. The
    // store later holds six surveys of "Hala B".
    click("Button2");
    // The messages list collects the boxes the window raised; an empty list means the survey was
    // stored without complaint.
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    show_history_tab();
    choose_detector(4);
    // Six surveys: the fixture's five plus the window's.
    EXPECT_EQ(detectors()->item(row_of(detectors(), 4), 7)->text(), QStringLiteral("6"));
    control<QLineEdit>("Edit_history_location")->setText(QString::fromUtf8("Hala B, regał 3"));
    control<QLineEdit>("Edit_history_serial")->setText(QStringLiteral("SN-0042"));
    // This button writes the location and serial number together as one location edit, as the
    // store checks below show.
    click("Button_history_location");
    // Index 1 of the action box is the "replaced" kind; the store check and the "wymieniony" text
    // both confirm this.
    control<QComboBox>("ComboBox_history_action")->setCurrentIndex(1);
    control<QLineEdit>("Edit_history_note")->setText(QStringLiteral("nowa czujka"));
    click("Button_history_action");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    const int row = row_of(detectors(), 4);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(detectors()->item(row, 0)->isSelected()) << "the detector stays chosen";
    EXPECT_EQ(detectors()->item(row, 1)->text(), QString::fromUtf8("Hala B, regał 3"));
    EXPECT_TRUE(detectors()->item(row, 6)->text().startsWith(QStringLiteral("wymieniony 2")));
    EXPECT_TRUE(detectors()->item(row, 6)->text().endsWith(QStringLiteral(": nowa czujka")));
    // The row's tip holds everything written of the detector.
    const QString row_tip = detectors()->item(row, 2)->toolTip();
    for (const char* part : {"adres 4", "Hala B, regał 3", "nr seryjny SN-0042", ": nowa czujka"})
        EXPECT_TRUE(row_tip.contains(QString::fromUtf8(part))) << part << " not in " << row_tip.toStdString();
    // After a replacement, levels before it no longer count toward the trend. One survey since
    // then is too few, so the tab shows "za mało danych".
    EXPECT_EQ(detectors()->item(row, 5)->text(), QString::fromUtf8("za mało danych"))
        << "the replaced detector's trend starts afresh";

    History_store store;
    ASSERT_FALSE(store.open(store_path().string()));
    const std::vector<Location_edit> edits = store.location_edits("Hala B", "linia 1");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].address, 4);
    EXPECT_EQ(edits[0].place.location, "Hala B, regał 3");
    EXPECT_EQ(edits[0].place.serial_number, "SN-0042");
    // The edit carries the time it was written, checked to within two minutes of the fixture's
    // clock.
    EXPECT_NEAR(static_cast<double>(edits[0].edited_utc_seconds), static_cast<double>(now), 120.0);
    const std::vector<Detector_action> actions = store.actions("Hala B", "linia 1");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].kind, Detector_action::Kind::replaced);
    EXPECT_EQ(actions[0].note, "nowa czujka");
    // Six ids, the last being the window's survey, to which the action is tied.
    const std::vector<std::string> surveys = store.survey_ids("Hala B");
    ASSERT_EQ(surveys.size(), 6u);
    EXPECT_EQ(actions[0].survey, surveys.back());

    // What is done is chosen anew for the next detector.
    control<QComboBox>("ComboBox_history_action")->setCurrentIndex(1);
    choose_detector(7);
    // Choosing another detector resets the action box to its first entry, so a choice made for one
    // detector is not carried over to the next.
    EXPECT_EQ(control<QComboBox>("ComboBox_history_action")->currentIndex(), 0);

    // The grid's tip names the location on the same site and line.
    const QString tip = form.Grid->item(4, 0)->toolTip();
    EXPECT_TRUE(tip.contains(QString::fromUtf8("lokalizacja: Hala B, regał 3"))) << tip.toStdString();
    EXPECT_FALSE(form.Grid->item(7, 0)->toolTip().contains(QStringLiteral("lokalizacja")));
    control<QLineEdit>("Edit_line")->setText(QStringLiteral("linia 2"));
    // setText does not emit editingFinished, so the test emits it by hand. That signal is what
    // makes the grid re-read the tips for the new line.
    emit control<QLineEdit>("Edit_line")->editingFinished();
    EXPECT_FALSE(form.Grid->item(4, 0)->toolTip().contains(QStringLiteral("lokalizacja")))
        << "another line's detector hangs elsewhere";
}

// An action written before the window surveyed anything belongs to the
// line's last visit in the store.
TEST_F(History_tab, AnActionWrittenBeforeAnySurveyOfTheWindowBelongsToTheLinesLastSurvey)
{
    // No survey has been run from the window here, so the only surveys are the fixture's.
    show_history_tab();
    choose_detector(4);
    click("Button_history_action");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    History_store store;
    ASSERT_FALSE(store.open(store_path().string()));
    const std::vector<Detector_action> actions = store.actions("Hala B", "linia 1");
    ASSERT_EQ(actions.size(), 1u);
    // The action is tied to the newest "Hala B" survey in the store.
    EXPECT_EQ(actions[0].survey, store.survey_ids("Hala B").back());
}

// What a screen reader hears of "Historia": each cell a phrase, the plot
// what it shows in a sentence, the lists of the boxes named, and the
// window a frame.
TEST_F(History_tab, ItsCellsPlotAndListsSpeakToAScreenReader)
{
    show_history_tab();
    choose_detector(4);
    const int row = row_of(detectors(), 4);
    ASSERT_GE(row, 0);
    // The accessible text of the level cell joins the address, level, a wording of the level and
    // the forecast into one phrase.
    const QString level = detectors()->item(row, 2)->data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(level.startsWith(QString::fromUtf8("adres 4, 52 %, średnie zabrudzenie, "))) << level.toStdString();
    EXPECT_TRUE(level.contains(QStringLiteral("(od "))) << "with the forecast: " << level.toStdString();
    EXPECT_EQ(detectors()->item(row, 7)->data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("adres 4, badania: 5"));

    // The plot describes itself through Qt's accessibility interface; the test reads its
    // Description text.
    const QString plot =
        QAccessible::queryAccessibleInterface(control<QWidget>("History_plot"))->text(QAccessible::Description);
    EXPECT_TRUE(plot.startsWith(QStringLiteral("adres 4: poziomy od ostatniego czyszczenia: 5, tempo: ")))
        << plot.toStdString();

    // Each box's drop-down list view carries its own accessible name, separate from the box.
    for (const char* box : {"ComboBox_history_site", "ComboBox_history_line", "ComboBox_history_action"})
        EXPECT_FALSE(control<QComboBox>(box)->view()->accessibleName().isEmpty()) << box;
    // The form reports the Window role, so screen readers treat it as a frame.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);
}

// Every cell's text fits its column, the saturated level's too.
TEST_F(History_tab, EveryCellsTextFitsItsColumn)
{
    {
        // The scope closes this store before the window opens the same file.
        History_store store;
        ASSERT_FALSE(store.open(store_path().string()));
        // One day after last_survey makes this the newest survey. Its detector 5 is new to the
        // tab.
        Stored_survey saturated = survey_of("Hala B", "linia 1", last_survey + day);
        saturated.result.records[5] = rated_record(100, 500, 300, 901);
        ASSERT_FALSE(store.add(saturated));
    }
    form.resize(653, 768); // the window's first size on a laptop
    form.show();
    show_history_tab();
    // Both the detector table and the due table are checked.
    for (QTableWidget* table : {detectors(), due()}) {
        ASSERT_GT(table->rowCount(), 0);
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* cell = table->item(row, column);
                // Cells left without an item have no text to measure.
                if (cell == nullptr)
                    continue;
                // Text width is measured in the table's own font. The column must exceed it by at
                // least 6 pixels.
                const int needed = table->fontMetrics().horizontalAdvance(cell->text());
                EXPECT_GE(table->columnWidth(column), needed + 6)
                    << table->objectName().toStdString() << " row " << row << ": " << cell->text().toStdString();
            }
    }
    // A saturated level shows a word instead of a percentage, and that word must fit too.
    EXPECT_EQ(detectors()->item(row_of(detectors(), 5), 2)->text(), QStringLiteral("nasycona"));
}

TEST_F(History_tab, DueListHoldsWhatIsDueBeforeTheChosenDayWithItsReason)
{
    show_history_tab();
    auto* date = control<QDateEdit>("DateEdit_due");
    // The due day starts a year from today.
    EXPECT_EQ(date->date(), QDate::currentDate().addDays(365));
    // Detector 4 reaches 61 % 9 points after its last 52 %, at 8 points a
    // month: 33.75 days after the last survey.
    const QDate last = QDateTime::fromSecsSinceEpoch(last_survey, Qt::UTC).date();
    const struct {
        int days_after_last;
        QStringList addresses;
    } cases[] = {{20, {"9"}}, {40, {"9", "4"}}, {365, {"9", "4"}}};
    for (const auto& row : cases) {
        date->setDate(last.addDays(row.days_after_last));
        EXPECT_EQ(column_of(due(), 1), row.addresses) << row.days_after_last;
    }
    // These rows are read after the 365-day case. Row 0 is detector 9, due now; row 1 is detector
    // 4, due by forecast.
    EXPECT_EQ(due()->item(0, 5)->text(), QString::fromUtf8("wymaga czyszczenia już teraz"));
    EXPECT_EQ(due()->item(1, 5)->text(), QString::fromUtf8("prognoza przed tą datą"));
    // Column 3 holds the detector's current level.
    EXPECT_EQ(due()->item(1, 3)->text(), QStringLiteral("52%"));

    control<QComboBox>("ComboBox_history_site")->setCurrentIndex(1);
    // Nothing is due on "Magazyn", yet the count label still says something instead of staying
    // blank.
    EXPECT_EQ(due()->rowCount(), 0);
    EXPECT_FALSE(control<QLabel>("Label_due_count")->text().isEmpty()) << "an empty list says so";
}

// "Do czyszczenia przed" as a technician types into it: a year typed where
// the field was clicked, then a whole date; and its calendar in the
// window's language.
TEST_F(History_tab, TheDueDayTakesATypedYearOrDateAndItsCalendarSpeaksTheWindowsLanguage)
{
    form.show();
    form.activateWindow();
    // Key clicks reach the date field only once the window is really active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    show_history_tab();
    auto* date = control<QDateEdit>("DateEdit_due");
    const QDate first = date->date();
    // The click near the left edge lands in the first section of the date, which the check below
    // shows is the year.
    QTest::mouseClick(date->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(4, date->height() / 2));
    // A short wait lets the click settle before typing starts.
    QTest::qWait(20);
    QTest::keyClicks(date, QString::number(first.year() + 3));
    // Tab takes the focus away, which makes the field accept what was typed.
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(first.year() + 3, first.month(), first.day()));

    date->setFocus();
    // Selecting everything makes the typed date replace the whole field instead of one section.
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("2030-05-06"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(2030, 5, 6));

    EXPECT_EQ(date->calendarWidget()->locale().language(), QLocale::Polish);
    EXPECT_EQ(date->locale().language(), QLocale::Polish);
}

// The PDF's due list looks up to the day chosen on the tab, as the tab's
// list does.
TEST_F(History_tab, ThePdfsDueListLooksUpToTheDayChosenOnTheTab)
{
    // The PDF text is read with pdftotext; the test is skipped where that tool is missing.
    const QString to_text = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (to_text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    plug_dongle();
    add_detector(4).words(100, 1000, 1000, 793, 21, 22);
    control<QLineEdit>("Edit_site")->setText(QStringLiteral("Hala B"));
    click("Button2");
    show_history_tab();
    const QDate chosen = QDate::currentDate().addDays(40);
    control<QDateEdit>("DateEdit_due")->setDate(chosen);

    const QString path = QString::fromStdString((scratch.path() / "raport.pdf").string());
    // The save dialog is replaced by a lambda returning the path. It captures by reference, which
    // holds because the click runs while path is in scope.
    form.save_file_dialog = [&path](const QString&) { return path; };
    click("Button_save_report");
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    QProcess process;
    // -layout keeps each printed line together so the phrase can be searched for; "-" sends the
    // text to standard output.
    process.start(to_text, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The PDF prints the chosen day in ISO form after the due list's title.
    EXPECT_TRUE(text.contains(QStringLiteral("Do czyszczenia przed ") + chosen.toString(Qt::ISODate)))
        << text.toStdString();
}

TEST_F(History_tab, SiteFieldOffersTheKnownSitesOnceTheTechnicianTypes)
{
    auto* site = control<QLineEdit>("Edit_site");
    form.show();
    QApplication::setActiveWindow(&form);
    site->setFocus();
    ASSERT_TRUE(site->hasFocus());
    // Focus alone, as when the window opens, creates no completer and so reads nothing from the
    // store.
    EXPECT_EQ(site->completer(), nullptr) << "the focus alone, as the window opens, reads nothing";
    site->setText(QStringLiteral("a"));
    // setText does not emit textEdited, so the test emits it by hand. That signal is what builds
    // the completer from the store.
    emit site->textEdited(QStringLiteral("a"));
    ASSERT_NE(site->completer(), nullptr);
    EXPECT_EQ(site->completer()->completionPrefix(), QStringLiteral("a"));
    QStringList offered;
    const QAbstractItemModel* model = site->completer()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        offered << model->index(row, 0).data().toString();
    // The completer's model holds every known site; matching them against the prefix is left to
    // the completer.
    EXPECT_EQ(offered, (QStringList{"Hala B", "Magazyn"}));
    EXPECT_FALSE(site->isReadOnly()) << "a new site is made by typing it";
}

// The grid follows the line typed later; the report stays with the line
// the survey was stored under, and with that line's locations.
TEST_F(History_tab, ReportsGiveTheLineAndLocationsTheSurveyWasStoredUnder)
{
    {
        History_store store;
        ASSERT_FALSE(store.open(store_path().string()));
        // A location belongs to a line the store holds a survey of.
        for (const char* line : {"linia 1", "linia 2"}) {
            Stored_survey earlier = test_support::survey_at_level("Hala B", now - 86'400, 4, 10);
            earlier.line = line;
            ASSERT_FALSE(store.add(earlier));
        }
        // Address 4 has the location "Regał 3" on "linia 2" and "Brama" on "linia 1".
        ASSERT_FALSE(store.add(Location_edit{new_survey_id(), "Hala B", "linia 2", 4, {"Regał 3", "", "", ""}, now}));
        ASSERT_FALSE(store.add(Location_edit{new_survey_id(), "Hala B", "linia 1", 4, {"Brama", "", "", ""}, now}));
    }
    plug_dongle();
    add_detector(4).words(100, 1000, 1000, 793, 21, 22);
    control<QLineEdit>("Edit_site")->setText(QStringLiteral("Hala B"));
    control<QLineEdit>("Edit_line")->setText(QStringLiteral("linia 2"));
    // The survey is stored under "linia 2"; the line typed afterwards moves only the grid's tips,
    // here to "Brama".
    click("Button2");
    control<QLineEdit>("Edit_line")->setText(QStringLiteral("linia 1"));
    emit control<QLineEdit>("Edit_line")->editingFinished();
    ASSERT_TRUE(form.Grid->item(4, 0)->toolTip().contains(QStringLiteral("Brama")));

    const QString path = QString::fromStdString((scratch.path() / "raport.json").string());
    form.save_file_dialog = [&path](const QString&) { return path; };
    click("Button_save_report");
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    Survey_result read;
    Report_details details;
    std::string error;
    ASSERT_TRUE(read_report_file(path, read, details, error)) << error;
    // The report keeps the line the survey was stored under, with that line's location for address
    // 4.
    EXPECT_EQ(details.line, "linia 2");
    EXPECT_EQ(details.locations[4], "Regał 3");
    // Address 7 has no location on that line, so the report holds an empty string for it.
    EXPECT_EQ(details.locations[7], "");
    History_store store;
    ASSERT_FALSE(store.open(store_path().string()));
    // The report's survey id finds the stored survey, which is still under "linia 2".
    const std::optional<Stored_survey> stored = store.survey(details.survey_id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->line, "linia 2");
}

// A folder with a report, the same survey in the other format, and a file
// of another origin; then the report again, picked as a file.
TEST_F(History_tab, ImportedReportsAreSummedUpAndShownInTheTab)
{
    const std::filesystem::path folder = scratch.path() / "raporty";
    std::filesystem::create_directories(folder);
    Report_details details{"Hala C", "Jan", std::nullopt};
    details.survey_id = new_survey_id();
    const Survey_result result = survey_of("Hala C", "linia 1", now - 5 * day).result;
    // The same survey is written in two formats, so the second file read is already known.
    for (const char* name : {"a.csv", "a.json"}) {
        std::string error;
        ASSERT_TRUE(write_report_file(QString::fromStdString((folder / name).string()), result, details, error))
            << error;
    }
    const QString broken = QString::fromStdString((folder / "broken.csv").string());
    // A file holding only a header line, which the import refuses.
    std::ofstream(broken.toStdString()) << "adres,obecna\r\n";

    std::vector<Import_summary> summaries;
    // The import hooks are replaced: summaries are collected instead of shown in a box, and both
    // dialogs return fixed choices.
    form.import_summary_box = [&summaries](const Import_summary& summary) { summaries.push_back(summary); };
    form.import_folder_dialog = [&folder] { return QString::fromStdString(folder.string()); };
    // Picking a.json again adds nothing new; its survey is already known.
    form.import_files_dialog = [&folder] { return QStringList{QString::fromStdString((folder / "a.json").string())}; };
    show_history_tab();
    ASSERT_TRUE(control<QPushButton>("Button_history_import_folder")->isEnabled());

    // The import runs off the window's thread: the bar shows beside the
    // buttons, the first button stops it meanwhile, and the window answers.
    auto* import = control<QPushButton>("Button_history_import");
    auto* folder_button = control<QPushButton>("Button_history_import_folder");
    auto* bar = control<QProgressBar>("Progress_history_import");
    const QString caption = import->text();
    QString last_shown;
    // The bar is hidden once the import ends, so its text is recorded at each value change.
    QObject::connect(bar, &QProgressBar::valueChanged, [bar, &last_shown] { last_shown = bar->text(); });
    click("Button_history_import_folder");
    EXPECT_EQ(import->text(), QStringLiteral("Przerwij import"));
    EXPECT_FALSE(folder_button->isEnabled());
    EXPECT_TRUE(bar->isVisibleTo(&form));
    // The maximum equals the three files in the folder.
    EXPECT_EQ(bar->maximum(), 3);
    // Waits up to 10 s for the import to finish off the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&summaries] { return summaries.size() == 1; }, 10000));
    EXPECT_EQ(last_shown, QStringLiteral("3 / 3"));
    EXPECT_EQ(import->text(), caption);
    EXPECT_TRUE(folder_button->isEnabled());
    EXPECT_FALSE(bar->isVisibleTo(&form));

    // With no import running, this button opens the file picker instead of stopping anything.
    click("Button_history_import");
    ASSERT_TRUE(QTest::qWaitFor([&summaries] { return summaries.size() == 2; }, 10000));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Of the three files, 2 were read and 1 was refused. Of the 2 read, 1 added a survey and 1 was
    // already known, so a warning is raised.
    EXPECT_EQ(summaries[0].text, "Przeczytane pliki: 2, dodane badania: 1, już znane: 1, odrzucone pliki: 1.");
    EXPECT_TRUE(summaries[0].warning);
    EXPECT_TRUE(
        summaries[0].refused.starts_with("Odrzucono plik " + QDir::toNativeSeparators(broken).toStdString() + ": "))
        << summaries[0].refused;
    // One refused file gives exactly one line in the refusal text.
    EXPECT_EQ(summaries[0].refused.find('\n'), std::string::npos) << "one file refused, one line";
    EXPECT_EQ(summaries[1].text, "Przeczytane pliki: 1, dodane badania: 0, już znane: 1, odrzucone pliki: 0.");
    EXPECT_FALSE(summaries[1].warning);
    EXPECT_EQ(summaries[1].refused, "");

    auto* sites = control<QComboBox>("ComboBox_history_site");
    // The tab is read again after the import, so the imported site "Hala C" appears.
    ASSERT_EQ(sites->count(), 3) << "the tab is read afresh";
    const int imported = sites->findText(QStringLiteral("Hala C"));
    ASSERT_GE(imported, 0);
    sites->setCurrentIndex(imported);
    EXPECT_EQ(column_of(detectors(), 0), (QStringList{"1"}));
}

// An import of many files stopped with its button, and another ended by
// closing the window: each stops part way, keeps what it added, and the
// window is not held.
TEST_F(History_tab, AnImportStopsAtItsButtonAndWhenTheWindowCloses)
{
    const std::filesystem::path folder = scratch.path() / "many";
    std::filesystem::create_directories(folder);
    Report_details details{"Hala D", "Jan", std::nullopt};
    details.survey_id = new_survey_id();
    std::string error;
    const QString first = QString::fromStdString((folder / "0000.json").string());
    ASSERT_TRUE(write_report_file(first, survey_of("Hala D", "linia 1", now - day).result, details, error)) << error;
    // With 2000 files, the import is still running when the stop click arrives.
    constexpr int files = 2000;
    for (int copy = 1; copy < files; ++copy)
        std::filesystem::copy_file(first.toStdString(), folder / (std::to_string(10000 + copy) + ".json"));

    std::vector<Import_summary> summaries;
    form.import_summary_box = [&summaries](const Import_summary& summary) { summaries.push_back(summary); };
    form.import_folder_dialog = [&folder] { return QString::fromStdString(folder.string()); };
    show_history_tab();
    click("Button_history_import_folder");
    // import_job is set while an import runs; clicking the import button then stops it.
    ASSERT_NE(form.import_job, nullptr);
    click("Button_history_import");
    ASSERT_TRUE(QTest::qWaitFor([&summaries] { return summaries.size() == 1; }, 10000));
    const std::string stopped = summaries[0].text;
    const std::string said = "Import przerwany po ";
    ASSERT_TRUE(stopped.starts_with(said)) << stopped;
    std::size_t digits = 0;
    // std::stoi reads the count after the prefix and reports how many digits it used. The text " z
    // 2000 plików;" must follow those digits directly.
    EXPECT_LT(std::stoi(stopped.substr(said.size()), &digits), files) << stopped;
    EXPECT_EQ(stopped.find(" z 2000 plików;"), said.size() + digits) << stopped;

    click("Button_history_import_folder");
    ASSERT_NE(form.import_job, nullptr);
    // Closing the window waits for the import to stop and clears the job.
    form.close();
    EXPECT_EQ(form.import_job, nullptr) << "the close waits for the import's stop";
    // The short wait lets any late signal arrive, and none may add a summary.
    QTest::qWait(100);
    EXPECT_EQ(summaries.size(), 1u) << "nothing said after the close";
    History_store store;
    ASSERT_FALSE(store.open(form.history_path.toStdString()));
    // At most one survey, because all 2000 files share one survey id.
    EXPECT_LE(store.survey_count("Hala D", "linia 1"), 1) << "one survey, in 2000 copies of its report";
}

class Damaged_history_tab : public Window_test {
protected:
    std::filesystem::path path = scratch.path() / "historia.sqlite";
    // 2000 bytes of 'n' are not a store the window can read.
    const std::string damaged = std::string(2000, 'n');
    QStringList questions;

    Damaged_history_tab()
    {
        std::ofstream(path, std::ios::binary) << damaged;
        form.history_path = QString::fromStdString(path.string());
    }
};

TEST_F(Damaged_history_tab, IsSaidInTheTabAndLeftAloneWhenTheTechnicianSaysNoAndTheWindowGoesOn)
{
    // The question box is replaced: it records each question and answers no.
    form.question_box = [this](const QString& text) {
        questions << text;
        return false;
    };
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    // Showing the tab asks once about the damaged file, naming its path.
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(form.history_path)) << questions[0].toStdString();
    auto* problem = control<QLabel>("Label_history_problem");
    EXPECT_FALSE(problem->isHidden());
    EXPECT_TRUE(problem->text().startsWith(QString::fromUtf8("Nie udało się odczytać historii badań ")));
    EXPECT_TRUE(problem->text().contains(form.history_path));
    EXPECT_EQ(control<QTableWidget>("Table_history")->rowCount(), 0);
    // After a no, the file's bytes are left as they were.
    EXPECT_EQ(test_support::read_file(path.string()), damaged);

    form.PageControl1->setCurrentWidget(form.TabSheet2);
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    // Leaving the tab and coming back does not ask again in the same run.
    EXPECT_EQ(questions.size(), 1) << "asked once a run";

    plug_dongle();
    add_detector(4).words(100, 1000, 1000, 793, 21, 22);
    click("Button2");
    // The survey still runs, and one message says it was not stored.
    EXPECT_TRUE(form.last_survey) << "the survey runs all the same";
    EXPECT_EQ(messages.size(), 1) << "and says it was not stored";
}

TEST_F(Damaged_history_tab, ReportOfASurveyItCouldNotKeepIsWrittenWithoutLocations)
{
    form.question_box = [](const QString&) { return false; };
    plug_dongle();
    add_detector(4).words(100, 1000, 1000, 793, 21, 22);
    control<QLineEdit>("Edit_site")->setText(QStringLiteral("Hala B"));
    click("Button2");
    ASSERT_EQ(messages.size(), 1) << "the survey was not stored";
    const QString report = QString::fromStdString((scratch.path() / "raport.csv").string());
    form.save_file_dialog = [&report](const QString&) { return report; };
    click("Button_save_report");
    // Saving the report adds no message to the one from the survey.
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    Survey_result read;
    Report_details details;
    std::string error;
    ASSERT_TRUE(read_report_file(report, read, details, error)) << error;
    EXPECT_EQ(details.site, "Hala B");
    // The survey was not stored, so its report carries no location.
    EXPECT_FALSE(any_location(details));
}

TEST_F(Damaged_history_tab, IsSetAsideForAFreshStoreOnlyWhenTheTechnicianSaysYes)
{
    form.question_box = [](const QString&) { return true; };
    form.PageControl1->setCurrentWidget(form.TabSheet_history);
    // After a yes, the damaged file is moved aside, and reading alone creates no new file at the
    // path.
    EXPECT_FALSE(std::filesystem::exists(path)) << "no new store is made by reading";
    int set_aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        if (entry.path().filename().string().starts_with("historia.sqlite.damaged-")) {
            ++set_aside;
            EXPECT_EQ(test_support::read_file(entry.path().string()), damaged);
        }
    EXPECT_EQ(set_aside, 1);
    // The problem label no longer shows the reading failure.
    EXPECT_FALSE(control<QLabel>("Label_history_problem")->text().startsWith(QString::fromUtf8("Nie udało się")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

} // namespace
