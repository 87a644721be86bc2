#!/usr/bin/env bash
# Whole-process time and peak memory of `glyphmill-cli font` for ASCII 33-126 at 54 pt
# (72 px), next to the bare FreeType loop for the same glyphs plus a bare process start, and
# the peak memory of a large module (codes 0x20-0x2FFF at 72 px) written to a folder and to
# standard output.
# Usage: bench/cli_font_bench.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
runs=20
best() { sort -n | head -1; }
ns() { date +%s%N; }

cli_times=()
for _ in $(seq $runs); do
    t0=$(ns); "$CLI" font -f "DejaVu Sans" -s 54 --range 33-126 --date-time D >/dev/null; t1=$(ns)
    cli_times+=($(( (t1 - t0) / 1000 )))
done
start_times=()
for _ in $(seq $runs); do
    t0=$(ns); "$CLI" --version >/dev/null; t1=$(ns)
    start_times+=($(( (t1 - t0) / 1000 )))
done
cli=$(printf '%s\n' "${cli_times[@]}" | best)
start=$(printf '%s\n' "${start_times[@]}" | best)
peak=$(/usr/bin/time -f %M "$CLI" font -f "DejaVu Sans" -s 54 --range 33-126 --date-time D 2>&1 >/dev/null | tail -1)
echo "glyphmill-cli font, ASCII 33-126 at 54 pt: best of $runs = ${cli} us, peak RSS ${peak} KiB"
echo "process start (--version):               best of $runs = ${start} us"
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
big=(font -f "DejaVu Sans" -s 72px --range 0x20-0x2FFF --max-size 4096 --date-time D)
bigDir=$(/usr/bin/time -f "%e s, peak RSS %M KiB" "$CLI" "${big[@]}" -d "$out" 2>&1 >/dev/null | tail -1)
bigOut=$(/usr/bin/time -f "%e s, peak RSS %M KiB" "$CLI" "${big[@]}" 2>&1 >/dev/null | tail -1)
size=$(stat -c %s "$out"/*.c)
echo "0x20-0x2FFF at 72 px ($(( size >> 20 )) MiB of text): to a folder ${bigDir}; to stdout ${bigOut}"
echo "bare FreeType loop: see BM_BareFreeTypeLoop in $BUILD/bench/glyphmill_bench"
