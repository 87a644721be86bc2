#!/usr/bin/env bash
# glyphmill-cli rgb in every controller layout against -f 565, at 320 x 240 and 1920 x 1080
# (whole commands, paired runs: the ratio is each format's time over 565's).
# Usage: bench/colour_formats.sh BUILD_DIR   (needs farm-bench from the tool library)
set -euo pipefail
CLI="$(realpath "$1")/src/cli/glyphmill-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import struct, zlib
def png(path, w, h):
    rows = []
    for y in range(h):
        r = bytearray([0])
        for x in range(w):
            r += bytes(((x * 7 + y * 3) & 255, (x * y) & 255, (x + 2 * y) & 255))
        rows.append(bytes(r))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
png("small.png", 320, 240)
png("big.png", 1920, 1080)
PY
for size in small big; do
    for format in bgr888 bgr565 444 332 666 grey2 grey4 epaper; do
        echo "== $size.png: -f $format (A) against -f 565 (B)"
        farm-bench -n 10 --vs "$CLI rgb $size.png b -f 565" -- "$CLI" rgb "$size.png" a -f "$format" |
            grep -E "A/B wall|A wall|B wall"
    done
done
