#!/usr/bin/env bash
# Glyphmill's font flash beside lv_font_conv's for the same glyphs: DejaVu Sans at the given
# pixel sizes, 1 bit a pixel. lv_font_conv (npm) is installed by this script into a cache
# folder when missing (Node.js from apt when that is missing too); the tests never need it.
# Ours: the flash report of the module (equal to avr-size of its arrays) for the plain layout
# (with a 32-bit target's wide fields, so that the large cases are not refused) and for the
# smallest combination (ranges, cropped, run-length coded, split); lv_font_conv's: the size of its binary font (its
# tables and bitmaps, compressed where it chooses to). Not decoded back: a first look.
# Usage: bench/peer_flash.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
# shellcheck source=bench/lv_font_conv.sh
source "$(dirname "$0")/lv_font_conv.sh"
FONT="$(fc-match -f '%{file}' "DejaVu Sans")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ĄĆĘŁŃÓŚŹŻąćęłńóśźż' > "$work/polish.txt"
report() { # options...: the total of the flash report
    "$CLI" font --verbose -f "DejaVu Sans" --width tighest --date-time D "$@" 2>&1 >/dev/null |
        sed -n 's/.*flash on AVR ([^)]*): \([0-9,]*\) bytes.*/\1/p' | tr -d ,
}
printf '%-26s %12s %12s %14s\n' "case" "plain 32b B" "smallest B" "lv_font_conv B"
for c in "ASCII:16:0x21-0x7E" "ASCII:72:0x21-0x7E" "ASCII+Polish:16:0x21-0x7E" \
    "ASCII:120:0x21-0x7E" "0xA0-0x24F:48:0xA0-0x24F"; do
    IFS=: read -r name size range <<<"$c"
    extra=()
    lvExtra=()
    if [ "$name" = "ASCII+Polish" ]; then
        extra=(--text-file "$work/polish.txt")
        lvExtra=(--symbols "$(cat "$work/polish.txt")")
    fi
    default=$(report -s "${size}px" --range "$range" "${extra[@]}" --max-size 4096 \
        --profile "$(dirname "$0")/profiles/wide_target.ini" || true)
    smallest=$(report -s "${size}px" --range "$range" "${extra[@]}" --layout ranges \
        --height tighest --coding rle --split-arrays)
    "$LV" --font "$FONT" -r "$range" "${lvExtra[@]}" --size "$size" --bpp 1 --format bin \
        -o "$work/lv.bin" >/dev/null
    printf '%-26s %12s %12s %14s\n' "$name ${size} px" "${default:-?}" "$smallest" \
        "$(stat -c %s "$work/lv.bin")"
done
