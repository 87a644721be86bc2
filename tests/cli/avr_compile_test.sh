#!/usr/bin/env bash
# Compiles generated font modules with the AVR tool chain, as firmware would: text and
# binary mode, both orientations, warnings as errors; then the reference modules.
set -euo pipefail
CLI="$(realpath "$1")"
GOLDEN="${2:+$(realpath "$2")}"
command -v avr-gcc >/dev/null || { echo "avr-gcc is missing (Debian packages gcc-avr avr-libc)"; exit 1; }
{ command -v simavr >/dev/null && [ -f /usr/include/simavr/avr/avr_mcu_section.h ]; } ||
    { echo "simavr is missing (Debian packages simavr libsimavr-dev)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
for orientation in horizontal vertical; do
    for mode in text binary; do
        rm -f ./*.c ./*.h ./*.bin ./*.o
        extra=()
        [ "$mode" = binary ] && extra=(--binary --sd-pointer)
        "$CLI" font -f "DejaVu Sans" -s 12 --range 32-126 -o "$orientation" "${extra[@]}" \
            -d . --date-time "2026-01-01 00:00:00" --flash-size 1 2> warning.txt
        avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c DejaVuSans12pt.c -o font.o
        # The module must carry its arrays (text mode) or at least the record (binary mode).
        avr-nm font.o | grep -q " R DejaVuSans12pt$\| D DejaVuSans12pt$\| T DejaVuSans12pt$"
        # The flash the warning counts is what the compiled module takes.
        if [ "$mode" = text ]; then
            counted=$(sed -n 's/.*takes \([0-9,]*\) bytes of flash.*/\1/p' warning.txt | tr -d ,)
            compiled=$(avr-size font.o | awk 'NR == 2 { print $1 + $2 }')
            [ "$counted" = "$compiled" ] || { echo "flash counted $counted, compiled $compiled"; exit 1; }
        fi
        echo "compiled: $orientation $mode"
    done
done

# The largest object avr-gcc compiles is the limit the writers check against.
printf 'const unsigned char a[32767] __attribute__((__progmem__)) = {1};\n' > limit.c
avr-gcc -mmcu=atmega2560 -Os -c limit.c -o limit.o
printf 'const unsigned char a[32768] __attribute__((__progmem__)) = {1};\n' > limit.c
if avr-gcc -mmcu=atmega2560 -Os -c limit.c -o limit.o 2> limit.txt; then
    echo "avr-gcc compiled an object of 32768 bytes"; exit 1
fi
grep -q "too large" limit.txt
rm -f limit.c limit.o limit.txt
echo "compiled: 32767 bytes in one object, and not one byte more"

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

# Modules indexed by an 8-bit code page, for sets that start with a national letter.
for codes in windows-1250 iso-8859-2 windows-1251 koi8-r; do
    case "$codes" in
        windows-1251 | koi8-r) text='жЖяЯ' ;;
        *) text='ąęłĄ' ;;
    esac
    for orientation in horizontal vertical; do
        rm -f ./*.c ./*.h ./*.o
        for layout in contiguous ranges; do
            "$CLI" font -f "DejaVu Sans" -s 10 -t "$text" --codes "$codes" -o "$orientation" \
                --layout "$layout" -d . --date-time "2026-01-01 00:00:00"
            grep -q "_CODE_PAGE \"$codes\"" vx_fonts.h
            avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c DejaVuSans10pt.c -o font.o
        done
    done
    echo "compiled: a set in $codes, contiguous and ranges"
done

# The ranges layout in Unicode, text and binary mode (a set above U+00FF), and its header
# beside a contiguous font's in one program.
for mode in text binary; do
    rm -f ./*.c ./*.h ./*.o ./*.bin
    extra=()
    [ "$mode" = binary ] && extra=(--binary --sd-pointer)
    "$CLI" font -f "DejaVu Sans" -s 10 -t 'ąęЖ€' --layout ranges "${extra[@]}" -d . \
        --date-time "2026-01-01 00:00:00"
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c DejaVuSans10pt.c -o font.o
    avr-g++ -mmcu=atmega328p -Os -Wall -Werror -x c++ -c DejaVuSans10pt.c -o font_cpp.o
done
echo "compiled: the ranges layout in Unicode, text and binary mode, C and C++"

# The text drawing C, in both layouts and code spaces and both packings, as C99 and C++ with
# every warning.
for combo in "" "--layout ranges" "--codes windows-1250" "--codes koi8-r --layout ranges" \
    "--height tighest" "--height tighest --layout ranges --codes windows-1250" "--coding rle" \
    "--coding rle --height tighest --layout ranges"; do
    for orientation in horizontal vertical; do
        rm -f ./*.c ./*.h ./*.o
        # The coded glyphs are read row by row: horizontal only.
        [[ "$combo" == *rle* && "$orientation" == vertical ]] && continue
        # shellcheck disable=SC2086
        "$CLI" font -f "DejaVu Sans" -s 10 -t 'AZaz' $combo --lookup -o "$orientation" -d . \
            --date-time "2026-01-01 00:00:00"
        avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror -c DejaVuSans10pt.c -o font.o
        avr-g++ -mmcu=atmega328p -Os -Wall -Wextra -Werror -x c++ -c DejaVuSans10pt.c -o font_cpp.o
        # The same files away from AVR: a host and a 32-bit ARM target, no AVR headers.
        gcc -std=c99 -Wall -Wextra -Werror -c DejaVuSans10pt.c -o host.o
        g++ -Wall -Wextra -Werror -x c++ -c DejaVuSans10pt.c -o host_cpp.o
        arm-none-eabi-gcc -mcpu=cortex-m0 -ffreestanding -std=c99 -Os -Wall -Wextra -Werror \
            -c DejaVuSans10pt.c -o arm.o
    done
    echo "compiled: the text drawing C ${combo:-(contiguous, Unicode)} for AVR, host and ARM"
done

# The flash report counts what the firmware links: the module's arrays and, where the module
# brings the text-drawing C, its code and tables (the table in the source per option, checked
# here against avr-size for every option: it cannot drift from the generated C).
checked=0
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
                        rm -f ./*.c ./*.h ./*.o
                        "$CLI" font --verbose -f "DejaVu Sans" "${args[@]}" -d . --date-time D 2> report.txt
                        avr-gcc -mmcu=atmega328p -Os -std=c99 -c DejaVuSans10pt.c -o font.o
                        code=$(avr-size -A font.o | awk '$1 == ".text" { print $2 }')
                        all=$(avr-size font.o | awk 'NR == 2 { print $1 + $2 }')
                        first=$(head -n 1 report.txt)
                        counted=$(echo "$first" | sed -n 's/.*): \([0-9,]*\) bytes: .*/\1/p' | tr -d ,)
                        counted_code=$(echo "$first" | sed -n 's/.*text-drawing C \([0-9,]*\) B.*/\1/p' | tr -d ,)
                        if [ "$counted" != "$all" ] || [ "$counted_code" != "$code" ]; then
                            echo "${args[*]}: counted $counted (code $counted_code), avr-size $all (code $code)"
                            echo "run scripts/measure_decoder_sizes.sh and update src/core/fontconv/decoder_size.cpp"
                            exit 1
                        fi
                        checked=$((checked + 1))
                    done
                done
            done
        done
    done
