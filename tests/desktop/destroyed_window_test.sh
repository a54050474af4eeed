#!/bin/bash
# A window the window system destroys ends the program as a close does: run
# under an X server (xvfb-run), the demo program's window is destroyed by
# another client (`xdotool windowclose`), once idle and once in the middle of
# a survey; each time the program must end within a few seconds with the
# close's exit code 0, and the one-copy lock must be free again: a second
# copy starts and ends by itself (KVR27_QUIT_AFTER_START) instead of saying
# that another copy runs.
#
# Usage: destroyed_window_test.sh PROGRAM   (with DISPLAY set)
set -u
program=$1
exit_limit_s=5

fail() {
    echo "FAILED: $*"
    exit 1
}
[ -x "$program" ] || fail "no program at $program"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under xvfb-run"
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/install-deps.sh)"

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# The lock, the settings, the history and the log stay in the test's folder.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 1

# The diagnostic log's length; the program makes it at its first line.
log_lines() {
    if [ -f msp430_log.txt ]; then wc -l <msp430_log.txt; else echo 0; fi
}

# Starts the program, destroys its window, and checks how it ends.
destroy_window() {
    local during=$1
    "$program" --lang pl &
    pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    [ -n "$window" ] || fail "$during: no window of process $pid within 20 s"
    if [ "$during" = survey ]; then
        # F5 starts the survey; the log grows while it asks the line.
        local before
        sleep 1
        before=$(log_lines)
        xdotool windowfocus --sync "$window" key F5
        sleep 1.5
        [ "$(log_lines)" -gt "$before" ] || fail "$during: F5 started no survey"
    fi
    xdotool windowclose "$window"
    local waited=0
    while kill -0 "$pid" 2>/dev/null; do
        [ "$waited" -ge $((exit_limit_s * 10)) ] && fail "$during: the program still runs ${exit_limit_s} s after its window was destroyed"
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$pid"
    local code=$?
    pid=
    [ "$code" -eq 0 ] || fail "$during: exit code $code, a close gives 0"
    echo "$during: ended ${waited}00 ms after its window was destroyed, exit code 0"

    # A second copy finds the lock free: it starts and ends with 0, where a
    # held lock would show the "already running" box (exit code 2) or wait.
    KVR27_QUIT_AFTER_START=1 timeout 20 "$program" --lang pl
    code=$?
    [ "$code" -eq 0 ] || fail "$during: a second start gave $code (2: the lock is still held; 124: it did not end)"
    echo "$during: a second copy started and ended with 0"
}

destroy_window idle
destroy_window survey
echo "1 passed, 0 failed"
