/*
 * Paints a site's history onto a paged device: a title, a table of the detectors due for cleaning
 * before a given day, then a grid of level plots two across. History_pages holds the running
 * vertical position `top` and starts a fresh page whenever the next part would not fit, stamping
 * the optional mark atop each page; paint_history_pages drives it from top to bottom. The due
 * table's column widths are fitted once from all of its texts by due_column_widths before any row
 * is drawn. The result tells whether the device gave every page that was asked of it.
 */
#include "report/history_page.h"

#include "history/history_texts.h"
#include "report/history_plot.h"
#include "report/page_style.h"
#include "report/qt_text.h"
#include "report/report_page.h"
#include "survey/detector_band.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

// Type sizes in points for the title, headings, table, captions and the text inside plots.
constexpr double title_points = 14.0;
constexpr double heading_points = 11.0;
constexpr double table_points = 8.5;
constexpr double caption_points = 8.0;
constexpr double plot_points = 6.5;
// The least height of a table row; taller cells make their row taller.
constexpr double row_mm = 5.5;
constexpr double plot_mm = 62.0; // a plot's cell, its caption included
constexpr int plots_across = 2;
constexpr double cell_padding_mm = 1.2;

struct Column {
    const char* title;
    bool wraps; // its texts may take more than one line
};

// The order here must match the cells each detector row gets in paint_history_pages: line,
// address, location, level, forecast, reason. The titles are only marked for translation here and
// pass through `words` when the title row is built.
const Column due_columns[] = {{QT_TRANSLATE_NOOP("report", "linia"), false},
                              {QT_TRANSLATE_NOOP("report", "adres"), false},
                              {QT_TRANSLATE_NOOP("report", "lokalizacja"), true},
                              {QT_TRANSLATE_NOOP("report", "poziom"), false},
                              {QT_TRANSLATE_NOOP("report", "prognoza 61% (przedział 95%)"), true},
                              {QT_TRANSLATE_NOOP("report", "powód"), true}};

