#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite (the backend's tests run
# on SQLite and again on a throw-away PostgreSQL server that this script starts and stops).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"

pgdir="$(mktemp -d /tmp/varnholt-pg.XXXXXX)"
trap '"$root/scripts/pg-test-server.sh" stop "$pgdir"' EXIT
VARNHOLT_TEST_POSTGRES_URL="$("$root/scripts/pg-test-server.sh" start "$pgdir")"
export VARNHOLT_TEST_POSTGRES_URL

cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
