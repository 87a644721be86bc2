#!/usr/bin/env bash
# Runs a GUI test as a Wayland client of a headless weston (Debian 12's weston 10 takes the
# back end's module name): its own runtime folder (0700) and socket, killed afterwards.
# Usage: run_under_weston.sh TEST [ARGS...]
set -euo pipefail
command -v weston >/dev/null || { echo "weston is missing (install-deps.sh installs it)"; exit 1; }
runtime="$(mktemp -d)"
chmod 700 "$runtime"
socket="glyphmill-test-$$"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" --no-config \
    --width=1600 --height=1000 --idle-time=0 > "$runtime/weston.log" 2>&1 &
weston_pid=$!
cleanup() { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; rm -rf "$runtime"; }
trap cleanup EXIT
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { cat "$runtime/weston.log"; echo "weston did not start"; exit 1; }
# The headless compositor has no seat: Qt 6.4's text-input context would look for its
# keyboard on the first key event (and crash); key events come from Qt Test here.
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=none "$@"