// The widest word of a text: narrower than that, a column cuts it.
double widest_word(const QFontMetricsF& metrics, const QString& text)
{
    // Words are split at spaces alone, empty ones skipped, so an empty text gives 0.
    double widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// Each column of the due table as wide as its widest text (the title's in
// its bold type) where the page allows; where it does not, the columns
// that may wrap give up room down to their widest word; left-over room is
// shared out by width. In the language in use: no title or text is cut.
std::vector<double> due_column_widths(const std::vector<std::vector<QString>>& rows, const QFont& title_font,
                                      const QFont& cell_font, const QPaintDevice& device, double table_width,
                                      double padding)
{
    const QFontMetricsF title_metrics(title_font, &device);
    const QFontMetricsF cell_metrics(cell_font, &device);
    std::vector<double> wanted, least;
    // rows.front() is the title row, measured in the bold type; every row must have one cell per
    // entry of due_columns.
    for (std::size_t index = 0; index < std::size(due_columns); ++index) {
        const QString& title = rows.front()[index];
        double whole = title_metrics.horizontalAdvance(title);
        double word = widest_word(title_metrics, title);
        for (std::size_t row = 1; row < rows.size(); ++row) {
            whole = std::max(whole, cell_metrics.horizontalAdvance(rows[row][index]));
            word = std::max(word, widest_word(cell_metrics, rows[row][index]));
        }
        wanted.push_back(whole + 2 * padding + 1);
        // A column that may not wrap needs its whole widest text; one that may wrap needs only its
        // widest word.
        least.push_back((due_columns[index].wraps ? word : whole) + 2 * padding + 1);
    }
    const auto sum = [](const std::vector<double>& widths) {
        return std::accumulate(widths.begin(), widths.end(), 0.0);
    };
    std::vector<double> widths = wanted;
    if (const double over = sum(wanted) - table_width; over > 0) {
        double can_give = 0;
        for (std::size_t index = 0; index < widths.size(); ++index)
            can_give += wanted[index] - least[index];
        // Example: the table is 100 wide and the wanted widths add up to 120, so over is 20. If
        // the wrapping columns can give 40, given is 0.5 and each gives half its slack. If they
        // can give only 10, given is 1 and each shrinks to its least.
        const double given = can_give > 0 ? std::min(1.0, over / can_give) : 0;
        for (std::size_t index = 0; index < widths.size(); ++index)
            widths[index] = wanted[index] - (wanted[index] - least[index]) * given;
    }
    // When the widths fall short of the table, the rest is shared out in proportion to width; when
    // even the least widths are too wide, every column shrinks by the same factor.
    const double scale = table_width / sum(widths);
    for (double& width : widths)
        width *= scale;
    return widths;
}

// Writes down the page and goes on to a new one where the next part does
// not fit.
class History_pages {
public:
    History_pages(QPainter& target, QPagedPaintDevice& paged, const QRectF& page_area)
        : painter(target), device(paged), area(page_area), top(page_area.top())
    {
        // Millimetres are turned into device units through the device's logical vertical
        // resolution.
        pixels_per_mm = device.logicalDpiY() / millimetres_per_inch;
    }

    QPainter& painter;
    QPagedPaintDevice& device;
    QRectF area;
    double top;
    double pixels_per_mm = 1;
    // Turns false once device.newPage() has failed and stays false; newPage() is evaluated first,
    // so it is still called after a failure.
    bool whole = true;
    // Atop every page, when there is one: the demo program's mark.
    QString page_mark;

    double mm(double millimetres) const { return millimetres * pixels_per_mm; }

    void new_page()
    {
        // The device is always asked for a page here, so the history begins on a new page of the
        // device, after whatever was painted on it before.
        whole = device.newPage() && whole;
        top = area.top();
        if (!page_mark.isEmpty()) {
            painter.setFont(report_font(caption_points, true));
            painter.setPen(Qt::black);
            const QRectF needed = painter.boundingRect(QRectF(area.left(), top, area.width(), area.height()),
                                                       Qt::TextWordWrap, page_mark);
            painter.drawText(needed, Qt::TextWordWrap, page_mark);
            // The mark is wrapped across the page's width in bold caption type, and the page's
            // content starts 1.5 mm below it.
            top += needed.height() + mm(1.5);
        }
    }

    // A new page unless `height` fits below what is written.
    void make_room(double height)
    {
        // Example: area from 0 to 1000, top at 950, height 80: a new page. The second test keeps a
        // part taller than a page, met at a page's top, from forcing page after page; it is drawn
        // where it is.
        if (top + height > area.bottom() && top > area.top())
            new_page();
    }

    // A heading keeps `keep_with` of what follows it on its page, so that
    // it never stands alone at a page's foot.
    void paragraph(const QString& text, const QFont& chosen, double keep_with = 0)
    {
        painter.setFont(chosen);
        // Measured at the page's width from y 0 only to learn its height; keep_with counts toward
        // the room check but does not move `top`.
        const QRectF needed =
            painter.boundingRect(QRectF(area.left(), 0, area.width(), area.height()), text, paragraph_wrapping());
        make_room(needed.height() + keep_with);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), top, area.width(), needed.height()), text, paragraph_wrapping());
        top += needed.height();
    }

    // A row as tall as its longest cell wrapped.
    void row(const std::vector<QString>& cells, bool title, const std::vector<double>& widths)
    {
        painter.setFont(report_font(table_points, title));
        const double padding = mm(cell_padding_mm);
        double height = mm(row_mm);
        for (std::size_t index = 0; index < widths.size(); ++index) {
            const double width = widths[index] - 2 * padding;
            // Each cell is measured at its width less both paddings, and one padding is added to
            // its height; the row is never lower than row_mm.
            height = std::max(
                height,
                painter.boundingRect(QRectF(0, 0, width, area.height()), Qt::TextWordWrap, cells[index]).height() +
                    padding);
        }
        make_room(height);
        double left = area.left();
        for (std::size_t index = 0; index < widths.size(); ++index) {
            const QRectF cell(left, top, widths[index], height);
            // The title row is shaded in title_row_colour; the other rows pass a default QColor.
            draw_cell_shade_and_rule(painter, cell, title ? title_row_colour : QColor(), mm(rule_width_mm));
            painter.setPen(Qt::black);
            painter.drawText(cell.adjusted(padding, 0, -padding, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cells[index]);
            left += cell.width();
        }
        top += height;
    }

    // The markers' meaning, on one line.
    void legend(Translate words)
    {
        const QFont chosen = report_font(table_points);
        painter.setFont(chosen);
        const double height = painter.fontMetrics().height();
        make_room(height);
        double left = area.left() + height / 2;
        const struct {
            int level;
            Band band;
        } shown[] = {{20, Band::clean}, {45, Band::medium}, {80, Band::needs_cleaning}};
        for (const auto& [level, band] : shown) {
            paint_level_marker(painter, QPointF(left, top + height / 2), height / 3, level);
            const QString text = utf8(words(band_words(band)));
            const QRectF place(left + height * 0.7, top, area.width(), height);
            painter.setPen(Qt::black);
            painter.setFont(chosen);
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, text);
            // The next entry starts after the marker's 0.7 of a line, the text's own width and a 6
            // mm gap.
            left += height * 0.7 + painter.boundingRect(place, Qt::AlignLeft, text).width() + mm(6);
        }
        top += height;
    }
};

