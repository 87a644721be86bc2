#!/usr/bin/env bash
# Writes the reference font modules again with the given glyphmill-cli. Run it only when a
# change of the generated text is intended, and read the diff before committing it.
set -euo pipefail
CLI="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
for orientation in horizontal vertical; do
    for mode in text binary; do
        dir="$here/${mode}_${orientation}"
        rm -rf "$dir"
        mkdir -p "$dir"
        extra=()
        [ "$mode" = binary ] && extra=(--binary --sd-pointer)
        "$CLI" font -f "DejaVu Sans" -s 12 --text-file "$here/chars.txt" -o "$orientation" \
            "${extra[@]}" -d "$dir" --date-time "2026-01-01 00:00:00"
    done
done
