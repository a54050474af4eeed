/*
 * Draws one detector's contamination history as a plot, with levels from 0 to 100 % going up and
 * days going right. history_plot_scale gathers the days of the levels, the actions and a
 * forecast's due days. It widens them to at least 30 days plus a 4 % margin on each side and keeps
 * room around the frame for the axis labels. History_plot_scale::at then maps any day and level to
 * a point inside that frame, and time_ticks picks the finest month step whose dates fit.
 * paint_history_plot draws the grid and axes, then, clipped to the frame, the trend band and line,
 * the cleaning threshold, the action lines and the level markers last, so the markers stand over
 * everything else.
 */
#include "report/history_plot.h"

#include "report/bgr_colour.h"
#include "report/qt_text.h"
#include "survey/colours.h"
#include "survey/contamination_rule.h"
#include "survey/survey_comparison.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Used only to cap how far a forecast's due days may stretch the time axis.
constexpr double days_per_year = 365.25;
// A single level or a short run of them still gets a month of axis, and `at` never divides by a
// zero span.
constexpr double shortest_span_days = 30;
// Each edge of the trend band is drawn as 49 points, so a band whose half width varies with the
// day bends smoothly.
constexpr int band_samples = 48;
const QColor frame_colour(0x80, 0x80, 0x80);
const QColor grid_colour(0xE0, 0xE0, 0xE0);
const QColor threshold_colour(0xB0, 0x00, 0x00);
const QColor fit_colour(0x1F, 0x4E, 0xA8);
// The fit line's colour at partial alpha, so levels and grid show through the band.
const QColor band_colour(0x1F, 0x4E, 0xA8, 0x40);
const QColor action_colour(0x40, 0x40, 0x40);

// Counts months from year 0, as year * 12 + month - 1; for example, day 0 (1970-01-01) gives 1970
// * 12 + 0 = 23640. Flooring puts a fractional day in the calendar day it falls in.
int month_index(double day)
{
    using namespace std::chrono;
    const year_month_day date{sys_days{days{static_cast<int>(std::floor(day))}}};
    return static_cast<int>(date.year()) * 12 + static_cast<int>(static_cast<unsigned>(date.month())) - 1;
}

// The inverse of month_index: the day number of that month's first day, so 23640 gives 0.
double first_day_of(int index)
{
    using namespace std::chrono;
    const year_month_day date{year{index / 12}, month{static_cast<unsigned>(index % 12 + 1)}, day{1}};
    return static_cast<double>(sys_days{date}.time_since_epoch().count());
}

// The days the plot must show: levels, actions and the forecast's interval.
struct Day_range {
    double first = 0;
    double last = 0;
    bool any = false;

    // The first day sets both ends, and later days only widen them.
    void take(double day)
    {
        first = any ? std::min(first, day) : day;
        last = any ? std::max(last, day) : day;
        any = true;
    }
};

// Returns the untranslated key; the caller passes it through `words`. Every kind other than
// replaced is labelled as a cleaning.
const char* action_label(Detector_action::Kind kind)
{
    return kind == Detector_action::Kind::replaced ? QT_TRANSLATE_NOOP("report", "Wymieniony")
                                                   : QT_TRANSLATE_NOOP("report", "Oczyszczony");
}

// As drawn on the painter's device: the metrics of a PDF writer's font may
// promise narrower text than its engine draws.
double text_width(QPainter& painter, const QString& text)
{
    // The larger of the font metrics' advance and the painter's own bounding box.
    return std::max(QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text),
                    painter.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).width());
}

} // namespace

// Grade decides both shape and colour: a green circle for clean, an olive square for medium, and a
// red triangle for needs-cleaning and ungraded. The triangle reaches a little past the radius.
void paint_level_marker(QPainter& painter, const QPointF& centre, double radius, int level)
{
    QPainterPath shape;
    std::uint32_t colour = colour::green;
    switch (grade_of(level)) {
    case Contamination_grade::clean:
        shape.addEllipse(centre, radius, radius);
        break;
    case Contamination_grade::medium:
        colour = colour::olive;
        shape.addRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
        break;
    case Contamination_grade::needs_cleaning:
    case Contamination_grade::ungraded:
        colour = colour::red;
        shape.moveTo(centre.x(), centre.y() - 1.25 * radius);
        shape.lineTo(centre.x() + 1.2 * radius, centre.y() + radius);
        shape.lineTo(centre.x() - 1.2 * radius, centre.y() + radius);
        shape.closeSubpath();
        break;
    }
    // The outline is never thinner than 1 device unit and thickens with the marker.
    painter.setPen(QPen(Qt::black, std::max(1.0, radius / 4)));
    painter.setBrush(colour_from_bgr(colour));
    painter.drawPath(shape);
}

// Linear in both axes. Y is subtracted from the bottom because device y grows downward, so level 0
// lies on the frame's bottom edge and 100 on its top.
QPointF History_plot_scale::at(double day, double level) const
{
    return {frame.left() + (day - first_day) / (last_day - first_day) * frame.width(),
            frame.bottom() - level / 100.0 * frame.height()};
}

