// The forecast that leans on its line: honest from the second level since a
// cleaning, not bent by one odd reading, and not fooled by a cleaning
// nobody wrote down. Each case shows what the detector's own straight line
// (fit_trend) makes of the same levels.
#include "history/line_forecast.h"

#include "tests/support/draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using test_support::Draws;
using Kind = Line_forecast::Kind;

constexpr double days_per_month = 365.25 / 12;
constexpr double visit_days = 91.3;

struct Simulated_detector {
    double start = 0;
    double rate_per_day = 0;
    std::vector<Level_point> levels; // eight visits
};

// A site of 32 detectors soiling alike: the site's rate, each detector's
// about it by a third, readings scattered by 2 points, visits a quarter
// apart.
std::vector<Simulated_detector> simulated_site(Draws& draws)
{
    const double site_rate = (0.5 + 1.5 * draws.uniform()) / days_per_month;
    std::vector<Simulated_detector> site(32);
    for (Simulated_detector& detector : site) {
        detector.start = 5 + 6 * draws.uniform();
        detector.rate_per_day = site_rate * std::exp(0.3 * draws.normal());
        for (int visit = 1; visit <= 8; ++visit) {
            const double day = visit * visit_days;
            detector.levels.push_back({day, detector.start + detector.rate_per_day * day + 2 * draws.normal()});
        }
    }
    return site;
}

std::vector<Level_point> first(const std::vector<Level_point>& levels, int count)
{
    return {levels.begin(), levels.begin() + count};
}

// A store of 20 older sites of eight visits each: its prior and how a
// site's detectors spread about their typical rate.
struct Store {
    Line_prior prior;
    double relative_spread = 0;
};

Store older_sites(Draws& draws)
{
    std::vector<std::vector<std::vector<Level_point>>> sites;
    std::vector<std::vector<Level_point>> all;
    for (int site = 0; site < 20; ++site) {
        sites.emplace_back();
        for (const Simulated_detector& detector : simulated_site(draws)) {
            sites.back().push_back(detector.levels);
            all.push_back(detector.levels);
        }
    }
    Store store;
    store.prior = line_prior(all);
    store.relative_spread = relative_rate_spread(sites, store.prior.scatter);
    return store;
}

TEST(Line_forecast, FromTheSecondLevelADetectorGetsADateWhoseIntervalHoldsTheTruth)
{
    Draws draws(20261214);
    const Store store = older_sites(draws);
    ASSERT_TRUE(store.prior.known);
    ASSERT_GT(store.relative_spread, 0);
    for (const int levels : {2, 3, 5}) {
        int waiting = 0;
        int forecasts = 0;
        int held = 0;
        int own_line_forecasts = 0;
        for (int site = 0; site < 40; ++site) {
            const std::vector<Simulated_detector> detectors = simulated_site(draws);
            std::vector<std::vector<Level_point>> seen;
            for (const Simulated_detector& detector : detectors)
                seen.push_back(first(detector.levels, levels));
            const Line_prior prior = site_prior(seen, store.prior, store.relative_spread);
            for (std::size_t index = 0; index < detectors.size(); ++index) {
                if (seen[index].back().level >= cleaning_level)
                    continue;
                ++waiting;
                own_line_forecasts += fit_trend(seen[index]).verdict == Trend::Verdict::forecast ? 1 : 0;
                const Line_forecast forecast = forecast_on_line(seen[index], prior);
                if (forecast.trend.verdict != Trend::Verdict::forecast)
                    continue;
                ++forecasts;
                const double truth = (cleaning_level - detectors[index].start) / detectors[index].rate_per_day;
                held += forecast.trend.due_earliest <= truth && truth <= forecast.trend.due_latest ? 1 : 0;
            }
        }
        const double coverage = static_cast<double>(held) / forecasts;
        EXPECT_GE(forecasts, waiting * 80 / 100) << levels << " levels";
        EXPECT_GE(coverage, 0.93) << levels << " levels";
        EXPECT_LE(coverage, 0.97) << levels << " levels";
        if (levels == 2) {
            EXPECT_EQ(own_line_forecasts, 0) << "the detector's own line needs three levels";
        }
        RecordProperty("coverage_" + std::to_string(levels), std::to_string(coverage));
    }
}

