#!/usr/bin/env bash
# Makes the arm64 sysroot the cross build links against and qemu runs from: Debian's arm64
# packages of the libraries the game uses (and everything they depend on), unpacked into one
# folder, with Bullet's libraries rebuilt from the same Debian version's source with
# -ffp-contract=off. Nothing is installed on the system: apt runs on a private state (its own
# package lists, an empty list of installed packages, arm64 as its only architecture) and only
# downloads; dpkg-deb unpacks each package. A second run with the same package list reuses it.
#   tools/arm64/sysroot.sh [DIR]      (default build-arm64/sysroot)
#
# Why Bullet is rebuilt: Debian compiles it with GCC's default -ffp-contract=fast, which on arm64
# fuses multiplies and adds into one instruction rounded once; x86-64's baseline has no such
# instruction, so the same contact resolves a last bit apart and a race can end differently (a
# crash on one CPU that the other misses). Built without fused operations, arm64 gives the
# desktop's bits. A phone's build of Bullet needs the same flag.
set -euo pipefail
cd "$(dirname "$0")/../.."
sysroot="${1:-build-arm64/sysroot}"
mkdir -p "$sysroot"
sysroot="$(cd "$sysroot" && pwd)"
work="$sysroot.work"

# The -dev packages of the libraries the game links and the headers it includes (GoogleTest's
# for tools/arm64/tests.sh). apt adds their dependency closure (libc6-dev, libstdc++6, X11,
# Wayland, Mesa, the codecs, ...).
packages=(
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsndfile1-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev libglm-dev libcli11-dev libgtest-dev libgmock-dev
)
# Bullet's libraries the game links, rebuilt without fused multiply-adds.
bullet_libs=(LinearMath BulletCollision BulletDynamics)

stamp="$sysroot/.made-from"
wanted="${packages[*]}; bullet ${bullet_libs[*]} -ffp-contract=off"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "sysroot: $sysroot is up to date"
  exit 0
fi

started=$SECONDS
rm -rf "$sysroot" "$work"
mkdir -p "$sysroot" "$work"/{lists/partial,archives/partial,dpkg,sources.d}
touch "$work/dpkg/status"
# The system's sources and proxy settings; lists, caches and the installed list private. The
# sandbox user is root because the build tree need not be readable by apt's own download user.
apt_private=(
  -o APT::Architecture=arm64 -o APT::Architectures::=arm64
  -o Dir::State="$work" -o Dir::State::Lists="$work/lists"
  -o Dir::State::status="$work/dpkg/status" -o Dir::Cache="$work"
  -o Dir::Cache::archives="$work/archives" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
  -o APT::Sandbox::User=root -o Debug::NoLocking=1
)
# The suites the system's binary packages come from, for the binaries and for Bullet's source.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:([^\n]* )?deb( |\n|$)/ { sub(/Types:[^\n]*/, "Types: deb deb-src"); print }' \
    "$f" >"$work/sources.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb \1\ndeb-src \1/p' /etc/apt/sources.list >"$work/sources.d/system.list"
fi
apt_private+=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources.d")

apt-get "${apt_private[@]}" update -qq
apt-get "${apt_private[@]}" install -y -qq --download-only --no-install-recommends "${packages[@]}" \
  >"$work/download.log"
debs=("$work"/archives/*.deb)
for deb in "${debs[@]}"; do
  dpkg-deb -x "$deb" "$sysroot"
  dpkg-deb --show --showformat='${Package} ${Version}\n' "$deb" >>"$sysroot/.debs"
done
echo "sysroot: ${#debs[@]} arm64 packages ($(du -cm "${debs[@]}" | tail -1 | cut -f1) MB) unpacked" \
  "($((SECONDS - started)) s; the list is in $sysroot/.debs)"

# Debian's packages hold absolute links (/lib/...); inside a sysroot they must point inside it,
# for the linker and for qemu, which loads the program's libraries from here.
find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target="$(readlink "$link")"
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
done

# Bullet: the source of the very version unpacked, built with the cross compiler and laid over
# Debian's libraries under the same names (the headers are the same source's).
bullet_version="$(dpkg-deb -f "$work"/archives/libbullet-dev_*.deb Version)"
(cd "$work" && apt-get "${apt_private[@]}" source "bullet=$bullet_version" >"$work/source.log" 2>&1) || {
  cat "$work/source.log" >&2
  echo "sysroot: cannot fetch Bullet's source ($bullet_version)" >&2
  exit 1
}
bullet_src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*')"
cmake -S "$bullet_src" -B "$work/bullet-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/arm64/toolchain.cmake" -DHIGHWAY_ARM64_SYSROOT="$sysroot" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off \
  -DBUILD_SHARED_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF \
  >"$work/bullet-configure.log" 2>&1
cmake --build "$work/bullet-build" --parallel "$(nproc)" --target "${bullet_libs[@]}" >"$work/bullet-build.log"
for lib in "${bullet_libs[@]}"; do
  built="$(find "$work/bullet-build/src/$lib" -name "lib$lib.so.*" -type f)"
  install -m 644 "$built" "$sysroot/usr/lib/aarch64-linux-gnu/$(basename "$built")"
done

rm -rf "$work"
echo "$wanted" >"$stamp"
echo "sysroot: $sysroot made ($((SECONDS - started)) s)"
