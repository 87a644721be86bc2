#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers with clang and runs each for a while (from a
# fixed seed) on a scratch corpus seeded from fuzz/seeds (the seeds themselves are left as
# they are). Pictures are capped at 1024 x 1024 by the harness, so the memory limit (300 MB)
# and the time limit per input (2 s) trip on real faults only. When a target finds one, the
# input is saved under fuzz/found/, shown, and the script fails: add the input to the
# target's seeds with the fix.
# FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    SUDO=()
    [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${SUDO[@]}" apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DGLYPHMILL_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz

# AddressSanitizer keeps freed memory aside (256 MB by default) to catch late uses; kept
# that large it would count against the memory limit of every later input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:allocator_release_to_os_interval_ms=100}"
root="$PWD"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p fuzz/found
failed=()
# The project reader also meets files past 8 KB: keys of many parts, deep nesting.
max_len() { [ "$1" = project ] && echo 131072 || echo 8192; }
for target in vxf settings ini hex rgb font_texts picture_outputs picture qt_picture project build_folder; do
    mkdir -p "$work/$target"
    echo "fuzz_$target: ${FUZZ_SECONDS:-20} s"
    if ! (cd "$work" && QT_QPA_PLATFORM=offscreen "$root/build/fuzz/fuzz/fuzz_$target" \
            -dict="$root/fuzz/large_numbers.dict" -seed=1 \
            -max_total_time="${FUZZ_SECONDS:-20}" -max_len="$(max_len "$target")" -rss_limit_mb=300 -timeout=2 \
            -artifact_prefix="$root/fuzz/found/$target-" -print_final_stats=1 \
            "$work/$target" "$root/fuzz/seeds/$target" >"$work/$target.log" 2>&1); then
        tail -n 40 "$work/$target.log"
        failed+=("$target")
    else
        grep -E "stat::number_of_executed_units|Done" "$work/$target.log" | head -2 || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}; the inputs:"
    for f in fuzz/found/*; do
        echo "== $f"
        od -A d -t x1 "$f" | head -n 20
    done
    exit 1
fi
