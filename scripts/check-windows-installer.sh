#!/usr/bin/env bash
# Tries the Windows installer under Wine as a technician would use it:
# installs it silently for the current user, starts the installed demo
# from its installed place in the working folder its Start-menu shortcut
# names and checks that it surveys the demo line and writes msp430_log.txt
# there; types the tools' names in a console (cmd on a terminal of its own,
# code page 852 as on a Polish system): each name finds its console
# launcher on the user's search path, the exit code reaches %ERRORLEVEL%,
# Polish letters come out whole and a password of Polish letters asked by a
# PostgreSQL server is read without echo and accepted; then uninstalls
# silently and checks that no installed file, shortcut, search-path entry
# or registry entry is left, and that the log is kept.
#   scripts/check-windows-installer.sh BUILD_DIRECTORY
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?build directory}" && pwd)
setup=$(ls "$build"/kvr27dust32-*-setup.exe)

# A prefix of its own, so the check starts from a user who never had the tool.
export WINEPREFIX="$build/wine-prefix-installer"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d;mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine=wine
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
wineboot --init </dev/null >/dev/null 2>&1
wineserver -w

failures=0
check() {
    if eval "$2"; then
        echo "  ok: $1"
    else
        echo "  FAILED: $1"
        failures=$((failures + 1))
    fi
}
windows_folder() { "$wine" cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }

local_app_data=$(unix_path "$(windows_folder LOCALAPPDATA)")
start_menu=$(unix_path "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\kvr27dust32")
installed="$local_app_data/Programs/kvr27dust32"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kvr27dust32'

echo "installing $(basename "$setup") silently"
"$wine" "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w
for file in kvr27dust32.exe kvr27dust32-sim.exe kvr27dust32.com kvr27dust32-sim.com uninstall.exe; do
    check "installed $file" '[ -f "$installed/$file" ]'
done
# The PE header's subsystem: 3 a console program, 2 a window program.
subsystem() {
    python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(4096)
start = struct.unpack_from("<I", data, 0x3C)[0]
print(struct.unpack_from("<H", data, start + 24 + 68)[0])' "$1"
}
check "the .com files are console programs, the .exe files window programs" \
    '[ "$(subsystem "$installed/kvr27dust32.com")" = 3 ] && [ "$(subsystem "$installed/kvr27dust32-sim.com")" = 3 ] &&
     [ "$(subsystem "$installed/kvr27dust32.exe")" = 2 ]'
user_path=$("$wine" reg query 'HKCU\Environment' /v Path </dev/null 2>/dev/null | tr -d '\r' || true)
check "the programs' folder is on the user's search path" \
    '[[ "$user_path" == *"$(windows_folder LOCALAPPDATA)\\Programs\\kvr27dust32"* ]]'
demo_link="$start_menu/kvr27dust32 (demo).lnk"
check "Start-menu entries of the tool and the demo" '[ -f "$start_menu/kvr27dust32.lnk" ] && [ -f "$demo_link" ]'
check "uninstaller registered" '"$wine" reg query "$uninstall_key" /v UninstallString </dev/null >/dev/null 2>&1'

# The working folder the shortcut names, read from the link itself.
work_folder=$(python3 scripts/lnk_working_folder.py "$demo_link" 2>/dev/null || true)
echo "the demo's shortcut starts it in: ${work_folder:-(none)}"
work_unix=$(unix_path "$work_folder")
check "the working folder is the user's own, outside the programs folder" \
    '[ -n "$work_folder" ] && [ -d "$work_unix" ] && [[ "$work_unix" != "$installed"* ]]'
tool_folder=$(python3 scripts/lnk_working_folder.py "$start_menu/kvr27dust32.lnk" 2>/dev/null || true)
echo "the tool's shortcut starts it in: ${tool_folder:-(none)}"
tool_unix=$(unix_path "$tool_folder")
check "the demo's working folder is not the tool's: their logs stay apart" \
    '[ -n "$tool_folder" ] && [ -d "$tool_unix" ] && [ "$tool_unix" != "$work_unix" ]'

