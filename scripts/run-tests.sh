#!/usr/bin/env bash
# Runs the whole test suite: SQLite always, PostgreSQL on a server of our own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
pgdir=$(mktemp -d /tmp/pelodrin-pg.XXXXXX)
chmod 755 "$pgdir"
export PELODRIN_TEST_PGPORT=${PELODRIN_TEST_PGPORT:-54329}
cleanup() { "$root/scripts/pg-test-server.sh" stop "$pgdir"; rm -rf "$pgdir"; }
trap cleanup EXIT
"$root/scripts/pg-test-server.sh" start "$pgdir"
export PELODRIN_TEST_PGHOST=$pgdir
export PELODRIN_TEST_PGUSER=pelodrin
export PELODRIN_REQUIRE_PG=1
cd "$build"
ctest -j "$(nproc)" --output-on-failure "$@"
