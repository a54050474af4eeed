#!/bin/bash
# The stores' libraries (SQLite, PostgreSQL's client library and OpenSSL's
# libcrypto) are not loaded while the window starts, only once a store is
# used: the program does not name them as libraries it needs, its window's
# start loads none of them (the dynamic loader's own account,
# LD_DEBUG=files), a command on the history file loads SQLite and reads
# the file through it, and a command on a server loads libpq and gets the
# server's own answer through it.
#
# Usage: client_libraries_test.sh PROGRAM
set -u
program=$1
fail() {
    echo "FAILED: $*"
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 1

needed=$(readelf -d "$program" | awk '/NEEDED/ {print $5}' | tr -d '[]' | tr '\n' ' ')
echo "needed: $needed"
case " $needed " in
*" libsqlite3.so"* | *" libpq.so"* | *" libcrypto.so"* | *" libssl.so"*)
    fail "the program needs SQLite, libpq or OpenSSL at its start"
    ;;
esac

QT_QPA_PLATFORM=offscreen KVR27_QUIT_AFTER_START=1 KVR27_DEMO_CLOCK=virtual LD_DEBUG=files \
    "$program" --lang pl >start.txt 2>&1 || fail "the window's start failed: $(tail -3 start.txt)"
grep -q "file=libQt6Widgets" start.txt || fail "no account of the loaded libraries (LD_DEBUG=files)"
if grep -E "file=lib(sqlite3|pq|crypto|ssl)\.so" start.txt; then
    fail "the window's start loaded SQLite, libpq or OpenSSL"
fi

LD_DEBUG=files "$program" --demo-site --history >history.txt 2>&1 || fail "--history failed: $(tail -3 history.txt)"
grep -q "file=libsqlite3.so.0" history.txt || fail "a command on the history file did not load SQLite"
grep -q "Obiekt demonstracyjny" history.txt || fail "the history file was not read: $(grep -v '^ *[0-9]*:' history.txt | tail -3)"

# Nothing listens on port 1: libpq itself says it could not connect.
LD_DEBUG=files "$program" --history --database postgresql://kvr27@127.0.0.1:1/none >server.txt 2>&1
status=$?
grep -q "file=libpq.so.5" server.txt || fail "a command on a server did not load libpq"
grep -q "Connection refused\|could not connect\|port 1 failed" server.txt ||
    fail "no answer of libpq: $(grep -v '^ *[0-9]*:' server.txt | tail -3)"
[ "$status" = 3 ] || fail "exit status $status, not 3"
echo "SQLite loads at the first use of the history, libpq and OpenSSL at the first use of a server"
