#include "history/history_sync.h"

#include "history/history_tables.h"

#include "history/client_libraries.h"

#include <string>
#include <vector>

// The connections of two stores, for the one piece of work that reads and
// writes rows of both as they are.
struct Store_sync_access {
    static Store_connection& connection(History_store& store) { return store.connection; }
    static Kept_statements& kept(History_store& store) { return store.kept; }
};

namespace {

using Statement = Store_statement;

// The tables a synchronisation unites, in the order a survey must come
// before its placements, each with its own choice of rows. `fetch_where`
// picks the server's rows of the sites this store knows (the temporary
// table sync_sites), whatever this store holds; the rows it lacks (its
// identifiers are in sync_local_ids) are fetched. `of_sites` picks the
// same rows of the sites bound as ?1 (a text array).
struct Synced_table {
    const History_table& (*table)();
    int Sync_counts::*count;
    const char* fetch_where;
    const char* of_sites;
};

const Synced_table synced_tables[] = {
    {surveys_table, &Sync_counts::surveys,
     "t.site IN (SELECT site FROM sync_sites) "
     "OR t.id IN (SELECT survey FROM placements WHERE site IN (SELECT site FROM sync_sites))",
     "t.site = ANY(?1::text[]) OR t.id IN (SELECT survey FROM placements WHERE site = ANY(?1::text[]))"},
    {placements_table, &Sync_counts::placements,
     "t.survey IN (SELECT id FROM surveys WHERE site IN (SELECT site FROM sync_sites)) "
     "OR t.survey IN (SELECT survey FROM placements WHERE site IN (SELECT site FROM sync_sites)) "
     "OR t.survey IN (SELECT id FROM sync_local_ids WHERE kind = 'surveys')",
     "t.survey IN (SELECT id FROM surveys WHERE site = ANY(?1::text[])) "
     "OR t.survey IN (SELECT survey FROM placements WHERE site = ANY(?1::text[]))"},
    {locations_table, &Sync_counts::locations, "t.site IN (SELECT site FROM sync_sites)", "t.site = ANY(?1::text[])"},
    {actions_table, &Sync_counts::actions, "t.site IN (SELECT site FROM sync_sites)", "t.site = ANY(?1::text[])"},
};

// Calls visit(record, synced table) for each table in the order above,
// with a record of the table's type to read its rows into; false as soon
// as one visit is.
template <typename Visit> bool each_synced_table(Visit visit)
{
    return visit(Stored_survey{}, synced_tables[0]) && visit(Survey_placement{}, synced_tables[1]) &&
           visit(Location_edit{}, synced_tables[2]) && visit(Detector_action{}, synced_tables[3]);
}

// "surveys 3f2b…": the row a message names.
std::string row_name(const History_table& table, const std::string& id)
{
    return table.name + " " + id;
}

// The server's rows of the table that this store lacks, by identifier.
std::string fetch_sql(const Synced_table& synced)
{
    const History_table& table = synced.table();
    return "SELECT " + table.columns_of("t") + " FROM " + table.name + " t WHERE (" + synced.fetch_where +
           ") AND t.id NOT IN (SELECT id FROM sync_local_ids WHERE kind = '" + table.name + "') ORDER BY t.id";
}

Store_problem failed(Store_connection& connection, const std::string& reason = {})
{
    return Store_problem{Store_problem::Kind::cannot_store, reason.empty() ? connection.last_error() : reason};
}

void append_copy_row(std::string& rows, const Row& row)
{
    for (std::size_t column = 0; column < row.size(); ++column) {
        if (column > 0)
            rows += '\t';
        append_copy_text(rows, row[column]);
    }
    rows += '\n';
}

// A second synchronisation usually finds both sides alike. Before any
// identifier is sent, each side digests its identifiers of every table
// (sorted by their bytes, one per line, SHA-256): this store all of its
// own, the server those of this store's sites. Alike in every table, the
// server holds all this store has and this store all the server holds for
// its sites, and there is nothing to exchange. Any difference, or a
// store whose rows the server would count otherwise, leads to the full
// exchange, which is right in every case.
//
// The server digests every table in one statement.
std::string server_digests_sql()
{
    std::string sql = "SELECT ";
    for (const Synced_table& table : synced_tables) {
        if (&table != synced_tables)
            sql += ", ";
        sql += std::string("(SELECT encode(sha256(convert_to(coalesce(string_agg(t.id, E'\\n' ORDER BY t.id "
                           "COLLATE \"C\"), ''), 'UTF8')), 'hex') FROM ") +
               table.table().name + " t WHERE " + table.of_sites + ")";
    }
    return sql;
}

// PostgreSQL's text form of an array of texts: every element quoted, its
// quotes and backslashes escaped, so any site name arrives as it is.
std::string text_array(const std::vector<std::string>& elements)
{
    std::string array = "{";
    for (const std::string& element : elements) {
        if (array.size() > 1)
            array += ',';
        array += '"';
        for (const char character : element) {
            if (character == '"' || character == '\\')
                array += '\\';
            array += character;
        }
        array += '"';
    }
    return array + "}";
}

// This store's identifiers of `table`, as the server digests its own.
bool digest_local_ids(Store_connection& here, const char* table, std::string& digest)
{
    const std::string sql = std::string("SELECT id FROM ") + table + " ORDER BY id";
    if (std::string missing; !openssl_digest_loaded(missing))
        return false;
    Statement ids(here, sql.c_str());
    EVP_MD_CTX* context = openssl_digest().EVP_MD_CTX_new();
    bool whole =
        context != nullptr && openssl_digest().EVP_DigestInit_ex(context, openssl_digest().EVP_sha256(), nullptr) == 1;
    int code = Statement::result_ok;
    bool first = true;
    while (whole && (code = ids.step()) == Statement::result_row) {
        const std::string id = ids.text(0);
        whole = (first || openssl_digest().EVP_DigestUpdate(context, "\n", 1) == 1) &&
                openssl_digest().EVP_DigestUpdate(context, id.data(), id.size()) == 1;
        first = false;
    }
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    whole =
        whole && code == Statement::result_done && openssl_digest().EVP_DigestFinal_ex(context, bytes, &length) == 1;
    openssl_digest().EVP_MD_CTX_free(context);
    constexpr char digits[] = "0123456789abcdef";
    digest.clear();
    for (unsigned int index = 0; whole && index < length; ++index) {
        digest += digits[bytes[index] >> 4];
        digest += digits[bytes[index] & 0x0F];
    }
    return whole;
}

// True when the server holds for this store's sites exactly the rows this
// store holds, table by table; false on any difference or failure (the
// full exchange then finds and says the rest).
bool alike_on_both_sides(History_store& local, Store_connection& here, Store_connection& server)
{
    static const std::string sql = server_digests_sql();
    Statement digests(server, sql.c_str());
    digests.bind(1, text_array(local.sites()));
    if (digests.step() != Statement::result_row)
        return false;
    for (int index = 0; index < static_cast<int>(std::size(synced_tables)); ++index) {
        std::string digest;
        if (!digest_local_ids(here, synced_tables[index].table().name.c_str(), digest) || digest != digests.text(index))
            return false;
    }
    return true;
}

// What the server lacks of this store and what it holds for this store's
// sites, in the server's one transaction.
struct Exchange {
    std::vector<Stored_survey> surveys;
    std::vector<Survey_placement> placements;
    std::vector<Location_edit> locations;
    std::vector<Detector_action> actions;
    Sync_counts sent;
    // The rows of either side that were not sent or taken, each with why.
    std::vector<std::string> skipped;

