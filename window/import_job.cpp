/*
 * Imports on a worker thread that stores its progress in an atomic and polls the stop flag; the
 * destructor raises the flag, then joins.
 */
#include "window/import_job.h"

#include <utility>

Import_job::Import_job(History_store opened, QStringList chosen, Translate language)
    : store(std::move(opened)), files(std::move(chosen)), words(language)
{
    worker = std::thread([this] {
        result = import_into_history(
            store, files, [this](int done, int) { done_count = done; }, words, [this] { return stopping.load(); });
        store.close();
        finished = true;
    });
}

Import_job::~Import_job()
{
    stop();
    if (worker.joinable())
        worker.join();
}
