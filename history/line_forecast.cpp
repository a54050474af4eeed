#include "history/line_forecast.h"

#include <algorithm>
#include <cmath>

namespace {

// A reading this many of its standard deviations from where the line puts
// it is not taken as a reading of the line: about one in 2 000 plain
// readings would be, an odd reading of a swept hall or a cleaning is.
constexpr double far_from_line = 3.5;

struct Own_line {
    bool made = false;
    int points = 0;
    double slope = 0;
    double squared_residuals = 0;
    double day_spread = 0;
};

Own_line own_line(std::span<const Level_point> points)
{
    Own_line line;
    line.points = static_cast<int>(points.size());
    if (points.size() < 2)
        return line;
    double mean_day = 0;
    double mean_level = 0;
    for (const Level_point& point : points) {
        mean_day += point.day;
        mean_level += point.level;
    }
    mean_day /= static_cast<double>(points.size());
    mean_level /= static_cast<double>(points.size());
    double sxy = 0;
    for (const Level_point& point : points) {
        line.day_spread += (point.day - mean_day) * (point.day - mean_day);
        sxy += (point.day - mean_day) * (point.level - mean_level);
    }
    if (line.day_spread <= 0)
        return line;
    line.slope = sxy / line.day_spread;
    for (const Level_point& point : points) {
        const double residual = point.level - (mean_level + line.slope * (point.day - mean_day));
        line.squared_residuals += residual * residual;
    }
    line.made = true;
    return line;
}

double median_of(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The line through `points` (indexes into `levels`) after the prior: its
// level at the points' mean day and its slope, each with its variance.
struct Posterior_line {
    int points = 0;
    double mean_day = 0;
    double level = 0;
    double level_variance = 0;
    double slope = 0;
    double slope_variance = 0;
    double day_spread = 0;
    // The share of the slope's precision that the detector's own levels
    // give (the rest is the line's).
    double own_share = 0;

    double at(double day) const { return level + slope * (day - mean_day); }
    double variance_at(double day) const
    {
        return level_variance + (day - mean_day) * (day - mean_day) * slope_variance;
    }
};

Posterior_line posterior_line(std::span<const Level_point> levels, const std::vector<int>& points,
                              const Line_prior& prior)
{
    Posterior_line line;
    line.points = static_cast<int>(points.size());
    const double n = static_cast<double>(points.size());
    for (const int index : points) {
        line.mean_day += levels[static_cast<std::size_t>(index)].day;
        line.level += levels[static_cast<std::size_t>(index)].level;
    }
    line.mean_day /= n;
    line.level /= n;
    double sxy = 0;
    for (const int index : points) {
        const Level_point& point = levels[static_cast<std::size_t>(index)];
        line.day_spread += (point.day - line.mean_day) * (point.day - line.mean_day);
        sxy += (point.day - line.mean_day) * (point.level - line.level);
    }
    const double noise = prior.scatter * prior.scatter;
    const double own_precision = line.day_spread / noise;
    const double line_precision = 1.0 / std::max(prior.rate_spread * prior.rate_spread, 1e-12);
    line.slope_variance = 1.0 / (own_precision + line_precision);
    line.slope = (sxy / noise + prior.mean_rate * line_precision) * line.slope_variance;
    line.level_variance = noise / n;
    line.own_share = own_precision / (own_precision + line_precision);
    return line;
}

// The levels the line is fitted to: those since the last drop taken for a
// cleaning, without the odd ones; `forecast` is told which were which.
std::vector<int> levels_on_line(std::span<const Level_point> levels, const Line_prior& prior, Line_forecast& forecast)
{
    const double reading_variance = prior.scatter * prior.scatter;
    // How far a reading stands from the line made of `points`, in its
    // standard deviations.
    const auto standing = [&](const std::vector<int>& points, int index) {
        const Posterior_line line = posterior_line(levels, points, prior);
        const Level_point& point = levels[static_cast<std::size_t>(index)];
        return (point.level - line.at(point.day)) / std::sqrt(line.variance_at(point.day) + reading_variance);
    };
    std::vector<int> used;
    for (int index = 0; index < static_cast<int>(levels.size()); ++index) {
        if (used.empty()) {
            used.push_back(index);
            continue;
        }
        const double from_line = standing(used, index);
        if (from_line < -far_from_line) {
            // Fallen well below the line: cleaned, though nobody wrote it.
            forecast.probably_cleaned_from = index;
            forecast.odd_levels.clear();
            used = {index};
        } else if (from_line > far_from_line) {
            // Far above: odd, unless the next reading stays up with it (the
            // detector began to soil faster).
            const bool next_back_on_line =
                index + 1 < static_cast<int>(levels.size()) && std::abs(standing(used, index + 1)) <= far_from_line;
            const bool last = index + 1 == static_cast<int>(levels.size());
            if (next_back_on_line || last) {
                forecast.odd_levels.push_back(index);
            } else {
                // Both taken as they are: the line's rate is no longer the
                // detector's.
                used.push_back(index);
                used.push_back(++index);
            }
        } else {
            used.push_back(index);
        }
    }

    return used;
}

Line_prior prior_of(std::span<const std::vector<Level_point>> histories, int fewest_detectors)
{
    std::vector<double> slopes;
    std::vector<double> inverse_day_spreads;
    std::vector<double> scatters;
    struct Residuals {
        double squares;
        int degrees;
    };
    std::vector<Residuals> residuals;
    for (const std::vector<Level_point>& history : histories) {
        const Own_line line = own_line(history);
        if (!line.made)
            continue;
        slopes.push_back(line.slope);
        inverse_day_spreads.push_back(1.0 / line.day_spread);
        if (line.points >= 3) {
            residuals.push_back({line.squared_residuals, line.points - 2});
            scatters.push_back(line.squared_residuals / (line.points - 2));
        }
    }
    Line_prior prior;
    prior.detectors = static_cast<int>(slopes.size());
    if (prior.detectors < fewest_detectors)
        return prior;
    // The scatter pooled over the detectors whose own scatter is of the
    // usual size: one with an odd reading or a cleaning among its levels
    // would widen every detector's interval.
    const double usual = median_of(scatters);
    double squares = 0;
    for (const Residuals& detector : residuals) {
        if (detector.squares / detector.degrees > 16 * usual)
            continue;
        squares += detector.squares;
        prior.scatter_degrees += detector.degrees;
    }
    if (prior.scatter_degrees > 0)
        prior.scatter = std::sqrt(squares / prior.scatter_degrees);
    prior.mean_rate = median_of(slopes);
    std::vector<double> deviations;
    for (const double slope : slopes)
        deviations.push_back(std::abs(slope - prior.mean_rate));
    const double spread = 1.4826 * median_of(deviations);
    // What the detectors' own scatter adds to the spread of their slopes
    // is not a spread of rates.
    const double sampling = prior.scatter * prior.scatter * median_of(inverse_day_spreads);
    prior.rate_spread = std::sqrt(std::max(spread * spread - sampling, 0.01 * spread * spread));
    prior.known = true;
    return prior;
}

} // namespace

Line_prior line_prior(std::span<const std::vector<Level_point>> histories, int fewest_detectors)
{
    const Line_prior first = prior_of(histories, fewest_detectors);
    if (!first.known || first.scatter_degrees == 0)
        return first;
    // Again from the levels each detector's own line keeps: an odd reading
    // or an unrecorded cleaning in a few detectors would otherwise widen the
    // scatter, and so every detector's interval.
    std::vector<std::vector<Level_point>> kept;
    for (const std::vector<Level_point>& history : histories) {
        Line_forecast marks;
        std::vector<Level_point> on_line;
        for (const int index : levels_on_line(history, first, marks))
            on_line.push_back(history[static_cast<std::size_t>(index)]);
        kept.push_back(std::move(on_line));
    }
    const Line_prior second = prior_of(kept, fewest_detectors);
    return second.known ? second : first;
}

double relative_rate_spread(std::span<const std::vector<std::vector<Level_point>>> sites, double scatter)
{
    std::vector<double> deviations;
    std::vector<double> sampling;
    for (const std::vector<std::vector<Level_point>>& site : sites) {
        std::vector<Own_line> lines;
        std::vector<double> slopes;
        for (const std::vector<Level_point>& history : site) {
            const Own_line line = own_line(history);
            if (line.made && line.points >= 4) {
                lines.push_back(line);
                slopes.push_back(line.slope);
            }
        }
        if (slopes.size() < 8)
            continue;
        const double typical = median_of(slopes);
        if (typical <= 0)
            continue;
        for (const Own_line& line : lines) {
            deviations.push_back((line.slope - typical) / typical);
            sampling.push_back(scatter * scatter / line.day_spread / (typical * typical));
        }
    }
    if (deviations.empty())
        return 0;
    std::vector<double> sizes;
    for (const double deviation : deviations)
        sizes.push_back(std::abs(deviation - median_of(deviations)));
    const double spread = 1.4826 * median_of(sizes);
    return std::sqrt(std::max(spread * spread - median_of(sampling), 0.01 * spread * spread));
}

Line_prior site_prior(std::span<const std::vector<Level_point>> site, const Line_prior& store, double relative_spread,
                      int fewest_detectors)
{
    const Line_prior own = line_prior(site, fewest_detectors);
    if (!own.known || relative_spread <= 0 || own.mean_rate <= 0 || !store.known)
        return store;
    Line_prior prior = own;
    if (own.scatter_degrees < 50) {
        prior.scatter = store.scatter;
        prior.scatter_degrees = store.scatter_degrees;
    }
    std::vector<double> inverse_day_spreads;
    for (const std::vector<Level_point>& history : site)
        if (const Own_line line = own_line(history); line.made)
            inverse_day_spreads.push_back(1.0 / line.day_spread);
    const double between = relative_spread * own.mean_rate;
    const double sampling = prior.scatter * prior.scatter * median_of(inverse_day_spreads);
    // A median of n values varies about π/2 times as much as their mean.
    const double typical_uncertain = 1.5708 * (between * between + sampling) / own.detectors;
    prior.rate_spread = std::sqrt(between * between + typical_uncertain);
    return prior;
}

Line_forecast forecast_on_line(std::span<const Level_point> levels, const Line_prior& prior, double threshold)
{
    Line_forecast forecast;
    if (!prior.known || prior.scatter_degrees == 0 || prior.scatter <= 0) {
        forecast.trend = fit_trend(levels, threshold);
        if (forecast.trend.verdict == Trend::Verdict::forecast)
            forecast.kind = Line_forecast::Kind::own_levels;
        return forecast;
    }
    const std::vector<int> used = levels_on_line(levels, prior, forecast);

    const Posterior_line line = posterior_line(levels, used, prior);
    Trend& trend = forecast.trend;
    trend.points = line.points;
    trend.slope = line.slope;
    trend.intercept = line.level - line.slope * line.mean_day;
    trend.scatter = prior.scatter;
    trend.mean_day = line.mean_day;
    trend.day_spread = line.day_spread;
    trend.t = student_t_975(prior.scatter_degrees);
    if (line.slope <= 0) {
        trend.verdict = Trend::Verdict::not_rising;
        return forecast;
    }
    // The days whose band of the mean level holds the threshold: where
    // (threshold − level − slope·u)² = t²·(level variance + u²·slope variance),
    // u the day less the mean day.
    const double q2 = trend.t * trend.t;
    const double gap = threshold - line.level;
    const double a = line.slope * line.slope - q2 * line.slope_variance;
    const double b = -2 * line.slope * gap;
    const double c = gap * gap - q2 * line.level_variance;
    const double discriminant = b * b - 4 * a * c;
    if (a <= 0 || discriminant < 0) {
        trend.verdict = Trend::Verdict::no_interval_end;
        return forecast;
    }
    const double root = std::sqrt(discriminant);
    trend.verdict = Trend::Verdict::forecast;
    trend.due_day = line.mean_day + gap / line.slope;
    trend.due_earliest = line.mean_day + (-b - root) / (2 * a);
    trend.due_latest = line.mean_day + (-b + root) / (2 * a);
    forecast.kind = line.own_share >= 0.8 ? Line_forecast::Kind::own_levels : Line_forecast::Kind::leaning_on_line;
    return forecast;
}
