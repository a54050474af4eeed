// The one routine that draws a detector's history, in the window and in the
// PDF, painted into an image: the markers stand where their levels are, in
// their band's colour, the 61 % line runs across at its height, the time
// axis chooses readable steps, and nothing is drawn outside the area, for
// any history from none to a decade.
#include "report/bgr_colour.h"
#include "report/history_plot.h"
#include "survey/colours.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A day number: cleaned_on multiplies it by 86'400, so cleaned_on(first) gives 1'728'000'000 UTC
// seconds.
constexpr double first = 20'000; // 2024-10-04

// The trend is fitted only over the levels from index trend_from on, while surveys counts them
// all; the "cleaned" case, with trend_from 3, fits only the levels from first + 200 onward.
Detector_history history_of(std::vector<Level_point> levels, std::size_t trend_from = 0)
{
    Detector_history detector;
    detector.address = 5;
    detector.levels = std::move(levels);
    detector.trend_from = trend_from;
    detector.trend = fit_trend(std::span(detector.levels).subspan(trend_from));
    detector.surveys = static_cast<int>(detector.levels.size());
    return detector;
}

// Only the time is set, so the action keeps its default kind; the replacement test sets kind
// afterwards.
Detector_action cleaned_on(double day)
{
    Detector_action action;
    action.done_utc_seconds = static_cast<std::int64_t>(day * 86'400);
    return action;
}

// The area leaves a margin of 40 px on the left and right and 30 px above and below, so any stroke
// that escapes the area lands on white pixels that PaintsNothingOutsideItsAreaForAnyHistory
// counts.
class History_plot : public ::testing::Test {
protected:
    QImage image{520, 340, QImage::Format_RGB32};
    const QRectF area{40, 30, 440, 280};

    // Each test reuses one image, so it is filled white first. The scale is computed from the same
    // area and the painter's own font metrics, so scale.at gives the very points the painting
    // used.
    History_plot_scale paint(const Detector_history& detector)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        paint_history_plot(painter, area, detector, as_written);
        return history_plot_scale(area, detector, QFontMetricsF(painter.font(), painter.device()));
    }

    // toPoint rounds to the nearest pixel, so the marker's centre is read rather than an edge.
    QColor at(const QPointF& point) const { return image.pixelColor(point.toPoint()); }
};

TEST_F(History_plot, MarksEachLevelInItsBandsColourWhereItStands)
{
    const Detector_history detector = history_of({{first, 15}, {first + 60, 45}, {first + 120, 85}});
    const History_plot_scale scale = paint(detector);
    // The three levels are chosen so each is expected in a different colour: green, olive and red.
    EXPECT_EQ(at(scale.at(first, 15)), colour_from_bgr(colour::green));
    EXPECT_EQ(at(scale.at(first + 60, 45)), colour_from_bgr(colour::olive));
    EXPECT_EQ(at(scale.at(first + 120, 85)), colour_from_bgr(colour::red));
    // The shapes differ too: a triangle leaves the corner of its box empty,
    // a square fills it.
    const double corner = 0.8 * std::max(5.0, scale.frame.height() / 28) / 2;
    // At 1.6 times the half corner up and left, the red marker's triangle leaves background; with
    // a 280 px frame the marker is 10 px, so the corner is 4 and the offset is 6.4 px.
    EXPECT_NE(at(scale.at(first + 120, 85) + QPointF(-corner * 1.6, -corner * 1.6)), colour_from_bgr(colour::red));
    EXPECT_EQ(at(scale.at(first + 60, 45) + QPointF(-corner, -corner)), colour_from_bgr(colour::olive));
}

