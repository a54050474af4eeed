// Synchronising with a company's PostgreSQL server, against what the
// server itself takes to load the same rows, in one run:
//  - 100 sites × 40 surveys × 32 detectors synchronised into an empty
//    server against PostgreSQL's own COPY of the same rows (≤ 3);
//  - a second synchronisation with nothing new against the first (≤ 0.05).
//   kvr27_sync_bench ADMIN_URL [runs]
// ADMIN_URL names a server where the bench may create databases
// (scripts/bench-sync.sh starts one of its own and passes it).
#include "bench/large_store.h"
#include "history/history_store.h"
#include "history/history_sync.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double since_ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool report(const char* figure, double value, double limit)
{
    const bool within = value <= limit;
    std::printf("%-58s %10.3f     limit %-8g %s\n", figure, value, limit, within ? "within" : "OVER");
    return within;
}

bool run_sql(const std::string& url, const std::string& sql)
{
    PGconn* server = PQconnectdb(url.c_str());
    bool done = PQstatus(server) == CONNECTION_OK;
    if (done) {
        PGresult* result = PQexec(server, sql.c_str());
        done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (!done)
            std::fprintf(stderr, "%s", PQresultErrorMessage(result));
        PQclear(result);
    } else {
        std::fprintf(stderr, "%s", PQerrorMessage(server));
    }
    PQfinish(server);
    return done;
}

// A new empty database with the history's schema (made by the store
// itself), its URL; empty when it could not be made.
std::string fresh_store(const std::string& admin, const std::string& name)
{
    if (!run_sql(admin, "DROP DATABASE IF EXISTS " + name) || !run_sql(admin, "CREATE DATABASE " + name))
        return {};
    const std::string url = admin.substr(0, admin.rfind('/') + 1) + name;
    History_store store;
    return store.open(url) ? std::string() : url;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvr27_sync_bench ADMIN_URL [runs]\n");
        return 2;
    }
    const std::string admin = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kvr27-sync-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const std::string laptop = (scratch / "laptop.sqlite").string();
    if (!bench::make_large_store(laptop, 100, 40)) {
        std::fprintf(stderr, "cannot make the laptop's store\n");
        return 1;
    }

    // PostgreSQL's own COPY of the same rows, as the first laptop's rows
    // stand in the server's tables, into the same empty schema.
    std::vector<double> copies;
    std::vector<double> firsts;
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const std::string source = fresh_store(admin, "kvr27_bench_source");
        const std::string target = fresh_store(admin, "kvr27_bench_copy");
        if (source.empty() || target.empty())
            return 1;
        {
            History_store local;
            History_store server;
            if (local.open(laptop) || server.open(source) || synchronise(local, server).problem)
                return 1;
        }
        // The rows, as COPY writes them out of the first server.
        std::string rows;
        {
            PGconn* from = PQconnectdb(source.c_str());
            PGresult* out = PQexec(from, "COPY surveys TO STDOUT");
            if (PQresultStatus(out) != PGRES_COPY_OUT)
                return 1;
            PQclear(out);
            char* buffer = nullptr;
            int length = 0;
            while ((length = PQgetCopyData(from, &buffer, 0)) > 0) {
                rows.append(buffer, static_cast<std::size_t>(length));
                PQfreemem(buffer);
            }
            while (PGresult* rest = PQgetResult(from))
                PQclear(rest);
            PQfinish(from);
        }
        {
            PGconn* into = PQconnectdb(target.c_str());
            const Clock::time_point start = Clock::now();
            PGresult* in = PQexec(into, "COPY surveys FROM STDIN");
            const bool copying = PQresultStatus(in) == PGRES_COPY_IN;
            PQclear(in);
            if (!copying || PQputCopyData(into, rows.data(), static_cast<int>(rows.size())) != 1 ||
                PQputCopyEnd(into, nullptr) != 1)
                return 1;
            bool copied = true;
            while (PGresult* ended = PQgetResult(into)) {
                copied = copied && PQresultStatus(ended) == PGRES_COMMAND_OK;
                PQclear(ended);
            }
            copies.push_back(since_ms(start));
            PQfinish(into);
            if (!copied)
                return 1;
        }

        // The tool's synchronisation into an empty server, then again.
        const std::string empty = fresh_store(admin, "kvr27_bench_sync");
        if (empty.empty())
            return 1;
        History_store local;
        History_store server;
        if (local.open(laptop) || server.open(empty))
            return 1;
        Clock::time_point start = Clock::now();
        Sync_outcome outcome = synchronise(local, server);
        firsts.push_back(since_ms(start));
        if (outcome.problem || outcome.sent.surveys != 4000) {
            std::fprintf(stderr, "the first synchronisation sent %d surveys: %s\n", outcome.sent.surveys,
                         outcome.problem.reason.c_str());
            return 1;
        }
        start = Clock::now();
        outcome = synchronise(local, server);
        seconds.push_back(since_ms(start));
        if (outcome.problem || outcome.sent.total() + outcome.fetched.total() != 0)
            return 1;
    }
    const double copy = median(copies);
    const double first = median(firsts);
    const double second = median(seconds);
    std::printf("COPY of 4000 surveys %.1f ms; synchronising them into an empty server %.1f ms; again, with "
                "nothing new, %.1f ms (medians of %d)\n",
                copy, first, second, runs);
    bool all_within = report("synchronising 100 x 40 surveys / COPY of the same rows", first / copy, 3.0);
    all_within &= report("a second synchronisation with nothing new / the first", second / first, 0.05);
    std::filesystem::remove_all(scratch);
    return all_within ? 0 : 1;
}
