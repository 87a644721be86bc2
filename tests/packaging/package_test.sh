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
    share/man/man1/glyphmill.1.gz share/man/man1/glyphmill-cli.1.gz share/man/man5/glyphmill-project.5.gz \
    share/bash-completion/completions/glyphmill-cli share/zsh/vendor-completions/_glyphmill-cli \
    share/fish/vendor_completions.d/glyphmill-cli.fish lib/cmake/Glyphmill/GlyphmillConfig.cmake \
    share/doc/glyphmill/copyright share/doc/glyphmill/changelog.gz share/doc/glyphmill/README.md \
    share/doc/glyphmill-cli/copyright share/doc/glyphmill-cli/changelog.gz share/doc/glyphmill-cli/README.md \
    share/doc/glyphmill-cli/examples/avr-assets/glyphmill.toml \
    share/doc/glyphmill-cli/examples/avr-assets/CMakeLists.txt; do
    [ -f "$root/$f" ] || { echo "missing after install: $f"; exit 1; }
done
echo "installed: every file in place"

# The manual pages say what --help says, with the hand-written sections after it, and the
# project file has a page of its own.
cli_page="$(man -l "$root/share/man/man1/glyphmill-cli.1.gz" 2>/dev/null)"
for text in "--max-size MB" EXAMPLES ENVIRONMENT SOURCE_DATE_EPOCH FILES "SEE ALSO" "glyphmill-project(5)"; do
    grep -q -- "$text" <<< "$cli_page" || { echo "glyphmill-cli.1 lacks $text"; exit 1; }
done
man -l "$root/share/man/man5/glyphmill-project.5.gz" 2>/dev/null | grep -q "allow-outside = true" \
    || { echo "glyphmill-project.5 lacks the paths' section"; exit 1; }
for page in "$root"/share/man/man*/*.gz; do
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
[ ! -e "$root/share/doc/glyphmill-cli/examples/avr-assets/generated" ]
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

# The .debs, both from one cpack: the command line alone and the window beside it;
# dependencies from the shared libraries, lintian without errors, programs that run.
(cd "$build" && cpack -G DEB -B "$work/deb" > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
cli_deb="$(ls "$work"/deb/glyphmill-cli_*.deb)"
gui_deb="$(ls "$work"/deb/glyphmill_*.deb)"
gui_depends="$(dpkg-deb -f "$gui_deb" Depends)"
cli_depends="$(dpkg-deb -f "$cli_deb" Depends)"
echo "glyphmill Depends: $gui_depends"
echo "glyphmill-cli Depends: $cli_depends"
for lib in libqt6widgets6 libfreetype6 libfontconfig1 libqscintilla2-qt6 glyphmill-cli; do
    echo "$gui_depends" | grep -q "$lib" || { echo "glyphmill does not depend on $lib"; exit 1; }
done
for lib in libfreetype6 libfontconfig1; do
    echo "$cli_depends" | grep -q "$lib" || { echo "glyphmill-cli does not depend on $lib"; exit 1; }
done
for lib in libqt6widgets6 libqscintilla2-qt6; do
    if echo "$cli_depends" | grep -q "$lib"; then echo "glyphmill-cli depends on $lib"; exit 1; fi
done
if dpkg-deb -c "$cli_deb" | grep -q "usr/bin/glyphmill$"; then echo "glyphmill-cli holds the window"; exit 1; fi
for deb in "$cli_deb" "$gui_deb"; do
    # Errors fail the test; warnings are shown.
    lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
    cat "$work/lintian.log"
    if grep -q "^E: " "$work/lintian.log"; then echo "lintian: errors in $(basename "$deb")"; exit 1; fi
done
echo "deb: lintian finds no error"
dpkg-deb -x "$cli_deb" "$work/unpacked"
"$work/unpacked/usr/bin/glyphmill-cli" --help > /dev/null
run_conversion "$work/unpacked/usr/bin"
dpkg-deb -x "$gui_deb" "$work/unpacked"
"$work/unpacked/usr/bin/glyphmill" --version
echo "deb: unpacked programs run"
