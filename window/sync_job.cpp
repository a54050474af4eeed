/*
 * Synchronises on a worker thread with its own connection to the file; stopping turns server calls
 * off, and the constructor and destructor turn them back on.
 */
#include "window/sync_job.h"

#include "history/store_engines.h"

#include <utility>

Sync_job::Sync_job(std::string file_path, History_store opened_server, Translate language)
    : server(std::move(opened_server)), file(std::move(file_path)), words(language)
{
    stop_server_calls(false);
    worker = std::thread([this] {
        History_store local;
        local.words = words;
        // A failed open becomes the outcome's problem, and nothing is synchronised.
        if (Store_problem problem = local.open(file))
            result.problem = std::move(problem);
        else
            result = synchronise(local, server);
        finished = true;
    });
}

Sync_job::~Sync_job()
{
    if (!finished)
        stop();
    if (worker.joinable())
        worker.join();
    stop_server_calls(false);
}

void Sync_job::stop()
{
    stop_server_calls(true);
}
