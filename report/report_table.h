// The table of the report's page: its columns, their texts and how wide
// each is drawn. A column is as wide as the widest text it holds (title or
// cell) in the painter's fonts and the report's language, so no caption is
// cut; the space left over is shared out. Only the location, free text a
// user typed, may be narrower than its text: it ends in "…".
#pragma once

#include "report/report_details.h"
#include "survey/survey_result.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

class QPaintDevice;

struct Report_column {
    QString title;
    double width = 0; // in the device's pixels
    // The location: the one column whose texts may end in "…".
    bool elided = false;
};

struct Report_table {
    std::vector<Report_column> columns;
    std::vector<std::vector<QString>> rows; // one per address, a text per column
    std::vector<std::uint32_t> level_fills; // the level cell's colour, per row
    int level_column = 2;
    // The size of the table's type: smaller than usual only when the
    // texts would not fit the page's width otherwise.
    double points = 9.0;
};

// The fonts the table is drawn in, and the room beside a cell's text.
QFont report_table_font(bool title_row, double points);
inline constexpr double report_cell_padding_mm = 1.5;

// The table's texts in the language of `details.words`, with the widths
// its columns take on `device` in a table `table_width` pixels wide.
Report_table report_table(const Survey_result& result, const Report_details& details, const QPaintDevice& device,
                          double table_width);
