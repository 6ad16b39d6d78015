#!/usr/bin/env bash
# Builds the fuzz target with clang in its own build directory and fuzzes it
# for a bounded time on a scratch copy of the committed seed corpus. Exits
# non-zero when the fuzzer finds a crash, a broken game state or a hang.
#   FUZZ_SECONDS   run time in seconds (60 by default)
#   FUZZ_TARGET    game_fuzz (the default), or party_fuzz for the party's
#                  message parser, table and request parser (seed corpus
#                  fuzz/party_corpus)
#   FUZZ_COVERAGE  when 1, afterwards replays the grown corpus through a
#                  source-coverage build and prints the coverage of src/
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DAMORI_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
target=${FUZZ_TARGET:-game_fuzz}
corpus=fuzz/corpus
[ "$target" = party_fuzz ] && corpus=fuzz/party_corpus
cmake --build build-fuzz -j"$jobs" --target "$target"

work=fuzz/corpus-work
rm -rf "$work"
mkdir -p "$work" build-fuzz/artifacts
cp "$corpus"/* "$work"/
build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ "$work"

if [ "${FUZZ_COVERAGE:-0}" = 1 ]; then
  cmake -S . -B build-fuzz-cov -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DAMORI_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
  cmake --build build-fuzz-cov -j"$jobs" --target game_fuzz
  LLVM_PROFILE_FILE=build-fuzz-cov/fuzz.profraw build-fuzz-cov/fuzz/game_fuzz -runs=0 "$work" >/dev/null 2>&1
  llvm-profdata merge -sparse build-fuzz-cov/fuzz.profraw -o build-fuzz-cov/fuzz.profdata
  llvm-cov report build-fuzz-cov/fuzz/game_fuzz -instr-profile=build-fuzz-cov/fuzz.profdata \
    -ignore-filename-regex='(fuzz/|/usr/)'
fi
