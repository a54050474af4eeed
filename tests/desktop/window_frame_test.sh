#!/bin/bash
# The window under a window manager whose frame adds a title bar (openbox
# on an X server of 1366 x 768, run under xvfb-run): the window opens with
# its whole frame, title bar first, on the screen; it reopens where it was
# left, to the pixel; and a place remembered with its title bar above the
# screen (as earlier versions kept it) opens with the title bar on the
# screen.
#
# Usage: window_frame_test.sh PROGRAM   (with DISPLAY set)
set -u
program=$(realpath "$1")

fail() {
    echo "FAILED: $*"
    exit 1
}
[ -x "$program" ] || fail "no program at $program"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under xvfb-run"
for tool in openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done

work=$(mktemp -d)
pid=
manager=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export KVR27_DEMO_CLOCK=virtual
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work" || exit 1
settings=$XDG_CONFIG_HOME/kvr27dust32/kvr27dust32.conf

openbox --sm-disable >openbox.log 2>&1 &
manager=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start"
read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')

window=
# Starts the program and waits until its framed window stands still; sets
# `frame` to "left top right bottom" of the frame on the screen.
open_window() {
    "$program" --lang pl >program.log 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    [ -n "$window" ] || fail "no window of process $pid within 20 s"
    local before= now=
    for _ in $(seq 50); do
        now=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                                             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
        now="$now $(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')"
        [ "$now" = "$before" ] && [ "$(echo "$now" | wc -w)" -eq 8 ] && break
        before=$now
        sleep 0.2
    done
    read -r x y width height left_extent right_extent top_extent bottom_extent <<<"$now"
    [ -n "${bottom_extent:-}" ] || fail "no frame extents for the window: $now"
    [ "$top_extent" -gt 0 ] || fail "the window manager added no title bar: extents $left_extent $right_extent $top_extent $bottom_extent"
    frame="$((x - left_extent)) $((y - top_extent)) $((x + width + right_extent)) $((y + height + bottom_extent))"
    client="$x $y $width $height"
}
close_window() {
    xdotool windowclose "$window"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program still runs after its window was closed"
    pid=
}
check_on_screen() {
    read -r left top right bottom <<<"$frame"
    echo "$1: frame $left,$top to $right,$bottom on a screen of ${screen_width}x$screen_height (window $client)"
    [ "$top" -ge 0 ] || fail "$1: the title bar is above the screen (frame top $top)"
    [ "$left" -ge 0 ] && [ "$right" -le "$screen_width" ] && [ "$bottom" -le "$screen_height" ] ||
        fail "$1: the frame reaches past the screen ($frame)"
}

open_window
check_on_screen "first opening"
first=$client
close_window
grep -q '^geometry=' "$settings" || fail "no place remembered"
open_window
check_on_screen "reopened"
[ "$client" = "$first" ] || fail "reopened at $client, left at $first"
close_window

# What an earlier version kept: the inside's place, at the screen's top.
sed -i "s/^geometry=.*/geometry=@Rect(200 0 700 $screen_height)/; /^scale=/d" "$settings"
open_window
check_on_screen "a place kept with the title bar above the screen"
close_window
echo "the window's frame stays on the screen"
