#!/usr/bin/env bash
# Fuzzes the readers of the files the program takes from outside with libFuzzer under
# AddressSanitizer and UBSan: circuit files, checks, fault files, result files, the
# settings file and talven-replay's scripts (tests/fuzz/targets.cmake lists them).
#   run_fuzz.sh [SECONDS [TARGET...]]   (default 60, shared among all the targets)
# Configures build-fuzz/ beside the sources with CMake (clang++, -DTALVEN_FUZZ=ON: the
# program's library instrumented, no front end), builds the targets and runs each in
# turn, starting from its seeds and the inputs found before (tests/fuzz/seeds and
# found for the circuit file, tests/fuzz/TARGET/seeds and found for the others). What
# it finds goes to build-fuzz/corpus/TARGET; the inputs that reach code the kept ones
# do not are then merged into its found folder, for make check to read and git to
# keep. A crash or a broken invariant ends it with a non-zero status and leaves the
# input in the found folder too, where make check fails on it until it is mended.
# Each fuzzing process reads and writes its files in a folder of its own under /tmp,
# so that libFuzzer's -fork and -jobs may be added.
set -euo pipefail
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(circuit-file check-file fault-file result-file settings-file replay-script)
fi
share=$((seconds / ${#targets[@]}))
share=$((share > 0 ? share : 1))

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTALVEN_FUZZ=ON >/dev/null
cmake --build "$out" --target "${targets[@]/#/talven-fuzz-}"

for target in "${targets[@]}"; do
    if [ "$target" = circuit-file ]; then
        inputs=$root/tests/fuzz
    else
        inputs=$root/tests/fuzz/$target
    fi
    corpus=$out/corpus/$target
    mkdir -p "$corpus" "$inputs/found"
    echo "== $target: $share s"
    "$out/tests/fuzz/talven-fuzz-$target" -max_total_time="$share" -max_len=4096 \
        -artifact_prefix="$inputs/found/" "$corpus" "$inputs/found" "$inputs/seeds"
    "$out/tests/fuzz/talven-fuzz-$target" -merge=1 -max_len=4096 "$inputs/found" "$corpus"
done
