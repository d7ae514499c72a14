#!/usr/bin/env bash
# The shipping report on a PostgreSQL server next to the embedded file, and
# 20 clerks at once on that server (bench_server), on the demo month of
# 100,000 boxes made on both by korva-sql --create-demo with the same
# passwords. Release build in build-bench. The server is a private cluster
# (scripts/pgcluster) made for the run and removed after it.
#
#   bench/server.sh [BOXES [CLERKS [REPORTS]]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
boxes="${1:-100000}"
clerks="${2:-20}"
reports="${3:-3}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVA_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target korva-sql bench_server >/dev/null

work="$(mktemp -d)"
cluster="$(mktemp -d /tmp/korva-pg.XXXXXX)"
trap '"$root/scripts/pgcluster" stop "$cluster"; rm -rf "$work"' EXIT
uri="$("$root/scripts/pgcluster" start "$cluster")"
export KORVA_SETTINGS="$work/korva.ini"
# The administrator that makes the demo and the clerks: a superuser of this throwaway server.
admin_password="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
printf '[passwords]\nkorva_bench=%s\n' "$admin_password" > "$KORVA_SETTINGS"
chmod 600 "$KORVA_SETTINGS"
printf 'CREATE ROLE "KORVA_BENCH" LOGIN SUPERUSER PASSWORD %s;\nCREATE DATABASE korva_demo;\n' "'$admin_password'" \
  | psql -q -X "${uri/\/korva_test/\/postgres}" -U postgres >/dev/null
server="${uri/\/korva_test/\/korva_demo}"
"$build/host/korva-sql" --create-demo "$server" --user korva_bench --boxes "$boxes"
"$build/host/korva-sql" --create-demo "$work/demo.db" --boxes "$boxes"
"$build/bench/bench_server" --file "$work/demo.db" --server "$server" --admin korva_bench --clerks "$clerks" --reports "$reports"
