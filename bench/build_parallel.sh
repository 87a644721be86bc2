#!/usr/bin/env bash
# Does `glyphmill-cli build -j 2` keep both cores busy? The 200-asset project built clean with
# -j 2 (A) against xargs -P2 running the same conversions (B; goal A/B at most 1.0), -j 2
# against -j 1 (how much the second core gives), and the no-op rebuild against make's no-op
# over the same conversions (goal at most make's). Needs farm-bench (the tool library), make
# and the fonts the install script installs.
# Usage: bench/build_parallel.sh BUILD_DIR
set -euo pipefail
CLI="$(realpath "$1")/src/cli/glyphmill-cli"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$here/make_asset_project.py" "$CLI"
echo "== clean: build -j 2 (A) against xargs -P2 over the same commands (B)"
farm-bench -n 9 --timeout 900 \
    --vs "sh -c 'rm -rf serial; mkdir serial; exec xargs -P2 -d \"\\n\" -I{} sh -c {} < commands.txt'" \
    -- sh -c "rm -rf out; exec '$CLI' build -q -j 2"
echo "== clean: build -j 2 (A) against build -j 1 (B)"
farm-bench -n 5 --timeout 900 --vs "sh -c \"rm -rf out; exec '$CLI' build -q -j 1\"" \
    -- sh -c "rm -rf out; exec '$CLI' build -q -j 2"
echo "== no-op: build (A) against make -j2 (B), 200 assets up to date"
"$CLI" build -q -j 2
rm -rf serial && make -s -j2 > /dev/null 2>&1
farm-bench -n 20 --vs "make -s -j2" -- "$CLI" build -q -j 2
