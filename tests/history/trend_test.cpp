// The trend and forecast of one detector's levels, checked against lines
// and detectors whose true rate is known.
#include "history/trend.h"

#include "history/history_texts.h"
#include "tests/support/draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Verdict = Trend::Verdict;

// rate_per_month scales the daily slope by a mean month of 365.25 / 12 days, so 0.1 × 30.4375 =
// 3.04375 points a month. With zero scatter the band around the line has no width, so both ends of
// the interval fall on the due day itself.
TEST(Trend, ExactLineGivesItsRateAndTheDayItReaches61)
{
    // 10 % on day 0, rising 0.1 points a day: 61 % on day 510; no scatter,
    // so the interval is that day alone.
    const std::vector<Level_point> points{{0, 10}, {100, 20}, {200, 30}, {300, 40}, {400, 50}};
    const Trend trend = fit_trend(points);
    ASSERT_EQ(trend.verdict, Verdict::forecast);
    EXPECT_EQ(trend.points, 5);
    EXPECT_NEAR(trend.slope, 0.1, 1e-12);
    EXPECT_NEAR(trend.intercept, 10, 1e-9);
    EXPECT_NEAR(trend.rate_per_month(), 0.1 * 365.25 / 12, 1e-9);
    EXPECT_NEAR(trend.scatter, 0, 1e-9);
    EXPECT_NEAR(trend.due_day, 510, 1e-9);
    EXPECT_NEAR(trend.due_earliest, 510, 1e-6);
    EXPECT_NEAR(trend.due_latest, 510, 1e-6);
}

TEST(Trend, OrderOfThePointsDoesNotMatterAndDaysMayBeLarge)
{
    // Days since 1970 around 2026: the sums are taken about the means.
    const double base = 20'800;
    const std::vector<Level_point> shuffled{
        {base + 200, 31}, {base, 9}, {base + 400, 52}, {base + 100, 21}, {base + 300, 39}};
    const Trend trend = fit_trend(shuffled);
    ASSERT_EQ(trend.verdict, Verdict::forecast);
    // Worked through: the mean day is base + 200 and the mean level is 152 / 5 = 30.4. The sums
    // about them are Σdx·dy = 10 400 and Σdx² = 100 000, so the slope is 0.104. Since the line
    // passes through the means, 61 % is reached (61 − 30.4) / 0.104 ≈ 294.2 days after the mean
    // day.
    EXPECT_NEAR(trend.slope, 0.104, 1e-9);
    // Once the levels scatter, the interval is wider than one day and must lie on both sides of
    // the due day.
    EXPECT_LT(trend.due_earliest, trend.due_day);
    EXPECT_GT(trend.due_latest, trend.due_day);
    EXPECT_NEAR(trend.due_day, base + 200 + (61 - 30.4) / 0.104, 1e-6);
}

// One row of the parameterized test. name becomes the suffix of the generated test's name, and
// says is compared only as a prefix of the forecast text.
struct Verdict_case {
    const char* name;
    std::vector<Level_point> points;
    Verdict verdict;
    const char* says; // the start of the forecast's words
};

class Trend_verdicts : public ::testing::TestWithParam<Verdict_case> {};

TEST_P(Trend_verdicts, SayWhyThereIsNoDate)
{
    const Verdict_case& row = GetParam();
    const Trend trend = fit_trend(row.points);
    EXPECT_EQ(trend.verdict, row.verdict);
    // The count of points is reported even when no date can be given.
    EXPECT_EQ(trend.points, static_cast<int>(row.points.size()));
    // On failure the whole forecast text is streamed into the message, so the words that did not
    // match can be read.
    EXPECT_TRUE(trend_forecast_text(trend).starts_with(row.says)) << trend_forecast_text(trend);
}

