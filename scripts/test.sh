#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test suite:
# the native suite, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzzing suite, the Debian package (built,
# checked, installed and removed) and the platform suites. Each suite ends
# with CTest's summary or its own result lines. The builds are configured
# from CMakePresets.json (default, sanitize, fuzz, windows).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/install-deps.sh

# The Windows build (its libraries, a static Qt above all, when no cache or
# archive has them, then the programs and their tests) runs while the other
# suites run: in the background, at the lowest priority, so that it takes
# only what the suites leave of the processors. Its output is kept apart
# and shown whole before the Windows suite, which waits for it.
windows_build_log=$(mktemp /tmp/kvr27-windows-build.XXXXXX.log)
lowest_priority=(nice -n 19)
ionice -c 3 true 2>/dev/null && lowest_priority+=(ionice -c 3)
chrt --idle 0 true 2>/dev/null && lowest_priority+=(chrt --idle 0)
setsid "${lowest_priority[@]}" scripts/build-windows.sh >"$windows_build_log" 2>&1 </dev/null &
windows_build=$!
# A suite that fails ends the run; the Windows build ends with it.
trap 'kill -- -"$windows_build" 2>/dev/null || true' EXIT

# Where each CTest suite's time went: its slowest tests, from CTest's JUnit
# file.
slowest_tests() {
    scripts/slowest-tests.py "$1" 10 || true
}

# Each suite's time, printed as the next one starts and at the end.
suite_started=$SECONDS
suite_name=
suite() {
    if [ -n "$suite_name" ]; then
        echo "== $suite_name: $((SECONDS - suite_started)) s"
    fi
    suite_name=$1
    suite_started=$SECONDS
    [ -z "$1" ] || echo "== $1"
}

suite "native suite"
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs" --output-junit "$PWD/build/junit.xml"
slowest_tests build/junit.xml

suite "sanitizer suite (address, undefined)"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
# The test preset sets ASAN_OPTIONS and UBSAN_OPTIONS: leaks are findings,
# and the first report stops the test.
ctest --preset sanitize -j"$jobs" --output-junit "$PWD/build-sanitize/junit.xml"
slowest_tests build-sanitize/junit.xml

suite "fuzzing suite (libFuzzer, clang)"
scripts/test-fuzz.sh

suite "Debian package suite"
scripts/test-package.sh

suite "kernel HID suite"
scripts/test-kernel.sh

suite "Windows build (in the background since the start)"
windows_build_status=0
wait "$windows_build" || windows_build_status=$?
cat "$windows_build_log"
rm -f "$windows_build_log"
if [ "$windows_build_status" -ne 0 ]; then
    echo "the Windows build failed (exit $windows_build_status)" >&2
    exit 1
fi

suite "Windows suite (MinGW-w64, Wine)"
scripts/test-windows.sh
suite ""
echo "== all suites: $SECONDS s"