// A line of 32 detectors rising 3 points a visit from about 10 %, with a
// scatter of 1.5 points: the prior of the cases below.
Line_prior steady_line()
{
    Draws draws(7);
    std::vector<std::vector<Level_point>> line;
    for (int detector = 0; detector < 32; ++detector) {
        line.emplace_back();
        for (int visit = 1; visit <= 5; ++visit)
            line.back().push_back({visit * visit_days, 10 + 3.0 * visit + 1.5 * draws.normal()});
    }
    return line_prior(line);
}

TEST(Line_forecast, AnOddReadingIsSetAsideAndDoesNotBendTheLine)
{
    const Line_prior prior = steady_line();
    ASSERT_TRUE(prior.known);
    // 3 points a visit, the fourth read 15 points high.
    const std::vector<Level_point> levels = {{1 * visit_days, 13}, {2 * visit_days, 16}, {3 * visit_days, 19},
                                             {4 * visit_days, 37}, {5 * visit_days, 25}, {6 * visit_days, 28}};
    const Line_forecast forecast = forecast_on_line(levels, prior);
    EXPECT_EQ(forecast.odd_levels, std::vector<int>{3});
    EXPECT_EQ(forecast.probably_cleaned_from, -1);
    EXPECT_NEAR(forecast.trend.slope * visit_days, 3.0, 0.2);
    EXPECT_EQ(forecast.trend.points, 5);
    const Trend own = fit_trend(levels);
    EXPECT_GT(std::abs(own.slope * visit_days - 3.0), 0.3) << "the odd reading bends the detector's own line";

    // The last reading odd: set aside as well, until a later one says more.
    std::vector<Level_point> last_odd = first(levels, 3);
    last_odd.push_back({4 * visit_days, 37});
    EXPECT_EQ(forecast_on_line(last_odd, prior).odd_levels, std::vector<int>{3});
    // Two high readings in a row are no odd reading: it soils faster now.
    const std::vector<Level_point> faster = {
        {1 * visit_days, 13}, {2 * visit_days, 16}, {3 * visit_days, 19}, {4 * visit_days, 37}, {5 * visit_days, 55}};
    EXPECT_TRUE(forecast_on_line(faster, prior).odd_levels.empty());
}

TEST(Line_forecast, ADropBeyondTheScatterIsACleaningNobodyWroteDown)
{
    const Line_prior prior = steady_line();
    const std::vector<Level_point> levels = {{1 * visit_days, 13}, {2 * visit_days, 16}, {3 * visit_days, 19},
                                             {4 * visit_days, 22}, {5 * visit_days, 9},  {6 * visit_days, 12}};
    const Line_forecast forecast = forecast_on_line(levels, prior);
    EXPECT_EQ(forecast.probably_cleaned_from, 4);
    EXPECT_EQ(forecast.trend.points, 2);
    EXPECT_NEAR(forecast.trend.slope * visit_days, 3.0, 0.5);
    ASSERT_EQ(forecast.trend.verdict, Trend::Verdict::forecast);
    // From 12 % on day 548, 3 points a visit: 61 % about 16 visits later.
    EXPECT_NEAR(forecast.trend.due_day, 6 * visit_days + 49 / 3.0 * visit_days, 2 * visit_days);
    const Trend own = fit_trend(levels);
    EXPECT_LT(own.slope * visit_days, 1.0) << "the detector's own line runs through the cleaning";

    // A drop within the scatter is no cleaning.
    const std::vector<Level_point> within = {
        {1 * visit_days, 13}, {2 * visit_days, 16}, {3 * visit_days, 19}, {4 * visit_days, 17}};
    EXPECT_EQ(forecast_on_line(within, prior).probably_cleaned_from, -1);
}

TEST(Line_forecast, WithoutALineTheDetectorsOwnLineDecides)
{
    const std::vector<Level_point> levels = {{0, 10}, {100, 20}, {200, 29}, {300, 41}};
    const Line_forecast forecast = forecast_on_line(levels, Line_prior{});
    const Trend own = fit_trend(levels);
    EXPECT_EQ(forecast.kind, Kind::own_levels);
    EXPECT_EQ(forecast.trend.due_day, own.due_day);
    EXPECT_EQ(forecast.trend.due_earliest, own.due_earliest);
    EXPECT_EQ(forecast_on_line(first(levels, 2), Line_prior{}).kind, Kind::none);
}

} // namespace