// The rows set the rules. Zero or two points, or points with no spread in days, give
// too_few_points, and a zero or negative slope gives not_rising. Three exact points are enough for
// a date: slope 0.1 from 10 % reaches 61 % on day 510, which, counting days from 1970-01-01, is
// 1971-05-26.
INSTANTIATE_TEST_SUITE_P(
    Cases, Trend_verdicts,
    ::testing::Values(
        Verdict_case{"None", {}, Verdict::too_few_points, "za mało danych"},
        Verdict_case{"Two", {{0, 10}, {100, 40}}, Verdict::too_few_points, "za mało danych"},
        Verdict_case{"AllOnOneDay",
                     {{5, 10}, {5, 20}, {5, 30}},
                     Verdict::too_few_points,
                     "za mało danych: wszystkie poziomy z jednej chwili"},
        Verdict_case{"Flat", {{0, 20}, {100, 20}, {200, 20}}, Verdict::not_rising, "poziom nie rośnie"},
        Verdict_case{"Falling", {{0, 40}, {100, 30}, {200, 25}, {300, 10}}, Verdict::not_rising, "poziom nie rośnie"},
        // A rise lost in its scatter: the interval has no end.
        Verdict_case{"RiseInTheScatter",
                     {{0, 10}, {100, 40}, {200, 12}, {300, 41}},
                     Verdict::no_interval_end,
                     "wzrost niepewny"},
        Verdict_case{"ThreeOnALine", {{0, 10}, {30, 13}, {60, 16}}, Verdict::forecast, "1971-05-26 (od "}),
    [](const ::testing::TestParamInfo<Verdict_case>& param) { return param.param.name; });

TEST(Trend, IntervalEndsAreWhereTheLineCanNoLongerBeToldFromTheThreshold)
{
    const std::vector<Level_point> points{{0, 8}, {60, 17}, {120, 21}, {200, 33}, {250, 36}, {330, 47}};
    const Trend trend = fit_trend(points);
    ASSERT_EQ(trend.verdict, Verdict::forecast);
    double mean_day = 0;
    for (const Level_point& point : points)
        mean_day += point.day;
    mean_day /= static_cast<double>(points.size());
    double sxx = 0;
    for (const Level_point& point : points)
        sxx += (point.day - mean_day) * (point.day - mean_day);
    const double t = student_t_975(static_cast<int>(points.size()) - 2);
    // The ends are recomputed independently here. The mean day, Sxx = Σ(day − mean)² and the 97.5
    // % Student quantile for n − 2 degrees of freedom give the band half-width t·s·√(1/n + (day −
    // mean)²/Sxx). At each end, the line's distance from 61 must equal that half-width.
    for (const double day : {trend.due_earliest, trend.due_latest}) {
        const double gap = std::abs(61 - (trend.intercept + trend.slope * day));
        const double allowed =
            t * trend.scatter *
            std::sqrt(1.0 / static_cast<double>(points.size()) + (day - mean_day) * (day - mean_day) / sxx);
        EXPECT_NEAR(gap, allowed, 1e-6) << day;
    }
}

TEST(Student_t, QuantilesMatchTheTables)
{
    const struct {
        int degrees;
        double quantile;
    } table[] = {{1, 12.7062}, {2, 4.3027},  {10, 2.2281},  {30, 2.0423},
                 {31, 2.0395}, {60, 2.0003}, {120, 1.9799}, {100000, 1.9600}};
    // The tables give four decimals, hence the 2e-4 tolerance; at 100 000 degrees the quantile
    // must have come down to the normal value 1.96.
    for (const auto& row : table)
        EXPECT_NEAR(student_t_975(row.degrees), row.quantile, 2e-4) << row.degrees;
}

using test_support::Draws;

