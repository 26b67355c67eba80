#!/usr/bin/env bash
# Sets up a fresh Debian machine for the game: installs the packages the build needs (only the
# missing ones, so a second run is quick), then configures and builds into ./build.
#   ./setup.sh              release build (RelWithDebInfo)
#   ./setup.sh --sanitize   address + undefined-behaviour sanitizer build into ./build-asan
#   ./setup.sh --web        the browser build (WebAssembly, WebGL 2) into ./build-web (web/build.sh)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-dev
  libbullet-dev libopenal-dev libsndfile1-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev libglm-dev libcli11-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
)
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
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  # Benchmarks measure nothing under the sanitizers: they are left out of this build.
  cmake_args+=(-DHIGHWAY_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DHIGHWAY_BUILD_BENCH=OFF)
fi
cmake -S . -B "$build_dir" "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
