// The check at a store's one door. Everything that enters a history store
// (a finished survey, an import of reports or history files, a
// synchronisation either way, an edit in the window) must be what this
// version of the tool would itself have written; what is not is refused
// with its reason and never stored, so that one bad file, a laptop with a
// wrong clock or a hostile row on a server cannot bend the due list of
// every laptop that shares the history.
#pragma once

#include "history/history_records.h"
#include "survey/translatable.h"

#include <cstdint>
#include <string>
#include <string_view>

// No record is older than this tool: 2000-01-01 00:00:00 UTC.
constexpr std::int64_t earliest_record_utc_seconds = 946'684'800;
// A record may be ahead of the clock of the store it enters by a day at
// most (a clock a few hours off, a time zone crossed), never more.
constexpr std::int64_t record_lead_seconds = 86'400;
// The offsets from UTC the world has: from −12:00 to +14:00, in quarters
// of an hour.
constexpr int lowest_utc_offset_minutes = -12 * 60;
constexpr int highest_utc_offset_minutes = 14 * 60;
// The CL byte of every detector request.
constexpr int lowest_cl = 1;
constexpr int highest_cl = 16;
// Characters of a name (site, line, technician, a location's fields) and
// of a note, at most.
constexpr std::size_t longest_name = 200;
constexpr std::size_t longest_note = 2000;

// The system's clock, in seconds since 1970 UTC.
std::int64_t system_utc_seconds();

// An identifier as the tool makes them: a UUID's text in lower case.
bool is_canonical_id(std::string_view text);

// Why the record may not enter a store whose clock reads `now_utc_seconds`,
// in the language of `words`; empty when it may. What depends on the
// store's content (the site of an action, the survey of a placement) is
// the store's own check.
std::string entry_refusal(const Stored_survey& survey, std::int64_t now_utc_seconds, Translate words = as_written);
std::string entry_refusal(const Location_edit& edit, std::int64_t now_utc_seconds, Translate words = as_written);
std::string entry_refusal(const Detector_action& action, std::int64_t now_utc_seconds, Translate words = as_written);
std::string entry_refusal(const Survey_placement& placement, std::int64_t now_utc_seconds,
                          Translate words = as_written);
