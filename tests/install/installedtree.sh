#!/usr/bin/env bash
# The installed tree as an integrator gets it: `cmake --install` into a
# temporary prefix; every installed tool answers --version; the installed
# korva-sql creates a demo database and korva-expedicao writes a report of it;
# a C host is built against the installed C interface with CMake and with
# pkg-config, and each build opens the database, hands it over, loads the
# installed module, calls its three exports and unloads it.
#
#   installedtree.sh BUILD_DIR VERSION C_HOST_SOURCE HOST_PROJECT
set -euo pipefail
build=$1 version=$2 hostSource=$3 hostProject=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

# Nothing of the build tree may serve the installed files.
unset LD_LIBRARY_PATH KORVA_MODULE
# Even without a display.
for tool in korva-sql korva-host korva-expedicao; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$tool" --version) || fail "$tool --version"
  [ "$answer" = "$tool $version" ] || fail "$tool --version said '$answer'"
done
export QT_QPA_PLATFORM=offscreen

# Passwords of this run only, handed over in the environment.
export KORVA_SETTINGS=$work/korva.ini
export KORVA_DEMO_PASSWORD="Demo#$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
export KORVA_ROLE_PASSWORD="Papel#$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
export KORVA_PASSWORD=$KORVA_DEMO_PASSWORD
db=$work/demo.db
"$prefix/bin/korva-sql" --create-demo "$db" --boxes 40 > /dev/null || fail "korva-sql --create-demo"
month=$("$prefix/bin/korva-sql" --db "$db" --user ana_souza --role KORVA_USER -e \
  "SELECT TO_CHAR(MIN(DATA_FATURAMENTO), 'DD/MM/YYYY') || ':' || TO_CHAR(MAX(DATA_FATURAMENTO), 'DD/MM/YYYY') FROM KORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1" | tail -n 1)
"$prefix/bin/korva-expedicao" --db "$db" --user ana_souza --empresa 1 --faturamento "$month" --pdf "$work/report.pdf" > /dev/null \
  || fail "korva-expedicao --pdf"
[ "$(head -c 5 "$work/report.pdf")" = "%PDF-" ] || fail "korva-expedicao wrote no PDF"

# Runs a C host on a fresh copy of the database: it prints "done" only when
# every step, the module's three exports among them, went through.
runHost() {
  local how=$1 host=$2 module=$3
  case "$module" in "$prefix"/*) ;; *) fail "$how: the module is not the installed one: $module" ;; esac
  ldd "$host" | grep "libkorvadb.so.* => $prefix/" > /dev/null || fail "$how: the host does not link the installed libkorvadb"
  cp "$db" "$work/$how.db"
  answer=$("$host" "$work/$how.db" ana_souza "$module") || fail "$how: the host failed"
  [ "$answer" = "done" ] || fail "$how: the host said '$answer'"
  echo "$how: the C host ran the module's three exports"
}

cmake -S "$hostProject" -B "$work/cmake-host" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DKORVA_C_HOST_SOURCE="$hostSource" > "$work/cmake-host.log" || { cat "$work/cmake-host.log"; fail "configuring the CMake host"; }
cmake --build "$work/cmake-host" > "$work/cmake-host.log" || { cat "$work/cmake-host.log"; fail "building the CMake host"; }
runHost cmake "$work/cmake-host/chost" "$(cat "$work/cmake-host/module-file")"

export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name korvadb.pc)")
# The header stands alone, in ISO C.
echo '#include <korvadb.h>' | cc -std=c89 -pedantic-errors -Wall -Wextra -Werror -fsyntax-only $(pkg-config --cflags korvadb) -x c - \
  || fail "korvadb.h is not a header of its own in ISO C"
libdir=$(pkg-config --variable=libdir korvadb)
cc -std=c99 -Wall -Wextra -Werror -o "$work/pkgconfig-chost" "$hostSource" \
  $(pkg-config --cflags --libs korvadb) -Wl,-rpath,"$libdir" -ldl || fail "building the pkg-config host"
runHost pkg-config "$work/pkgconfig-chost" "$(pkg-config --variable=module korvadb)"
