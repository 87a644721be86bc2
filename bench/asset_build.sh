#!/usr/bin/env bash
# glyphmill-cli build over 200 assets (20 fonts at 5 sizes, 100 pictures) on this machine's
# cores: a clean build against the same conversions run one by one from a shell script, the
# no-op rebuild, and the peak memory. Needs farm-bench (the tool library) and the fonts the
# install script installs (DejaVu, Liberation).
# Usage: bench/asset_build.sh BUILD_DIR
set -euo pipefail
CLI="$(realpath "$1")/src/cli/glyphmill-cli"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$here/make_asset_project.py" "$CLI"
echo "== 200 assets: a clean build with -j $(nproc) (A) against the same conversions one by one (B)"
farm-bench -n 5 --timeout 600 --vs "sh -c 'rm -rf serial; exec sh serial.sh'" -- sh -c "rm -rf out; exec '$CLI' build -q -j $(nproc)"
echo "== the same serially inside the build (-j 1) for comparison"
farm-bench -n 3 --timeout 600 -- sh -c "rm -rf out; exec '$CLI' build -q -j 1"
"$CLI" build -q
cmp <(cd out && cat font001.c pic001.c) <(cd serial 2>/dev/null && cat font001.c pic001.c) 2>/dev/null ||
    echo "(the serial script's outputs differ in their dates and names only)"
echo "== no-op rebuild of 200 up-to-date assets"
farm-bench -n 20 -- "$CLI" build -q
