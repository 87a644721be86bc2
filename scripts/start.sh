#!/usr/bin/env bash
# Installs what is missing, builds Glyphmill and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGLYPHMILL_BUILD_TESTS=OFF -DGLYPHMILL_BUILD_BENCH=OFF
cmake --build build/release --target glyphmill glyphmill-cli

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Glyphmill is built (build/release/src/app/glyphmill), but there is no display to show it on:" >&2
    echo "DISPLAY and WAYLAND_DISPLAY are not set. Run this from a desktop session, or under a" >&2
    echo "virtual X server: xvfb-run -s '-screen 0 1280x1024x24' scripts/start.sh" >&2
    exit 2
fi
exec build/release/src/app/glyphmill "$@"
