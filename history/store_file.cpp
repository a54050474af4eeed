#include "history/store_file.h"

#include "history/history_schema.h"

#include "survey/survey_time.h"

#include "history/client_libraries.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

using Statement = Store_statement;

Store_problem problem(Store_problem::Kind kind, std::string reason)
{
    return Store_problem{kind, std::move(reason)};
}

bool damaged_code(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::optional<std::int64_t> single_number(Store_connection& connection, const char* sql, int& code)
{
    Statement statement(connection, sql);
    code = statement.step();
    if (code != Statement::result_row)
        return std::nullopt;
    code = Statement::result_ok;
    return statement.number(0);
}

} // namespace

Store_problem open_store_file(const std::string& path, Store_connection& opened, Store_file_opening opening)
{
    const std::filesystem::path file = std::filesystem::u8path(path);
    if (opening == Store_file_opening::existing_only) {
        std::error_code failure;
        if (!std::filesystem::is_regular_file(file, failure))
            return problem(Store_problem::Kind::cannot_open, failure ? failure.message() : "no such file");
    } else if (file.has_parent_path()) {
        std::error_code failure;
        std::filesystem::create_directories(file.parent_path(), failure);
        if (failure)
            return problem(Store_problem::Kind::cannot_open, failure.message());
    }
    if (std::string missing; !sqlite_loaded(missing))
        return problem(Store_problem::Kind::cannot_open, "SQLite's library is not installed (" + missing + ")");
    const int opened_code = sqlite().sqlite3_open_v2(
        path.c_str(), &opened.lite,
        SQLITE_OPEN_READWRITE | (opening == Store_file_opening::make ? SQLITE_OPEN_CREATE : 0), nullptr);
    if (opened_code != SQLITE_OK)
        return problem(Store_problem::Kind::cannot_open, opened.last_error());
    // Another writer (a second copy, an import) gets a moment before the
    // store reports it busy.
    sqlite().sqlite3_busy_timeout(opened.lite, 5000);
    sqlite().sqlite3_extended_result_codes(opened.lite, 1);

    auto refuse = [&](int code) {
        return problem(damaged_code(code) ? Store_problem::Kind::damaged : Store_problem::Kind::cannot_open,
                       opened.last_error());
    };
    int code = Statement::result_ok;
    const std::optional<std::int64_t> held_version = single_number(opened, "PRAGMA user_version", code);
    if (!held_version)
        return refuse(code);
    const std::optional<std::int64_t> id = single_number(opened, "PRAGMA application_id", code);
    const std::optional<std::int64_t> tables = single_number(opened, "SELECT count(*) FROM sqlite_master", code);
    if (!id || !tables)
        return refuse(code);
    if (*id != history_application_id && (*held_version != 0 || *tables != 0))
        return problem(Store_problem::Kind::not_a_store, "the file holds another program's database");
    if (*held_version > history_schema_version)
        return newer_schema_problem(*held_version);
    if (sqlite().sqlite3_db_readonly(opened.lite, "main") == 1)
        return problem(Store_problem::Kind::read_only, "no right to write the file");

    opened.execute("PRAGMA foreign_keys = ON");
    // A write-ahead log: a survey's commit appends to it without waiting for
    // the disk, and a killed process or a full disk still leaves every
    // transaction whole or absent. Only a power cut may lose the last ones,
    // as it may lose a report just written.
    if (!opened.execute("PRAGMA journal_mode = WAL") || !opened.execute("PRAGMA synchronous = NORMAL"))
        return refuse(sqlite().sqlite3_errcode(opened.lite));
    // Damage anywhere, in a page no statement of this run may touch (an
    // index, a survey of another site), makes the whole store damaged:
    // a history that reads as empty or partial would give a wrong due list.
    {
        Statement check(opened, "PRAGMA quick_check(1)");
        code = check.step();
        if (code != Statement::result_row)
            return refuse(code);
        if (const std::string verdict = check.text(0); verdict != "ok")
            return problem(Store_problem::Kind::damaged, verdict);
    }
    // What a run that ended without closing the store left in its log goes
    // into the file itself now, so that a copy of the file alone, made
    // while the tool is closed, holds every survey. Passive: a store another
    // program is writing keeps its log for a later opening rather than
    // making this one wait; nothing is lost either way.
    opened.execute("PRAGMA wal_checkpoint(PASSIVE)");
    return bring_schema_up_to_date(opened, *held_version);
}

std::string damaged_store_name(const std::string& path, std::int64_t utc_seconds)
{
    // "2026-12-11T06:09:13+00:00" becomes "20261211-060913".
    std::string stamp;
    for (const char character : iso_8601(Survey_time{utc_seconds, 0}).substr(0, 19))
        if (character >= '0' && character <= '9')
            stamp += character;
    stamp.insert(8, 1, '-');
    return path + ".damaged-" + stamp;
}

bool set_aside_damaged_store(const std::string& path, std::int64_t utc_seconds, std::string& error)
{
    const std::filesystem::path from = std::filesystem::u8path(path);
    const std::filesystem::path to = std::filesystem::u8path(damaged_store_name(path, utc_seconds));
    std::error_code failure;
    if (std::filesystem::exists(to, failure)) {
        error = "a file of that name is there already: " + to.string();
        return false;
    }
    std::filesystem::rename(from, to, failure);
    if (failure) {
        error = failure.message();
        return false;
    }
    // The damaged store's log goes with it: left behind, a fresh store of
    // the same name would take its pages for its own.
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path beside = from;
        beside += companion;
        std::filesystem::path aside = to;
        aside += companion;
        if (std::filesystem::exists(beside, failure))
            std::filesystem::rename(beside, aside, failure);
        if (failure) {
            error = failure.message();
            return false;
        }
    }
    return true;
}
