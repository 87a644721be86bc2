#!/usr/bin/env bash
# Installs the build into a scratch root, validates the desktop files, builds the .deb,
# unpacks it and runs the programs from the unpacked files.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
source="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$source/packaging/org.glyphmill.Glyphmill.desktop"
appstreamcli validate --no-net "$build/packaging/org.glyphmill.Glyphmill.metainfo.xml"

# cmake --install with a prefix and DESTDIR.
DESTDIR="$work/root" cmake --install "$build" --prefix /opt/glyphmill > /dev/null
root="$work/root/opt/glyphmill"
for f in bin/glyphmill bin/glyphmill-cli lib/glyphmill/glyphmill-cli-pictures.so \
    share/applications/org.glyphmill.Glyphmill.desktop \
    share/mime/packages/org.glyphmill.Glyphmill.xml \
    share/metainfo/org.glyphmill.Glyphmill.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.glyphmill.Glyphmill.svg \
    share/icons/hicolor/48x48/apps/org.glyphmill.Glyphmill.png \
    share/icons/hicolor/256x256/apps/org.glyphmill.Glyphmill.png \
    share/man/man1/glyphmill.1 share/man/man1/glyphmill-cli.1 \
    share/bash-completion/completions/glyphmill-cli; do
    [ -f "$root/$f" ] || { echo "missing after install: $f"; exit 1; }
done
echo "installed: every file in place"

# The manual pages say what --help says.
man -l "$root/share/man/man1/glyphmill-cli.1" 2>/dev/null | grep -q -- "--max-size MB" \
    || { echo "glyphmill-cli.1 lacks the options of 'font --help'"; exit 1; }
# The completion is valid bash and offers the options of the tables.
bash -n "$root/share/bash-completion/completions/glyphmill-cli"
grep -q -- "--dither" "$root/share/bash-completion/completions/glyphmill-cli"

# A conversion from the installed files (the picture module found beside the program).
run_conversion() {
    local bin="$1"
    cd "$work"
    printf '0x81,0x42,0x24,0x18,0x18,0x24,0x42,0x81' | "$bin/glyphmill-cli" hex - x.bmp -W 8 -H 8
    "$bin/glyphmill-cli" mono x.bmp x.c --name cross
    grep -q "const uint8_t cross\[\] PROGMEM" x.c
    rm -f x.bmp x.c
}
run_conversion "$root/bin"
echo "installed: conversion ran"

# The .deb: dependencies from the shared libraries, installable files, programs that run.
(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/deb/*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libqt6widgets6 libfreetype6 libfontconfig1 libqscintilla2-qt6; do
    echo "$depends" | grep -q "$lib" || { echo "the package does not depend on $lib"; exit 1; }
done
dpkg-deb -x "$deb" "$work/unpacked"
"$work/unpacked/usr/bin/glyphmill-cli" --help > /dev/null
run_conversion "$work/unpacked/usr/bin"
"$work/unpacked/usr/bin/glyphmill" --version
echo "deb: unpacked programs run"
