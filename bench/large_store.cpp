/*
 * Makes synthetic surveys and fills a history store with them for the benchmarks. monthly_survey
 * builds one survey of 32 detectors whose levels climb with the visit. make_large_store adds sites
 * × surveys_per_site of these surveys and stops at the first store problem.
 */
#include "bench/large_store.h"

#include "history/survey_id.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

// One xorshift step on the caller's state, so every survey drawn from one scatter continues the
// same repeatable sequence.
std::uint32_t next(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

Stored_survey monthly_survey(const std::string& site, int visit, std::uint32_t& scatter)
{
    constexpr std::int64_t day = 86'400;
    // From May 2014 on: a store's surveys lie in the past (the store takes
    // none dated later than a day from now), for up to 150 visits.
    Stored_survey stored;
    stored.id = new_survey_id();
    stored.site = site;
    stored.technician = "Jan Kowalski";
    stored.result.when = {1'400'000'000 + visit * 30 * day, 60};
    stored.result.cl = 4;
    stored.result.start_run.state = Start_run_outcome::State::passed;
    stored.result.tool_version = "4.0";
    for (int address = 0; address < 32; ++address) {
        // The rate grows with address % 7 in quarter steps. Visit 10 at address 3 gives 5 + 30 / 4
        // = 12, plus 0 to 3 from scatter. Addresses 0, 7, 14, 21 and 28 stay at 5 to 8.
        const int level = std::min(95, 5 + visit * (address % 7) / 4 + static_cast<int>(next(scatter) % 4));
        stored.result.records[static_cast<std::size_t>(address)] = record_at_level(level);
    }
    return stored;
}

bool make_large_store(const std::string& path, int sites, int surveys_per_site)
{
    std::uint32_t scatter = 7;
    History_store store;
    if (Store_problem problem = store.open(path)) {
        std::fprintf(stderr, "cannot open the store %s: %s\n", path.c_str(), problem.reason.c_str());
        return false;
    }
    for (int site = 0; site < sites; ++site)
        for (int visit = 0; visit < surveys_per_site; ++visit)
            if (Store_problem problem = store.add(monthly_survey("Obiekt " + std::to_string(site), visit, scatter))) {
                std::fprintf(stderr, "cannot store a survey: %s\n", problem.reason.c_str());
                return false;
            }
    return true;
}

} // namespace bench
