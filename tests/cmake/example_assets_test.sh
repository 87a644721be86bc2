#!/usr/bin/env bash
# The AVR example of examples/avr-assets built against this build tree's Glyphmill package, as
# a firmware project would: configured with the AVR toolchain file (packages searched in the
# AVR root only), its assets converted by custom commands, linked for the ATmega328P; then
# rebuilt incrementally.
set -euo pipefail
BUILD="$(realpath "$1")"
EXAMPLE="$(realpath "$2")"
for tool in avr-gcc ninja; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (install-deps.sh installs it)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$EXAMPLE" "$work/src"
rm -rf "$work/src/generated"

check_built() { # folder: the firmware links and carries both fonts, the splash and the icon
    test -f "$1/clock.elf"
    for symbol in clock_digits clock_small splash icon; do
        avr-nm "$1/clock.elf" | grep -q " $symbol$"
    done
}

# Found through Glyphmill_DIR.
cmake -S "$work/src" -B "$work/a" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/src/avr-gcc.cmake" \
    -DGlyphmill_DIR="$BUILD" > "$work/configure.log"
ninja -C "$work/a" > "$work/first.log"
grep -q "Glyphmill asset clock_digits" "$work/first.log"
grep -q "Glyphmill asset splash" "$work/first.log"
check_built "$work/a"
ninja -C "$work/a" | grep -q "no work to do"

# A changed picture converts its asset alone, and the firmware is linked again.
printf '\x00\x00\x00' | dd of="$work/src/art/splash.bmp" bs=1 seek=201 conv=notrunc status=none
ninja -C "$work/a" > "$work/picture.log"
grep -q "Glyphmill asset splash" "$work/picture.log"
! grep -q "Glyphmill asset clock_digits" "$work/picture.log"
grep -q "Linking C executable clock.elf" "$work/picture.log"

# An edited project file reconfigures; the changed asset is converted again, the other not.
sed -i 's/text = "0123456789:"/text = "0123456789: "/' "$work/src/glyphmill.toml"
# (the symbols stay the asset's: main.c is not edited)
ninja -C "$work/a" > "$work/project.log"
grep -q "Glyphmill asset clock_digits" "$work/project.log"
! grep -q "Glyphmill asset splash" "$work/project.log"
check_built "$work/a"
ninja -C "$work/a" | grep -q "no work to do"

# A mistake in the project file stops the configuration, naming its line.
cp "$work/src/glyphmill.toml" "$work/good.toml"
printf '\n[mono.logo]\ninput = "art/missing.bmp"\n' >> "$work/src/glyphmill.toml"
if ninja -C "$work/a" > "$work/bad.log" 2>&1; then echo "a missing input configured"; exit 1; fi
grep -q "glyphmill.toml:26: asset logo: the input file" "$work/bad.log" # (CMake wraps the rest)
cp "$work/good.toml" "$work/src/glyphmill.toml"

# Found through find_package(... NO_CMAKE_FIND_ROOT_PATH) and the host's prefix path.
cmake -S "$work/src" -B "$work/b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/src/avr-gcc.cmake" \
    -DCMAKE_PREFIX_PATH="$BUILD" > "$work/configure-b.log"
ninja -C "$work/b" > /dev/null
check_built "$work/b"
# The same inputs give the same bytes in either build folder.
cmp "$work/a/glyphmill/splash.c" "$work/b/glyphmill/splash.c"
cmp "$work/a/glyphmill/clock_digits.c" "$work/b/glyphmill/clock_digits.c"
echo "example built and rebuilt"
