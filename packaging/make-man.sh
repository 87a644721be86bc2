#!/usr/bin/env bash
# Writes a manual page from a program's --help text, so the two cannot drift apart.
# Usage: make-man.sh PROGRAM NAME SUMMARY VERSION OUTPUT [COMMAND ...]
# Each COMMAND adds a section with "PROGRAM COMMAND --help"; MAN_EXTRA names a roff file of
# hand-written sections (EXAMPLES, FILES, ...) put after them.
set -euo pipefail
program="$1" name="$2" summary="$3" version="$4" output="$5"
shift 5
escape() { sed -e 's/\\/\\e/g' -e 's/^\./\\\&./' -e "s/^'/\\\\\&'/"; }
{
    printf '.TH %s 1 "" "Glyphmill %s" "User Commands"\n' "$(echo "$name" | tr '[:lower:]' '[:upper:]')" "$version"
    printf '.SH NAME\n%s \\- %s\n' "$name" "$summary"
    printf '.SH DESCRIPTION\n.nf\n'
    "$program" --help | escape
    printf '.fi\n'
    for command in "$@"; do
        printf '.SH "%s %s"\n.nf\n' "$(echo "$name" | tr '[:lower:]' '[:upper:]')" "$(echo "$command" | tr '[:lower:]' '[:upper:]')"
        "$program" "$command" --help | escape
        printf '.fi\n'
    done
    if [ -n "${MAN_EXTRA:-}" ]; then
        cat "$MAN_EXTRA"
    fi
} > "$output"
