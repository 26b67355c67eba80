#!/usr/bin/env bash
# Fuzzes the configuration-sheet reader, the --script parser, the game's settings file and the
# replay file's reader with clang's libFuzzer (address and undefined-behaviour sanitizers on).
# Builds the targets alone into build-fuzz/, then runs each for SECONDS (default 10) from the
# seeds in fuzz/corpus/ and the shipped sheets and settings. A crash, a hang, a leak or a broken
# invariant stops the run with a non-zero exit; the input that did it is left in
# build-fuzz/findings/.
#   tools/fuzz.sh               # 10 seconds each
#   tools/fuzz.sh 600           # ten minutes each, by hand
#   tools/fuzz.sh 120 script    # one target: sheets, script, settings or replay
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
targets=("${2:-sheets}")
[ -z "${2:-}" ] && targets=(sheets script settings replay)

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DHIGHWAY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  # The working corpus grows across runs; the seeds in the repository stay as they are.
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  seeds=(fuzz/corpus/"$t")
  [ "$t" = sheets ] && seeds+=(assets/sheets)
  [ "$t" = settings ] && seeds+=(assets/config)
  echo "fuzz: $t for ${seconds}s"
  "$build/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" -dict="fuzz/$t.dict" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" 2>"$build/fuzz_$t.log" ||
    { tail -n 60 "$build/fuzz_$t.log"; echo "fuzz: $t found a fault (input in $build/findings/)"; exit 1; }
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/fuzz_$t.log" | tail -n 2 || true
done