// Metrics must be those of the font the plot will be drawn with, since they size the margins
// around the frame.
History_plot_scale history_plot_scale(const QRectF& area, const Detector_history& detector,
                                      const QFontMetricsF& metrics)
{
    History_plot_scale scale;
    Day_range range;
    for (const Level_point& point : detector.levels)
        range.take(point.day);
    for (const Detector_action& action : detector.actions)
        range.take(day_of(action.done_utc_seconds));
    // A forecast's due days widen the axis but are capped at the last known day plus the larger of
    // a year and the data's own span. For data from day 900 to 1000 with due_day 5000, the cap is
    // 1365.25, so a distant forecast cannot squeeze the measurements into a sliver.
    if (range.any && detector.trend.verdict == Trend::Verdict::forecast) {
        const double reach = range.last + std::max(days_per_year, range.last - range.first);
        range.take(std::min(detector.trend.due_day, reach));
        range.take(std::min(detector.trend.due_latest, reach));
    }
    if (range.any) {
        // The span is centred on the data and at least 30 days wide, then padded by 4 % of it. A
        // single level on day 1000 gives 983.8 to 1016.2.
        const double span = std::max(range.last - range.first, shortest_span_days);
        const double middle = (range.first + range.last) / 2;
        scale.first_day = std::min(range.first, middle - span / 2) - span * 0.04;
        scale.last_day = std::max(range.last, middle + span / 2) + span * 0.04;
    }

    // Left margin fits the widest level label plus half a line; right margin fits half a date,
    // since dates are centred on their ticks; bottom margin holds one row of dates.
    const double left = metrics.horizontalAdvance(QStringLiteral("100%")) + metrics.height() / 2;
    const double right = metrics.horizontalAdvance(QStringLiteral("2026-03")) / 2 + 2;
    const double top = metrics.height() / 2 + 2;
    const double bottom = metrics.height() * 1.4;
    // Never smaller than 1 by 1, even when the area is tiny.
    scale.frame = QRectF(area.left() + left, area.top() + top, std::max(1.0, area.width() - left - right),
                         std::max(1.0, area.height() - top - bottom));
    return scale;
}

// Tries steps from 1 month to 100 years and returns the first whose ticks number no more than
// `most`. If none fits, the 1200-month ticks come back anyway.
std::vector<Time_tick> time_ticks(double first_day, double last_day, int most)
{
    std::vector<Time_tick> ticks;
    // The negated comparison also rejects a NaN bound.
    if (!(last_day >= first_day) || most < 1)
        return ticks;
    const int first_month = month_index(first_day);
    const int last_month = month_index(last_day);
    const int steps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200};
    for (const int step : steps) {
        ticks.clear();
        // Rounds the first month up to a multiple of the step. With first_month 23645 and step 6,
        // it starts at 23646 (July 1970), so half-year ticks fall on January and July and yearly
        // ticks on January.
        for (int index = (first_month + step - 1) / step * step; index <= last_month; index += step) {
            const double day = first_day_of(index);
            // The first day of the first month can lie before first_day, and such ticks are
            // skipped.
            if (day < first_day || day > last_day)
                continue;
            char label[16];
            // Steps under a year show year and month; longer steps show only the year.
            if (step < 12)
                std::snprintf(label, sizeof label, "%04d-%02d", index / 12, index % 12 + 1);
            else
                std::snprintf(label, sizeof label, "%04d", index / 12);
            ticks.push_back({day, label});
        }
        if (static_cast<int>(ticks.size()) <= most)
            break;
    }
    return ticks;
}