TEST_F(History_plot, DrawsThe61LineAcrossAtItsHeight)
{
    // Levels far from 61 %, no action: only the line crosses that row.
    const Detector_history detector = history_of({{first, 10}, {first + 50, 14}, {first + 100, 19}});
    const History_plot_scale scale = paint(detector);
    // The cast truncates, so the row is the pixel row that holds the line's exact height.
    const int row = static_cast<int>(scale.at(first, 61).y());
    // The levels, 10 to 19, lie far below this, so nothing red belongs five rows under the line.
    const int below = row + 5;
    auto reddish = [&](int y) {
        int count = 0;
        // Two pixels are skipped at each end so the frame's own edges are not counted.
        for (int x = static_cast<int>(scale.frame.left()) + 2; x < static_cast<int>(scale.frame.right()) - 2; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 120 && pixel.green() < 90 && pixel.blue() < 90)
                ++count;
        }
        return count;
    };
    // At least 90 % of the inner width must be red, which leaves room for a few gaps in the line.
    EXPECT_GT(reddish(row), 0.9 * (scale.frame.width() - 4)) << row;
    EXPECT_EQ(reddish(below), 0);
    // The height is measured up from the frame's bottom, not from the area's bottom.
    EXPECT_NEAR(scale.at(first, 61).y(), scale.frame.bottom() - 0.61 * scale.frame.height(), 1e-9);
}

// A replacement on the day of a high last level: its label runs along the
// line's other end, not over the level's marker.
TEST_F(History_plot, AnActionsLabelKeepsClearOfALevelBesideItsLine)
{
    Detector_history detector = history_of({{first, 20}, {first + 60, 50}, {first + 120, 88}});
    Detector_action replaced = cleaned_on(first + 120);
    replaced.kind = Detector_action::Kind::replaced;
    detector.actions.push_back(replaced);
    const History_plot_scale scale = paint(detector);
    const QPointF marker = scale.at(first + 120, 88);
    // The label's dark grey text, anywhere beside the line near the level
    // (the line's own dashes and the marker's outline left out).
    int text_pixels = 0;
    // A window of 30 px above and below the marker and 24 px to each side covers where a label
    // beside the line would fall.
    for (int y = static_cast<int>(marker.y()) - 30; y <= static_cast<int>(marker.y()) + 30; ++y)
        for (int x = static_cast<int>(marker.x()) - 24; x <= static_cast<int>(marker.x()) + 24; ++x) {
            const double dx = x - marker.x();
            const double dy = y - marker.y();
            // The column within 2 px of the marker, where the action's line runs, is skipped, and
            // so is the circle of radius 14 around the marker's outline.
            if (std::abs(dx) <= 2 || dx * dx + dy * dy < 14 * 14)
                continue;
            const QColor pixel = image.pixelColor(x, y);
            // Dark and nearly grey means red below 110 and channels within 12 of each other, which
            // leaves out the coloured markers.
            if (pixel.red() < 110 && std::abs(pixel.red() - pixel.green()) < 12 &&
                std::abs(pixel.red() - pixel.blue()) < 12)
                ++text_pixels;
        }
    EXPECT_EQ(text_pixels, 0);
}

TEST_F(History_plot, PaintsNothingOutsideItsAreaForAnyHistory)
{
    // The cleaning at first + 190 falls between the level of 66 and the level of 5, and the trend
    // starts at that level of 5.
    Detector_history cleaned = history_of(
        {{first, 20}, {first + 90, 40}, {first + 180, 66}, {first + 200, 5}, {first + 300, 15}, {first + 400, 25}}, 3);
    cleaned.actions = {cleaned_on(first + 190)};
    std::vector<Level_point> decade;
    // 120 months of 30.4 days span about 3648 days, with levels cycling from 5 to 60 in steps of
    // 5.
    for (int month = 0; month < 120; ++month)
        decade.push_back({first + 30.4 * month, 5 + (month % 12) * 5.0});
    Detector_history only_actions;
    only_actions.actions = {cleaned_on(first)};
    const struct {
        const char* name;
        Detector_history detector;
    } cases[] = {
        {"none", Detector_history{}},
        {"one", history_of({{first, 40}})},
        {"one day", history_of({{first, 40}, {first, 50}, {first, 60}})},
        {"out of range", history_of({{first, -20}, {first + 30, 140}, {first + 60, 300}})},
        {"cleaned", cleaned},
        {"decade", history_of(decade)},
        {"only actions", only_actions},
    };
    for (const auto& row : cases) {
        paint(row.detector);
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Anti-aliasing leaves off-white pixels, so only exact white counts as untouched.
                const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
                // Each pixel is judged by its centre, so a pixel on the area's edge counts as
                // inside only when its centre is.
                if (area.contains(QPointF(x + 0.5, y + 0.5)))
                    inside += white ? 0 : 1;
                else
                    outside += white ? 0 : 1;
            }
        EXPECT_EQ(outside, 0) << row.name;
        // Even the empty history must draw more than 100 pixels inside the area.
        EXPECT_GT(inside, 100) << row.name << ": the axes at least";
    }
}

