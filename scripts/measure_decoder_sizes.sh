#!/usr/bin/env bash
# Measures the code of the text-drawing C each module option brings (avr-gcc -Os, the .text
# of the compiled module; its arrays are in .progmem.data) and prints the table kept in
# src/core/fontconv/decoder_size.cpp. Run it when the generated C or the tool chain changes;
# tests/cli/avr_compile_test.sh fails while the table and the compiler disagree.
# Usage: scripts/measure_decoder_sizes.sh build/test/src/cli/glyphmill-cli
set -euo pipefail
CLI="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
text_of() { # text_of MCU FILE.c
    avr-gcc -mmcu="$1" -Os -std=c99 -c "$2" -o m.o
    avr-size -A m.o | awk '$1 == ".text" { print $2 }'
}
module() { # module ARGS... -> the .c file's name
    rm -f ./*.c ./*.h
    "$CLI" font -f "DejaVu Sans" "$@" -d . --date-time D 2>/dev/null
    ls ./*.c
}
for packing in horizontal vertical t2b; do
    for ranged in 0 1; do
        for cropped in 0 1; do
            for coded in 0 1; do
                [ "$coded" = 1 ] && [ "$packing" != horizontal ] && continue
                for page in 0 1; do
                    for split in 0 1; do
                        args=(-s 10 -t AZaz --lookup -o "$packing")
                        [ "$ranged" = 1 ] && args+=(--layout ranges)
                        [ "$cropped" = 1 ] && args+=(--height tighest)
                        [ "$coded" = 1 ] && args+=(--coding rle)
                        [ "$page" = 1 ] && args+=(--codes windows-1250)
                        [ "$split" = 1 ] && args+=(--split-arrays)
                        c=$(module "${args[@]}")
                        near=$(text_of atmega328p "$c")
                        far=0
                        [ "$split" = 1 ] && far=$(text_of atmega2560 "$c")
                        p=0
                        [ "$packing" = vertical ] && p=1
                        [ "$packing" = t2b ] && p=2
                        echo "    {{$p, $ranged, $cropped, $coded, $page, $split}, $near, $far},"
                    done
                done
            done
        done
    done
done
# A part more: the far address of each part is one case more.
one=$(module -s 10 -t AZaz --split-arrays)
n1=$(text_of atmega328p "$one"); f1=$(text_of atmega2560 "$one")
two=$(module -s 72px --range 0x21-0x60 --split-arrays)
grep -q "Bitmaps1\[\]" "$two"
n2=$(text_of atmega328p "$two"); f2=$(text_of atmega2560 "$two")
echo "// a part more: near $((n2 - n1)), far $((f2 - f1))"
