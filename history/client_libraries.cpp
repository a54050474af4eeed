/*
 * Gives the history's stores one table of function pointers per library (libpq, SQLite and
 * OpenSSL's digest), on every platform. On Windows the tables are filled at compile time with the
 * linked functions, and each *_loaded check answers yes. Elsewhere each table is filled on first
 * use: the library is dlopen'ed by file name and each name is looked up with dlsym into the field
 * of the same name. A function-local static keeps the result, so each library is loaded at most
 * once per process. Callers must ask the *_loaded function first, because after a failure some
 * pointers are null.
 */
#include "history/client_libraries.h"

#ifdef _WIN32

namespace {

// Filled in the order Libpq_calls declares its fields. Several fields share a type, so swapping
// two of those would still compile and call the wrong function.
const Libpq_calls linked_libpq = {
    &::PQconnectdbParams,
    &::PQstatus,
    &::PQconnectionNeedsPassword,
    &::PQerrorMessage,
    &::PQfinish,
    &::PQsetNoticeProcessor,
    &::PQsocket,
    &::PQisBusy,
    &::PQconsumeInput,
    &::PQgetResult,
    &::PQresultStatus,
    &::PQclear,
    &::PQsendQuery,
    &::PQsendQueryParams,
    &::PQsendPrepare,
    &::PQsendQueryPrepared,
    &::PQcmdStatus,
    &::PQcmdTuples,
    &::PQputCopyData,
    &::PQputCopyEnd,
    &::PQresultErrorMessage,
    &::PQntuples,
    &::PQgetvalue,
    &::PQgetlength,
};
const Sqlite_calls linked_sqlite = {
    &::sqlite3_open_v2,        &::sqlite3_close_v2,    &::sqlite3_busy_timeout, &::sqlite3_extended_result_codes,
    &::sqlite3_db_readonly,    &::sqlite3_errcode,     &::sqlite3_errmsg,       &::sqlite3_exec,
    &::sqlite3_prepare_v2,     &::sqlite3_prepare_v3,  &::sqlite3_finalize,     &::sqlite3_reset,
    &::sqlite3_clear_bindings, &::sqlite3_bind_text,   &::sqlite3_bind_int64,   &::sqlite3_step,
    &::sqlite3_column_int64,   &::sqlite3_column_text, &::sqlite3_column_bytes, &::sqlite3_changes,
};
const Digest_calls linked_digest = {&::EVP_MD_CTX_new,    &::EVP_MD_CTX_free,  &::EVP_sha256,
                                    &::EVP_DigestInit_ex, &::EVP_DigestUpdate, &::EVP_DigestFinal_ex};

} // namespace

// Nothing can fail to load here, so `reason` is left untouched.
bool sqlite_loaded(std::string&)
{
    return true;
}

const Sqlite_calls& sqlite()
{
    return linked_sqlite;
}

bool libpq_loaded(std::string&)
{
    return true;
}

const Libpq_calls& libpq()
{
    return linked_libpq;
}

bool openssl_digest_loaded(std::string&)
{
    return true;
}

const Digest_calls& openssl_digest()
{
    return linked_digest;
}

#else

#include <dlfcn.h>

namespace {

// A library's calls, found by name in it once; `failure` says why not.
template <typename Calls> struct Loaded {
    // Value-initialised, so a name not found leaves its field null.
    Calls calls{};
    // Holds the first reason only, with the file name added when a lookup failed.
    std::string failure;
    // Set only when the library opened and every name was found.
    bool ready = false;
};

// The dlsym result is stored even when it is null. Only the first missing name is written to
// `failure`, because later misses see it non-empty; the result is "no PQsendPrepare in it" rather
// than the last gap.
template <typename Call> bool find(void* library, const char* name, Call& call, std::string& failure)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call == nullptr && failure.empty())
        failure = std::string("no ") + name + " in it";
    return call != nullptr;
}

