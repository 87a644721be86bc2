#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers with clang and runs each for a while on a
# scratch corpus seeded from fuzz/seeds (the seeds themselves are left as they are).
# FUZZ_SECONDS sets the time per target (default 30).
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
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in vxf settings ini hex rgb picture; do
    mkdir -p "$work/$target"
    echo "fuzz_$target: ${FUZZ_SECONDS:-30} s"
    (cd "$work" && "$OLDPWD/build/fuzz/fuzz/fuzz_$target" -dict="$OLDPWD/fuzz/large_numbers.dict" \
        -max_total_time="${FUZZ_SECONDS:-30}" -max_len=8192 -print_final_stats=1 \
        "$work/$target" "$OLDPWD/fuzz/seeds/$target")
done
