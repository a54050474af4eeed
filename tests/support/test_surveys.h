// Surveys made up for the tests of the history and of what reads it, each
// with an identifier of its own as a technician's surveys have.
#pragma once

#include "history/history_store.h"
#include "history/trend.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// A survey of `site` at `utc_seconds`, an hour east of UTC, by the tool's
// version 4.0: every address absent but `address`, rated at `level` %.
Stored_survey survey_at_level(const std::string& site, std::int64_t utc_seconds, int address, int level);

// A survey of `site` at `utc_seconds` (UTC) with a detector at every
// address and words of its own at each: T1 `number`, U the address. A
// survey read back whole is told from one cut short or mixed with another.
Stored_survey survey_of_distinct_words(const std::string& site, std::int64_t utc_seconds, int number);

// The known levels of the detector at `address` of a site's line, in the
// order of the surveys: days since the epoch against percent.
std::vector<Level_point> stored_levels(const History_store& store, std::string_view site, std::string_view line,
                                       int address);

} // namespace test_support
