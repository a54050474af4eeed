/*
 * Lays out the first page of a survey report: title and marks, the survey's details, the readings
 * table and two summary sentences. Page_writer keeps a running `top` that each paragraph, gap and
 * table row moves down, and it turns millimetres into device units by the device's vertical dpi.
 * paint_report_page measures the sentences below the table before drawing it, so that rows shrink
 * to keep everything on one page. draw_report paints this page and, when the details carry
 * history, the history pages after it.
 */
#include "report/report_page.h"

#include "report/bgr_colour.h"
#include "report/history_page.h"
#include "report/page_style.h"
#include "report/qt_text.h"
#include "report/report_table.h"
#include "survey/detector_band.h"
#include "survey/survey_summary.h"
#include "survey/texts.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The same margin on all four sides of the A4 layout.
constexpr double margin_mm = 15.0;
constexpr double title_points = 16.0;
constexpr double text_points = 10.0;
constexpr double small_points = 7.0;
// Rows are never taller than this, even when the page has room to spare.
constexpr double tallest_row_mm = 6.5;
// The history's due list looks this far past the survey's day.
constexpr double days_ahead_due = 365;

// Empty details print as a dash, not as nothing after the colon.
std::string dash_if_empty(const std::string& text)
{
    return text.empty() ? std::string("—") : text;
}

class Page_writer {
public:
    Page_writer(QPainter& target, const QRectF& page_area) : painter(target), area(page_area), top(page_area.top())
    {
        // Without a device, 96 dpi is assumed.
        const double dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 96;
        pixels_per_mm = dpi / millimetres_per_inch;
    }

    double mm(double millimetres) const { return millimetres * pixels_per_mm; }

    // Height a wrapped paragraph takes at the full width.
    double paragraph_height(const QString& text, const QFont& chosen) const
    {
        painter.setFont(chosen);
        return painter.boundingRect(QRectF(area.left(), 0, area.width(), area.height()), text, paragraph_wrapping())
            .height();
    }

    // There is no page break: text is drawn at `top` whatever room remains.
    void paragraph(const QString& text, const QFont& chosen)
    {
        const double height = paragraph_height(text, chosen);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), top, area.width(), height), text, paragraph_wrapping());
        top += height;
    }

    void gap(double millimetres) { top += mm(millimetres); }
    double remaining() const { return area.bottom() - top; }

    // The title row uses the bold table font and the title shade. Data rows have no background,
    // and level_fills must hold an entry for each row.
    void table(const Report_table& table, double row_height)
    {
        std::vector<QString> titles;
        for (const Report_column& column : table.columns)
            titles.push_back(column.title);
        draw_row(table, titles, report_table_font(true, table.points), row_height, title_row_colour, std::nullopt);
        for (std::size_t index = 0; index < table.rows.size(); ++index)
            draw_row(table, table.rows[index], report_table_font(false, table.points), row_height, QColor(),
                     table.level_fills[index]);
    }

private:
    QPainter& painter;
    QRectF area;
    double top;
    double pixels_per_mm = 1;

    // `level_fill` is the level cell's colour in a row of readings; the
    // title row has none.
    void draw_row(const Report_table& table, const std::vector<QString>& cells, const QFont& chosen, double height,
                  const QColor& background, std::optional<std::uint32_t> level_fill)
    {
        painter.setFont(chosen);
        double left = area.left();
        for (std::size_t index = 0; index < table.columns.size(); ++index) {
            const double width = table.columns[index].width;
            const QRectF cell(left, top, width, height);
            QColor shade = background;
            QColor text_colour = Qt::black;
            // Only the level column of a data row is filled, and its text takes a colour readable
            // on that fill.
            if (level_fill && static_cast<int>(index) == table.level_column) {
                shade = colour_from_bgr(*level_fill);
                text_colour = colour_from_bgr(readable_text_colour(*level_fill));
            }
            draw_cell_shade_and_rule(painter, cell, shade, mm(rule_width_mm));
            painter.setPen(text_colour);
            // The columns are as wide as their texts; a location longer
            // than its room ends in "…" rather than running over the page.
            const QRectF inside = cell.adjusted(mm(report_cell_padding_mm), 0, -mm(report_cell_padding_mm), 0);
            painter.drawText(
                inside, Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(cells[index], Qt::ElideRight, static_cast<int>(inside.width())));
            left += width;
        }
        top += height;
    }
};

} // namespace

