// The libraries of the history's stores: SQLite for the file, PostgreSQL's
// client library (libpq) and OpenSSL's digest for a company's server and a
// synchronisation. On Linux each is loaded the first time a store needs
// it, not at the program's start: libpq with what it brings (Kerberos,
// LDAP, GnuTLS, …) would be a third of the libraries the window loads and
// a sixth of its memory, for a server most starts never reach, and a
// window opened and closed again never touches the history. The Windows
// programs carry them linked in.
#pragma once

#include <libpq-fe.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <string>

struct Libpq_calls {
    decltype(&::PQconnectdbParams) PQconnectdbParams;
    decltype(&::PQstatus) PQstatus;
    decltype(&::PQconnectionNeedsPassword) PQconnectionNeedsPassword;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQfinish) PQfinish;
    decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor;
    decltype(&::PQsocket) PQsocket;
    decltype(&::PQisBusy) PQisBusy;
    decltype(&::PQconsumeInput) PQconsumeInput;
    decltype(&::PQgetResult) PQgetResult;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQclear) PQclear;
    decltype(&::PQsendQuery) PQsendQuery;
    decltype(&::PQsendQueryParams) PQsendQueryParams;
    decltype(&::PQsendPrepare) PQsendPrepare;
    decltype(&::PQsendQueryPrepared) PQsendQueryPrepared;
    decltype(&::PQcmdStatus) PQcmdStatus;
    decltype(&::PQcmdTuples) PQcmdTuples;
    decltype(&::PQputCopyData) PQputCopyData;
    decltype(&::PQputCopyEnd) PQputCopyEnd;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQgetlength) PQgetlength;
};

struct Digest_calls {
    decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
    decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
    decltype(&::EVP_sha256) EVP_sha256;
    decltype(&::EVP_DigestInit_ex) EVP_DigestInit_ex;
    decltype(&::EVP_DigestUpdate) EVP_DigestUpdate;
    decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex;
};

struct Sqlite_calls {
    decltype(&::sqlite3_open_v2) sqlite3_open_v2;
    decltype(&::sqlite3_close_v2) sqlite3_close_v2;
    decltype(&::sqlite3_busy_timeout) sqlite3_busy_timeout;
    decltype(&::sqlite3_extended_result_codes) sqlite3_extended_result_codes;
    decltype(&::sqlite3_db_readonly) sqlite3_db_readonly;
    decltype(&::sqlite3_errcode) sqlite3_errcode;
    decltype(&::sqlite3_errmsg) sqlite3_errmsg;
    decltype(&::sqlite3_exec) sqlite3_exec;
    decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2;
    decltype(&::sqlite3_prepare_v3) sqlite3_prepare_v3;
    decltype(&::sqlite3_finalize) sqlite3_finalize;
    decltype(&::sqlite3_reset) sqlite3_reset;
    decltype(&::sqlite3_clear_bindings) sqlite3_clear_bindings;
    decltype(&::sqlite3_bind_text) sqlite3_bind_text;
    decltype(&::sqlite3_bind_int64) sqlite3_bind_int64;
    decltype(&::sqlite3_step) sqlite3_step;
    decltype(&::sqlite3_column_int64) sqlite3_column_int64;
    decltype(&::sqlite3_column_text) sqlite3_column_text;
    decltype(&::sqlite3_column_bytes) sqlite3_column_bytes;
    decltype(&::sqlite3_changes) sqlite3_changes;
};

// Loads SQLite once; false, with the system's reason in `reason`, when it
// cannot be. Every opening of a store's file asks this first.
bool sqlite_loaded(std::string& reason);
// Its calls, once sqlite_loaded() said yes.
const Sqlite_calls& sqlite();

// Loads libpq once; false, with the system's reason in `reason`, when it
// cannot be (not installed). Every use of a server asks this first.
bool libpq_loaded(std::string& reason);
// Its calls, once libpq_loaded() said yes.
const Libpq_calls& libpq();

// The same for OpenSSL's digest.
bool openssl_digest_loaded(std::string& reason);
const Digest_calls& openssl_digest();
