#!/usr/bin/env bash
# A throwaway PostgreSQL server for the test suite.
#   pg-test-server.sh start DIR   initdb into DIR and start: Unix socket in DIR, TCP on 127.0.0.1 (the port of
#                                 PELODRIN_TEST_PGPORT) for tests that reach the server by address; members of
#                                 the role pelodrin_password_users must give a password, all others are trusted
#   pg-test-server.sh stop DIR    stop it
# initdb refuses to run as root, so root runs the server as "nobody".
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?directory}
port=${PELODRIN_TEST_PGPORT:-54329}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL server binaries not found (package postgresql-15)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" = 0 ] && chown nobody "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U pelodrin --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # Members of pelodrin_password_users log in with a password (the tests of a password missing or refused);
  # every other role is trusted.
  as_owner sh -c 'printf "%s\n" "local all +pelodrin_password_users scram-sha-256" \
    "host all +pelodrin_password_users 127.0.0.1/32 scram-sha-256" | cat - "$1" >"$1.new" && mv "$1.new" "$1"' \
    sh "$dir/data/pg_hba.conf"
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-k $dir -p $port -c listen_addresses='127.0.0.1' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  as_owner "$bin/psql" -h "$dir" -p "$port" -U pelodrin -d postgres -qX \
    -c "CREATE ROLE pelodrin_password_users NOLOGIN" >/dev/null
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
