#!/usr/bin/env bash
# Checks that a translation is complete and current: lupdate is run over the windows'
# sources into a copy of the .ts file, which then must hold no unfinished entry (a text
# added to the windows or changed there without its translation) and no vanished or
# obsolete one (a translation of a text the windows no longer have).
# Usage: check_translations.sh LUPDATE GENERATE_PROJECT_SCRIPT PROJECT_CMAKE TS_FILE
set -euo pipefail
lupdate=$1 generate=$2 project_cmake=$3 ts=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
cmake -DIN_FILE="$project_cmake" -DOUT_FILE="$work/project.json" -P "$generate"
"$lupdate" -project "$work/project.json" -locations none -ts "$work/check.ts" >"$work/lupdate.log" 2>&1 ||
    { cat "$work/lupdate.log"; exit 1; }
if grep -q 'type="\(unfinished\|vanished\|obsolete\)"' "$work/check.ts"; then
    echo "$(basename "$ts") is not complete or not current; the entries:" >&2
    grep -B2 'type="\(unfinished\|vanished\|obsolete\)"' "$work/check.ts" | grep '<source>' >&2 || true
    echo "Run 'cmake --build BUILD --target update_translations' and translate them." >&2
    exit 1
fi
echo "$(basename "$ts"): $(grep -c '<message' "$work/check.ts") entries, all translated and current"
