// How honest and how early the forecasts are, on detectors whose truth is
// known: simulated sites whose rates differ between sites and between the
// detectors of a site, with the scatter of real readings, one odd reading
// (a survey while the hall was being swept) in some detectors and a
// cleaning nobody wrote down in others, read on quarterly visits. For each
// number of levels since the last recorded cleaning it prints the share of
// detectors with a forecast, how often the true day of 61 % falls inside
// the forecast's 95 % interval, and the interval's median width.
//   kvr27_forecast_backtest [sites]
#include "history/trend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int detectors_per_site = 32;
constexpr int most_visits = 8;
constexpr double days_between_visits = 91.3;
constexpr double days_per_month = 30.4375;
constexpr double reading_scatter = 2.0; // percentage points
constexpr double odd_reading_rise = 15.0;
constexpr double saturated = 100.0;

struct Detector {
    double level_after_cleaning = 0;
    double rate_per_month = 0;
    // The visit (1-based) whose reading is odd, or 0.
    int odd_visit = 0;
    // The visit before which it was cleaned without a record, or 0.
    int unrecorded_cleaning_visit = 0;
    double level_after_unrecorded = 0;
    std::vector<Level_point> readings; // visits 1..most_visits, saturated ones left out
};

// The day its true mean level reaches 61 %, counted as the readings are,
// from the last cleaning: the last recorded one, or the unrecorded one
// when that came before `visits`.
double true_due_day(const Detector& detector, int visits)
{
    if (detector.unrecorded_cleaning_visit != 0 && detector.unrecorded_cleaning_visit <= visits) {
        const double cleaned_day = (detector.unrecorded_cleaning_visit - 0.5) * days_between_visits;
        return cleaned_day +
               (cleaning_level - detector.level_after_unrecorded) / detector.rate_per_month * days_per_month;
    }
    return (cleaning_level - detector.level_after_cleaning) / detector.rate_per_month * days_per_month;
}

std::vector<Detector> simulated_sites(int sites, std::mt19937_64& random)
{
    std::lognormal_distribution<double> site_rate(std::log(1.2), 0.5);
    std::lognormal_distribution<double> detector_factor(0.0, 0.3);
    std::normal_distribution<double> after_cleaning(8.0, 3.0);
    std::normal_distribution<double> scatter(0.0, reading_scatter);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> visit(2, most_visits);
    std::vector<Detector> detectors;
    for (int site = 0; site < sites; ++site) {
        const double rate = site_rate(random);
        for (int index = 0; index < detectors_per_site; ++index) {
            Detector detector;
            detector.level_after_cleaning = std::max(0.0, after_cleaning(random));
            detector.rate_per_month = rate * detector_factor(random);
            if (chance(random) < 0.1)
                detector.odd_visit = visit(random);
            if (chance(random) < 0.1) {
                detector.unrecorded_cleaning_visit = visit(random);
                detector.level_after_unrecorded = std::max(0.0, after_cleaning(random));
            }
            for (int number = 1; number <= most_visits; ++number) {
                const double day = number * days_between_visits;
                double mean = detector.level_after_cleaning + detector.rate_per_month * day / days_per_month;
                if (detector.unrecorded_cleaning_visit != 0 && number >= detector.unrecorded_cleaning_visit) {
                    const double since = day - (detector.unrecorded_cleaning_visit - 0.5) * days_between_visits;
                    mean = detector.level_after_unrecorded + detector.rate_per_month * since / days_per_month;
                }
                double level = std::max(0.0, mean + scatter(random));
                if (number == detector.odd_visit)
                    level += odd_reading_rise;
                if (level < saturated)
                    detector.readings.push_back({day, std::round(level)});
            }
            detectors.push_back(std::move(detector));
        }
    }
    return detectors;
}

struct Row {
    int detectors = 0;
    int forecasts = 0;
    int covered = 0;
    // The same for the detectors with neither an odd reading nor an
    // unrecorded cleaning among their levels.
    int plain_forecasts = 0;
    int plain_covered = 0;
    std::vector<double> widths;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int sites = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    std::mt19937_64 random(20261214);
    const std::vector<Detector> detectors = simulated_sites(sites, random);

    std::vector<Row> today(most_visits + 1);
    for (const Detector& detector : detectors) {
        for (int visits = 1; visits <= most_visits; ++visits) {
            std::vector<Level_point> seen;
            for (const Level_point& reading : detector.readings)
                if (reading.day <= visits * days_between_visits + 1)
                    seen.push_back(reading);
            // Only a detector still below the level that needs cleaning is
            // waiting for a forecast.
            if (!seen.empty() && seen.back().level >= cleaning_level)
                continue;
            Row& row = today[static_cast<std::size_t>(visits)];
            ++row.detectors;
            const Trend trend = fit_trend(seen);
            if (trend.verdict != Trend::Verdict::forecast)
                continue;
            ++row.forecasts;
            const double truth = true_due_day(detector, visits);
            const bool covered = truth >= trend.due_earliest && truth <= trend.due_latest;
            row.covered += covered ? 1 : 0;
            const bool plain = (detector.odd_visit == 0 || detector.odd_visit > visits) &&
                               (detector.unrecorded_cleaning_visit == 0 || detector.unrecorded_cleaning_visit > visits);
            if (plain) {
                ++row.plain_forecasts;
                row.plain_covered += covered ? 1 : 0;
            }
            row.widths.push_back(trend.due_latest - trend.due_earliest);
        }
    }

    std::printf("%d sites x %d detectors, visits %.0f days apart; 10 %% with one odd reading (+%.0f pp), 10 %% "
                "cleaned once without a record\n",
                sites, detectors_per_site, days_between_visits, odd_reading_rise);
    std::printf("levels  waiting  | today: with a forecast  coverage of 95 %% (plain detectors)  median width "
                "(days)\n");
    for (int visits = 1; visits <= most_visits; ++visits) {
        const Row& row = today[static_cast<std::size_t>(visits)];
        if (row.detectors == 0)
            continue;
        std::printf(
            "%6d  %7d  |        %6.1f %%           %6.1f %% (%6.1f %%)              %7.0f\n", visits, row.detectors,
            100.0 * row.forecasts / row.detectors, row.forecasts != 0 ? 100.0 * row.covered / row.forecasts : 0.0,
            row.plain_forecasts != 0 ? 100.0 * row.plain_covered / row.plain_forecasts : 0.0, median(row.widths));
    }
    std::printf("unrecorded cleanings found: today none (no such check)\n");
    return 0;
}
