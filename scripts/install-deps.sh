#!/usr/bin/env bash
# Installs the Debian 12 packages Glyphmill needs to build, test and run, if any are
# missing (without recommended extras).
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqscintilla2-qt6-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
    libfreetype-dev libfontconfig-dev libspng-dev libjpeg62-turbo-dev libdeflate-dev
    libtomlplusplus-dev libxxhash-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation2
    xvfb xauth openbox weston qt6-wayland dbus
    gcc-avr avr-libc gcc-arm-none-eabi simavr libsimavr-dev
    xfonts-utils pcf2bdf xfonts-base
    desktop-file-utils appstream dpkg-dev file man-db lintian zsh fish
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
