#!/usr/bin/env bash
# Fuzzes the circuit file reader with libFuzzer under AddressSanitizer and UBSan.
#   run_fuzz.sh [SECONDS]     (default 60)
# Configures build-fuzz/ beside the sources with CMake (clang++, -DTALVEN_FUZZ=ON: the
# program's library instrumented, no front end), builds the target and starts from the
# seeds in tests/fuzz/seeds and the inputs found before, in tests/fuzz/found. What it
# finds goes to build-fuzz/corpus; the inputs that reach code the kept ones do not are
# then merged into tests/fuzz/found, for make check to read and git to keep. A crash or
# a broken invariant ends it with a non-zero status and leaves the input in
# tests/fuzz/found too, where make check fails on it until it is mended.
# Each fuzzing process reads and writes its files in a folder of its own under /tmp,
# so that libFuzzer's -fork and -jobs may be added.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
mkdir -p "$out/corpus"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTALVEN_FUZZ=ON >/dev/null
cmake --build "$out" --target talven-fuzz-circuit-file

found=$root/tests/fuzz/found
mkdir -p "$found"
"$out/tests/fuzz/talven-fuzz-circuit-file" -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix="$found/" "$out/corpus" "$found" "$root/tests/fuzz/seeds"
"$out/tests/fuzz/talven-fuzz-circuit-file" -merge=1 -max_len=4096 "$found" "$out/corpus"
