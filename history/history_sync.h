// Synchronising the history on this computer with a company's server.
// Every row (survey, placement, location edit, action) is only ever added
// under its own identifier, so a synchronisation is a union: the server
// gets what it lacks of this store, and this store gets what the server
// holds for the same sites. Running it twice changes nothing; stopped at
// any point, it is simply run again.
#pragma once

#include "history/history_store.h"

#include <string>
#include <vector>

struct Sync_counts {
    int surveys = 0;
    int placements = 0;
    int locations = 0;
    int actions = 0;

    int total() const { return surveys + placements + locations + actions; }
};

struct Sync_outcome {
    // Where it failed: nothing was added to this computer's store then,
    // and what the server took it keeps (a union loses nothing by it).
    Store_problem problem;
    bool failed_on_server = false;
    Sync_counts sent;
    Sync_counts fetched;
    // Rows not sent or not taken, each named with its table and identifier
    // and why: what the store's door refuses (history_store.h) stays where
    // it is, the rest goes on.
    std::vector<std::string> skipped;
};

// Both stores open; `server` is a server store.
Sync_outcome synchronise(History_store& local, History_store& server);