    std::vector<Stored_survey>& fetched(const Stored_survey&) { return surveys; }
    std::vector<Survey_placement>& fetched(const Survey_placement&) { return placements; }
    std::vector<Location_edit>& fetched(const Location_edit&) { return locations; }
    std::vector<Detector_action>& fetched(const Detector_action&) { return actions; }
};

Store_problem exchange_with_server(History_store& local, Store_connection& here, Store_connection& server,
                                   Exchange& exchange)
{
    // Every identifier this store holds, and the sites it knows.
    std::string local_ids;
    for (const Synced_table& synced : synced_tables) {
        const History_table& table = synced.table();
        const std::string sql = "SELECT id FROM " + table.name;
        Statement ids(here, sql.c_str());
        int code = Statement::result_ok;
        while ((code = ids.step()) == Statement::result_row)
            append_copy_row(local_ids, {table.name, ids.text(0)});
        if (code != Statement::result_done)
            return failed(here, ids.error());
    }
    std::string sites;
    for (const std::string& site : local.sites())
        append_copy_row(sites, {site});

    if (!server.execute("CREATE TEMPORARY TABLE sync_local_ids (kind TEXT NOT NULL, id TEXT NOT NULL) "
                        "ON COMMIT DROP; "
                        "CREATE TEMPORARY TABLE sync_sites (site TEXT NOT NULL) ON COMMIT DROP") ||
        !server.copy_in("COPY sync_local_ids (kind, id) FROM STDIN", local_ids) ||
        !server.copy_in("COPY sync_sites (site) FROM STDIN", sites) ||
        !server.execute("ANALYZE sync_local_ids; ANALYZE sync_sites"))
        return failed(server);

    // What the server lacks, sent as COPY rows and added in the order of
    // their identifiers, so that two laptops adding the same rows at once
    // wait for each other rather than deadlock. A row this store holds
    // from before its door checked every entry, and that the door would
    // refuse now, stays here and is said: the server never gets it.
    const std::int64_t now = local.clock();
    Store_problem problem;
    const bool sent = each_synced_table([&](auto record, const Synced_table& synced) {
        const History_table& table = synced.table();
        const std::string missing_sql = std::string("SELECT l.id FROM sync_local_ids l WHERE l.kind = ? AND NOT "
                                                    "EXISTS (SELECT 1 FROM ") +
                                        table.name + " t WHERE t.id = l.id) ORDER BY l.id";
        Statement lacking(server, missing_sql.c_str());
        lacking.bind(1, std::string_view(table.name));
        std::string rows;
        int count = 0;
        Statement read(here, table.select_by_id.c_str());
        int code = Statement::result_ok;
        while ((code = lacking.step()) == Statement::result_row) {
            const std::string id = lacking.text(0);
            read.reset();
            if (read.bind(1, id).step() != Statement::result_row) {
                problem = failed(here, read.error());
                return false;
            }
            std::string refusal;
            if (!read_row(read, record))
                refusal = local.words(QT_TRANSLATE_NOOP("history", "wiersz nie daje się odczytać"));
            else
                refusal = entry_refusal(record, now, local.words);
            if (!refusal.empty()) {
                exchange.skipped.push_back(row_name(table, id) + ": " + refusal);
                continue;
            }
            append_copy_row(rows, row_of(record));
            ++count;
        }
        if (code != Statement::result_done) {
            problem = failed(server, lacking.error());
            return false;
        }
        if (count == 0)
            return true;
        const std::string incoming = "sync_incoming_" + table.name;
        const std::string create = "CREATE TEMPORARY TABLE " + incoming + " (LIKE " + table.name + ") ON COMMIT DROP";
        const std::string copy = "COPY " + incoming + " (" + table.column_list + ") FROM STDIN";
        const std::string add = "INSERT INTO " + table.name + " (" + table.column_list + ") SELECT " +
                                table.column_list + " FROM " + incoming + " ORDER BY id ON CONFLICT (id) DO NOTHING";
        if (!server.execute(create.c_str()) || !server.copy_in(copy.c_str(), rows)) {
            problem = failed(server);
            return false;
        }
        Statement adding(server, add.c_str());
        if (adding.step() != Statement::result_done) {
            problem = failed(server, adding.error());
            return false;
        }
        exchange.sent.*synced.count += static_cast<int>(adding.changed_rows());
        return true;
    });
    if (!sent)
        return problem;

    // What the server holds for these sites that this store lacks, each
    // row as the record it reads as; the door of this store checks them.
    const bool fetched = each_synced_table([&](auto record, const Synced_table& synced) {
        const std::string sql = fetch_sql(synced);
        Statement fetch(server, sql.c_str());
        auto& records = exchange.fetched(record);
        int code = Statement::result_ok;
        while ((code = fetch.step()) == Statement::result_row) {
            if (read_row(fetch, record))
                records.push_back(record);
            else
                exchange.skipped.push_back(row_name(synced.table(), fetch.text(0)) + ": " +
                                           local.words(QT_TRANSLATE_NOOP("history", "wiersz nie daje się odczytać")));
        }
        if (code != Statement::result_done) {
            problem = failed(server, fetch.error());
            return false;
        }
        return true;
    });
    if (!fetched)
        return problem;
    return {};
}

} // namespace