// A4 portrait, 15 mm margins, expressed in millimetres.
QPageLayout report_page_layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm), QPageLayout::Millimeter);
}

void paint_report_page(QPainter& painter, const QRectF& area, const Survey_result& result,
                       const Report_details& details)
{
    painter.save();
    const Translate words = details.words;
    Page_writer page(painter, area);
    page.paragraph(said(words, report_title), report_font(title_points, true));
    if (details.simulated_line)
        page.paragraph(said(words, simulated_report_mark), report_font(text_points, true));
    // Small: it is for finding the survey in a history, not for reading.
    if (!details.survey_id.empty())
        page.paragraph(utf8(fill(words(QT_TRANSLATE_NOOP("report", "Identyfikator badania: %1")), {details.survey_id})),
                       report_font(small_points));
    page.gap(2);
    const QFont body = report_font(text_points);
    page.paragraph(utf8(fill(words(QT_TRANSLATE_NOOP("report", "Obiekt: %1")), {dash_if_empty(details.site)})), body);
    page.paragraph(utf8(fill(words(QT_TRANSLATE_NOOP("report", "Linia: %1")), {dash_if_empty(details.line)})), body);
    page.paragraph(utf8(fill(words(QT_TRANSLATE_NOOP("report", "Serwisant: %1")), {dash_if_empty(details.technician)})),
                   body);
    page.paragraph(
        utf8(fill(words(QT_TRANSLATE_NOOP("report", "Data badania: %1")), {local_date_time_text(result.when)})), body);
    page.paragraph(utf8(fill(words(QT_TRANSLATE_NOOP("report", "Start linii: %1 · parametr CL: %2 · %3")),
                             {start_run_words(result.start_run, words), std::to_string(result.cl),
                              "kvr27dust32 " + result.tool_version})),
                   body);
    const std::optional<Survey_comparison>& comparison = details.comparison;
    if (comparison)
        page.paragraph(utf8(comparison_sentence(*comparison, words)), body);
    page.gap(gap_mm);

    // The table's columns are sized for this device and the area's width.
    const Report_table table = report_table(result, details, *painter.device(), area.width());

    const QString summary = utf8(summary_sentence(result, words));
    const QString to_clean = utf8(to_clean_sentence(result, words));
    // Everything drawn after the table: a gap, the summary, 1 mm and the to-clean sentence.
    const double below_table =
        page.mm(gap_mm) + page.paragraph_height(summary, body) + page.mm(1) + page.paragraph_height(to_clean, body);
    // The room left, shared among the data rows plus the title row, capped at 6.5 mm. For example,
    // 180 mm free for 32 rows gives 180 / 33 ≈ 5.45 mm per row.
    const double row_height = std::min(page.mm(tallest_row_mm),
                                       (page.remaining() - below_table) / static_cast<double>(table.rows.size() + 1));
    page.table(table, row_height);
    page.gap(gap_mm);
    page.paragraph(summary, body);
    page.gap(1);
    page.paragraph(to_clean, body);
    painter.restore();
}

bool draw_report(QPagedPaintDevice& device, const Survey_result& result, const Report_details& details)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF area(0, 0, device.width(), device.height());
    paint_report_page(painter, area, result, details);
    bool whole = true;
    if (!details.history.empty())
        whole = paint_history_pages(painter, device, area, details.history,
                                    details.due_day.value_or(day_of(result.when.utc_seconds) + days_ahead_due),
                                    details.words, details.simulated_line);
    // end() is called even when the history pages failed, and success needs both.
    return painter.end() && whole;
}
