#!/usr/bin/env bash
# glyphmill-cli's picture commands against ImageMagick, side by side in one run, on a plasma,
# a noise and a gradient picture (PNG, made by ImageMagick here):
#   rgb:  glyphmill-cli rgb -f 565 IN OUT            vs  convert IN rgb:OUT.raw
#         (at 320 x 240 and 1920 x 1080; ImageMagick writes no 565 raw, 888 is its nearest)
#   mono: glyphmill-cli mono IN OUT.c (1-bit C table) vs  convert IN -threshold 50% mono:- | xxd -i
#         (at 1920 x 1080)
# Whole-process CPU time (user + system) per run: batches of runs of each command taken in
# turn, so that both meet the same state of the machine; the median batch is reported.
# Also the peak memory of each glyphmill command next to its decoded picture.
# Installs Debian's imagemagick and xxd when they are missing (this script only; the tests
# never need them). Usage: bench/pictures_vs_imagemagick.sh BUILD_DIR [BATCHES]
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
BATCHES="${2:-7}"
CLI="$BUILD/src/cli/glyphmill-cli"
CONVERT=/usr/bin/convert # the Debian package's, not a wrapper earlier in PATH
if [ ! -x "$CONVERT" ] || ! command -v xxd >/dev/null; then
    SUDO=()
    [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
    DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends \
        imagemagick xxd >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# batch_ms RUNS COMMAND...: CPU time of the command (user + system, its children included)
# per run, in ms.
batch_ms() { "$BUILD/bench/cputime" "$@"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare LABEL RUNS "OURS..." "PEER...": prints the medians and their ratio.
compare() {
    local label=$1 runs=$2 ours=$3 peer=$4 a=() b=()
    for _ in $(seq "$BATCHES"); do
        a+=("$(batch_ms "$runs" bash -c "$ours")")
        b+=("$(batch_ms "$runs" bash -c "$peer")")
    done
    local ma mb
    ma=$(printf '%s\n' "${a[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    printf '%-34s %9s %9s %7s\n' "$label" "$ma" "$mb" \
        "$(awk -v a="$ma" -v b="$mb" 'BEGIN { printf "%.2f", a / b }')"
}

# The bare cost of `bash -c` is in both columns alike; it is taken off both.
shell=$(batch_ms 40 bash -c true)

for size in 320x240 1920x1080; do
    "$CONVERT" -size "$size" plasma:fractal -depth 8 "plasma_$size.png"
    "$CONVERT" -size "$size" xc: +noise Random -depth 8 "noise_$size.png"
    "$CONVERT" -size "$size" gradient:red-blue -depth 8 -type truecolor "gradient_$size.png"
done

echo "CPU ms per run (median of $BATCHES batches; bash start of ${shell} ms taken off)"
printf '%-34s %9s %9s %7s\n' "work" "glyphmill" "convert" "ratio"
{
    for size in 320x240 1920x1080; do
        runs=$([ "$size" = 320x240 ] && echo 20 || echo 4)
        for p in plasma noise gradient; do
            compare "rgb 565, $p $size" "$runs" \
                "'$CLI' rgb -f 565 ${p}_$size.png out" "'$CONVERT' ${p}_$size.png rgb:out.raw"
        done
    done
    for p in plasma noise gradient; do
        compare "mono C table, $p 1920x1080" 2 \
            "'$CLI' mono ${p}_1920x1080.png out.c" \
            "'$CONVERT' ${p}_1920x1080.png -threshold 50% mono:- | xxd -i > out.txt"
    done
} | awk -v sh="$shell" '/^(rgb|mono)/ {
        n = split($0, f, / +/); a = f[n - 2] - sh; b = f[n - 1] - sh;
        label = substr($0, 1, 34);
        printf "%s %9.2f %9.2f %7.2f\n", label, a, b, a / b; next } { print }'

echo
echo "Peak memory (KiB) against the decoded picture (3 bytes a pixel):"
for p in plasma noise; do
    f="${p}_1920x1080.png"
    decoded=$((1920 * 1080 * 3 / 1024))
    rgb=$(/usr/bin/time -f %M "$CLI" rgb -f 565 "$f" out 2>&1 >/dev/null | tail -1)
    mono=$(/usr/bin/time -f %M "$CLI" mono "$f" out.c 2>&1 >/dev/null | tail -1)
    echo "  $f: decoded $decoded; rgb $rgb; mono $mono; bound 2 x decoded + 10 MiB = $((2 * decoded + 10240))"
done
