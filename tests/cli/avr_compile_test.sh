#!/usr/bin/env bash
# Compiles generated font modules with the AVR tool chain, as firmware would: text and
# binary mode, both orientations, warnings as errors.
set -euo pipefail
CLI="$(realpath "$1")"
command -v avr-gcc >/dev/null || { echo "avr-gcc is missing (Debian packages gcc-avr avr-libc)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
for orientation in horizontal vertical; do
    for mode in text binary; do
        rm -f ./*.c ./*.h ./*.bin ./*.o
        extra=()
        [ "$mode" = binary ] && extra=(--binary --sd-pointer)
        "$CLI" font -f "DejaVu Sans" -s 12 --range 32-126 -o "$orientation" "${extra[@]}" \
            -d . --date-time "2026-01-01 00:00:00"
        avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c DejaVuSans12pt.c -o font.o
        # The module must carry its arrays (text mode) or at least the record (binary mode).
        avr-nm font.o | grep -q " R DejaVuSans12pt$\| D DejaVuSans12pt$\| T DejaVuSans12pt$"
        echo "compiled: $orientation $mode"
    done
done
