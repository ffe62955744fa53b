#!/usr/bin/env bash
# Fuzzes the circuit file reader with libFuzzer under AddressSanitizer and UBSan.
#   run_fuzz.sh [SECONDS]     (default 60)
# Builds with clang into build-fuzz/ beside the sources, starts from the seeds in
# tests/fuzz/seeds and keeps what it finds in build-fuzz/corpus. A crash or a broken
# invariant ends it with a non-zero status and leaves the input in build-fuzz/.
# Each fuzzing process reads and writes its files in a folder of its own under /tmp,
# so that libFuzzer's -fork and -jobs may be added.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
mkdir -p "$out/corpus"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" -I "$root/tests/unit" \
    "$root/tests/fuzz/circuit_file_fuzz.cpp" \
    "$root/src/circuit/circuit.cpp" "$root/src/circuit/record_pool.cpp" \
    "$root/src/files/circuit_file.cpp" "$root/src/files/circuit_read.cpp" \
    "$root/src/files/save_steps.cpp" \
    "$root/src/platform/dos.cpp" \
    "$root/tests/unit/test_host.cpp" \
    -o "$out/circuit_file_fuzz"

"$out/circuit_file_fuzz" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/" \
    "$out/corpus" "$root/tests/fuzz/seeds"
