// What the "Historia" tab shows, read off the window's thread on a store
// connection of its own. A read that ends at once is waited for (most do:
// a site of 150 surveys reads in a few milliseconds); a longer one (a
// company's server far away or held by another connection) leaves the
// window usable, and the window may stop waiting for it or close.
#pragma once

#include "history/history_store.h"
#include "history/site_history.h"
#include "survey/translatable.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct History_view {
    // The reader could not be opened; nothing else was read.
    Store_problem problem;
    // A read met a damaged page: what was read is not the whole history.
    bool damage_seen = false;
    std::vector<std::string> sites; // when asked for
    // The site read: the one asked for, or when the sites were asked for
    // and it is not among them, the first of them.
    std::string site;
    std::vector<Line_history> lines;
};

class History_read_job {
public:
    // Reads on `reader`, opened at `location` first when it is not open
    // (with `password` for a server; a file must be there already).
    History_read_job(History_store reader, std::string location, std::string password, bool with_sites,
                     std::string site, Translate words);
    // Waits for the read's end.
    ~History_read_job();
    History_read_job(const History_read_job&) = delete;
    History_read_job& operator=(const History_read_job&) = delete;

    // True once the read ended within `time`.
    bool wait_for(std::chrono::milliseconds time);
    bool done() const { return finished; }
    // Once done: what was read, and the connection for the next read.
    const History_view& view() const { return result; }
    History_store take_reader() { return std::move(reader); }

private:
    History_store reader;
    History_view result;
    std::mutex guard;
    std::condition_variable ended;
    std::atomic<bool> finished{false};
    std::thread worker;
};