TEST_F(History_plot, ScaleKeepsEveryLevelAndTheForecastInsideAndNeverCollapses)
{
    const QFontMetricsF metrics{QFont()};
    const Detector_history rising = history_of({{first, 10}, {first + 60, 25}, {first + 120, 40}});
    // ASSERT stops here without a forecast, because the next checks read due_latest.
    ASSERT_EQ(rising.trend.verdict, Trend::Verdict::forecast);
    const History_plot_scale scale = history_plot_scale(area, rising, metrics);
    EXPECT_LT(scale.first_day, first);
    EXPECT_GT(scale.last_day, rising.trend.due_latest);
    EXPECT_TRUE(area.contains(scale.frame));

    // An empty history and a one-survey history must still give a span longer than zero, or
    // placing points would divide by it.
    const History_plot_scale none = history_plot_scale(area, Detector_history{}, metrics);
    EXPECT_GT(none.last_day, none.first_day);
    const History_plot_scale single = history_plot_scale(area, history_of({{first, 40}}), metrics);
    EXPECT_GE(single.last_day - single.first_day, 30) << "a month at least around one survey";
    EXPECT_TRUE(single.frame.contains(single.at(first, 40)));
    // A 3 by 3 area, too small for any labels, must still leave a frame that is not empty.
    const History_plot_scale tiny = history_plot_scale(QRectF(0, 0, 3, 3), rising, metrics);
    EXPECT_GT(tiny.frame.width(), 0);
    EXPECT_GT(tiny.frame.height(), 0);
}

// days is the span from first, most is the cap on the tick count, first_label is checked only when
// it is not null, and expected is the exact count.
struct Tick_case {
    const char* name;
    double days;
    int most;
    const char* first_label;
    int expected;
};

// From 2024-10-04: 60 days reach Dec 3, giving Nov and Dec (2). A year with at most 6 ticks gives
// Nov, Jan, Mar, May, Jul, Sep (6). With at most 4 it gives Jan, Apr, Jul, Oct (4). Three years
// give 2025, 2026, 2027 (3). A decade with at most 3 gives 2025 and 2030 (2). Ten days hold no
// first day of a month (0).
TEST(Time_ticks, ChooseTheFinestReadableStepOnFirstDaysOfMonthsOrYears)
{
    // From 2024-10-04.
    const Tick_case cases[] = {
        {"two months, monthly", 60, 10, "2024-11", 2},
        {"a year, every two months", 365, 6, "2024-11", 6},
        {"a year, every three months", 365, 4, "2025-01", 4},
        {"three years, yearly", 3 * 365.25, 4, "2025", 3},
        {"a decade, every five years", 10 * 365.25, 3, "2025", 2},
        {"within one month", 10, 5, nullptr, 0},
    };
    for (const Tick_case& row : cases) {
        const std::vector<Time_tick> ticks = time_ticks(first, first + row.days, row.most);
        EXPECT_EQ(static_cast<int>(ticks.size()), row.expected) << row.name;
        EXPECT_LE(static_cast<int>(ticks.size()), row.most) << row.name;
        if (row.first_label != nullptr && !ticks.empty()) {
            EXPECT_EQ(ticks.front().label, row.first_label) << row.name;
        }
        for (const Time_tick& tick : ticks) {
            EXPECT_GE(tick.day, first) << row.name;
            EXPECT_LE(tick.day, first + row.days) << row.name;
        }
    }
    // A reversed range and a cap of zero must both give no ticks, not a failure.
    EXPECT_TRUE(time_ticks(first, first - 1, 5).empty());
    EXPECT_TRUE(time_ticks(first, first + 100, 0).empty());
}

} // namespace
