#!/usr/bin/env bash
# The analytic report of the demo month for company 1 at 10,000, 100,000 and
# 1,000,000 boxes: time to the first page in the viewer (through the report
# window), a whole PDF and a whole workbook (through korva-expedicao --pdf and
# --xlsx): time, CPU, pages, peak memory of each process, and the peak
# temporary disk each run holds besides its output (files it holds open
# outside the output's folder, such as SQLite's sort files, sampled every
# 0.1 s) and the peak size of the output's folder while it writes. Release
# build in build-bench; the databases are made once and kept in build-bench/data.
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

# Runs a command writing into folder $1 and prints "wall W cpu C rss KB temp BYTES folder BYTES".
measured() {
  local folder="$1"; shift
  /usr/bin/time -o "$folder.time" -f 'wall %e cpu %U %S rss %M' "$@" >/dev/null &
  local pid=$! temp=0 held size
  while kill -0 "$pid" 2>/dev/null; do
    # Each file once, however many descriptors hold it.
    held=$(for fd in /proc/"$pid"/fd/* $(for child in $(pgrep -P "$pid"); do echo /proc/"$child"/fd/*; done); do
      target=$(readlink "$fd" 2>/dev/null) || continue
      case "$target" in "$folder"/*|*.db|*.db-wal|*.db-shm|/usr/*|/dev/*|/proc/*|/sys/*) continue ;; /*) ;; *) continue ;; esac
      stat -L -c '%d:%i %s' "$fd" 2>/dev/null
    done | sort -u | awk '{ total += $2 } END { print total + 0 }')
    size=$(du -sb "$folder" | cut -f1)
    [ "$held" -gt "$temp" ] && temp=$held
    [ "$size" -gt "${peak:-0}" ] && peak=$size
    sleep 0.1
  done
  wait "$pid"
  awk -v t="$temp" -v f="$peak" '{ printf "wall %s cpu %.2f rss %s temp %d folder %d\n", $2, $4 + $5, $7, t, f }' "$folder.time"
  unset peak
}
field() { sed -n "s/.*$1 \([0-9.-]*\).*/\1/p" <<<"$2"; }

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
printf '%9s  %11s  %9s  %12s  %15s  %13s  %7s  %9s  %7s  %6s  %8s  %9s  %10s  %12s  %7s  %10s  %12s  %12s  %14s\n' \
  boxes statement_s summary_s first_page_s after_summary_s first_page_MB pdf_s pdf_cpu_s pdf_MB pages pages/cpu_s \
  pdf_size_MB pdf_temp_MB pdf_folder_MB xlsx_s xlsx_cpu_s xlsx_size_MB xlsx_temp_MB xlsx_folder_MB
for boxes in "${sizes[@]}"; do
  db="$build/data/demo-$boxes.db"
  [ -f "$db" ] || "$build/host/korva-sql" --create-demo "$db" --boxes "$boxes" >/dev/null
  viewer=$( { /usr/bin/time -f 'rss %M' "$build/bench/bench_first_page" --db "$db" --user ana_souza --empresa 1; } 2>&1 )
  request=(--db "$db" --user ana_souza --empresa 1 --faturamento 16/11/2026:15/12/2026)
  out="$build/data/out-$boxes"
  rm -rf "$out" && mkdir -p "$out"
  pdf=$(measured "$out" "$build/host/korva-expedicao" "${request[@]}" --pdf "$out/month.pdf")
  pages=$(pdfinfo "$out/month.pdf" | sed -n 's/^Pages: *//p')
  pdfSize=$(stat -c %s "$out/month.pdf")
  rm -f "$out/month.pdf"
  xlsx=$(measured "$out" "$build/host/korva-expedicao" "${request[@]}" --xlsx "$out/month.xlsx")
  xlsxSize=$(stat -c %s "$out/month.xlsx")
  awk -v b="$boxes" -v s="$(field statement_ms "$viewer")" -v m="$(field summary_ms "$viewer")" -v f="$(field first_page_ms "$viewer")" \
      -v a="$(field after_summary_ms "$viewer")" -v vr="$(sed -n 's/^rss \([0-9]*\)/\1/p' <<<"$viewer")" \
      -v w="$(field wall "$pdf")" -v c="$(field cpu "$pdf")" -v r="$(field rss "$pdf")" -v p="$pages" -v ps="$pdfSize" \
      -v pt="$(field temp "$pdf")" -v pf="$(field folder "$pdf")" -v xw="$(field wall "$xlsx")" -v xc="$(field cpu "$xlsx")" \
      -v xs="$xlsxSize" -v xt="$(field temp "$xlsx")" -v xf="$(field folder "$xlsx")" 'BEGIN {
    mb = 1024 * 1024
    printf "%9d  %11.2f  %9.2f  %12.2f  %15.3f  %13.0f  %7.2f  %9.2f  %7.0f  %6d  %8.0f  %9.1f  %10.1f  %12.1f  %7.2f  %10.2f  %12.1f  %12.1f  %14.1f\n",
      b, s / 1000, m / 1000, f / 1000, a / 1000, vr / 1024, w, c, r / 1024, p, p / c, ps / mb, pt / mb, pf / mb, xw, xc, xs / mb, xt / mb, xf / mb }'
done
