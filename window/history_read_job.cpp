/*
 * Runs one history read on a worker thread the constructor starts; the destructor joins it, so
 * destroying the job blocks until the read ends.
 */
#include "window/history_read_job.h"

#include "history/server_connection.h"

#include <algorithm>
#include <utility>

History_read_job::History_read_job(History_store opened, std::string location, std::string password, bool with_sites,
                                   std::string site, Translate words)
    : reader(std::move(opened))
{
    worker = std::thread([this, location = std::move(location), password = std::move(password), with_sites,
                          site = std::move(site), words] {
        // An already open reader is reused; otherwise a server location opens with the password,
        // and any other location opens as an existing file.
        if (!reader.is_open()) {
            reader.words = words;
            result.problem =
                names_a_server(location) ? reader.open(location, password) : reader.open_existing(location);
        }
        if (!result.problem) {
            result.site = site;
            if (with_sites) {
                result.sites = reader.sites();
                // An asked-for site missing from the list falls back to the first listed site, or
                // to none when the list is empty, and then no lines are read.
                if (std::find(result.sites.begin(), result.sites.end(), site) == result.sites.end())
                    result.site = result.sites.empty() ? std::string() : result.sites.front();
            }
            if (!result.site.empty())
                result.lines = site_history(reader, result.site);
            result.damage_seen = reader.damage_seen();
        }
        {
            // Setting finished under the mutex before notifying keeps the predicate check in
            // wait_for from missing the wake-up.
            const std::lock_guard<std::mutex> lock(guard);
            finished = true;
        }
        ended.notify_all();
    });
}

History_read_job::~History_read_job()
{
    if (worker.joinable())
        worker.join();
}

bool History_read_job::wait_for(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(guard);
    return ended.wait_for(lock, time, [this] { return finished.load(); });
}
