#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly and WebGL 2) into build-web/: the page
# build-web/app/index.html with its script, its wasm and its data file.
#
# Debian's emscripten compiles it. The libraries the game needs that emscripten does not carry
# (SDL2, Bullet, SQLite) are built from Debian's source packages of the very versions the
# desktop build links, once, into build-web/deps (a second run reuses them). OpenAL and
# OpenGL ES 3.0 (WebGL 2) are emscripten's own; glm, nlohmann-json, CLI11 and stb are headers.
# Nothing is downloaded but Debian's packages and source packages.
#
#   web/build.sh            (./setup.sh --web calls it after installing the packages)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
prefix=$deps/prefix
jobs=${HIGHWAY_JOBS:-$(nproc)}

# --- emscripten, with a private writable copy of its cache -------------------------------------
# Debian's cache is read-only and frozen; a copy lets emscripten add what it builds on demand.
em_root=$(dirname "$(readlink -f "$(command -v emcc)")")
[ -f "$em_root/emcc.py" ] || em_root=/usr/share/emscripten
export EM_CONFIG=$deps/emscripten/config
if [ ! -f "$EM_CONFIG" ]; then
  mkdir -p "$deps/emscripten"
  rm -rf "$deps/emscripten/cache"
  cp -a "$em_root/cache" "$deps/emscripten/cache"
  sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$em_root/.emscripten" > "$EM_CONFIG.tmp"
  printf "\nCACHE = '%s'\n" "$deps/emscripten/cache" >> "$EM_CONFIG.tmp"
  mv "$EM_CONFIG.tmp" "$EM_CONFIG"
fi
# emscripten's JavaScript tools need acorn, which Debian installs as a node module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# CMake runs test programs under node while it probes; node 20 refuses the flags emscripten
# would pass, and its fetch() cannot read a local wasm file.
emulator="$(command -v node);--no-experimental-fetch"
cmake_web=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator"
           -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off)

# --- the dependencies' sources: Debian's source packages ----------------------------------------
# The very versions the desktop build links (the installed -dev packages' sources): the same
# Bullet source is what keeps a race the same in the browser as on the desktop.
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"
fetch_source() {  # fetch_source DEV_PACKAGE -> prints the unpacked folder
  local name version dir
  name=$(dpkg-query -W -f='${source:Package}' "$1")
  version=$(dpkg-query -W -f='${source:Version}' "$1")
  version=${version#*:}
  dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$name-${version%%-*}" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$deps/src" && apt-get source -qq "$name=$version" >/dev/null 2>&1) || {
      echo "web: cannot fetch the source package $name $version (is there a deb-src line? ./setup.sh --web adds one)" >&2
      exit 1
    }
    dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$name-${version%%-*}" | head -n1)
  fi
  echo "$dir"
}
# A library's build is kept under the name of its source version: a newer package builds anew.
stamp() { echo "$prefix/.$(dpkg-query -W -f='${source:Package}-${source:Version}' "$1")"; }

# SDL2: its emscripten backends (the canvas's video and events, timers, files); sound is
# OpenAL's and threads are not used. Compiled from the list of its folders with the source's own
# emscripten configuration header, as emscripten's own port of SDL builds it: SDL's CMake
# script would spend minutes probing the compiler.
if [ ! -f "$(stamp libsdl2-dev)" ]; then
  src=$(fetch_source libsdl2-dev)
  obj=$deps/build/sdl2
  rm -rf "$obj"
  mkdir -p "$obj"
  folders=". atomic audio audio/disk audio/dummy audio/emscripten cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten loadso/dlopen locale
    locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
    render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
    video/dummy video/emscripten video/yuv2rgb"
  for f in $folders; do ls "$src/src/$f"/*.c; done | sort -u |
    xargs -P "$jobs" -I{} sh -c 'o="$1/$(echo "$2" | sed "s|.*/src/||; s|^\./||; s|/|_|g").o"; emcc -O2 -w -ffp-contract=off -I"$3/include" -c "$2" -o "$o"' _ "$obj" {} "$src"
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$obj"/*.o
  mkdir -p "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  touch "$(stamp libsdl2-dev)"
fi

# Bullet: single precision as Debian's desktop library, only the three libraries the game links.
if [ ! -f "$(stamp libbullet-dev)" ]; then
  src=$(fetch_source libbullet-dev)
  "${cmake_web[@]}" -S "$src" -B "$deps/build/bullet" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON >/dev/null
  cmake --build "$deps/build/bullet" --parallel "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build/bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  touch "$(stamp libbullet-dev)"
fi

# SQLite: the amalgamation, made by the source package's own build, compiled for the browser.
# The profile's folder lives in the page's memory, so no file is shared between processes:
# exclusive locking keeps the write-ahead log's index in the heap (no shared memory).
if [ ! -f "$(stamp libsqlite3-dev)" ]; then
  src=$(fetch_source libsqlite3-dev)
  rm -rf "$deps/build/sqlite3"
  mkdir -p "$deps/build/sqlite3"
  (cd "$deps/build/sqlite3" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -ffp-contract=off -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$deps/build/sqlite3/sqlite3ext.h" "$prefix/include/"
  touch "$(stamp libsqlite3-dev)"
fi

# --- the game --------------------------------------------------------------------------------
"${cmake_web[@]}" -S "$root" -B "$out" -DHIGHWAY_WEB_PREFIX="$prefix" \
  -DHIGHWAY_BUILD_TESTS=OFF -DHIGHWAY_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --parallel "$jobs"
echo "web: the page is $out/app/index.html (serve build-web/app, see the README)"
