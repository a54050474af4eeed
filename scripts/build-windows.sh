#!/usr/bin/env bash
# The Windows programs and their tests, cross-built with MinGW-w64 into
# build-windows (KVR27_WINDOWS_BUILD moves it), after the three libraries
# they link, each into its cache folder (from an archive of it where one is
# at hand, else from Debian's sources): a static Qt, SQLite, libpq with
# OpenSSL. scripts/test.sh starts this in the background at the lowest
# priority while the other suites run; scripts/test-windows.sh runs it
# again before its tests, and then finds everything done.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
build=${KVR27_WINDOWS_BUILD:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)

step_started=$SECONDS
step_done() {
    echo "== Windows step: $1: $((SECONDS - step_started)) s"
    step_started=$SECONDS
}

# The two small libraries first: their configure steps run on one
# processor, and while the other suites run beside them that costs little;
# Qt's long build, which keeps both processors busy, comes last.
# The history store's SQLite, built from Debian's source.
scripts/build-sqlite-windows.sh
sqlite=$(scripts/build-sqlite-windows.sh --print-prefix)
step_done "SQLite for Windows"
# PostgreSQL's client and its OpenSSL, built the same way from Debian's
# sources, for the company's shared history.
scripts/build-libpq-windows.sh
libpq=$(scripts/build-libpq-windows.sh --print-prefix)
step_done "libpq for Windows"
scripts/build-qt-windows.sh
qt=$(scripts/build-qt-windows.sh --print-prefix)
step_done "Qt for Windows"

# The "windows" preset: optimised like the tool, without debug information
# (the static MinGW links and the compiles are then about half as long).
# Qt's toolchain file, from the folder KVR27_QT_WINDOWS names, finds the
# static Qt and hands the compilers to the project's own; KVR27_SQLITE_WINDOWS
# and KVR27_LIBPQ_WINDOWS name the SQLite and the libpq linked in.
KVR27_QT_WINDOWS=$qt KVR27_SQLITE_WINDOWS=$sqlite KVR27_LIBPQ_WINDOWS=$libpq \
    cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j"$jobs"
step_done "build"
