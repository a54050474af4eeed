/*
 * Builds stored surveys for the history tests from a common blank. The blank has a fresh
 * identifier, tool version 4.0, CL 4 and every record absent. survey_at_level fills one address,
 * survey_of_distinct_words fills every address, and stored_levels reads a store back as level
 * points.
 */
#include "tests/support/test_surveys.h"

#include "history/survey_id.h"
#include "survey/detector_band.h"
#include "survey/kvr27_dust_data.h"

namespace test_support {

namespace {

Stored_survey new_survey(const std::string& site, std::int64_t utc_seconds, int utc_offset_minutes)
{
    Stored_survey stored;
    stored.id = new_survey_id();
    stored.site = site;
    stored.result.when = {utc_seconds, utc_offset_minutes};
    stored.result.tool_version = "4.0";
    stored.result.cl = 4;
    for (KVR27_dust_data& record : stored.result.records)
        record = absent_record();
    return stored;
}

} // namespace

Stored_survey survey_at_level(const std::string& site, std::int64_t utc_seconds, int address, int level)
{
    Stored_survey stored = new_survey(site, utc_seconds, 60);
    // address is not range-checked; it must be a valid index into records.
    stored.result.records[static_cast<std::size_t>(address)] = record_at_level(level);
    return stored;
}

Stored_survey survey_of_distinct_words(const std::string& site, std::int64_t utc_seconds, int number)
{
    Stored_survey stored = new_survey(site, utc_seconds, 0);
    for (std::size_t address = 0; address < stored.result.records.size(); ++address) {
        KVR27_dust_data& record = stored.result.records[address];
        record.present = true;
        record.ur = 1000;
        record.urc = 1000;
        // Only U and T1 vary, with the address and with number. A record read back from the wrong
        // slot or the wrong survey therefore differs in its words.
        record.u = static_cast<std::int32_t>(address);
        record.t1 = number;
        record.compute_contamination();
    }
    return stored;
}

std::vector<Level_point> stored_levels(const History_store& store, std::string_view site, std::string_view line,
                                       int address)
{
    std::vector<Level_point> points;
    for (const Line_reading& reading : store.readings(site, line))
        if (reading.address == address)
            if (const std::optional<int> level = known_level(reading.record))
                points.push_back({static_cast<double>(reading.utc_seconds) / 86400.0, static_cast<double>(*level)});
    return points;
}

} // namespace test_support