done
echo "counted: the flash of the text-drawing C in $checked combinations, equal to avr-size"

# A module made with a profile for a 32-bit target (32-bit offsets) compiles there too.
rm -f ./*.c ./*.h ./*.o
printf '[USTAWIENIA]\nUST_16_bit_typ=uint32_t\n' > arm.ini
"$CLI" font -f "DejaVu Sans" -s 10 -t 'AZaz' --profile arm.ini -d . --date-time "2026-01-01 00:00:00" 2>/dev/null
grep -q "uint32_t offset" vx_fonts.h
arm-none-eabi-gcc -mcpu=cortex-m0 -ffreestanding -std=c99 -Os -Wall -Wextra -Werror -c DejaVuSans10pt.c -o arm.o
avr-gcc -mmcu=atmega2560 -Os -Wall -Werror -c DejaVuSans10pt.c -o font.o
rm -f arm.ini
echo "compiled: a module with 32-bit offsets for ARM and AVR"

# A font larger than one avr-gcc object in split arrays, drawn through far reads in a program
# for the ATmega2560 (its parts beyond 64 KiB), plain and run-length coded.
for coding in plain rle; do
    rm -f ./*.c ./*.h ./*.o ./*.elf
    "$CLI" font -f "DejaVu Sans" -s 72px --range 0x21-0x7E --split-arrays --coding "$coding" \
        -d . --date-time "2026-01-01 00:00:00" 2>/dev/null
    cat > main.c <<'C'
#include "vx_fonts.h"
static volatile int sink;
static void setPixel(int x, int y, void* context) { (void)context; sink = x + y; }
int main(void) { return DejaVuSans72px_drawString("Az~", 0, 0, '?', setPixel, 0); }
C
    avr-gcc -mmcu=atmega2560 -std=c99 -Os -Wall -Wextra -Werror main.c DejaVuSans72px.c -o prog.elf
    echo "compiled and linked: split arrays ($coding) for the ATmega2560"
    # 64 KiB of flash without far reads: two parts read near (fewer characters, to fit).
    "$CLI" font -f "DejaVu Sans" -s 72px --range 0x21-0x60 --split-arrays --coding "$coding" \
        -d . --date-time "2026-01-01 00:00:00" 2>/dev/null
    [ "$coding" = rle ] || grep -q "DejaVuSans72pxBitmaps1\[\]" DejaVuSans72px.c
    avr-gcc -mmcu=atmega644p -std=c99 -Os -Wall -Wextra -Werror main.c DejaVuSans72px.c -o prog.elf
    echo "compiled and linked: split arrays ($coding) for the ATmega644P"
done
# Past 64 KiB of flash: the record, the descriptors and the first part stay low, the other
# parts are read far, and the program links for the ATmega2560.
rm -f ./*.c ./*.h ./*.o ./*.elf
"$CLI" font -f "DejaVu Sans" -s 100 --range 0x21-0x60 --split-arrays -d . --date-time D 2>/dev/null
grep -q "DejaVuSans100ptBitmaps4\[\]" DejaVuSans100pt.c
cat > main.c <<'C'
#include "vx_fonts.h"
static volatile int sink;
static void setPixel(int x, int y, void* context) { (void)context; sink = x + y; }
int main(void) { return DejaVuSans100pt_drawString("Az~", 0, 0, '?', setPixel, 0); }
C
avr-gcc -mmcu=atmega2560 -std=c99 -Os -Wall -Wextra -Werror main.c DejaVuSans100pt.c -o prog.elf
[ "$(avr-size prog.elf | awk 'NR == 2 { print $1 }')" -gt 100000 ]
echo "compiled and linked: split arrays past 64 KiB for the ATmega2560"

# Split arrays on a device without far reads at all: a small font links on the ATmega328P.
for coding in plain rle; do
    rm -f ./*.c ./*.h ./*.o ./*.elf
    "$CLI" font -f "DejaVu Sans" -s 16px --range 0x21-0x7E --split-arrays --coding "$coding" \
        -d . --date-time "2026-01-01 00:00:00" 2>/dev/null
    cat > main.c <<'C'
#include "vx_fonts.h"
static volatile int sink;
static void setPixel(int x, int y, void* context) { (void)context; sink = x + y; }
int main(void) { return DejaVuSans16px_drawString("Az~", 0, 0, '?', setPixel, 0); }
C
    avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror main.c DejaVuSans16px.c -o prog.elf
    echo "compiled and linked: split arrays ($coding) for the ATmega328P"
done
rm -f main.c

# Strings built with their font, drawn from program memory, in a program for the ATmega328P.
printf 'HELLO=Zażółć gęślą jaźń\nMENU=Menü?\n' > ui.txt
for codes in unicode windows-1250; do
    rm -f ./*.c ./*.h ./*.o ./*.elf
    "$CLI" font -f "DejaVu Sans" -s 10 --strings ui.txt --strings-out ui_text.h --codes "$codes" \
        --lookup --layout ranges -d . --date-time "2026-01-01 00:00:00" 2>/dev/null
    draw=drawString_P
    [ "$codes" = unicode ] || draw=drawBytes_P # the code page's bytes
    cat > main.c <<C
#include "vx_fonts.h"
#include "ui_text.h"
static volatile int sink;
static void setPixel(int x, int y, void* context) { (void)context; sink = x + y; }
static const char utf8[] PROGMEM = "Zażółć";
int main(void) {
    return DejaVuSans10pt_$draw(HELLO, 0, 0, '?', setPixel, 0) +
           DejaVuSans10pt_$draw(MENU, 0, 20, '?', setPixel, 0) +
           DejaVuSans10pt_drawString_P(utf8, 0, 40, '?', setPixel, 0);
}
C
    avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror main.c DejaVuSans10pt.c -o prog.elf
    echo "compiled and linked: strings in $codes drawn from flash"
done
rm -f ui.txt main.c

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

# The hand-drawn export's text drawing C in its four packings, for AVR with every warning.
"$CLI" sfg --import-font "DejaVu Sans" --size 8 -W 6 -H 11 --from 160 --to 255 --output pl.vxf
for orientation in T2B B2T L2R R2L; do
    rm -f ./*.c ./*.o vx_fonts.h
    "$CLI" sfg pl.vxf -o "$orientation" --lookup --source font.c --header vx_fonts.h
    avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Wextra -Werror -c font.c -o font.o
done
rm -f pl.vxf
echo "compiled: the hand-drawn export's text drawing C, four packings"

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

# Binary mode with the SD pointer: vx_fonts.c compiles with Petit FatFs on and off, and the
# module compiles as C++ too (FontNames is const all the way to the record's pointer). A
# face whose 8.3 name must be shortened gets a name that fits FontNames' 13 bytes.
mkdir -p petit/fonts
(
    cd petit/fonts
    "$CLI" font --verbose -f "DejaVu Sans" -s 120 -t "AB" --binary --sd-pointer --style bolditalic -d . \
        --date-time "2026-01-01 00:00:00" 2> note.txt
    grep -q "8.3" note.txt
    for fat in 0 1; do
        printf '#define USE_PETIT_FAT %d\n' "$fat" > ../VX_SSD1963.h
        avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c vx_fonts.c -o vx_fonts.o
        avr-g++ -mmcu=atmega328p -Os -Wall -Werror -x c++ -c vx_fonts.c -o vx_fonts_cpp.o
    done
    for c in DejaVuSans120pt_bolditalic.c; do
        avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c "$c" -o font.o
        avr-g++ -mmcu=atmega328p -Os -Wall -Werror -x c++ -c "$c" -o font_cpp.o
    done
    echo "compiled: binary companion with USE_PETIT_FAT 0 and 1, C and C++"
)

# Two fonts in one program, from each generator: one C file includes four headers.
mkdir -p two/a two/b two/c two/d
"$CLI" font -f "DejaVu Sans" -s 10 -t "AB" -d two/a --date-time "2026-01-01 00:00:00"
"$CLI" font -f "DejaVu Sans Mono" -s 12 -t "CD" -o vertical -d two/b \
    --date-time "2026-01-01 00:00:00"
"$CLI" sfg --import-font "DejaVu Sans" --size 8 -W 6 -H 11 --from 48 --to 57 --name First \
    --output two/first.vxf
"$CLI" sfg --import-font "DejaVu Sans" --size 8 -W 6 -H 11 --from 65 --to 70 --name Second \
    --output two/second.vxf
"$CLI" sfg two/first.vxf --source two/c/first.c --header two/c/vx_fonts.h
"$CLI" sfg two/second.vxf --source two/d/second.c --header two/d/vx_fonts.h
cat > two/main.c <<'C'
#include "a/vx_fonts.h"
#include "b/vx_fonts.h"
#include "c/vx_fonts.h"
#include "d/vx_fonts.h"
const FONT_INFO *const fonts[] = {&DejaVuSans10pt, &DejaVuSansMono12pt, &First6x11, &Second6x11};
int main(void) { return fonts[0]->heightPixels + fonts[3]->heightPixels; }
C
avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c two/main.c -o two/main.o
for c in two/a/*.c two/b/*.c two/c/*.c two/d/*.c; do
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -I "$(dirname "$c")" -c "$c" -o "$c.o"
done
avr-gcc -mmcu=atmega328p -Os two/main.o two/a/*.o two/b/*.o two/c/*.o two/d/*.o -o two/prog.elf
echo "compiled and linked: two fonts from each generator in one program"

# Each header compiles on its own, first thing in a file.
for h in two/a/vx_fonts.h two/c/vx_fonts.h; do
    printf '#include "%s"\n' "$(realpath "$h")" > alone.c
    avr-gcc -mmcu=atmega328p -Os -Wall -Werror -c alone.c -o alone.o
done
"$CLI" sfg two/first.vxf --no-avr --header two/host_vx_fonts.h
printf '#include "%s"\n' "$(realpath two/host_vx_fonts.h)" > alone.c
gcc -Wall -Werror -c alone.c -o alone.o
echo "compiled: each header on its own"

# A compressed picture table and its own decoder (mono --rle --decoder), run on an ATmega328P
# under simavr: the bytes it hands out are the packed picture's (count and checksum against
# the uncompressed binary file's), with and without the size header, runs past 255 bytes.
hex=""
for i in $(seq 0 599); do
    if [ $((i % 97)) -lt 3 ]; then hex+="0x5A,"; else hex+="0x00,"; fi
done
printf '%s' "$hex" | "$CLI" hex -W 600 -H 8 --vertical - rle_in.bmp
cat > rle_main.c <<'C'
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/sleep.h>
#include "avr_mcu_section.h"
AVR_MCU(16000000, "atmega328p");
AVR_MCU_SIMAVR_CONSOLE(&GPIOR0);
#include "rle_pic.c"
static uint16_t count, sum;
static void put(uint8_t b, void* context) { (void)context; sum = (uint16_t)(sum * 31u + b); ++count; }
static void putc_(char c) { GPIOR0 = c; }
static void putu(uint16_t v) { char b[6]; int n = 0; do { b[n++] = '0' + v % 10; v /= 10; } while (v); while (n) putc_(b[--n]); }
int main(void) {
    uint16_t given = logo_unpack(put, 0);
    putu(given); putc_(' '); putu(count); putc_(' '); putu(sum); putc_('\r'); putc_('\n');
    cli(); sleep_mode();
    return 0;
}
C
for header in "" --no-header; do
    # shellcheck disable=SC2086
    "$CLI" mono --rle --decoder -n logo $header rle_in.bmp rle_pic.c
    # shellcheck disable=SC2086
    "$CLI" mono --format bin $header rle_in.bmp rle_packed.bin
    expected=$(od -An -v -tu1 rle_packed.bin | awk '{ for (i = 1; i <= NF; ++i) { s = (s * 31 + $i) % 65536; ++n } }
        END { print n " " n " " s }')
    avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Werror -I /usr/include/simavr/avr -I . rle_main.c -o rle.elf
    got=$(timeout 120 simavr -v -v -v rle.elf 2>&1 | sed -n 's/^O:\([0-9 ]*\).*/\1/p' | head -1)
    [ "$got" = "$expected" ] || { echo "the AVR unpacked '$got', expected '$expected' ($header)"; exit 1; }
    echo "ran on an ATmega328P: the RLE decoder gives the packed picture back ${header:-with the header}"
