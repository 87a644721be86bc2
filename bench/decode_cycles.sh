#!/usr/bin/env bash
# What each glyph coding costs the firmware: the generated drawString run on an ATmega328P
# under simavr (installed by this script with apt when missing), cycles per glyph averaged
# over ASCII, beside the flash the font takes (the flash report) and the program's size
# (avr-size of font, decoder and the timing loop). DejaVu Sans, Tighest widths.
# Usage: bench/decode_cycles.sh BUILD_DIR [SIZES...]
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
shift || true
SIZES=("${@:-16 48}")
CLI="$BUILD/src/cli/glyphmill-cli"
HERE="$(cd "$(dirname "$0")" && pwd)"
if ! command -v simavr >/dev/null || [ ! -f /usr/include/simavr/avr/avr_mcu_section.h ]; then
    SUDO=""
    [ "$(id -u)" = 0 ] || SUDO=sudo
    $SUDO apt-get install -y simavr libsimavr-dev >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-6s %-36s %9s %9s %12s\n' "size" "layout" "font B" "prog B" "cycles/glyph"
for size in ${SIZES[*]}; do
    for combo in "--height fixed --coding plain" "--height tighest --coding plain" \
        "--height fixed --coding rle" "--height tighest --coding rle"; do
        rm -f "$work"/*
        # shellcheck disable=SC2086
        report=$("$CLI" font --verbose -f "DejaVu Sans" -s "${size}px" --range 0x21-0x7E --width tighest \
            $combo --lookup -d "$work" --date-time D 2>&1 >/dev/null | grep "flash on AVR")
        font=$(sed -n 's/.*): \([0-9,]*\) bytes.*/\1/p' <<<"$report" | tr -d ,)
        avr-gcc -mmcu=atmega328p -std=c99 -Os -I /usr/include/simavr/avr -I "$work" \
            -DFONT_DRAW="DejaVuSans${size}pt_drawString" "$HERE/avr/decode_cycles.c" \
            "$work/DejaVuSans${size}pt.c" -o "$work/prog.elf"
        prog=$(avr-size "$work/prog.elf" | awk 'NR == 2 { print $1 + $2 }')
        cycles=$(timeout 120 simavr -v -v -v "$work/prog.elf" 2>&1 | sed -n 's/^O:\([0-9]*\).*/\1/p')
        printf '%-6s %-36s %9s %9s %12s\n' "${size}px" "$combo" "$font" "$prog" "$cycles"
    done
done
