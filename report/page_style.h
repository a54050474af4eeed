// What every page of a report shares, the survey's and the history's
// alike, so that they look like one document: the typeface, the table
// rules, the shade of a table's title row and the gap between blocks.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QTextOption>

inline constexpr double millimetres_per_inch = 25.4;
inline constexpr double gap_mm = 4.0;
inline constexpr double rule_width_mm = 0.2;
inline const QColor rule_colour(0x80, 0x80, 0x80);
inline const QColor title_row_colour(0xE8, 0xE8, 0xE8);

// The typeface of every page, at `points`.
inline QFont report_font(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A table's cell under its text: the shade, when it has one (a title row's,
// a level's colour), and the rule around it.
inline void draw_cell_shade_and_rule(QPainter& painter, const QRectF& cell, const QColor& shade, double rule_width)
{
    if (shade.isValid())
        painter.fillRect(cell, shade);
    painter.setPen(QPen(rule_colour, rule_width));
    painter.drawRect(cell);
}

// A paragraph's lines break between words, and inside a word longer than
// the line (a site's name typed without spaces), so none is cut at the
// page's edge.
inline QTextOption paragraph_wrapping()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}
