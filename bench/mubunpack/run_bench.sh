#!/usr/bin/env bash
# Extract All of a generated archive against a copy of its bytes with cp, side by side on the
# same disk and from a warm page cache: interleaved runs, their median wall times and ratio, and
# the extraction's peak resident memory against 64 MiB plus the largest entry. Every extracted
# file is flushed to the disk before it is renamed into place, so cp is timed with a flush of its
# copy (sync) too.
#   run_bench.sh <linux build folder> [MiB, default 1024] [runs, default 7] [extractor]
# The extractor defaults to the build's mub_extract_all; another build's may be named to compare.
set -euo pipefail
bin=$(cd "$1" && pwd)/bin
mib=${2:-1024}
runs=${3:-7}
extract=${4:-$bin/mub_extract_all}
work=$(mktemp -d "$(cd "$1" && pwd)/mub-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

largest=$("$bin/mub_archive_gen" "$work/a.mub" "$mib")
bytes=$(stat -c %s "$work/a.mub")
cat "$work/a.mub" >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s.%N; }

cp_times=() cp_sync_times=() extract_times=() peaks=()
for _ in $(seq "$runs"); do
  rm -f "$work/copy.mub"; sync
  t0=$(now); cp "$work/a.mub" "$work/copy.mub"; t1=$(now)
  cp_times+=("$(echo "$t1 - $t0" | bc)")
  rm -f "$work/copy.mub"; sync
  t0=$(now); cp "$work/a.mub" "$work/copy.mub"; sync "$work/copy.mub"; t1=$(now)
  cp_sync_times+=("$(echo "$t1 - $t0" | bc)")
  rm -f "$work/copy.mub"
  rm -rf "$work/out"; mkdir "$work/out"; sync
  read -r _ seconds _ written _ failed _ peak < <("$extract" "$work/a.mub" "$work/out")
  extract_times+=("$seconds")
  peaks+=("$peak")
done
cp_median=$(printf '%s\n' "${cp_times[@]}" | median)
cp_sync_median=$(printf '%s\n' "${cp_sync_times[@]}" | median)
extract_median=$(printf '%s\n' "${extract_times[@]}" | median)
peak_kib=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)
bound_kib=$(( 64 * 1024 + largest / 1024 ))

echo "archive: $bytes bytes, $written entries, largest entry $largest bytes; medians of $runs runs"
echo "cp:                 ${cp_median} s"
echo "cp + sync:          ${cp_sync_median} s"
echo "Extract All:        ${extract_median} s  ($(echo "scale=2; $extract_median / $cp_median" | bc)x cp," \
     "$(echo "scale=2; $extract_median / $cp_sync_median" | bc)x cp + sync)"
echo "peak memory:        ${peak_kib} KiB (bound ${bound_kib} KiB)"
ok=1
(( $(echo "$extract_median <= 2 * $cp_sync_median" | bc) )) || ok=0
(( peak_kib < bound_kib )) || ok=0
[ "$failed" = 0 ] || ok=0
[ $ok = 1 ] && echo "within the targets" || { echo "OUTSIDE the targets"; exit 1; }
