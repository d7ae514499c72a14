#!/usr/bin/env bash
# The analytic report of the demo month for company 1 at 10,000, 100,000 and
# 1,000,000 boxes: time to the first page in the viewer (through the report
# window) and to a whole PDF (through korva-expedicao --pdf), pages, and the
# peak memory of each process. Release build in build-bench; the databases
# are made once and kept in build-bench/data.
#
#   bench/report_output.sh [BOXES ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package time)"; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVA_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target korva-sql korva-expedicao bench_first_page >/dev/null
mkdir -p "$build/data"
export KORVA_SETTINGS="$build/data/korva.ini"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
printf '%9s  %11s  %9s  %12s  %15s  %13s  %7s  %7s  %6s  %8s\n' boxes statement_s summary_s first_page_s after_summary_s first_page_MB pdf_s pdf_MB pages pages/s
for boxes in "${sizes[@]}"; do
  db="$build/data/demo-$boxes.db"
  [ -f "$db" ] || "$build/host/korva-sql" --create-demo "$db" --boxes "$boxes" >/dev/null
  viewer=$( { /usr/bin/time -f 'rss %M' "$build/bench/bench_first_page" --db "$db" --user ana_souza --empresa 1; } 2>&1 )
  statement=$(sed -n 's/.*statement_ms \([0-9-]*\).*/\1/p' <<<"$viewer")
  summary=$(sed -n 's/.*summary_ms \([0-9-]*\).*/\1/p' <<<"$viewer")
  first=$(sed -n 's/.*first_page_ms \([0-9-]*\).*/\1/p' <<<"$viewer")
  after=$(sed -n 's/.*after_summary_ms \([0-9-]*\).*/\1/p' <<<"$viewer")
  viewerRss=$(sed -n 's/^rss \([0-9]*\)/\1/p' <<<"$viewer")
  pdf="$build/data/demo-$boxes.pdf"
  out=$( { /usr/bin/time -f 'wall %e rss %M' "$build/host/korva-expedicao" --db "$db" --user ana_souza --empresa 1 \
           --faturamento 16/11/2026:15/12/2026 --pdf "$pdf" >/dev/null; } 2>&1 )
  wall=$(sed -n 's/.*wall \([0-9.]*\) rss.*/\1/p' <<<"$out")
  rss=$(sed -n 's/.*rss \([0-9]*\)$/\1/p' <<<"$out")
  pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  awk -v b="$boxes" -v s="$statement" -v m="$summary" -v f="$first" -v a="$after" -v vr="$viewerRss" -v w="$wall" -v r="$rss" -v p="$pages" 'BEGIN {
    printf "%9d  %11.2f  %9.2f  %12.2f  %15.3f  %13.0f  %7.2f  %7.0f  %6d  %8.0f\n", b, s / 1000, m / 1000, f / 1000, a / 1000, vr / 1024, w, r / 1024, p, p / w }'
done
