#!/usr/bin/env bash
# What each hostile file costs the command-line tool (CPU time, peak memory, the message),
# and what the valid pictures at the program's 8192 x 8192 limit cost to read. A hostile
# file must end in a clear message within 2 s of CPU and 300 MB; a valid picture takes one
# full-size raster (192 MB at 8192 x 8192) plus the decoder's own state.
# Usage: bench/hostile_files.sh [BUILD_DIR]
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
COST="$BUILD/bench/cost"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$BUILD/bench/make_hostile" "$work"
cd "$work"

row() { # row LABEL COMMAND...
    printf '%-42s' "$1"
    shift
    "$COST" "$@"
}

echo "hostile files (expected: refused, < 2 s, < 300 MB)"
for f in jpeg_claims_large_scans.jpg jpeg_endless_scans.jpg jpeg_claims_large.jpg \
         png_1bit_cut.png png_interlaced_cut.png bmp_rle8_no_end.bmp bmp_rle8_run_past.bmp; do
    row "mono $f ($(( $(stat -c %s "$f") / 1024 )) KB)" "$CLI" mono "$f" - --format bin
done
row "rgb gr2_claims_large.gr2 (65535², 1 GB)" "$CLI" rgb gr2_claims_large.gr2 - -f 565
row "sfg vxf_line_breaks.vxf (3 MB of breaks)" "$CLI" sfg vxf_line_breaks.vxf --emit single
row "font --profile ini_line_breaks.ini (1 MB)" \
    "$CLI" font -f 'DejaVu Sans' -s 12 -t a --profile ini_line_breaks.ini
printf '%-42s' "hex from a 1 GB pipe"
"$COST" bash -c "head -c 1000000000 /dev/zero | tr '\\0' 'x' | '$CLI' hex - out.png"

echo
echo "unbounded inputs (expected: refused at once naming the limit, < 2 s, < 300 MB)"
{ printf '\x10\x00\x10\x00'; head -c 300000000 /dev/zero | tr '\0' 'c'; } > endless_comment.rg8
row "rgb endless_comment.rg8 (300 MB comment)" "$CLI" rgb endless_comment.rg8 - -f 565
{ printf 'LONG='; head -c 40000 /dev/zero | tr '\0' 'a'; echo; } > long_string.txt
mkdir -p strings_out
row "font --strings (a 40,000-character string)" \
    "$CLI" font -f 'DejaVu Sans' -s 12 --strings long_string.txt --strings-out strings_out/s.h -d strings_out
seq 1 1000000 | sed 's/^/S/; s/$/=a/' > million_strings.txt
row "font --strings (1 M lines)" \
    "$CLI" font -f 'DejaVu Sans' -s 12 --strings million_strings.txt --strings-out strings_out/s.h -d strings_out
head -c 2000000 /dev/zero | tr '\0' '\n' > profile_2mb.ini
row "font --profile profile_2mb.ini (2 MB)" "$CLI" font -f 'DejaVu Sans' -s 12 -t a --profile profile_2mb.ini
{ printf '['; head -c 35000 /dev/zero | tr '\0' 'a' | sed 's/a/a./g'; printf 'a]\n'; } > deep_key.toml
row "build deep_key.toml (35,000 parts)" "$CLI" build deep_key.toml
head -c 300000000 /dev/zero > nuls.txt
row "hex nuls.txt (300 MB of NULs, 8192²)" "$CLI" hex nuls.txt nuls.png -W 8192 -H 8192
{ printf 'STARTFONT 2.1\n'; head -c 300000000 /dev/zero | tr '\0' '\n'; } > padded.bdf
row "sfg --import-bdf padded.bdf (300 MB)" "$CLI" sfg --import-bdf padded.bdf --output padded.vxf
"$CLI" rgb valid_8192.png valid_8192.rg6 -f 666 2>/dev/null
row "rgb valid_8192.rg6 → 565 raw (8192²)" "$CLI" rgb valid_8192.rg6 - --format 565
rm -f endless_comment.rg8 nuls.txt padded.bdf million_strings.txt

echo
echo "valid pictures (expected: read, about one raster of memory)"
row "mono png_1bit_zeros.png (8192², 1 bit)" "$CLI" mono png_1bit_zeros.png - --format bin
row "mono png_rgb16_trns.png" "$CLI" mono png_rgb16_trns.png - --format bin
for f in valid_8192.png valid_8192.jpg valid_8192.bmp valid_8192.rg8; do
    row "rgb $f → 565 raw" "$CLI" rgb "$f" - --format 565
done
row "rgb --header-only valid_8192_rgb_zeros.png" \
    "$CLI" rgb --header-only valid_8192_rgb_zeros.png -
row "mono valid_8192.png → BMP" "$CLI" mono valid_8192.png - --format bmp
row "rgb gr2_trailing_gigabyte.gr2 (64², +1 GB)" "$CLI" rgb gr2_trailing_gigabyte.gr2 - -f 565