void* open_library(const char* file, std::string& failure)
{
    // RTLD_NOW resolves the library's symbols at load, so unresolved dependencies fail here
    // instead of at a later call. RTLD_LOCAL keeps its symbols out of the scope of libraries
    // loaded afterwards.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror can return null, which is why "not found" stands in its place.
        const char* reason = dlerror();
        failure = std::string("cannot load ") + file + ": " + (reason != nullptr ? reason : "not found");
    }
    return library;
}

// #name turns the field name into the symbol's text, so field and symbol cannot differ.
// KVR27_FIND(library, calls, PQstatus, failure) looks up "PQstatus" into calls.PQstatus.
#define KVR27_FIND(library, calls, name, failure) find(library, #name, calls.name, failure)

Loaded<Libpq_calls> load_libpq()
{
    Loaded<Libpq_calls> loaded;
    // Left loaded until the program ends, as a linked library would be.
    void* library = open_library("libpq.so.5", loaded.failure);
    if (library == nullptr)
        return loaded;
    Libpq_calls& calls = loaded.calls;
    std::string& failure = loaded.failure;
    // `&=` does not short-circuit, so every name is still looked up after a miss. `all` ends false
    // if any one was missing.
    bool all = true;
    all &= KVR27_FIND(library, calls, PQconnectdbParams, failure);
    all &= KVR27_FIND(library, calls, PQstatus, failure);
    all &= KVR27_FIND(library, calls, PQconnectionNeedsPassword, failure);
    all &= KVR27_FIND(library, calls, PQerrorMessage, failure);
    all &= KVR27_FIND(library, calls, PQfinish, failure);
    all &= KVR27_FIND(library, calls, PQsetNoticeProcessor, failure);
    all &= KVR27_FIND(library, calls, PQsocket, failure);
    all &= KVR27_FIND(library, calls, PQisBusy, failure);
    all &= KVR27_FIND(library, calls, PQconsumeInput, failure);
    all &= KVR27_FIND(library, calls, PQgetResult, failure);
    all &= KVR27_FIND(library, calls, PQresultStatus, failure);
    all &= KVR27_FIND(library, calls, PQclear, failure);
    all &= KVR27_FIND(library, calls, PQsendQuery, failure);
    all &= KVR27_FIND(library, calls, PQsendQueryParams, failure);
    all &= KVR27_FIND(library, calls, PQsendPrepare, failure);
    all &= KVR27_FIND(library, calls, PQsendQueryPrepared, failure);
    all &= KVR27_FIND(library, calls, PQcmdStatus, failure);
    all &= KVR27_FIND(library, calls, PQcmdTuples, failure);
    all &= KVR27_FIND(library, calls, PQputCopyData, failure);
    all &= KVR27_FIND(library, calls, PQputCopyEnd, failure);
    all &= KVR27_FIND(library, calls, PQresultErrorMessage, failure);
    all &= KVR27_FIND(library, calls, PQntuples, failure);
    all &= KVR27_FIND(library, calls, PQgetvalue, failure);
    all &= KVR27_FIND(library, calls, PQgetlength, failure);
    // Gives, for example, "libpq.so.5: no PQsendPrepare in it". An open failure already names the
    // file, so the prefix is added only here.
    if (!all)
        failure = "libpq.so.5: " + failure;
    loaded.ready = all;
    return loaded;
}

