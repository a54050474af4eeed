// What the history-file and server-row harnesses share: records put
// through a store's door (an SQLite store in memory whose clock stands
// still), and the check that what the door took comes back from an export
// and a second import byte for byte.
#pragma once

#include "exchange/history_file.h"
#include "history/history_store.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <set>
#include <string>

namespace fuzz_door {

// 2026-12-11 05:09:13 UTC: every record of the corpus is older.
constexpr std::int64_t now = 1'796'965'753;

inline std::int64_t still_clock()
{
    return now;
}

inline void open_in_memory(History_store& store)
{
    fuzz_check(!store.open(":memory:"));
    store.clock = still_clock;
}

// Adds the record; a refusal must say why.
template <typename Record> void enter(History_store& store, const Record& record)
{
    bool added = false;
    const Store_problem problem = store.add(record, added);
    fuzz_check(!problem || !problem.reason.empty());
    fuzz_check(!problem || problem.kind == Store_problem::Kind::refused ||
               problem.kind == Store_problem::Kind::other_content);
}

// Every site the store holds, exported, imported into a fresh store and
// exported again: the same bytes, and nothing refused on the way.
inline void check_round_trip(const History_store& store)
{
    for (const std::string& site : store.sites()) {
        const QByteArray exported = history_file_json(site_history_file(store, site));
        History_file file;
        std::string error;
        fuzz_check(read_history_file(exported, file, error) == History_file_reading::read);
        History_store again;
        open_in_memory(again);
        for (const Stored_survey& survey : file.surveys)
            fuzz_check(!again.add(survey));
        for (const Survey_placement& placement : file.placements)
            fuzz_check(!again.add(placement));
        for (const Location_edit& edit : file.location_edits)
            fuzz_check(!again.add(edit));
        for (const Detector_action& action : file.actions)
            fuzz_check(!again.add(action));
        fuzz_check(history_file_json(site_history_file(again, site)) == exported);
    }
}

} // namespace fuzz_door
