// A detector's forecast that leans on its line where its own levels are
// too few: detectors of one line (of one site) soil alike, so the rates of
// the line's detectors say what a rate is likely to be before a detector's
// own levels can. The line's rates make a prior (their typical rate, their
// spread, and the scatter of readings about a detector's straight line);
// each detector's own levels update it (empirical Bayes on the straight
// line, the level's intercept left to the detector's own levels), so a
// detector with one or two levels since its cleaning gets a date with an
// honest interval, and one with many levels is ruled by them.
//
// Two things a technician's history holds that a straight line must not
// take for a trend: one reading far from the others (a survey while the
// hall was being swept), which is set aside and shown as odd, and a drop
// of the level well beyond the scatter between two surveys, a cleaning
// nobody wrote down, which starts a new part of the history ("probably
// cleaned") until the technician confirms or dismisses it. A saturated
// reading has no level and never enters a fit.
#pragma once

#include "history/trend.h"

#include <span>
#include <vector>

// What the line's detectors say of a rate, in percentage points per day.
struct Line_prior {
    bool known = false;
    double mean_rate = 0;
    double rate_spread = 0;
    // The scatter of a reading about its detector's line, pooled, and its
    // degrees of freedom.
    double scatter = 0;
    int scatter_degrees = 0;
    // How many detectors it was made from.
    int detectors = 0;
};

// The prior from the histories of a line's (or a site's, or a store's)
// detectors, each the levels since its last cleaning in day order. Robust:
// the typical rate is a median, the spreads are taken from medians, so an
// odd reading or an unrecorded cleaning in a few detectors does not bend
// it. Unknown without at least `fewest_detectors` detectors of two levels or
// more on different days and some scatter to pool.
Line_prior line_prior(std::span<const std::vector<Level_point>> histories, int fewest_detectors = 8);

// How much the rates of one site's detectors differ, as a share of the
// site's typical rate, learnt from a store's sites (each the histories of
// its detectors) whose detectors have four levels or more: what a site's
// own few levels cannot yet say. 0 when no site has enough.
double relative_rate_spread(std::span<const std::vector<std::vector<Level_point>>> sites, double scatter);

// A site's prior: its typical rate, the median of its own detectors' rates
// (two levels each suffice), the store's relative spread about it widened
// by how uncertain that median still is, and the store's scatter unless the
// site has enough of its own. The store's prior where the site has too few
// detectors with two levels or the store knows no spread.
Line_prior site_prior(std::span<const std::vector<Level_point>> site, const Line_prior& store, double relative_spread,
                      int fewest_detectors = 8);

struct Line_forecast {
    enum class Kind {
        none,            // no date
        own_levels,      // a date ruled by the detector's own levels
        leaning_on_line, // a date that leans on the line's rates
    };
    Kind kind = Kind::none;
    // The fit of the levels it used: the rate, the date and its 95 %
    // interval (trend.verdict says why there is no date).
    Trend trend;
    // Indexes into the levels given: the ones set aside as odd.
    std::vector<int> odd_levels;
    // The index of the first level after a drop taken for an unrecorded
    // cleaning (the fit starts there), or -1.
    int probably_cleaned_from = -1;
};

// The forecast of one detector's levels since its last recorded cleaning
// (in day order, saturated readings left out), leaning on `prior` where it
// is known; without a prior, the detector's own straight line as
// fit_trend() makes it.
Line_forecast forecast_on_line(std::span<const Level_point> levels, const Line_prior& prior,
                               double threshold = cleaning_level);
