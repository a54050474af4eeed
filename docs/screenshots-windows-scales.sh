#!/usr/bin/env bash
# The Windows demo program under Wine at 100, 125, 150 and 200 % (the
# prefix's DPI: 96, 120, 144, 192), each on a screen such a scale is used
# with, after a survey of the demo line started with F5: one picture per
# scale, windows-tabela-<percent>.png in the folder given, to look at
# whether any caption is cut. The window opens as a technician's first
# start opens it: the prefix's settings of the tool are removed first.
# Needs the Windows build (scripts/test-windows.sh) and xvfb, x11-apps,
# imagemagick and xdotool.
#   docs/screenshots-windows-scales.sh OUTPUT_FOLDER [Windows build directory]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath "${1:?usage: docs/screenshots-windows-scales.sh OUTPUT_FOLDER [build directory]}")
mkdir -p "$out"
build=$(realpath "${2:-build-windows}")
program=$build/app/kvr27dust32-sim.exe
work=$(mktemp -d)
# shoot() writes into $docs.
docs=$out

export WINEPREFIX="$build/wine-prefix-scales"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d;mscoree,mshtml="
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
xvfb=""
trap 'wineserver -k >/dev/null 2>&1 || true; [ -z "$xvfb" ] || kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
[ -d "$WINEPREFIX" ] || wineboot --init </dev/null >/dev/null 2>&1
source docs/screenshot-steps.sh

display=95
for scale in "100 96 1920x1080" "125 120 1920x1080" "150 144 2560x1440" "200 192 3840x2160"; do
    read -r percent dpi screen <<<"$scale"
    display=$((display + 1))
    Xvfb ":$display" -screen 0 "${screen}x24" >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=:$display
    sleep 1
    wineserver -k >/dev/null 2>&1 || true
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wine reg delete 'HKCU\Software\kvr27dust32' /f >/dev/null 2>&1 || true
    wineserver -w
    rm -f "$work/msp430_log.txt"
    (cd "$work" && exec "$wine" "$program" --lang pl </dev/null >/dev/null 2>&1) &
    find_window 150
    if [ -z "$window" ]; then
        echo "screenshots-windows-scales: no window at $percent %" >&2
        exit 1
    fi
    sleep 3
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    measure
    xdotool key F5
    sleep 2
    settle
    sleep 2
    measure
    shoot "windows-tabela-$percent.png"
    echo "$percent % ($dpi dpi, screen $screen): window ${size} at ${left},${top}: $out/windows-tabela-$percent.png"
    wineserver -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
    xvfb=""
    sleep 1
done
