// The report page's layout: every column of the table is as wide as the
// widest text it holds (title or cell) in the painter's fonts, in both
// languages, with and without a comparison and the locations; a site's name
// far longer than a line wraps inside the page instead of running off it.
#include "language/language.h"
#include "report/page_style.h"
#include "report/report_page.h"
#include "report/report_table.h"
#include "survey/survey_comparison.h"
#include "tests/support/demo_survey.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>

namespace {

constexpr int pdf_dpi = 300; // as the PDF report is written

class Report_layout : public test_support::Sim_test {
protected:
    Survey_result result = demo_survey();

    ~Report_layout() override { use_language(Language::polish); }

    // A month earlier: one level lower, a detector since gone and one not
    // there yet, so the comparison's columns hold each kind of text.
    Survey_result earlier_by(std::int64_t seconds) const
    {
        Survey_result earlier = result;
        earlier.when.utc_seconds -= seconds;
        earlier.records[2].u = 340;
        earlier.records[2].compute_contamination();
        earlier.records[5] = result.records[1];
        earlier.records[12].present = false;
        return earlier;
    }
};

TEST_F(Report_layout, EveryColumnIsAsWideAsItsTextsInBothLanguages)
{
    // The offscreen platform of the Windows build under Wine finds no font
    // at all: its metrics measure no text a report would show.
    if (QFontInfo(report_table_font(false, 9)).family().isEmpty())
        GTEST_SKIP() << "no font to measure with on this platform";
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter page(&file);
    page.setResolution(pdf_dpi);
    page.setPageLayout(report_page_layout());
    const double table_width = page.width();
    const double padding = 2 * report_cell_padding_mm * page.logicalDpiX() / millimetres_per_inch;

    const struct {
        const char* layout;
        std::optional<std::int64_t> earlier_by_seconds;
        bool locations;
    } layouts[] = {
        {"the survey alone", std::nullopt, false},           {"with the locations", std::nullopt, true},
        {"compared with a month before", 30 * 86400, false}, {"compared with an hour before", 3600, false},
        {"compared, with the locations", 30 * 86400, true},
    };
    for (const Language language : {Language::polish, Language::english}) {
        use_language(language);
        for (const auto& entry : layouts) {
            SCOPED_TRACE(std::string(entry.layout) + (language == Language::polish ? " (pl)" : " (en)"));
            Report_details details{"Hala 2", "Jan Kowalski", std::nullopt};
            details.words = translated_words;
            if (entry.earlier_by_seconds)
                details.comparison = compare_surveys(earlier_by(*entry.earlier_by_seconds), result);
            if (entry.locations) {
                details.locations[1] = "przy wejściu";
                details.locations[4] = "korytarz przy wejściu do hali B, strop nad drzwiami pożarowymi";
            }
            const Report_table table = report_table(result, details, page, table_width);
            const QFontMetricsF title_metrics(report_table_font(true, table.points), &page);
            const QFontMetricsF cell_metrics(report_table_font(false, table.points), &page);

            const double widths =
                std::accumulate(table.columns.begin(), table.columns.end(), 0.0,
                                [](double sum, const Report_column& column) { return sum + column.width; });
            EXPECT_LE(widths, table_width + 0.5);
            for (std::size_t index = 0; index < table.columns.size(); ++index) {
                const Report_column& column = table.columns[index];
                EXPECT_EQ(column.elided, entry.locations && index + 1 == table.columns.size())
                    << column.title.toStdString();
                if (column.elided)
                    continue;
                const double room = column.width - padding;
                EXPECT_LE(title_metrics.horizontalAdvance(column.title), room) << column.title.toStdString();
                for (const std::vector<QString>& row : table.rows)
                    EXPECT_LE(cell_metrics.horizontalAdvance(row[index]), room)
                        << column.title.toStdString() << ": " << row[index].toStdString();
            }
        }
    }
}

// The first line of the image, from the top, whose pixel at `x` has the
// colour of a table's title row: where the table begins.
int table_top(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == title_row_colour)
            return y;
    return -1;
}

TEST_F(Report_layout, ASiteNameOf200CharactersWrapsInsideThePage)
{
    const QRect area(40, 40, 714, 1043); // A4 at 96 dpi, margins of about 10 mm
    const auto painted = [&](const std::string& site) {
        QImage image(794, 1123, QImage::Format_RGB32);
        image.fill(Qt::white);
        Report_details details{site, "Jan Kowalski", std::nullopt};
        QPainter painter(&image);
        paint_report_page(painter, area, result, details);
        painter.end();
        return image;
    };
    std::string words;
    while (words.size() < 200)
        words += "Hala ";
    words.resize(200);
    const int short_top = table_top(painted("Hala 2"), area.left() + 2);
    ASSERT_GT(short_top, 0);
    // The site's line in the page's body type (10 pt): whole, it needs this
    // many lines of the page's width.
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(10);
    QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetricsF metrics(body, &probe);
    for (const std::string& site : {std::string(200, 'W'), words}) {
        SCOPED_TRACE(site.substr(0, 12));
        const QImage page = painted(site);
        for (int y = 0; y < page.height(); ++y)
            for (int x = area.right() + 2; x < page.width(); ++x)
                ASSERT_EQ(page.pixel(x, y), QColor(Qt::white).rgb())
                    << "drawn past the page's edge at " << x << ", " << y;
        const double lines = std::floor(
            metrics.horizontalAdvance(QStringLiteral("Obiekt: ") + QString::fromStdString(site)) / area.width());
        // The name took the lines it needs, none cut at the edge: the table
        // stands that much lower.
        EXPECT_GE(table_top(page, area.left() + 2) - short_top, lines * metrics.height() * 0.9) << lines;
    }
}

} // namespace
