#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments, during races and during purchases, and checks
# the profile after every kill: the file must open undamaged and every coin, key, level, unlock
# and paint must be accounted for (see main.cpp for the account).
#   tools/crash_safety/crash_safety.sh [ROUNDS] [BUILD_DIR]      (default 60 rounds, build/)
# Races are the game itself (--play, driven by a short script so they crash and credit their
# coins); purchases, videos and sign-in claims go through the profile services as the garage's
# screens call them ("crash_safety shop"). Each round uses the same profile, so its state grows
# as a player's would. Prints one line a round; exits 1 at the first profile that fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds="${1:-60}"
build="${2:-build}"
game="$build/app/highway"
helper="$build/tools/crash_safety/crash_safety"
for bin in "$game" "$helper"; do
  [ -x "$bin" ] || { echo "crash_safety: $bin is missing; build first (./setup.sh)" >&2; exit 2; }
done

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
drive="$data/drive.script"
printf 'wait 1\nkey w down\nwait 600\n' > "$drive"

# A random moment from 0 to $1 milliseconds, as seconds for sleep.
moment() { local ms=$((RANDOM * 32768 + RANDOM)); ms=$((ms % $1)); printf '%d.%03d' $((ms / 1000)) $((ms % 1000)); }

kills=0
for round in $(seq 1 "$rounds"); do
  seed=$((RANDOM + round))
  # A fresh profile now and then, so early purchases keep being tried, not only a full garage.
  if ((round % 25 == 1)); then rm -f "$data"/profile.db*; fi
  if ((RANDOM % 2)); then
    what="race"
    "$game" --headless --data-dir "$data" --play $((RANDOM % 4)) --mode One --car $((RANDOM % 10)) \
      --seed "$seed" --seconds 120 --script "$drive" >/dev/null 2>&1 &
    at="$(moment 800)"
    check=(--after-run)
  else
    what="shop"
    "$helper" shop "$data" "$seed" >/dev/null 2>&1 &
    at="$(moment 1500)"
    check=()
  fi
  pid=$!
  sleep "$at"
  how="ended before"
  if kill -KILL "$pid" 2>/dev/null; then
    kills=$((kills + 1))
    how="killed at"
  fi
  wait "$pid" 2>/dev/null || true
  if ! result="$("$helper" check "$data" "${check[@]}")"; then
    echo "round $round: $what $how ${at}s: $result"
    cp -r "$data" "$build/crash_safety_failed" 2>/dev/null && echo "the profile is kept in $build/crash_safety_failed"
    exit 1
  fi
  echo "round $round: $what $how ${at}s: $result"
done
echo "crash_safety: $rounds rounds, $kills kills, every profile sound and accounted for"
