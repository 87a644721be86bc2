#!/usr/bin/env bash
# Resize and convert a picture for a panel: glyphmill-cli against ImageMagick doing the same, in
# CPU time (user + system), on a 1920 x 1080 and a 320 x 240 picture.
#   mono: glyphmill-cli mono IN out.bin --preset ssd1306-128x64 --threshold-mode luma
#         vs convert IN -filter point -resize 128x64 -background white -gravity center
#            -extent 128x64 -colorspace gray -threshold 56% mono:out.mono
#   rgb:  glyphmill-cli rgb IN out -f 565 --resize 240x240 --fit cover
#         vs convert IN -filter point -resize 240x240^ -gravity center -extent 240x240 rgb:out.raw
# (ImageMagick writes no 565; its 888 raw is the nearest equal work.) Installs Debian's
# imagemagick when it is missing. Usage: bench/resize_vs_imagemagick.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
CONVERT=/usr/bin/convert # the Debian package's, not a wrapper earlier in PATH
[[ -x "$CONVERT" ]] || apt-get install -y imagemagick >/dev/null
[[ -x /usr/bin/time ]] || apt-get install -y time >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$CONVERT" -size 1920x1080 plasma:fractal -depth 8 big.png
"$CONVERT" -size 320x240 plasma:fractal -depth 8 small.png

cpu_ms() { # cpu_ms N command...: the least CPU time (user + system) of N runs, in milliseconds
    local n=$1; shift
    local best=999999999
    for _ in $(seq "$n"); do
            /usr/bin/time -f '%U %S' -o cpu.txt "$@" >/dev/null 2>&1
        t=$(awk '{ printf "%d", ($1 + $2) * 1000 }' cpu.txt)
        best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (a < b ? a : b) }')
    done
    echo "$best"
}

for pic in big small; do
    gm=$(cpu_ms 5 "$CLI" mono $pic.png out.bin --preset ssd1306-128x64 --threshold-mode luma)
    im=$(cpu_ms 5 "$CONVERT" $pic.png -filter point -resize 128x64 -background white -gravity center \
        -extent 128x64 -colorspace gray -threshold 56% mono:out.mono)
    gr=$(cpu_ms 5 "$CLI" rgb $pic.png out -f 565 --resize 240x240 --fit cover)
    ir=$(cpu_ms 5 "$CONVERT" $pic.png -filter point -resize '240x240^' -gravity center -extent 240x240 rgb:out.raw)
    echo "$pic ($(identify -format '%wx%h' $pic.png)), CPU ms, least of 5 rounds:"
    echo "  mono 128x64: glyphmill $gm   ImageMagick $im   ratio $(awk -v a="$gm" -v b="$im" 'BEGIN { printf "%.2f", (b ? a / b : 0) }')"
    echo "  rgb 240x240: glyphmill $gr   ImageMagick $ir   ratio $(awk -v a="$gr" -v b="$ir" 'BEGIN { printf "%.2f", (b ? a / b : 0) }')"
done
