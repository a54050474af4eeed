#!/usr/bin/env bash
# Writes an archive of each Windows library's complete cache folder (Qt,
# SQLite, libpq with OpenSSL) into FOLDER, named after the folder:
# <folder>.tar.xz, holding the folder with its completion stamp. Put them
# where the build scripts look (KVR27_CACHE_ARCHIVES, or ../shared/caches
# beside the clone) and a fresh machine unpacks them instead of building.
#
#   scripts/archive-windows-libraries.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
    echo "usage: scripts/archive-windows-libraries.sh FOLDER" >&2
    exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
for library in qt sqlite libpq; do
    prefix=$(scripts/build-$library-windows.sh --print-prefix)
    if [ ! -f "$prefix/.kvr27-complete" ]; then
        echo "archive-windows-libraries: $prefix is not complete (run scripts/build-$library-windows.sh)" >&2
        exit 1
    fi
    name=$(basename "$prefix")
    # Written beside, then renamed: a reader never meets half an archive.
    tar -C "$(dirname "$prefix")" -cf - "$name" | xz -T0 -6 >"$out/$name.tar.xz.partial"
    mv "$out/$name.tar.xz.partial" "$out/$name.tar.xz"
    echo "archive-windows-libraries: $out/$name.tar.xz ($(du -h "$out/$name.tar.xz" | cut -f1))"
done
