// A synchronisation running off the window's thread, on a connection of
// its own to the history file: the window stays usable meanwhile (its own
// connection reads the file as ever), and a stop (the button, the window
// closing) ends it within a tenth of a second.
#pragma once

#include "history/history_sync.h"
#include "survey/translatable.h"

#include <atomic>
#include <string>
#include <thread>

class Sync_job {
public:
    // Starts synchronising the store at `file` with `server` (open).
    Sync_job(std::string file, History_store server, Translate words);
    // Stops the synchronisation if it still runs, and waits for its end.
    ~Sync_job();
    Sync_job(const Sync_job&) = delete;
    Sync_job& operator=(const Sync_job&) = delete;

    bool done() const { return finished; }
    // What it came to; once done().
    const Sync_outcome& outcome() const { return result; }
    // Every call on the server ends now; the outcome says "stopped".
    void stop();

private:
    History_store server;
    std::string file;
    Translate words;
    Sync_outcome result;
    std::atomic<bool> finished{false};
    std::thread worker;
};
