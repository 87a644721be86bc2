#!/usr/bin/env bash
# `glyphmill-cli font` against the floor, side by side in one run: bare_font_to_c (FreeType
# and a plain C array, built beside the benchmarks) renders the same glyphs from the same
# font file. Whole-process CPU time (user + system) per run, batches of each taken in turn, for
# ASCII at 16, 72 and 120 px and for 0xA0-0x24F at 48 px; then the peak memory of a large
# module (codes 0x20-0x2FFF at 72 px) written to a folder and to standard output.
# Usage: bench/cli_font_bench.sh BUILD_DIR [RUNS]
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
RUNS="${2:-20}"
CLI="$BUILD/src/cli/glyphmill-cli"
BARE="$BUILD/bench/bare_font_to_c"
FACE="DejaVu Sans"
# A profile for a 32-bit target: the larger modules do not fit an AVR and would be refused.
PROFILE="$(dirname "$0")/profiles/wide_target.ini"
FILE="$(fc-match -f '%{file}' "$FACE")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# batch_ms RUNS COMMAND...: CPU time of the command (user + system) per run, in ms.
batch_ms() { "$BUILD/bench/cputime" "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

"$CLI" font -f "$FACE" -s 16px --range 33-126 -d "$out" >/dev/null # warm the font match cache
echo "CPU ms per run: batches of $RUNS runs of each taken in turn, the median batch"
printf '%-26s %10s %10s %7s\n' "glyphs" "bare ms" "ours ms" "ratio"
for c in "16 33 126" "72 33 126" "120 33 126" "48 0xA0 0x24F"; do
    set -- $c
    bare=()
    ours=()
    for _ in 1 2 3 4 5 6 7; do
        bare+=("$(batch_ms "$RUNS" "$BARE" "$FILE" "$1" "$2" "$3" "$out/bare.c")")
        ours+=("$(batch_ms "$RUNS" "$CLI" font -f "$FACE" -s "$1px" --range "$2-$3" --profile "$PROFILE" --date-time D -d "$out")")
    done
    b=$(printf '%s\n' "${bare[@]}" | median)
    o=$(printf '%s\n' "${ours[@]}" | median)
    ratio=$(awk -v a="$o" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
    printf '%-26s %10s %10s %7s\n' "$2-$3 at $1 px" "$b" "$o" "$ratio"
done
echo "text written: bare $(stat -c %s "$out/bare.c") bytes; ours $(stat -c %s "$out"/DejaVuSans48pt.c) bytes (0xA0-0x24F)"

big=(font -f "$FACE" -s 72px --range 0x20-0x2FFF --max-size 4096 --profile "$PROFILE" --date-time D)
bigDir=$(/usr/bin/time -f "%e s, peak RSS %M KiB" "$CLI" "${big[@]}" -d "$out" 2>&1 >/dev/null | tail -1)
bigOut=$(/usr/bin/time -f "%e s, peak RSS %M KiB" "$CLI" "${big[@]}" 2>&1 >/dev/null | tail -1)
size=$(stat -c %s "$out"/DejaVuSans72pt.c)
echo "0x20-0x2FFF at 72 px ($((size >> 20)) MiB of text): to a folder ${bigDir}; to stdout ${bigOut}"