# The installed demo, started from its installed place in the folder its
# shortcut names, runs a survey of the demo line from the command line (a
# window would write nothing until a button is pressed).
echo "running the installed demo's survey in that folder"
status=0
(cd "$work_unix" && timeout 120 "$wine" "$installed/kvr27dust32-sim.exe" --survey </dev/null >"$build/installed-survey.txt" 2>&1) || status=$?
echo "  survey exit status: $status (1: the demo line has detectors to clean)"
check "the installed demo completed its survey" '[ "$status" = 1 ]'
check "the demo wrote msp430_log.txt in the shortcut's working folder" '[ -s "$work_unix/msp430_log.txt" ]'
check "and none in the tool's" '[ ! -e "$tool_unix/msp430_log.txt" ]'
[ -s "$work_unix/msp430_log.txt" ] && sed -n '1,3p' "$work_unix/msp430_log.txt" | sed 's/^/    log: /'
wineserver -w

# The console, as a technician types in it: cmd on a terminal (script
# gives it one), in a folder that is not the programs', code page 852.
# What the terminal shows is read without its cursor and colour sequences.
# A line to type, when given, is typed once the program had time to ask.
in_console() {
    local typed=$1 command=$2
    if [ -n "$typed" ]; then
        (sleep 5; printf '%s' "$typed"; sleep 10)
    fi |
        (cd "$work_unix" && timeout 120 script -qec "$wine cmd /c 'chcp 852 >nul & $command & echo exit=%ERRORLEVEL%'" /dev/null) 2>&1 |
        sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r' || true
}
console=$(in_console "" "kvr27dust32-sim --no-such-option")
echo "$console" | sed 's/^/    console: /'
check "typed in a console, the tool's name finds it on the search path; its exit code reaches %ERRORLEVEL%" \
    '[[ "$console" == *"Unknown option"* ]] && [[ "$console" == *"exit=3"* ]]'
console=$(KVR27_DEMO_CLOCK=virtual in_console "" "kvr27dust32-sim --lang pl --survey")
echo "$console" | grep -a -m2 "zabrudzenie" | sed 's/^/    console: /'
check "Polish letters come out whole on a console at code page 852" \
    '[[ "$console" == *"średnie zabrudzenie"* ]] && [[ "$console" == *"exit=1"* ]]'
server_state=$(mktemp -d)
if tests/support/postgresql-server.sh start "$server_state" >/dev/null; then
    server=$(sed 's|^postgresql://kvr27@|postgresql://kvr27_password@|' "$server_state/url")
    psql "$(cat "$server_state/url")" -qc "ALTER ROLE kvr27_password PASSWORD 'Zażółć-2'"
    console=$(in_console $'Zażółć-2\r' "kvr27dust32-sim --lang pl --history --database $server")
    echo "$console" | sed 's/^/    console: /'
    check "a password of Polish letters is asked, read without echo and accepted" \
        '[[ "$console" == *"Hasło do"* ]] && [[ "$console" != *"Zażółć-2"* ]] && [[ "$console" == *"exit=0"* ]]'
    tests/support/postgresql-server.sh stop "$server_state"
else
    check "a PostgreSQL server for the password's check" false
fi
rm -rf "$server_state"
wineserver -w

echo "uninstalling silently"
"$wine" "$installed/uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w
check "no installed file left" '[ ! -e "$installed" ]'
check "no Start-menu entry left" '[ ! -e "$start_menu" ]'
check "uninstaller unregistered" '! "$wine" reg query "$uninstall_key" </dev/null >/dev/null 2>&1'
user_path=$("$wine" reg query 'HKCU\Environment' /v Path </dev/null 2>/dev/null | tr -d '\r' || true)
check "the programs' folder is off the user's search path" '[[ "$user_path" != *"kvr27dust32"* ]]'
check "the log is kept" '[ -s "$work_unix/msp430_log.txt" ]'

if ((failures)); then
    echo "Windows installer: $failures check(s) failed"
    exit 1
fi
echo "Windows installer: all checks passed"
