#!/usr/bin/env bash
# Compiles generated font modules with the AVR tool chain, as firmware would: text and
# binary mode, both orientations, warnings as errors; then the reference modules.
set -euo pipefail
CLI="$(realpath "$1")"
GOLDEN="${2:+$(realpath "$2")}"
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

# Sets whose first character needs care in a C literal, or lies above the printable ASCII
# characters (a byte of Windows-1250 then), in both orientations and modes.
i=0
for start in "'" '\\' '"' $'\u00a0' 'Ą' 'ą' 'ł'; do
    i=$((i + 1))
    printf '%sABC' "$start" > chars.txt
    for orientation in horizontal vertical; do
        for mode in text binary; do
            rm -f ./*.c ./*.h ./*.bin ./*.o
            extra=()
            [ "$mode" = binary ] && extra=(--binary --sd-pointer)
            "$CLI" font -f "DejaVu Sans" -s 10 --text-file chars.txt -o "$orientation" \
                "${extra[@]}" -d . --date-time "2026-01-01 00:00:00"
            avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c DejaVuSans10pt.c -o font.o
        done
    done
    echo "compiled: set $i starting with $(head -c 4 chars.txt | od -An -c | tr -s ' ')"
done
rm -f chars.txt

# The reference modules kept under tests compile as they stand.
if [ -n "$GOLDEN" ]; then
    for dir in "$GOLDEN"/*/; do
        for c in "$dir"*.c; do
            # vx_fonts.c belongs to the display driver's project (it includes its header).
            [ "$(basename "$c")" = vx_fonts.c ] && continue
            avr-gcc -mmcu=atmega328p -Os -Wall -Werror -I "$dir" -c "$c" -o golden.o
            echo "compiled: reference $(basename "$dir")/$(basename "$c")"
        done
    done
fi

# Hand-drawn fonts whose range starts at characters a C literal must escape, or at a code
# above the printable ones: the Larchleaf source and the single file compile for AVR (and,
# without the AVR includes, with the host compiler).
for first in 39 92 32 160; do
    rm -f ./*.c ./*.h ./*.o ./*.vxf
    "$CLI" sfg --import-font "DejaVu Sans" --size 8 -W 6 -H 11 --from "$first" \
        --to $((first + 20)) --output font.vxf
    "$CLI" sfg font.vxf --source font.c --header vx_fonts.h --single single.c
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c font.c -o font.o
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c single.c -o single.o
    "$CLI" sfg font.vxf --no-avr --source host.c --header vx_fonts.h --single host_single.c
    gcc -Wall -Werror -c host.c -o host.o
    gcc -Wall -Werror -c host_single.c -o host_single.o
    echo "compiled: hand-drawn font from code $first"
done

# Names as users type them become C identifiers that compile: picture tables (-n) and
# hand-drawn fonts (--name) with blanks, dashes, national letters, a leading digit or a
# keyword.
printf 'P1\n3 2\n1 0 1\n0 1 0\n' > pic.pbm
for name in '2nd logo-ą' 'int' 'my logo'; do
    rm -f ./*.c ./*.o
    "$CLI" mono pic.pbm table.c -n "$name"
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c table.c -o table.o
    "$CLI" mono pic.pbm rle.c -n "$name" --rle
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c rle.c -o rle.o
    "$CLI" sfg --import-font "DejaVu Sans" --size 8 -W 6 -H 11 --from 48 --to 57 \
        --name "$name" --output named.vxf 2>/dev/null || {
        # A name the font file cannot hold is refused; the rest must still compile.
        continue
    }
    "$CLI" sfg named.vxf --source font.c --header vx_fonts.h --single single.c
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c font.c -o font.o
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c single.c -o single.o
    echo "compiled: tables and a hand-drawn font named '$name'"
done

# The RGB C text ("generuj tylko plik nagłówkowy *.h"), default and chosen names, with and
# without the picture header.
for name in '' 'splash screen'; do
    for header in '' '--no-header'; do
        args=(rgb pic.pbm rgb.h --header-only -f 565)
        [ -n "$name" ] && args+=(-n "$name")
        [ -n "$header" ] && args+=("$header")
        "$CLI" "${args[@]}"
        printf '#include "rgb.h"\n' > rgb.c
        avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c rgb.c -o rgb.o
        echo "compiled: RGB C text named '${name:-empty}' ${header}"
    done
done