// Many simulated detectors with a known rate and noisy readings: the 95 %
// interval must hold the day the true line reaches 61 % about 95 times in
// a hundred, not more and not less.
TEST(Trend, NinetyFivePercentIntervalHoldsTheTrueDateInNinetyFivePercentOfDetectors)
{
    Draws draws(20261211);
    const int detectors = 4000;
    int forecasts = 0;
    int held = 0;
    for (int detector = 0; detector < detectors; ++detector) {
        // Starting levels of 5 to 20 % are all below 61 %, so every true due day lies after the
        // first survey.
        const double start_level = 5 + 15 * draws.uniform();
        const double rate_per_day = (1 + 4 * draws.uniform()) / (365.25 / 12); // 1 to 5 points a month
        const double noise = 1 + 2 * draws.uniform();                          // 1 to 3 points
        const int surveys = 5 + static_cast<int>(8 * draws.uniform());         // 5 to 12
        std::vector<Level_point> points;
        // Days start somewhere within a year after day 20 000, so the fit works on large day
        // numbers.
        double day = 20'000 + 365 * draws.uniform();
        const double first_day = day;
        for (int survey = 0; survey < surveys; ++survey) {
            points.push_back({day, start_level + rate_per_day * (day - first_day) + noise * draws.normal()});
            day += 20 + 60 * draws.uniform(); // every 3 weeks to 3 months
        }
        const Trend trend = fit_trend(points);
        // Detectors that get no date are left out of the coverage, but their number is bounded by
        // the check after the loop.
        if (trend.verdict != Verdict::forecast)
            continue;
        ++forecasts;
        // The true day comes from the noiseless line. For example, a start of 10 % at 3 points a
        // month (about 0.0986 a day) gives 51 / 0.0986 ≈ 517 days after the first survey.
        const double true_day = first_day + (61 - start_level) / rate_per_day;
        if (trend.due_earliest <= true_day && true_day <= trend.due_latest)
            ++held;
    }
    // At least 3 800 of the 4 000 detectors must get a date, so the coverage cannot come from
    // declining the hard cases.
    EXPECT_GE(forecasts, detectors * 95 / 100);
    const double coverage = static_cast<double>(held) / forecasts;
    // With about 4 000 forecasts, the binomial spread of a true 95 % coverage is √(0.95 · 0.05 /
    // 4000) ≈ 0.0034. The 0.92 to 0.98 window therefore fails only an interval that is clearly too
    // wide or too narrow.
    EXPECT_GE(coverage, 0.92);
    EXPECT_LE(coverage, 0.98);
    // RecordProperty writes the measured coverage into the test's XML report.
    RecordProperty("coverage", std::to_string(coverage));
}

} // namespace

namespace {

// The band drawn around a detector's fitted line: the interval of the
// forecast is read off it, so its edges must meet 61 % exactly at the
// interval's ends, and it must be narrowest where the levels are thickest.
TEST(Trend_band, NarrowestAtTheMeanDayAndCrossing61AtTheIntervalEnds)
{
    const std::vector<Level_point> points{{0, 8}, {60, 17}, {120, 21}, {200, 33}, {250, 36}, {330, 47}};
    const Trend trend = fit_trend(points);
    ASSERT_EQ(trend.verdict, Trend::Verdict::forecast);
    const double mean_day = (0 + 60 + 120 + 200 + 250 + 330) / 6.0;
    const double at_mean = mean_band_half_width(trend, mean_day);
    EXPECT_GT(at_mean, 0);
    // Steps on both sides, down to a single day, must all widen the band. The ±80 pair checks that
    // the band is symmetric about the mean day, as its (day − mean)² term makes it.
    for (const double step : {-200.0, -1.0, 1.0, 50.0, 400.0})
        EXPECT_GT(mean_band_half_width(trend, mean_day + step), at_mean) << step;
    EXPECT_NEAR(mean_band_half_width(trend, mean_day - 80), mean_band_half_width(trend, mean_day + 80), 1e-9);

    auto line = [&](double day) { return trend.intercept + trend.slope * day; };
    // At the earliest day the line is still below 61 % and its upper edge touches 61 %. At the
    // latest day the line is above 61 % and its lower edge touches it.
    EXPECT_NEAR(line(trend.due_earliest) + mean_band_half_width(trend, trend.due_earliest), 61, 1e-6);
    EXPECT_NEAR(line(trend.due_latest) - mean_band_half_width(trend, trend.due_latest), 61, 1e-6);
}

TEST(Trend_band, IsNoneWithoutALine)
{
    // No points, one point, two points, and three points on one day: none of these yields a line,
    // so the band has zero width on any day.
    const std::vector<std::vector<Level_point>> cases{{}, {{3, 40}}, {{0, 10}, {9, 40}}, {{5, 10}, {5, 20}, {5, 30}}};
    for (const std::vector<Level_point>& points : cases)
        EXPECT_EQ(mean_band_half_width(fit_trend(points), 5), 0) << points.size();
}

} // namespace
