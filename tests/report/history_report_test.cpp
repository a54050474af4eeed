// The site's history after the survey's page of the PDF: present exactly
// when the report's site has one, with the due list a year past the
// survey's day and a plot of every detector with a trend, over as many
// pages as they need; the window fills it in when it saves a PDF, and so
// does the survey from the command line.
#include "history/history_store.h"
#include "history/history_texts.h"
#include "history/survey_id.h"
#include "language/language.h"
#include "report/pdf_report.h"
#include "tests/support/command_line_run.h"
#include "tests/support/window_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>
#include <optional>

namespace {

constexpr std::int64_t day = 86'400;
// The surveys' times are UTC seconds, so this is the same day as the plot test's first, scaled by
// day.
constexpr std::int64_t first = 20'000 * day; // 2024-10-04

// pdftotext's text and pdfinfo's page count; nothing without poppler's
// tools.
std::optional<std::pair<QString, int>> pdf_text_and_pages(const QString& path)
{
    const QString to_text = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // Both tools are needed, so a missing one makes the whole result empty and the tests skip.
    if (to_text.isEmpty() || info.isEmpty())
        return std::nullopt;
    QProcess process;
    // The "-" argument sends pdftotext's text to standard output.
    process.start(to_text, {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    // simplified() collapses every run of whitespace, line breaks included, into one space, so a
    // phrase broken across lines still matches.
    const QString text = QString::fromUtf8(process.readAllStandardOutput()).simplified();
    // The same QProcess is started again for pdfinfo, after pdftotext has finished or 30 s have
    // passed.
    process.start(info, {path});
    process.waitForFinished(30000);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(process.readAllStandardOutput()));
    // The page count is -1 when pdfinfo's output has no "Pages:" line.
    return std::make_pair(text, pages.hasMatch() ? pages.captured(1).toInt() : -1);
}

// The text of each page of a PDF, as pdftotext gives it; nothing without
// poppler's tools.
std::optional<QStringList> pdf_pages(const QString& path)
{
    const QString to_text = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (to_text.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(to_text, {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    // Pages are split at the form feeds in pdftotext's output; no whitespace is collapsed, so each
    // page's text keeps its line breaks.
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
}

class History_report : public Window_test {
protected:
    // The store lives in the fixture's scratch directory;
    // ThePlotsHeadingNeverStandsAloneAtAPagesFoot deletes it before each refill.
    const std::string store_path = (scratch.path() / "historia.sqlite").string();
    // The survey added last; its result is the one each PDF is written from.
    Stored_survey last;

    // Five monthly surveys of "Hala B"; `rising` detectors from address 0
    // on rise 5 points a month from their address.
    void fill_store(int rising)
    {
        History_store store;
        // open and add report success with a false value, so ASSERT_FALSE checks that they
        // succeeded.
        ASSERT_FALSE(store.open(store_path));
        for (int month = 0; month < 5; ++month) {
            // A fresh id for each month makes five separate surveys rather than one overwritten
            // five times.
            last.id = new_survey_id();
            last.site = "Hala B";
            // The surveys are 30 days apart, so the last one falls at first + 120 days.
            last.result.when = {first + month * 30 * day, 60};
            last.result.tool_version = "4.0";
            last.result.cl = 4;
            // Every address gets a record: a rising one at its address plus five per month
            // (address 3 in month 4 is at 23), and the others are absent.
            for (int address = 0; address < surveyed_addresses; ++address)
                last.result.records[static_cast<std::size_t>(address)] =
                    address < rising ? record_at_level(address + 5 * month) : absent_record();
            ASSERT_FALSE(store.add(last));
        }
    }

    std::optional<std::pair<QString, int>> written(const Report_details& details)
    {
        // Every call overwrites the same file, so only the latest PDF is read.
        const QString path = QString::fromStdString((scratch.path() / "raport.pdf").string());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(write_pdf_report(file, last.result, details));
        file.close();
        return pdf_text_and_pages(path);
    }
};

TEST_F(History_report, FollowsTheSurveysPageWithTheDueListAndAPlotOfEachDetectorWithATrend)
{
    fill_store(surveyed_addresses);
    Report_details details;
    details.site = "Hala B";
    // Without details.history, the report must stay one page with no history heading.
    const auto alone = written(details);
    if (!alone)
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    EXPECT_EQ(alone->second, 1);
    EXPECT_FALSE(alone->first.contains(QStringLiteral("Historia obiektu")));

    History_store store;
    ASSERT_FALSE(store.open(store_path));
    details.history = site_history(store, "Hala B");
    const auto [text, pages] = *written(details);
    // pdfinfo's count must show at least three pages after the survey's page.
    EXPECT_GE(pages, 1 + 3) << "32 plots need pages of their own";
    EXPECT_TRUE(text.contains(QString::fromUtf8("Historia obiektu Hala B")));
    // due_day is left unset here, and the due list's day is expected one year after the last
    // survey's day.
    const std::string due_day = trend_date_text(day_of(last.result.when.utc_seconds) + 365);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Do czyszczenia przed " + due_day))) << due_day;
    // Three addresses, 0, 17 and 31, each stand for their plots.
    for (const int address : {0, 17, 31})
        EXPECT_TRUE(text.contains(QStringLiteral("linia 1, adres %1").arg(address))) << address;
}

// In English, whose words are longer: no title of the due table and no
// forecast under a plot is cut, wherever it stands on the page.
TEST_F(History_report, CutsNoTitleAndNoForecastInEnglish)
{
    fill_store(6);
    History_store store;
    ASSERT_FALSE(store.open(store_path));
    // The guard restores Polish when it goes out of scope, even when a failed assertion leaves the
    // test early.
    struct English_while_alive {
        English_while_alive() { use_language(Language::english); }
        ~English_while_alive() { use_language(Language::polish); }
    } english;
    Report_details details;
    details.site = "Hala B";
    details.words = translated_words;
    details.history = site_history(store, "Hala B");
    // This puts the due list's day ten years past the last survey.
    details.due_day = day_of(last.result.when.utc_seconds) + 3650;
    const auto pdf = written(details);
    if (!pdf)
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    // pdftotext -layout keeps a table's row on one line: each title whole.
    const QString text = pdf->first;
    // The lookarounds require each title to stand whole, not inside a longer word, and escape()
    // makes the "%" and parentheses literal.
    for (const char* title : {"line", "address", "location", "level", "61% forecast (95% interval)", "reason"})
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(QString::fromUtf8(title))))
                        .match(text)
                        .hasMatch())
            << title << " in:\n"
            << text.toStdString();
    // Whitespace is collapsed once more, so a forecast wrapped under its plot still matches as one
    // line.
    const QString flat = QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const Line_history& line : details.history)
        for (const Detector_history& detector : line.detectors) {
            // Only detectors with a forecast verdict carry a forecast text to look for.
            if (detector.trend.verdict != Trend::Verdict::forecast)
                continue;
            const std::string forecast = trend_forecast_text(detector.trend, translated_words);
            EXPECT_TRUE(flat.contains(QString::fromStdString(forecast))) << detector.address << ": " << forecast;
        }
}

// However long the due list before it, the plots' heading shares its page
// with the first plot.
TEST_F(History_report, ThePlotsHeadingNeverStandsAloneAtAPagesFoot)
{
    const QString heading = QStringLiteral("Poziomy czujek od pierwszego badania");
    // The number of rising detectors grows from one to all, so the due list before the heading
    // grows row by row and moves the heading down the page through every position.
    for (int rising = 1; rising <= surveyed_addresses; ++rising) {
        SCOPED_TRACE(rising);
        // fill_store adds to whatever the file holds, so the store is deleted before each refill.
        std::filesystem::remove(store_path);
        fill_store(rising);
        History_store store;
        ASSERT_FALSE(store.open(store_path));
        Report_details details;
        details.site = "Hala B";
        details.history = site_history(store, "Hala B");
        details.due_day = day_of(last.result.when.utc_seconds) + 3650;
        const QString path = QString::fromStdString((scratch.path() / "raport.pdf").string());
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(write_pdf_report(file, last.result, details));
        }
        const std::optional<QStringList> pages = pdf_pages(path);
        if (!pages)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        for (const QString& page : *pages) {
            // Address 0 rises in every round, so its label "linia 1, adres 0" belongs to the first
            // plot, and any page with the heading must show it.
            if (!page.contains(heading))
                continue;
            EXPECT_TRUE(page.contains(QStringLiteral("linia 1, adres 0"))) << page.toStdString();
        }
    }
}

