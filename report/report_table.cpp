#include "report/report_table.h"

#include "report/page_style.h"
#include "report/qt_text.h"
#include "survey/detector_band.h"
#include "survey/texts.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <numeric>

namespace {

constexpr double largest_points = 9.0;
constexpr double smallest_points = 7.0;
constexpr double points_step = 0.5;
// Rounding in the PDF's glyph positions: a text measured exactly as wide
// as its room may still lose its last pixel.
constexpr double spare_pixels = 2.0;

std::vector<QString> column_titles(const Report_details& details)
{
    const Translate words = details.words;
    std::vector<QString> titles = {
        said(words, QT_TRANSLATE_NOOP("report", "adres")), said(words, QT_TRANSLATE_NOOP("report", "uwagi")),
        said(words, QT_TRANSLATE_NOOP("report", "zabrudzenie")), said(words, QT_TRANSLATE_NOOP("report", "pasmo"))};
    if (details.comparison) {
        titles.push_back(said(words, QT_TRANSLATE_NOOP("report", "poprzednio")));
        titles.push_back(said(words, QT_TRANSLATE_NOOP("report", "zmiana")));
        titles.push_back(said(words, QT_TRANSLATE_NOOP("report", "prognoza 61%")));
    }
    if (any_location(details))
        titles.push_back(said(words, QT_TRANSLATE_NOOP("report", "miejsce")));
    return titles;
}

std::vector<QString> row_texts(const Survey_result& result, const Report_details& details, std::size_t address)
{
    const Translate words = details.words;
    const KVR27_dust_data& record = result.records[address];
    std::vector<QString> cells = {QString::number(address), said(words, record.present ? text::present : text::absent),
                                  utf8(level_text(record, words)), said(words, band_words(band_of(record)))};
    if (details.comparison) {
        const Detector_change& change = details.comparison->detectors[address];
        cells.push_back(utf8(level_text(change.earlier, words)));
        cells.push_back(utf8(change_text(change, words)));
        cells.push_back(utf8(forecast_text(change, words)));
    }
    if (any_location(details))
        cells.push_back(utf8(details.locations[address]));
    return cells;
}

struct Wanted_widths {
    std::vector<double> texts;  // the widest text of each column
    std::vector<double> titles; // each column's title alone
    // What the table needs at the least: the location down to its title.
    double least = 0;
};

Wanted_widths wanted_widths(const Report_table& table, const QPaintDevice& device, double points)
{
    // The device's own metrics: a PDF of 300 dpi measures otherwise than
    // the screen.
    const QFontMetricsF title_metrics(report_table_font(true, points), &device);
    const QFontMetricsF cell_metrics(report_table_font(false, points), &device);
    const double padding = 2 * report_cell_padding_mm * device.logicalDpiX() / millimetres_per_inch + spare_pixels;
    Wanted_widths wanted;
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        const double title = title_metrics.horizontalAdvance(table.columns[index].title) + padding;
        double widest = title;
        for (const std::vector<QString>& row : table.rows)
            widest = std::max(widest, cell_metrics.horizontalAdvance(row[index]) + padding);
        wanted.titles.push_back(title);
        wanted.texts.push_back(widest);
        wanted.least += table.columns[index].elided ? title : widest;
    }
    return wanted;
}

// Fits the widths the columns' texts want to the table's width. Room left
// over goes to every column in proportion to its width. When the texts want
// more than the table has, the location gives up its room down to its
// title's width; only past that do all columns narrow alike.
void fit_widths(Report_table& table, const Wanted_widths& wanted, double table_width)
{
    std::vector<double> widths = wanted.texts;
    const auto total = [&] { return std::accumulate(widths.begin(), widths.end(), 0.0); };
    for (std::size_t index = 0; index < widths.size(); ++index)
        if (table.columns[index].elided && total() > table_width)
            widths[index] = std::max(wanted.titles[index], widths[index] - (total() - table_width));
    const double scale = table_width / total();
    for (std::size_t index = 0; index < widths.size(); ++index)
        table.columns[index].width = widths[index] * scale;
}

} // namespace

QFont report_table_font(bool title_row, double points)
{
    return report_font(points, title_row);
}

Report_table report_table(const Survey_result& result, const Report_details& details, const QPaintDevice& device,
                          double table_width)
{
    Report_table table;
    for (const QString& title : column_titles(details))
        table.columns.push_back({title, 0, false});
    if (any_location(details))
        table.columns.back().elided = true;
    for (std::size_t address = 0; address < result.records.size(); ++address) {
        table.rows.push_back(row_texts(result, details, address));
        table.level_fills.push_back(result.records[address].colour);
    }

    // The comparison's and the location's columns together may want more
    // than the page is wide: the table's type is then made smaller, a
    // step at a time, rather than any caption cut.
    for (table.points = largest_points; table.points > smallest_points; table.points -= points_step)
        if (wanted_widths(table, device, table.points).least <= table_width)
            break;
    fit_widths(table, wanted_widths(table, device, table.points), table_width);
    return table;
}
