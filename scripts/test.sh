#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# GLYPHMILL_SANITIZE=1 builds with AddressSanitizer and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD_DIR=build/test
EXTRA=()
if [ "${GLYPHMILL_SANITIZE:-0}" = "1" ]; then
    BUILD_DIR=build/sanitize
    EXTRA+=(-DGLYPHMILL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

cmake -S . -B "$BUILD_DIR" -G Ninja -DGLYPHMILL_WERROR=ON "${EXTRA[@]}"
cmake --build "$BUILD_DIR"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