TEST_F(History_report, IsAddedByTheWindowToAPdfOfASiteItKnows)
{
    fill_store(2);
    // The window reads its history from the store that was just filled.
    form.history_path = QString::fromStdString(store_path);
    plug_dongle();
    add_detector(4).words(100, 1000, 1000, 793, 21, 22);
    const QString path = QString::fromStdString((scratch.path() / "okno.pdf").string());
    // The save dialog is replaced so saving writes to path without asking.
    form.save_file_dialog = [&](const QString&) { return path; };

    const struct {
        const char* site;
        int pages;
    } cases[] = {{"", 1}, {"Hala B", 2}};
    for (const auto& row : cases) {
        control<QLineEdit>("Edit_site")->setText(QString::fromUtf8(row.site));
        click("Button2");
        click("Button_save_report");
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const auto pdf = pdf_text_and_pages(path);
        if (!pdf)
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
        EXPECT_EQ(pdf->second, row.pages) << row.site;
        // Address 1 is rising in the store, so its plot label appears only when the history is
        // added.
        EXPECT_EQ(pdf->first.contains(QStringLiteral("linia 1, adres 1")), row.pages == 2) << row.site;
    }
}

TEST_F(History_report, IsAddedByTheCommandLineToAPdfOfASiteItKnows)
{
    fill_store(2);
    // The demo line gives the command-line survey devices to read.
    sim::set_up_demo_line(world);
    const QString path = QString::fromStdString((scratch.path() / "wiersz.pdf").string());
    const struct {
        const char* site;
        bool history;
    } cases[] = {{"", false}, {"Hala B", true}};
    for (const auto& row : cases) {
        Command_line_run command;
        command.run({"--survey", "--site", QString::fromUtf8(row.site), "--report", path, "--history-file",
                     QString::fromStdString(store_path)});
        // Any text on standard error counts as a failure, for both sites.
        ASSERT_EQ(command.err, "") << row.site;
        const auto pdf = pdf_text_and_pages(path);
        if (!pdf)
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
        // The history adds pages, so only "Hala B" may give more than one.
        EXPECT_EQ(pdf->second > 1, row.history) << row.site << ": " << pdf->second << " pages";
        EXPECT_EQ(pdf->first.contains(QStringLiteral("Historia obiektu Hala B")), row.history) << row.site;
        EXPECT_EQ(pdf->first.contains(QStringLiteral("linia 1, adres 1")), row.history) << row.site;
    }
}

} // namespace
