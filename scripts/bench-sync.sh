#!/usr/bin/env bash
# Runs the synchronisation benchmark against a PostgreSQL server of its
# own, started in a temporary folder and stopped at the end.
#   scripts/bench-sync.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
state=$(mktemp -d /tmp/kvr27-bench-server.XXXXXX)
trap 'tests/support/postgresql-server.sh stop "$state" >/dev/null; rm -rf "$state"' EXIT
tests/support/postgresql-server.sh start "$state" >/dev/null
build/bench/kvr27_sync_bench "$(cat "$state/url")" "${1:-3}"
