#!/usr/bin/env bash
# Checks that a phone's CPU runs the same race as the desktop. Builds the game for arm64 Linux
# (./setup.sh --arm64: cross compiler, sysroot, build-arm64/), then drives every map in every mode
# headless on the autopilot with a fixed seed, once natively and once under qemu-aarch64-static,
# and compares the two JSON reports byte for byte. Cars go round so that every car is raced.
# Then each desktop race's recording is replayed on arm64 (--replay under qemu: a replay drives
# no bot, a second or so each), and its report must be the desktop race's, byte for byte.
# Exits 1 if any race or replay differs or fails.
#   tools/arm64/cross_check.sh [SECONDS] [NATIVE_BUILD]      (default 180 s of driving, build/)
# Reports and logs are left in build-arm64/cross_check/{native,arm64}/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-180}"
native="${2:-build}"
[ -x "$native/app/highway" ] || {
  echo "cross_check: $native/app/highway is missing; build first (./setup.sh)" >&2
  exit 2
}

started=$SECONDS
./setup.sh --arm64
echo "cross_check: arm64 build ready ($((SECONDS - started)) s)"

# The game and its physics hold no fused multiply-add (each rounds once where x86-64 rounds
# twice): a race that happens not to show the difference must not hide one.
for bin in build-arm64/app/highway build-arm64/sysroot/usr/lib/aarch64-linux-gnu/lib{LinearMath,BulletCollision,BulletDynamics}.so.*; do
  fused="$(aarch64-linux-gnu-objdump -d --no-show-raw-insn "$bin" | grep -cE '\s(fn?m(add|sub)|fml[as])\s' || true)"
  if [ "$fused" != 0 ]; then
    echo "cross_check: $bin has $fused fused multiply-add instructions (built without -ffp-contract=off?)" >&2
    exit 1
  fi
done

export CROSS_NATIVE="$native/app/highway" CROSS_ARM64=build-arm64 CROSS_SECONDS="$seconds"
export CROSS_OUT=build-arm64/cross_check
rm -rf "$CROSS_OUT"
mkdir -p "$CROSS_OUT/native" "$CROSS_OUT/arm64"

# One race on one side: its report, its log and its exit code, named after map and mode.
race() {
  local side=$1 map=$2 mode=$3 car=$4 data rc=0
  data="$(mktemp -d)"
  local args=(--headless --data-dir "$data" --seed 7 --play "$map" --mode "$mode" --car "$car"
              --autopilot --seconds "$CROSS_SECONDS" --json)
  local name="$CROSS_OUT/$side/$map-$mode"
  if [ "$side" = native ]; then
    "$CROSS_NATIVE" "${args[@]}" >"$name.json" 2>"$name.log" || rc=$?
    cp "$data/replays/last.replay" "$name.replay" 2>/dev/null || true
  else
    qemu-aarch64-static -L "$CROSS_ARM64/sysroot" "$CROSS_ARM64/app/highway" "${args[@]}" \
      >"$name.json" 2>"$name.log" || rc=$?
  fi
  echo "$rc" >"$name.rc"
  rm -rf "$data"
}
export -f race

modes=(One Two Timer No)
races=()
for map in 0 1 2 3; do
  for i in "${!modes[@]}"; do
    races+=("$map ${modes[$i]} $(((4 * map + i) % 10))")
  done
done

raced=$SECONDS
# The slow qemu races go first, so the native ones fill the cores while the last of them run.
for side in arm64 native; do
  for r in "${races[@]}"; do echo "$side $r"; done
done | xargs -P "$(nproc)" -L 1 bash -c 'race "$@"' race
echo "cross_check: ${#races[@]} races a side, $seconds s each ($((SECONDS - raced)) s)"

same=0
for r in "${races[@]}"; do
  read -r map mode car <<<"$r"
  n="$CROSS_OUT/native/$map-$mode" a="$CROSS_OUT/arm64/$map-$mode"
  what="map $map, mode $mode, car $car"
  if [ "$(cat "$n.rc")" != 0 ] || [ "$(cat "$a.rc")" != 0 ] || [ ! -s "$n.json" ]; then
    echo "cross_check: $what: FAILED (exit $(cat "$n.rc") native, $(cat "$a.rc") arm64; see $n.log, $a.log)"
  elif cmp -s "$n.json" "$a.json"; then
    same=$((same + 1))
    echo "cross_check: $what: same ($(wc -c <"$n.json") bytes)"
  else
    echo "cross_check: $what: DIFFERS (native, then arm64)"
    diff <(tr ',' '\n' <"$n.json") <(tr ',' '\n' <"$a.json") | grep '^[<>]' || true
  fi
done
echo "cross_check: $same of ${#races[@]} races byte-identical on arm64"

# A desktop recording replayed on arm64: the same report as the desktop race printed.
replay() {
  local map=$1 mode=$2 data rc=0
  data="$(mktemp -d)"
  local name="$CROSS_OUT/arm64/$map-$mode.replayed"
  qemu-aarch64-static -L "$CROSS_ARM64/sysroot" "$CROSS_ARM64/app/highway" --headless --data-dir "$data" \
    --replay "$CROSS_OUT/native/$map-$mode.replay" --json >"$name.json" 2>"$name.log" || rc=$?
  echo "$rc" >"$name.rc"
  rm -rf "$data"
}
export -f replay
replays=()
for r in "${races[@]}"; do
  read -r map mode car <<<"$r"
  replays+=("$map $mode")
done
replayed=$SECONDS
for r in "${replays[@]}"; do echo "$r"; done | xargs -P "$(nproc)" -L 1 bash -c 'replay "$@"' replay
echo "cross_check: ${#replays[@]} desktop recordings replayed on arm64 ($((SECONDS - replayed)) s)"
same_replays=0
for r in "${replays[@]}"; do
  read -r map mode <<<"$r"
  n="$CROSS_OUT/native/$map-$mode" a="$CROSS_OUT/arm64/$map-$mode.replayed"
  if [ "$(cat "$a.rc")" != 0 ] || [ ! -s "$n.json" ]; then
    echo "cross_check: replay of map $map, mode $mode: FAILED (exit $(cat "$a.rc"); see $a.log)"
  elif cmp -s "$n.json" "$a.json"; then
    same_replays=$((same_replays + 1))
    echo "cross_check: replay of map $map, mode $mode: same"
  else
    echo "cross_check: replay of map $map, mode $mode: DIFFERS (desktop race, then arm64 replay)"
    diff <(tr ',' '\n' <"$n.json") <(tr ',' '\n' <"$a.json") | grep '^[<>]' || true
  fi
done
echo "cross_check: $same_replays of ${#replays[@]} replays byte-identical on arm64 ($((SECONDS - started)) s in all)"
[ "$same" -eq "${#races[@]}" ] && [ "$same_replays" -eq "${#replays[@]}" ]
