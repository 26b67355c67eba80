#!/usr/bin/env bash
# The clang gate, two checks from one build: ./setup.sh --clang-gate compiles the game, the app
# and the tests with clang-14, every warning an error (an override not marked override too),
# and the thread sanitizer, into build-clang-gate/; then the tests that start threads (ctest
# label "threads") run under the sanitizer, and the first race it reports fails them. They
# need no display and no sound device (the streamed-sound tests open OpenAL Soft's null output).
#   tools/clang_gate.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# clang-14's thread sanitizer cannot place its shadow memory when the kernel spreads mappings
# over more address bits (vm.mmap_rnd_bits 32 on newer kernels): its programs (the test
# listing at build time, the tests) run with address randomisation off where that is allowed.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then no_aslr=(setarch "$(uname -m)" -R); fi
# A report names functions and lines (llvm-14's symbolizer; setup.sh installs it).
symbolizer="$(command -v llvm-symbolizer-14 || true)"
export TSAN_OPTIONS="halt_on_error=1${symbolizer:+:external_symbolizer_path=$symbolizer}"

"${no_aslr[@]}" ./setup.sh --clang-gate
"${no_aslr[@]}" ctest --test-dir build-clang-gate --output-on-failure --timeout 300 --no-tests=error -L threads
