#!/usr/bin/env bash
# The three libraries the Windows programs link, each into its cache
# folder (from an archive of it where one is at hand, else from Debian's
# sources): Qt, SQLite, libpq with OpenSSL. scripts/test.sh starts this in
# the background at the lowest priority while the other suites run;
# scripts/test-windows.sh then finds all three in the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
for library in qt sqlite libpq; do
    scripts/build-$library-windows.sh
    echo "== build-windows-libraries: $library ready after $((SECONDS - started)) s"
done
