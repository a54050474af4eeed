#include "report/report_table.h"

#include "report/page_style.h"
#include "survey/detector_band.h"
#include "survey/texts.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <numeric>

namespace {

constexpr double table_points = 9.0;
// Rounding in the PDF's glyph positions: a text measured exactly as wide
// as its room may still lose its last pixel.
constexpr double spare_pixels = 2.0;

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString said(Translate words, const char* polish)
{
    return utf8(words(polish));
}

std::vector<QString> column_titles(const Report_details& details)
{
    const Translate words = details.words;
    std::vector<QString> titles = {said(words, QT_TRANSLATE_NOOP("TForm_main", "adres")),
                                   said(words, QT_TRANSLATE_NOOP("TForm_main", "uwagi")),
                                   said(words, QT_TRANSLATE_NOOP("TForm_main", "zabrudzenie")),
                                   said(words, QT_TRANSLATE_NOOP("TForm_main", "pasmo"))};
    if (details.comparison) {
        titles.push_back(said(words, QT_TRANSLATE_NOOP("TForm_main", "poprzednio")));
        titles.push_back(said(words, QT_TRANSLATE_NOOP("TForm_main", "zmiana")));
        titles.push_back(said(words, QT_TRANSLATE_NOOP("TForm_main", "prognoza 61%")));
    }
    if (any_location(details))
        titles.push_back(said(words, QT_TRANSLATE_NOOP("TForm_main", "miejsce")));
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

// Fits the widths the columns' texts want to the table's width. Room left
// over goes to every column in proportion to its width. When the texts want
// more than the table has, the location gives up its room down to its
// title's width; only then do all columns narrow alike.
void fit_widths(Report_table& table, const std::vector<double>& wanted, const std::vector<double>& title_widths,
                double table_width)
{
    std::vector<double> widths = wanted;
    const auto total = [&] { return std::accumulate(widths.begin(), widths.end(), 0.0); };
    const auto location = std::find_if(table.columns.begin(), table.columns.end(),
                                       [](const Report_column& column) { return column.elided; });
    const std::size_t location_index = static_cast<std::size_t>(location - table.columns.begin());
    if (location != table.columns.end() && total() > table_width)
        widths[location_index] =
            std::max(title_widths[location_index], widths[location_index] - (total() - table_width));
    const double sum = total();
    const double scale = table_width / sum;
    for (std::size_t index = 0; index < widths.size(); ++index)
        table.columns[index].width = widths[index] * scale;
}

} // namespace

QFont report_table_font(bool title_row)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(table_points);
    font.setBold(title_row);
    return font;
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

    // The device's own metrics: a PDF of 300 dpi measures otherwise than
    // the screen.
    const QFontMetricsF title_metrics(report_table_font(true), &device);
    const QFontMetricsF cell_metrics(report_table_font(false), &device);
    const double padding = 2 * report_cell_padding_mm * device.logicalDpiX() / millimetres_per_inch + spare_pixels;
    std::vector<double> title_widths;
    std::vector<double> wanted;
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        const double title = title_metrics.horizontalAdvance(table.columns[index].title) + padding;
        double widest = title;
        for (const std::vector<QString>& row : table.rows)
            widest = std::max(widest, cell_metrics.horizontalAdvance(row[index]) + padding);
        title_widths.push_back(title);
        wanted.push_back(widest);
    }
    fit_widths(table, wanted, title_widths, table_width);
    return table;
}