// Example: line "L1", address 12, location "hall" give "L1, adres 12 · hall" before translation;
// with no location the text ends at the address.
std::string where_text(const std::string& line, int address, const std::string& location, Translate words)
{
    std::string text = fill(words(QT_TRANSLATE_NOOP("report", "%1, adres %2")), {line, std::to_string(address)});
    if (!location.empty())
        text += " · " + location;
    return text;
}

} // namespace

bool paint_history_pages(QPainter& painter, QPagedPaintDevice& device, const QRectF& area,
                         const std::vector<Line_history>& lines, double due_day, Translate words, bool simulated_line)
{
    // The painter's state is saved here and restored at the end, so the fonts and pens set below
    // do not reach the caller.
    painter.save();
    History_pages pages(painter, device, area);
    if (simulated_line)
        pages.page_mark = utf8(words(simulated_report_mark));
    pages.new_page();
    // The title takes its site from the first line, so `lines` must not be empty.
    pages.paragraph(utf8(fill(words(QT_TRANSLATE_NOOP("report", "Historia obiektu %1")), {lines.front().site})),
                    report_font(title_points, true));
    pages.top += pages.mm(gap_mm);

    pages.paragraph(
        utf8(fill(words(QT_TRANSLATE_NOOP("report", "Do czyszczenia przed %1")), {trend_date_text(due_day)})),
        report_font(heading_points, true), pages.mm(1.5 + 3 * row_mm));
    pages.top += pages.mm(1.5);
    const std::vector<Due_detector> due = due_before(lines, due_day);
    if (due.empty()) {
        pages.paragraph(
            utf8(words(QT_TRANSLATE_NOOP("report", "Żadna czujka nie jest do czyszczenia przed tym dniem."))),
            report_font(table_points + 1));
    } else {
        // The title row comes first; a detector with no level gets an empty level cell.
        std::vector<std::vector<QString>> rows(1);
        for (const Column& column : due_columns)
            rows.front().push_back(utf8(words(column.title)));
        for (const Due_detector& detector : due)
            rows.push_back({utf8(detector.line), QString::number(detector.address), utf8(detector.location),
                            detector.level ? QString::number(*detector.level) + QLatin1Char('%') : QString(),
                            utf8(trend_forecast_text(detector.trend, words)),
                            utf8(due_reason_text(detector.why, words))});
        const std::vector<double> widths =
            due_column_widths(rows, report_font(table_points, true), report_font(table_points, false), device,
                              area.width(), pages.mm(cell_padding_mm));
        for (std::size_t row = 0; row < rows.size(); ++row)
            pages.row(rows[row], row == 0, widths);
    }
    pages.top += pages.mm(gap_mm * 1.5);

    // Detectors whose trend has too few points get no plot; the pointers point into `lines`, which
    // outlives this call.
    std::vector<std::pair<const Line_history*, const Detector_history*>> plotted;
    for (const Line_history& line : lines)
        for (const Detector_history& detector : line.detectors)
            if (detector.trend.verdict != Trend::Verdict::too_few_points)
                plotted.emplace_back(&line, &detector);
    // The heading keeps room for its gaps, about a row for the legend and one plot cell; with
    // nothing to plot, neither heading nor legend is drawn.
    if (!plotted.empty()) {
        pages.paragraph(utf8(words(QT_TRANSLATE_NOOP("report", "Poziomy czujek od pierwszego badania"))),
                        report_font(heading_points, true), pages.mm(3 + row_mm + plot_mm));
        pages.top += pages.mm(1);
        pages.legend(words);
        pages.top += pages.mm(2);
    }
    const double cell_width = area.width() / plots_across;
    const double cell_height = pages.mm(plot_mm);
    const QFont caption_font = report_font(caption_points, true);
    const QFont detail_font = report_font(caption_points);
    for (std::size_t index = 0; index < plotted.size(); ++index) {
        const std::size_t column = index % plots_across;
        // Room is made only at the start of a grid row, so both cells of a row land on one page.
        if (column == 0)
            pages.make_room(cell_height);
        const auto [line, detector] = plotted[index];
        const QRectF cell(area.left() + cell_width * static_cast<double>(column), pages.top, cell_width, cell_height);
        // The gap trimmed from the right and the bottom spaces the cells apart.
        const QRectF inner = cell.adjusted(0, 0, -pages.mm(gap_mm), -pages.mm(gap_mm));
        painter.setPen(Qt::black);
        painter.setFont(caption_font);
        const double caption_height = painter.fontMetrics().height();
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), caption_height), Qt::AlignLeft,
                         painter.fontMetrics().elidedText(
                             utf8(where_text(line->line, detector->address, detector->location.location, words)),
                             Qt::ElideRight, static_cast<int>(inner.width())));
        painter.setFont(detail_font);
        // The rate, the forecast and the last action, as many to a line as
        // fit, each whole where a line can hold it; only a part wider than
        // a line ends in "…".
        const double detail_line = painter.fontMetrics().height();
        const int line_width = static_cast<int>(inner.width());
        QStringList detail_lines;
        for (const std::string& part : {rate_text(detector->trend, words), trend_forecast_text(detector->trend, words),
                                        action_with_note_text(detector->last_action(), words)}) {
            if (part.empty())
                continue;
            const QString text = utf8(part);
            // Only the last line is tried, so a part never goes back to an earlier line. Example:
            // a rate and a forecast that fit together share a line as "rate · forecast"; an action
            // too wide to join starts a second line.
            const QString joined = detail_lines.isEmpty() ? text : detail_lines.back() + QStringLiteral(" · ") + text;
            if (!detail_lines.isEmpty() && painter.fontMetrics().horizontalAdvance(joined) <= line_width)
                detail_lines.back() = joined;
            else
                detail_lines << text;
        }
        const double detail_height = detail_line * static_cast<double>(detail_lines.size());
        for (qsizetype detail = 0; detail < detail_lines.size(); ++detail)
            painter.drawText(
                QRectF(inner.left(), inner.top() + caption_height + detail_line * static_cast<double>(detail),
                       inner.width(), detail_line),
                Qt::AlignLeft, painter.fontMetrics().elidedText(detail_lines[detail], Qt::ElideRight, line_width));
        painter.setFont(report_font(plot_points));
        // The plot takes what is left of the cell below the caption, the detail lines and 1 mm.
        paint_history_plot(painter, inner.adjusted(0, caption_height + detail_height + pages.mm(1), 0, 0), *detector,
                           words);
        // Example with three plots: `top` moves down after the second, which ends a grid row, and
        // after the third, the last, even though it fills only the left cell.
        if (column == plots_across - 1 || index + 1 == plotted.size())
            pages.top += cell_height;
    }
    painter.restore();
    return pages.whole;
}