done

# The libraries' bitmaps compile for the AVR as their sketches include them.
"$CLI" mono --format gfx -n logo rle_in.bmp gfx_logo.h
"$CLI" mono -n logo rle_in.bmp xbm_logo.xbm
"$CLI" rgb --format gfx-rgb565 -n photo rle_in.bmp gfx_photo.h
printf '#include "gfx_logo.h"\n#include "xbm_logo.xbm"\n#include "gfx_photo.h"\nint main(void) { return pgm_read_byte(&logo[1]) + logo_bits[0] + logo_WIDTH + logo_width + pgm_read_word(&photo[2]); }\n' > lib_main.c
avr-gcc -mmcu=atmega328p -std=c99 -Os -Wall -Werror -I . lib_main.c -o lib.elf
echo "compiled: the GFX, XBM and RGB565 word bitmaps in one AVR program"
# A word array past avr-gcc's largest object stops an AVR build with its reason.
"$CLI" rgb --format rgb565-words -n big --resize 200x100 --fit stretch rle_in.bmp big.h
printf '#include "big.h"\nint main(void) { return 0; }\n' > big_main.c
if avr-gcc -mmcu=atmega328p -std=c99 -Os -c big_main.c -o big.o 2> big.txt; then
    echo "an AVR build took a word array past avr-gcc's largest object"; exit 1
fi
grep -q "a picture for a 32-bit target" big.txt
echo "refused on the AVR: a word array past avr-gcc's largest object"
