#!/usr/bin/env bash
# Sets up a fresh Debian machine for the game: installs the packages the build needs (only the
# missing ones, so a second run is quick), then configures and builds into ./build.
#   ./setup.sh              release build (RelWithDebInfo)
#   ./setup.sh --sanitize   address + undefined-behaviour sanitizer build into ./build-asan
#   ./setup.sh --arm64      the game for a phone's CPU (arm64 Linux) into ./build-arm64, cross-built
#                           against a sysroot of Debian's arm64 packages (tools/arm64/), run with
#                           qemu-aarch64-static; only the app is built
#   ./setup.sh --clang-gate clang-14 with every warning an error, and the thread sanitizer, into
#                           ./build-clang-gate (no benchmarks; tools/clang_gate.sh runs it)
#   ./setup.sh --web        the browser build (WebAssembly, WebGL 2) into ./build-web (web/build.sh)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-dev
  libbullet-dev libopenal-dev libsndfile1-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev libglm-dev libcli11-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev llvm-14
)
# The cross compiler and qemu are the system's own (amd64) packages; the arm64 libraries are only
# unpacked into the build folder, never installed.
if [ "${1:-}" = "--arm64" ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user-static)
fi
# The browser build: Debian's emscripten, and what unpacks and prepares the source packages of
# the libraries it builds for the browser.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten dpkg-dev tcl)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--web" ]; then
  # apt-get source needs the source lines of the suites the machine installs from.
  if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null)" ]; then
    echo "setup: adding the deb-src lines of this machine's suites"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    src=/etc/apt/sources.list.d/highway-web-src
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$src.sources" ] && continue
      grep -q '^Types: deb$' "$f" && sed 's/^Types: deb$/Types: deb-src/' "$f"
      echo
    done | "${sudo_cmd[@]}" tee "$src.sources" >/dev/null
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee "$src.list" >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  exec web/build.sh
fi

build_dir=build
cmake_args=(-G Ninja)
build_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  # Benchmarks measure nothing under the sanitizers: they are left out of this build.
  cmake_args+=(-DHIGHWAY_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DHIGHWAY_BUILD_BENCH=OFF)
elif [ "${1:-}" = "--arm64" ]; then
  build_dir=build-arm64
  tools/arm64/sysroot.sh "$build_dir/sysroot"
  # Debug information changes no instruction and costs a sixth of the build: it is left out.
  # (A configured folder keeps its toolchain; --no-warn-unused-cli quiets CMake's note on that.)
  cmake_args+=(--no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=tools/arm64/toolchain.cmake
               -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
               -DHIGHWAY_BUILD_TESTS=OFF -DHIGHWAY_BUILD_BENCH=OFF)
  build_args+=(--target highway)
elif [ "${1:-}" = "--clang-gate" ]; then
  build_dir=build-clang-gate
  # One build for two checks: it compiles only if clang finds nothing to warn of, and its
  # tests run under the thread sanitizer. The benchmarks count allocations with their own
  # operator new, which the sanitizer's runtime also defines: they are left out.
  cmake_args+=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug
    -DHIGHWAY_WARNINGS_AS_ERRORS=ON -DHIGHWAY_THREAD_SANITIZE=ON -DHIGHWAY_BUILD_BENCH=OFF)
fi
cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${build_args[@]}"
