// PostgreSQL's client library (libpq) and OpenSSL's digest, which only a
// company's server and a synchronisation use. On Linux they are loaded the
// first time one of those needs them, not at the program's start: with what
// they bring (Kerberos, LDAP, GnuTLS, …) they would be a third of the
// libraries the window loads and a sixth of its memory, for a server most
// starts never reach. The Windows programs carry them linked in.
#pragma once

#include <libpq-fe.h>
#include <openssl/evp.h>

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

// Loads libpq once; false, with the system's reason in `reason`, when it
// cannot be (not installed). Every use of a server asks this first.
bool libpq_loaded(std::string& reason);
// Its calls, once libpq_loaded() said yes.
const Libpq_calls& libpq();

// The same for OpenSSL's digest.
bool openssl_digest_loaded(std::string& reason);
const Digest_calls& openssl_digest();
