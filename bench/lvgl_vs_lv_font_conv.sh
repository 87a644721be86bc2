#!/usr/bin/env bash
# Glyphmill's LVGL font beside lv_font_conv's (--format lvgl --no-compress, with and without
# kerning) for the same glyphs: DejaVu Sans, 1 bit a pixel, ASCII at 16 and 72 px and ASCII +
# Polish at 16 px. Both files are compiled with the host gcc against the LVGL 9.2 declarations
# of the tests and measured with size (text + data; 64-bit pointers, so the records are
# larger than on a 32-bit target, alike for both). lv_font_conv (npm) is installed into a cache
# folder when missing (Node.js from apt when that is missing too); the tests never need it.
# Usage: bench/lvgl_vs_lv_font_conv.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CLI="$BUILD/src/cli/glyphmill-cli"
# shellcheck source=bench/lv_font_conv.sh
source "$(dirname "$0")/lv_font_conv.sh"
FONT="$(fc-match -f '%{file}' "DejaVu Sans")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
POLISH='ĄĆĘŁŃÓŚŹŻąćęłńóśźż'
printf '%s' "$POLISH" > "$work/polish.txt"
measure() { # file: text + data of the compiled font
    gcc -c -O2 -DLV_LVGL_H_INCLUDE_SIMPLE -I"$ROOT/tests/data/lvgl/v9.2" "$1" -o "$work/f.o"
    size "$work/f.o" | awk 'NR == 2 { print $1 + $2 }'
}
printf '%-22s %12s %16s %16s\n' "case" "Glyphmill" "lv_font_conv" "lv_font_conv+kern"
for c in "ASCII:16" "ASCII:72" "ASCII+Polish:16"; do
    IFS=: read -r name px <<<"$c"
    ours=(); theirs=()
    if [ "$name" = "ASCII+Polish" ]; then
        ours=(--text-file "$work/polish.txt")
        theirs=(--symbols "$POLISH")
    fi
    "$CLI" font -f "DejaVu Sans" -s "${px}px" --width tighest --range 0x21-0x7E "${ours[@]}" \
        --format lvgl >"$work/ours.c" 2>/dev/null
    "$LV" --font "$FONT" -r 0x20-0x7E "${theirs[@]}" --size "$px" --bpp 1 --format lvgl \
        --no-compress --no-kerning -o "$work/theirs.c" >/dev/null
    "$LV" --font "$FONT" -r 0x20-0x7E "${theirs[@]}" --size "$px" --bpp 1 --format lvgl \
        --no-compress -o "$work/kern.c" >/dev/null
    printf '%-22s %12s %16s %16s\n' "$name $px px" "$(measure "$work/ours.c")" \
        "$(measure "$work/theirs.c")" "$(measure "$work/kern.c")"
done
