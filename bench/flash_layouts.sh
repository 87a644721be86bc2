#!/usr/bin/env bash
# The flash a font module takes on an AVR in each layout and code space: ASCII with the 18
# Polish letters and ASCII with the Russian alphabet, DejaVu Sans at 16 px, 1 bit a pixel,
# "Tighest" widths. Each module is compiled with avr-gcc -Os and measured with avr-size
# (text + data), beside the total the generator's own flash report gives. The run-length
# coded layout brings its decoder (drawString), whose code avr-size counts too.
# Usage: bench/flash_layouts.sh BUILD_DIR
set -euo pipefail
BUILD="$(realpath "${1:-build/test}")"
CLI="$BUILD/src/cli/glyphmill-cli"
command -v avr-gcc >/dev/null || { echo "avr-gcc is missing (Debian packages gcc-avr avr-libc)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ĄĆĘŁŃÓŚŹŻąćęłńóśźż' > "$work/polish.txt"
printf 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё' > "$work/russian.txt"
printf '%-22s %-28s %9s %9s %9s\n' "set" "layout, codes" "table B" "avr-size" "report"
for set in polish:windows-1250 russian:windows-1251; do
    name=${set%%:*}
    page=${set#*:}
    for codes in unicode "$page"; do
        for layout in contiguous ranges "contiguous cropped" "ranges cropped" "ranges cropped rle"; do
            out="$work/$name-$codes-${layout// /-}"
            mkdir -p "$out"
            height=fixed
            coding=plain
            [[ "$layout" == *cropped* ]] && height=tighest
            [[ "$layout" == *rle ]] && coding=rle
            report=$("$CLI" font --verbose -f "DejaVu Sans" -s 16px --width tighest --range 0x21-0x7E \
                --text-file "$work/$name.txt" --codes "$codes" --layout "${layout%% *}" \
                --height "$height" --coding "$coding" --date-time D -d "$out" 2>&1 >/dev/null | grep "flash on AVR")
            avr-gcc -mmcu=atmega328p -Os -c "$out/DejaVuSans16pt.c" -o "$out/font.o"
            size=$(avr-size "$out/font.o" | awk 'NR == 2 { print $1 + $2 }')
            table=$(sed -n 's/.*table \([0-9,]*\) B.*/\1/p' <<<"$report" | tr -d ,)
            total=$(sed -n 's/.*): \([0-9,]*\) bytes.*/\1/p' <<<"$report" | tr -d ,)
            printf '%-22s %-28s %9s %9s %9s\n' "ASCII + $name" "$layout, $codes" "$table" \
                "$size" "$total"
        done
    done
done
