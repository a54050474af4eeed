// The facts a history holds, each added once under its own identifier and
// never changed: a survey, a location given to a detector, an action done
// to one, a site given later to a survey.
#pragma once

#include "survey/survey_result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A survey as the history keeps it: the result with what its report holds
// beside it.
struct Stored_survey {
    std::string id;   // new_survey_id()
    std::string site; // empty when none was given
    std::string line = "linia 1";
    std::string technician;
    Survey_result result;
};

// Where a detector hangs and what it is, as the technician wrote it; any
// field may be empty. `installed` is a date, "YYYY-MM-DD".
struct Detector_location {
    std::string location; // "Hala B, regał 3"
    std::string detector_type;
    std::string serial_number;
    std::string installed;

    bool operator==(const Detector_location&) const = default;
};

// One edit of a detector's location. Edits are only added: the latest
// counts, the earlier ones stay as its history.
struct Location_edit {
    std::string id; // new_survey_id()
    std::string site;
    std::string line = "linia 1";
    int address = 0;
    Detector_location place;
    std::int64_t edited_utc_seconds = 0;
};

// What the technician did to a detector on a visit. A cleaning or a
// replacement starts a new part of the detector's history: its trend
// takes only the levels surveyed after it.
struct Detector_action {
    enum class Kind { cleaned, replaced };
    std::string id; // new_survey_id()
    std::string site;
    std::string line = "linia 1";
    int address = 0;
    std::int64_t done_utc_seconds = 0;
    Kind kind = Kind::cleaned;
    std::string note;
    std::string survey; // the survey of the visit, where there was one
};

// "cleaned" or "replaced", as the store and the files write it.
const char* action_key(Detector_action::Kind kind);
std::optional<Detector_action::Kind> action_from_key(std::string_view key);

// A site (and line) given later to a stored survey, typically one stored
// without a site. The latest placement counts.
struct Survey_placement {
    std::string id; // new_survey_id()
    std::string survey;
    std::string site;
    std::string line = "linia 1";
    std::int64_t placed_utc_seconds = 0;
};

// One detector's record in one survey of a line.
struct Line_reading {
    std::string survey;
    std::int64_t utc_seconds = 0;
    int address = 0;
    KVR27_dust_data record{};
};