Sync_outcome synchronise(History_store& local, History_store& server_store)
{
    Sync_outcome outcome;
    Store_connection& here = Store_sync_access::connection(local);
    Store_connection& server = Store_sync_access::connection(server_store);
    if (!here.is_open() || !server.on_server()) {
        outcome.problem = {Store_problem::Kind::cannot_store, "both stores must be open, the second on a server"};
        return outcome;
    }

    if (alike_on_both_sides(local, here, server))
        return outcome;

    // The server's part first, in one transaction: what it took stays, and
    // this store is touched only once the server's answer is whole.
    Exchange exchange;
    Store_problem server_failed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        exchange = {};
        if (!server.execute("BEGIN")) {
            server_failed = failed(server);
            break;
        }
        server_failed = exchange_with_server(local, here, server, exchange);
        if (!server_failed && !server.commit())
            server_failed = failed(server);
        if (!server_failed)
            break;
        server.execute("ROLLBACK");
    }
    if (server_failed) {
        outcome.problem = server_failed;
        outcome.failed_on_server = true;
        return outcome;
    }
    outcome.sent = exchange.sent;

    // Then this store, whole or not at all, each row through its door: a
    // row it refuses is skipped and said, the rest arrive, and the next
    // synchronisation says the same again.
    outcome.skipped = exchange.skipped;
    if (Store_problem refused = local.begin_batch()) {
        outcome.problem = refused;
        return outcome;
    }
    const bool added = each_synced_table([&](auto record, const Synced_table& synced) {
        for (const auto& fetched : exchange.fetched(record)) {
            bool new_row = false;
            const Store_problem problem = local.add(fetched, new_row);
            if (problem.kind == Store_problem::Kind::refused || problem.kind == Store_problem::Kind::other_content) {
                outcome.skipped.push_back(row_name(synced.table(), fetched.id) + ": " + problem.reason);
                continue;
            }
            if (problem) {
                outcome.problem = problem;
                return false;
            }
            outcome.fetched.*synced.count += new_row ? 1 : 0;
        }
        return true;
    });
    if (!added) {
        local.abandon_batch();
        return outcome;
    }
    if (Store_problem refused = local.commit_batch())
        outcome.problem = refused;
    return outcome;
}
