// The site history on disk: one SQLite file per user. Surveys are only
// ever added, each under its own identifier, in one row with every
// address's reading, so a survey is in the store whole or not at all, and
// two stores merge by adding what each lacks.
#pragma once

#include "history/entry_check.h"
#include "history/history_records.h"
#include "history/history_schema.h"
#include "history/store_connection.h"
#include "history/store_file.h"
#include "history/store_problem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class History_store {
public:
    // The schema this version writes; older ones are brought up to it.
    static constexpr int schema_version = history_schema_version;

    History_store() = default;
    History_store(const History_store&) = delete;
    History_store& operator=(const History_store&) = delete;
    History_store(History_store&& other) noexcept;
    History_store& operator=(History_store&& other) noexcept;
    ~History_store();

    // Opens the store at `location`, making it (and its folder) when there
    // is none, and brings an older schema up to date. A file that cannot be
    // used is left exactly as it is and reported. A location such as
    // "postgresql://tech@records.example/kvr27" is a company's server: the
    // same schema and migrations in its database; `password`, when given,
    // instead of one from libpq's usual places.
    Store_problem open(const std::string& location);
    Store_problem open(const std::string& location, const std::string& password);
    // The same, for a look at a history: a file that is not there is
    // `cannot_open`, and nothing is made.
    Store_problem open_existing(const std::string& location);
    bool is_open() const { return connection.is_open(); }
    // True once a read met a damaged page of the file: what it read is not
    // the whole history, and the store is to be reported damaged.
    bool damage_seen() const { return connection.damage_seen; }
    bool on_server() const { return connection.on_server(); }
    void close();

    // Every addition comes through the store's one door (entry_check.h):
    // a record this version of the tool would not have written is refused
    // (`refused`, with the reason), as is an action or a location of a
    // line the store holds no survey of and a placement of a survey it
    // does not hold. A record whose identifier the store holds already
    // adds nothing: with the same content that is no problem, with other
    // content it is `other_content`, naming both, and the stored one stays.
    //
    // The door reads the time from `clock` and gives its reasons in the
    // language of `words`.
    std::int64_t (*clock)() = system_utc_seconds;
    Translate words = as_written;

    // Adds the survey in one transaction.
    Store_problem add(const Stored_survey& survey);
    // The same, telling whether the survey was new to the store.
    Store_problem add(const Stored_survey& survey, bool& added);

    // Each is added once, by its identifier, in one transaction; `added`
    // tells whether it was new to the store.
    Store_problem add(const Location_edit& edit);
    Store_problem add(const Location_edit& edit, bool& added);
    Store_problem add(const Detector_action& action);
    Store_problem add(const Detector_action& action, bool& added);
    Store_problem add(const Survey_placement& placement);
    Store_problem add(const Survey_placement& placement, bool& added);

    // A batch of additions in one transaction, for an import of many
    // files: each addition inside it still succeeds or fails alone, and
    // the batch reaches the file whole at commit_batch, or not at all.
    Store_problem begin_batch();
    Store_problem commit_batch();
    // Takes back everything the batch added.
    void abandon_batch();

    bool holds_survey(std::string_view id) const;
    int survey_count() const;
    // The survey stored under `id`, as it was stored.
    std::optional<Stored_survey> survey(std::string_view id) const;
    // A survey's site and line are its latest placement's, else its own.
    // The sites of the stored surveys, in alphabetical order: a site is
    // one the store holds a survey of.
    std::vector<std::string> sites() const;
    // The lines of a site's surveys, in alphabetical order.
    std::vector<std::string> lines(std::string_view site) const;
    // How many surveys of a site's line the store holds.
    int survey_count(std::string_view site, std::string_view line) const;

    // The identifiers of a site's surveys, oldest first; of every line.
    std::vector<std::string> survey_ids(std::string_view site) const;
    // Every record of every survey of a site's line, by time, then address.
    std::vector<Line_reading> readings(std::string_view site, std::string_view line) const;
    // Every edit of the locations on a site's line, oldest first.
    std::vector<Location_edit> location_edits(std::string_view site, std::string_view line) const;
    // What was done to the detectors of a site's line, oldest first.
    std::vector<Detector_action> actions(std::string_view site, std::string_view line) const;
    // The placements of a survey, oldest first.
    std::vector<Survey_placement> placements(std::string_view survey) const;
    // The surveys stored without a site and not yet given one, oldest first.
    std::vector<std::string> unplaced_survey_ids() const;

private:
    friend struct Store_sync_access;

    Store_problem open(const std::string& location, const std::string& password, Store_file_opening opening);
    template <typename Record> Store_problem enter(const Record& record, bool* added);
    // Whether a survey of the site's line is stored (its latest placement's
    // site and line, else its own), as sites() and lines() count them.
    bool holds_line(std::string_view site, std::string_view line) const;

    mutable Store_connection connection;
    // The statements of frequent work (adding, for an import of thousands),
    // prepared once.
    mutable Kept_statements kept;
    bool in_batch = false;
};