Loaded<Sqlite_calls> load_sqlite()
{
    Loaded<Sqlite_calls> loaded;
    // Like libpq, this library stays loaded until the program ends.
    void* library = open_library("libsqlite3.so.0", loaded.failure);
    if (library == nullptr)
        return loaded;
    Sqlite_calls& calls = loaded.calls;
    std::string& failure = loaded.failure;
    bool all = true;
    all &= KVR27_FIND(library, calls, sqlite3_open_v2, failure);
    all &= KVR27_FIND(library, calls, sqlite3_close_v2, failure);
    all &= KVR27_FIND(library, calls, sqlite3_busy_timeout, failure);
    all &= KVR27_FIND(library, calls, sqlite3_extended_result_codes, failure);
    all &= KVR27_FIND(library, calls, sqlite3_db_readonly, failure);
    all &= KVR27_FIND(library, calls, sqlite3_errcode, failure);
    all &= KVR27_FIND(library, calls, sqlite3_errmsg, failure);
    all &= KVR27_FIND(library, calls, sqlite3_exec, failure);
    all &= KVR27_FIND(library, calls, sqlite3_prepare_v2, failure);
    all &= KVR27_FIND(library, calls, sqlite3_prepare_v3, failure);
    all &= KVR27_FIND(library, calls, sqlite3_finalize, failure);
    all &= KVR27_FIND(library, calls, sqlite3_reset, failure);
    all &= KVR27_FIND(library, calls, sqlite3_clear_bindings, failure);
    all &= KVR27_FIND(library, calls, sqlite3_bind_text, failure);
    all &= KVR27_FIND(library, calls, sqlite3_bind_int64, failure);
    all &= KVR27_FIND(library, calls, sqlite3_step, failure);
    all &= KVR27_FIND(library, calls, sqlite3_column_int64, failure);
    all &= KVR27_FIND(library, calls, sqlite3_column_text, failure);
    all &= KVR27_FIND(library, calls, sqlite3_column_bytes, failure);
    all &= KVR27_FIND(library, calls, sqlite3_changes, failure);
    if (!all)
        failure = "libsqlite3.so.0: " + failure;
    loaded.ready = all;
    return loaded;
}

Loaded<Digest_calls> load_digest()
{
    Loaded<Digest_calls> loaded;
    // Its six calls are enough for the SHA-256 digest context, nothing else of OpenSSL.
    void* library = open_library("libcrypto.so.3", loaded.failure);
    if (library == nullptr)
        return loaded;
    Digest_calls& calls = loaded.calls;
    std::string& failure = loaded.failure;
    bool all = true;
    all &= KVR27_FIND(library, calls, EVP_MD_CTX_new, failure);
    all &= KVR27_FIND(library, calls, EVP_MD_CTX_free, failure);
    all &= KVR27_FIND(library, calls, EVP_sha256, failure);
    all &= KVR27_FIND(library, calls, EVP_DigestInit_ex, failure);
    all &= KVR27_FIND(library, calls, EVP_DigestUpdate, failure);
    all &= KVR27_FIND(library, calls, EVP_DigestFinal_ex, failure);
    if (!all)
        failure = "libcrypto.so.3: " + failure;
    loaded.ready = all;
    return loaded;
}

#undef KVR27_FIND

const Loaded<Sqlite_calls>& sqlite_once()
{
    // A function-local static is initialised once, on the first call, and the language makes that
    // initialisation thread-safe. A failed load is therefore not retried for the rest of the
    // process.
    static const Loaded<Sqlite_calls> loaded = load_sqlite();
    return loaded;
}

const Loaded<Libpq_calls>& libpq_once()
{
    static const Loaded<Libpq_calls> loaded = load_libpq();
    return loaded;
}

const Loaded<Digest_calls>& digest_once()
{
    static const Loaded<Digest_calls> loaded = load_digest();
    return loaded;
}

} // namespace

// `reason` is written only on failure, so after a yes the caller's text keeps whatever it held.
bool sqlite_loaded(std::string& reason)
{
    if (!sqlite_once().ready)
        reason = sqlite_once().failure;
    return sqlite_once().ready;
}

// Calling this also triggers the load if no *_loaded check ran yet. After a failed load its fields
// may be null.
const Sqlite_calls& sqlite()
{
    return sqlite_once().calls;
}

// libpq is first loaded by whichever of these two functions is called first.
bool libpq_loaded(std::string& reason)
{
    if (!libpq_once().ready)
        reason = libpq_once().failure;
    return libpq_once().ready;
}

const Libpq_calls& libpq()
{
    return libpq_once().calls;
}

// The same pattern as SQLite and libpq, for the digest calls.
bool openssl_digest_loaded(std::string& reason)
{
    if (!digest_once().ready)
        reason = digest_once().failure;
    return digest_once().ready;
}

const Digest_calls& openssl_digest()
{
    return digest_once().calls;
}

#endif
