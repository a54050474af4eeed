#!/usr/bin/env bash
# The Windows build (scripts/build-windows.sh: MinGW-w64 against a static
# Qt for Windows, from its cache once built; usually done already, in the
# background of scripts/test.sh) and its tests under Wine, each suite
# ending with CTest's summary:
#   - the core suite on the simulated line, and the system back end against
#     Wine's own setupapi and kernel32; the history's store and its
#     synchronisation against a real PostgreSQL server on this machine;
#   - the window tests on the offscreen platform;
#   - the installer: installed silently, the demo started from its
#     shortcut, uninstalled silently (scripts/check-windows-installer.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
build=${KVR27_WINDOWS_BUILD:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)

source scripts/wine-environment.sh "$build"
step_started=$SECONDS
step_done() {
    echo "== Windows step: $1: $((SECONDS - step_started)) s"
    step_started=$SECONDS
}

# Whatever happens, no wineserver of this prefix outlives the script.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

# The prefix is made while the compiler works, and started once more: Wine
# installs its own HID devices into a new prefix on its second start, and
# a test program started while that runs would meet a prefix still being
# written. Each start's server is let go before the next.
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
(wineboot --init && wineserver -w && "$wine" cmd /c exit && wineserver -w) </dev/null >"$build/wineboot.log" 2>&1 &
boot=$!

KVR27_WINDOWS_BUILD=$build scripts/build-windows.sh
step_done "libraries and build"

wait "$boot" || {
    cat "$build/wineboot.log" >&2
    exit 1
}
start_wine_server
# The tests mostly wait (Wine's start, the 1 ms polls), so twice as many
# run at once as there are processors.
echo "== Windows suite: core and system back end (Wine)"
# The robustness suites (a fault at each exchange of a survey, a soak of
# 100 000 monitor ticks) run on the simulated line in the native and
# sanitizer suites; under Wine every log line costs many times more and the
# soak alone outlasts its time limit, so neither run here takes them.
ctest --test-dir "$build" --output-on-failure -j"$((jobs * 2))" -LE "window|robustness" \
    --output-junit "$build/junit-core.xml"
scripts/slowest-tests.py "$build/junit-core.xml" 10 || true
step_done "core suite"
echo "== Windows window (Wine)"
ctest --test-dir "$build" --output-on-failure -j"$jobs" -L window --output-junit "$build/junit-window.xml"
scripts/slowest-tests.py "$build/junit-window.xml" 10 || true
step_done "window suite"
wineserver -k || true

echo "== Windows installer (Wine)"
scripts/check-windows-installer.sh "$build"
step_done "installer"
echo "Windows step: ${SECONDS} s"
