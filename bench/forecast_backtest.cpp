// How honest and how early the forecasts are, on detectors whose truth is
// known: simulated sites whose rates differ between sites and between the
// detectors of a site, with the scatter of real readings, one odd reading
// (a survey while the hall was being swept) in some detectors and a
// cleaning nobody wrote down in others (once a detector was soiled enough
// for someone to clean it), read on quarterly visits. For each
// number of levels since the last recorded cleaning it prints the share of
// detectors with a forecast, how often the true day of 61 % falls inside
// the forecast's 95 % interval, and the interval's median width, for the
// detector's own straight line (today's forecast) and for the forecast that
// leans on its line (line_forecast.h) side by side; and how many of the
// unrecorded cleanings the second finds, and how many it finds where there
// was none. The line's prior comes from the site's own detectors where they
// have two levels each, else from a store of 20 older sites of 8 visits.
//   kvr27_forecast_backtest [sites]
#include "history/line_forecast.h"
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
            // Cleaned without a record at the first visit that found it
            // soiled enough for someone to clean it, a level of 25 % to 55 %.
            if (chance(random) < 0.1) {
                const double soiled = 25 + 30 * chance(random);
                for (int number = 2; number <= most_visits; ++number)
                    if (detector.level_after_cleaning +
                            detector.rate_per_month * (number - 0.5) * days_between_visits / days_per_month >=
                        soiled) {
                        detector.unrecorded_cleaning_visit = number;
                        break;
                    }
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

std::vector<Level_point> first_visits(const Detector& detector, int visits)
{
    std::vector<Level_point> seen;
    for (const Level_point& reading : detector.readings)
        if (reading.day <= visits * days_between_visits + 1)
            seen.push_back(reading);
    return seen;
}

struct Row {
    int detectors = 0;
    int leaning = 0;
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

void count(Row& row, const Detector& detector, int visits, const Trend& trend, bool leaning)
{
    ++row.detectors;
    if (trend.verdict != Trend::Verdict::forecast)
        return;
    ++row.forecasts;
    row.leaning += leaning ? 1 : 0;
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

void print(const char* name, const std::vector<Row>& rows)
{
    std::printf("%s\nlevels  waiting  with a forecast (leaning on the line)  coverage of 95 %% (plain detectors)  "
                "median width (days)\n",
                name);
    for (int visits = 1; visits <= most_visits; ++visits) {
        const Row& row = rows[static_cast<std::size_t>(visits)];
        if (row.detectors == 0)
            continue;
        std::printf("%6d  %7d  %6.1f %% (%5.1f %%)                       %6.1f %% (%6.1f %%)               %7.0f\n",
                    visits, row.detectors, 100.0 * row.forecasts / row.detectors, 100.0 * row.leaning / row.detectors,
                    row.forecasts != 0 ? 100.0 * row.covered / row.forecasts : 0.0,
                    row.plain_forecasts != 0 ? 100.0 * row.plain_covered / row.plain_forecasts : 0.0,
                    median(row.widths));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int sites = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    std::mt19937_64 random(20261214);
    const std::vector<Detector> detectors = simulated_sites(sites, random);
    std::vector<std::vector<Level_point>> older;
    std::vector<std::vector<std::vector<Level_point>>> older_sites(20);
    const std::vector<Detector> older_detectors = simulated_sites(20, random);
    for (std::size_t index = 0; index < older_detectors.size(); ++index) {
        older.push_back(older_detectors[index].readings);
        older_sites[index / detectors_per_site].push_back(older_detectors[index].readings);
    }
    const Line_prior store = line_prior(older);
    const double relative_spread = relative_rate_spread(older_sites, store.scatter);

    std::vector<Row> today(most_visits + 1);
    std::vector<Row> leaning(most_visits + 1);
    // The widths of both forecasts of the detectors that both give one.
    std::vector<std::vector<double>> paired_today(most_visits + 1);
    std::vector<std::vector<double>> paired_leaning(most_visits + 1);
    int unrecorded = 0;
    int found = 0;
    int without = 0;
    int found_without = 0;
    for (int site = 0; site < sites; ++site) {
        const auto first = detectors.begin() + static_cast<std::ptrdiff_t>(site) * detectors_per_site;
        for (int visits = 1; visits <= most_visits; ++visits) {
            std::vector<std::vector<Level_point>> line;
            for (auto detector = first; detector != first + detectors_per_site; ++detector)
                line.push_back(first_visits(*detector, visits));
            const Line_prior prior = site_prior(line, store, relative_spread);
            for (int index = 0; index < detectors_per_site; ++index) {
                const Detector& detector = *(first + index);
                const std::vector<Level_point>& seen = line[static_cast<std::size_t>(index)];
                const Line_forecast forecast = forecast_on_line(seen, prior);
                if (visits == most_visits) {
                    const bool cleaned = detector.unrecorded_cleaning_visit != 0;
                    const bool said = forecast.probably_cleaned_from >= 0;
                    const bool at_its_visit =
                        said && std::abs(seen[static_cast<std::size_t>(forecast.probably_cleaned_from)].day -
                                         detector.unrecorded_cleaning_visit * days_between_visits) < 1;
                    unrecorded += cleaned ? 1 : 0;
                    found += cleaned && at_its_visit ? 1 : 0;
                    without += cleaned ? 0 : 1;
                    found_without += !cleaned && said ? 1 : 0;
                }
                // Only a detector still below the level that needs cleaning
                // is waiting for a forecast.
                if (!seen.empty() && seen.back().level >= cleaning_level)
                    continue;
                const Trend own = fit_trend(seen);
                if (own.verdict == Trend::Verdict::forecast && forecast.trend.verdict == Trend::Verdict::forecast) {
                    paired_today[static_cast<std::size_t>(visits)].push_back(own.due_latest - own.due_earliest);
                    paired_leaning[static_cast<std::size_t>(visits)].push_back(forecast.trend.due_latest -
                                                                               forecast.trend.due_earliest);
                }
                count(today[static_cast<std::size_t>(visits)], detector, visits, own, false);
                count(leaning[static_cast<std::size_t>(visits)], detector, visits, forecast.trend,
                      forecast.kind == Line_forecast::Kind::leaning_on_line);
            }
        }
    }

    std::printf("%d sites x %d detectors, visits %.0f days apart; 10 %% with one odd reading (+%.0f pp), 10 %% "
                "cleaned once without a record once at 25 to 55 %%\n",
                sites, detectors_per_site, days_between_visits, odd_reading_rise);
    std::printf("the store's prior: %.2f pp/month, spread %.2f, scatter %.2f pp (%d degrees of freedom); a site's "
                "detectors spread by %.0f %% of its typical rate\n\n",
                store.mean_rate * days_per_month, store.rate_spread * days_per_month, store.scatter,
                store.scatter_degrees, 100 * relative_spread);
    print("today: the detector's own straight line", today);
    std::printf("\n");
    print("leaning on the line, odd readings set aside, unrecorded cleanings found", leaning);
    std::printf("\nthe detectors both forecast: median widths, today / leaning on the line (days)\n");
    for (int visits = 3; visits <= most_visits; ++visits)
        std::printf("%6d levels: %5zu detectors, %5.0f / %5.0f (%+.0f %%)\n", visits,
                    paired_today[static_cast<std::size_t>(visits)].size(),
                    median(paired_today[static_cast<std::size_t>(visits)]),
                    median(paired_leaning[static_cast<std::size_t>(visits)]),
                    100.0 * (median(paired_leaning[static_cast<std::size_t>(visits)]) /
                                 median(paired_today[static_cast<std::size_t>(visits)]) -
                             1));
    std::printf("\nunrecorded cleanings found at their visit: %d of %d (%.1f %%); said where there was none: %d of "
                "%d (%.1f %%)\n",
                found, unrecorded, unrecorded != 0 ? 100.0 * found / unrecorded : 0.0, found_without, without,
                without != 0 ? 100.0 * found_without / without : 0.0);
    return 0;
}