// The outer save pairs with the last restore, so clip, hints, pens and font return to the caller
// unchanged.
void paint_history_plot(QPainter& painter, const QRectF& area, const Detector_history& detector, Translate words)
{
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const History_plot_scale scale = history_plot_scale(area, detector, metrics);
    const QRectF& frame = scale.frame;
    // Every rule's width: at least 1 device unit, and otherwise a fourteenth of a text line.
    const double hair = std::max(1.0, metrics.height() / 14);

    // The levels' axis: 0 to 100 % every 20.
    painter.setBrush(Qt::NoBrush);
    // Only y matters here, so any day serves.
    for (int level = 0; level <= 100; level += 20) {
        const double y = scale.at(scale.first_day, level).y();
        painter.setPen(QPen(grid_colour, hair));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(area.left(), y - metrics.height() / 2, frame.left() - area.left() - hair * 3, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(level) + QLatin1Char('%'));
    }
    painter.setPen(QPen(frame_colour, hair));
    painter.drawRect(frame);

    // With no levels and no actions there is no time axis, only this message in the frame.
    if (detector.levels.empty() && detector.actions.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap,
                         utf8(words(QT_TRANSLATE_NOOP("report", "brak zapisanych poziomów"))));
    } else {
        // The time axis: as many dates as fit side by side.
        const double label_width = text_width(painter, QStringLiteral("2026-03 00"));
        // The sample is wider than any label, which leaves a gap between dates; at least one date
        // is always allowed.
        const int most = std::max(1, static_cast<int>(frame.width() / label_width));
        for (const Time_tick& tick : time_ticks(scale.first_day, scale.last_day, most)) {
            const double x = scale.at(tick.day, 0).x();
            painter.setPen(QPen(grid_colour, hair));
            painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
            painter.setPen(QPen(frame_colour, hair));
            painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + hair * 3));
            const QString label = utf8(tick.label);
            const double width = text_width(painter, label);
            // Not left of the frame: "0%" stands there, level with the dates.
            const double left = std::clamp(x - width / 2, frame.left(), std::max(frame.left(), area.right() - width));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(left, frame.bottom() + hair * 3, width + 1, metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop, label);
        }
    }

    // The inner save adds a clip one hair outside the frame, so band, lines and markers never
    // spill onto the axis labels; it is intersected with the outer clip.
    painter.save();
    painter.setClipRect(frame.adjusted(-hair, -hair, hair, hair), Qt::IntersectClip);
    // The fitted line of the part since the last cleaning, with its band,
    // on to the plot's end when it forecasts a day.
    const Trend& trend = detector.trend;
    // Drawn only when a fit exists and trend_from names a stored level. The fit starts at that
    // level's day and reaches the plot's end only for a forecast.
    if (trend.verdict != Trend::Verdict::too_few_points && detector.trend_from < detector.levels.size()) {
        const double from = detector.levels[detector.trend_from].day;
        const double to = trend.verdict == Trend::Verdict::forecast ? scale.last_day : detector.levels.back().day;
        QPolygonF band;
        // The upper edge runs left to right and the lower edge back right to left, so the polygon
        // closes into a single band around the fit.
        for (int sample = 0; sample <= band_samples; ++sample) {
            const double day = from + (to - from) * sample / band_samples;
            band << scale.at(day, trend.intercept + trend.slope * day + mean_band_half_width(trend, day));
        }
        for (int sample = band_samples; sample >= 0; --sample) {
            const double day = from + (to - from) * sample / band_samples;
            band << scale.at(day, trend.intercept + trend.slope * day - mean_band_half_width(trend, day));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(band_colour);
        painter.drawPolygon(band);
        painter.setPen(QPen(fit_colour, hair * 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(scale.at(from, trend.intercept + trend.slope * from),
                         scale.at(to, trend.intercept + trend.slope * to));
    }

    // The level that needs cleaning, named above its right end.
    const double threshold_y = scale.at(scale.first_day, cleaning_level).y();
    painter.setPen(QPen(threshold_colour, hair * 1.5));
    painter.drawLine(QPointF(frame.left(), threshold_y), QPointF(frame.right(), threshold_y));
    {
        // On a veil of white, so that levels and band behind it do not
        // hide it.
        const QString label = utf8(words(QT_TRANSLATE_NOOP("report", "wymaga czyszczenia")));
        const double width = text_width(painter, label);
        // Right-aligned three hairs short of the frame's right edge, sitting just above the line.
        const QRectF behind(frame.right() - hair * 3 - width, threshold_y - metrics.height() - hair, width,
                            metrics.height());
        painter.fillRect(behind, QColor(255, 255, 255, 200));
        painter.drawText(behind, Qt::AlignRight | Qt::AlignBottom, label);
    }

    // Cleanings and replacements: dashed, named along the line.
    for (const Detector_action& action : detector.actions) {
        const double x = scale.at(day_of(action.done_utc_seconds), 0).x();
        QPen dashed(action_colour, hair);
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        // Along the line where no level stands beside it: from the top,
        // or from the foot when a level near the line is in the upper half.
        const QString label = utf8(words(action_label(action.kind)));
        const double reach = metrics.height() * 1.5;
        // Looks for a level whose marker lies within one and a half lines of this action's line
        // and above the frame's middle.
        const bool level_above = std::any_of(detector.levels.begin(), detector.levels.end(), [&](const Level_point& p) {
            const QPointF at = scale.at(p.day, std::clamp(p.level, 0.0, 100.0));
            return std::abs(at.x() - x) < reach && at.y() < frame.center().y();
        });
        // If such a level exists, the label ends two hairs above the foot; otherwise it starts two
        // hairs below the top.
        const double along =
            level_above ? frame.bottom() - hair * 2 - text_width(painter, label) : frame.top() + hair * 2;
        painter.save();
        // After a 90° turn the text reads downward from `along`, and its baseline two hairs off
        // places it beside the dashed line.
        painter.translate(x, along);
        painter.rotate(90);
        painter.setPen(action_colour);
        painter.drawText(QPointF(0, -hair * 2), label);
        painter.restore();
    }

    // Markers scale with the frame: a 28th of its height, kept between 2.5 and 6 hairs.
    const double radius = std::clamp(frame.height() / 28, hair * 2.5, hair * 6);
    // The position is clamped to 0 to 100 so out-of-range levels stay on the frame, while the
    // grade still comes from the unclamped level, truncated to an int.
    for (const Level_point& point : detector.levels)
        paint_level_marker(painter, scale.at(point.day, std::clamp(point.level, 0.0, 100.0)), radius,
                           static_cast<int>(point.level));
    painter.restore();
    painter.restore();
}
