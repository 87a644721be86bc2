#!/usr/bin/env bash
# glyphmill-cli rgb against ImageMagick on a 1920 x 1080 PNG, side by side in one run.
#   raw RGB888:  glyphmill-cli rgb -f 888   vs  convert IN rgb:OUT       (same pixel bytes)
#   raw RGB565:  glyphmill-cli rgb -f 565   vs  convert IN rgb:OUT       (ImageMagick writes no
#                                                                         565 raw; 888 is its
#                                                                         nearest equal work)
#   C text:      glyphmill-cli rgb --header-only -f 565  vs  convert IN rgb:- | xxd -i
# Needs Debian's imagemagick and xxd. Usage: bench/rgb_vs_imagemagick.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
CONVERT=/usr/bin/convert # the Debian package's, not a wrapper earlier in PATH
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$CONVERT" -size 1920x1080 plasma:fractal -depth 8 in.png

best_of() { # best_of N command...: the fastest of N runs, in milliseconds
    local n=$1; shift
    local best=999999999
    for _ in $(seq "$n"); do
        local t0 t1
        t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N)
        local ms=$(( (t1 - t0) / 1000000 ))
        (( ms < best )) && best=$ms
    done
    echo "$best"
}

gm888=$(best_of 7 "$CLI" rgb -f 888 in.png out)
im888=$(best_of 7 "$CONVERT" in.png rgb:out.raw)
cmp <(tail -c +6 out.rg8) out.raw >/dev/null && same=yes || same=NO
gm565=$(best_of 7 "$CLI" rgb -f 565 in.png out)
gmtext=$(best_of 5 "$CLI" rgb --header-only -f 565 in.png out.h)
imtext=$(best_of 5 bash -c "$CONVERT in.png rgb:- | xxd -i > out.txt")

echo "1920x1080 PNG, best of several runs (ms):"
echo "  raw 888: glyphmill $gm888   convert $im888   (same pixel bytes: $same)"
echo "  raw 565: glyphmill $gm565   convert (888) $im888"
echo "  C text:  glyphmill $gmtext   convert | xxd -i $imtext"
