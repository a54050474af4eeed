#!/usr/bin/env bash
# Runs a Windows program under Wine on an X server of its own (Xvfb), in a
# Wine prefix of its own beside the build tree's ("wine-prefix-display"),
# from a temporary working folder; exits with the program's status.
# The Windows suite's own Wine runs without a display, and a Wine server
# started without one cannot give another program a screen.
#   on_a_display_under_wine.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
# First round: start the X server and come back on it.
if [ -z "${KVR27_ON_A_DISPLAY:-}" ]; then
    KVR27_ON_A_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi
program=$(realpath "$1")
shift
dir=$(dirname "$program")
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
    dir=$(dirname "$dir")
done
[ -f "$dir/CMakeCache.txt" ] || { echo "on_a_display_under_wine: no build tree above $program" >&2; exit 1; }
export WINEPREFIX="$dir/wine-prefix-display"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d;mscoree,mshtml="
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
[ -d "$WINEPREFIX" ] || wineboot --init </dev/null >/dev/null 2>&1
# The unscaled screen: 96 dots per inch, whatever the prefix had.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f </dev/null >/dev/null 2>&1
wineserver -w
cd "$work"
status=0
"$wine" "$program" "$@" </dev/null || status=$?
exit "$status"
