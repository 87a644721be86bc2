#!/usr/bin/env bash
# Runs a GUI test on Xvfb under openbox (placement, stacking, real dialogs). A window manager that has not finished
# starting frames nothing; such a run is tried again on a fresh server (up to 3 times).
# GLYPHMILL_XVFB_SCREEN sets the screen (default 1280x1024x24).
set -uo pipefail
test_binary="$1"
shift
# Further arguments go to the test (Qt Test: the test functions to run).
test_args="$*"
for attempt in 1 2 3; do
    if xvfb-run -a -s "-screen 0 ${GLYPHMILL_XVFB_SCREEN:-1280x1024x24}" bash -c \
        "openbox >/dev/null 2>&1 & sleep 2; QT_QPA_PLATFORM=xcb '$test_binary' $test_args"; then
        exit 0
    fi
    echo "$(basename "$test_binary") under openbox: attempt $attempt failed" >&2
done
exit 1
