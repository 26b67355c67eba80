#!/usr/bin/env bash
# Runs the whole test suite on a phone's CPU, by hand (CI runs only tools/arm64/cross_check.sh,
# which is much quicker): builds the game and its tests for arm64 into build-arm64-tests/ against
# the sysroot of ./setup.sh --arm64, and runs them under qemu-aarch64-static, drawn tests and all
# (Mesa's software GL from the sysroot). The tests start the game through HIGHWAY_APP, here qemu
# and the arm64 game. Extra arguments go to ctest.
#   tools/arm64/tests.sh [CTEST ARGUMENTS]
# Two tests take the game for a file (one links it into a folder of its own, one executes it
# directly and interrupts it) and need the kernel itself to run arm64 programs (binfmt_misc), a
# setting of the whole machine: they are left out here.
set -euo pipefail
cd "$(dirname "$0")/../.."
./setup.sh --arm64 >/dev/null
sysroot="$PWD/build-arm64/sysroot"
build=build-arm64-tests
cmake -S . -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=tools/arm64/toolchain.cmake \
  -DHIGHWAY_ARM64_SYSROOT="$sysroot" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DHIGHWAY_BUILD_TESTS=ON -DHIGHWAY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target highway highway_tests
HIGHWAY_APP="qemu-aarch64-static -L $sysroot $PWD/$build/app/highway" \
  ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" -LE soak \
  -E 'ProfileFaultTest\.(ABrokenSheetStopsTheStartWithOneLineAndCreatesNoProfile|AnInterruptedRunSavesAndSaysItWasInterrupted)' \
  "$@"
