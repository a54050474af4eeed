// An import running off the window's thread, on a store connection of its
// own: the window stays usable meanwhile, its bar follows file by file,
// and a stop (the button, the window closing) ends it at the next file or
// entry, within a second, keeping what it added.
#pragma once

#include "exchange/history_import.h"
#include "history/history_store.h"
#include "survey/translatable.h"

#include <QStringList>

#include <atomic>
#include <thread>

class Import_job {
public:
    // Starts importing `files` into `store` (open, and used by nothing else).
    Import_job(History_store store, QStringList files, Translate words);
    // Stops the import if it still runs, and waits for its end.
    ~Import_job();
    Import_job(const Import_job&) = delete;
    Import_job& operator=(const Import_job&) = delete;

    bool done() const { return finished; }
    int files_done() const { return done_count; }
    int files_total() const { return static_cast<int>(files.size()); }
    // What it came to; once done().
    const Import_tally& tally() const { return result; }
    void stop() { stopping = true; }

private:
    History_store store;
    QStringList files;
    Translate words;
    Import_tally result;
    std::atomic<int> done_count{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};
    std::thread worker;
};
