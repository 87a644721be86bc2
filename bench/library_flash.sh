#!/usr/bin/env bash
# The flash a font takes in each format Glyphmill writes, for the same glyphs (DejaVu Sans,
# "Tighest" widths): ASCII at 16, 48, 72 and 120 px, ASCII + Polish at 16 px, and
# U+0020..U+024F at 48 px. The module's
# figures are its generator's flash report on an AVR (contiguous, and the ranges layout); the
# Adafruit GFX font's are its bits + 7-byte records + the 9-byte font record (its own comment,
# checked against avr-size of the compiled file); the LVGL font's its own figure for a 32-bit
# target (bits, descriptors, maps, records); the u8g2 font's its byte string (- where a glyph
# passes u8g2's 255-byte record); BDF is an exchange format: its file size.
# Usage: bench/library_flash.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/gfxfont.h" <<'H'
#include <stdint.h>
#include <avr/pgmspace.h>
typedef struct { uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset, yOffset; } GFXglyph;
typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first, last; uint8_t yAdvance; } GFXfont;
H
printf 'ĄĆĘŁŃÓŚŹŻąćęłńóśźż' > "$work/polish.txt"
printf '%-24s %10s %10s %10s %12s %10s %10s %10s\n' "glyphs" "module" "module rng" "GFXfont" "GFX avr-size" "LVGL" "u8g2" "BDF file"
for spec in "0x21-0x7E:16" "0x21-0x7E:48" "0x21-0x7E:72" "0x21-0x7E:120" "0x21-0x7E+pl:16" "0x21-0x24F:48"; do
    range=${spec%%:*}
    px=${spec#*:}
    extra=()
    if [[ "$range" == *+pl ]]; then
        range=${range%+pl}
        extra=(--text-file "$work/polish.txt" --codes windows-1250)
    fi
    common=(font --verbose -f "DejaVu Sans" -s "${px}px" --width tighest --range "$range" "${extra[@]}" --date-time D)
    # A module past avr-gcc's largest object is written in parts (--split-arrays).
    flash() {
        local report
        report=$("$CLI" "${common[@]}" "$@" 2>&1 >/dev/null || true)
        if ! grep -q "flash on AVR" <<<"$report"; then
            report=$("$CLI" "${common[@]}" "$@" --split-arrays 2>&1 >/dev/null || true)
        fi
        sed -n 's/.*flash on AVR (\([^)]*\)): \([0-9,]*\) bytes.*/\2/p' <<<"$report"
    }
    module=$(flash)
    ranges=$(flash --layout ranges)
    wide=()
    [[ "$range" == *24F ]] && wide=(--gfx-wide-range)
    "$CLI" "${common[@]}" --format gfxfont "${wide[@]}" >"$work/font.h" 2>/dev/null
    gfx=$(sed -n 's|^// Flash: \([0-9,]*\) bytes.*|\1|p' "$work/font.h")
    printf '#include "gfxfont.h"\n#include "font.h"\nconst void* use(void) { return &DejaVuSans%spt; }\n' "$px" >"$work/use.c"
    size="-"
    if command -v avr-gcc >/dev/null && avr-gcc -mmcu=atmega328p -Os -c -I"$work" "$work/use.c" -o "$work/use.o" 2>/dev/null; then
        size=$(avr-size "$work/use.o" | awk 'NR == 2 { print $1 + $2 }')
    fi
    lvgl=$("$CLI" "${common[@]}" --format lvgl 2>/dev/null | sed -n 's|^ \* Flash: about \([0-9,]*\) bytes.*|\1|p')
    u8g2=$("$CLI" "${common[@]}" --format u8g2 2>/dev/null | sed -n 's|^const uint8_t [A-Za-z0-9_]*\[\([0-9]*\)\].*|\1|p' || true)
    bdf=$("$CLI" "${common[@]}" --format bdf 2>/dev/null | wc -c)
    label="$range at $px px"
    [ ${#extra[@]} -gt 0 ] && label="$range+PL at $px px"
    printf '%-24s %10s %10s %10s %12s %10s %10s %10s\n' "$label" "$module" "$ranges" "$gfx" "$size" "$lvgl" "${u8g2:--}" "$bdf"
done
