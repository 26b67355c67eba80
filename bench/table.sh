#!/usr/bin/env bash
# Prints the performance table of the README: each figure measured the way the README says,
# on this machine as it is now (check `uptime` first: other work on the machine slows every
# wall-clock figure). Run from the repository root after building into ./build.
#   bench/table.sh            every figure, maps 0 and 2 for memory
#   RUNS=5 bench/table.sh     more runs per whole-process figure (the median is printed)
#   BUILD=other bench/table.sh  the binaries of another build folder
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
app=$build/app/highway
bench=$build/bench/highway_bench
runs=${RUNS:-3}
export SDL_VIDEODRIVER=offscreen

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
# Peak resident memory (MB) and wall seconds of a whole run, the median of $runs runs.
whole() {
  local rss=() wall=()
  for _ in $(seq "$runs"); do
    local dir out
    dir=$(mktemp -d)
    # COLD=1: the shader caches (the game's program binaries, the GL driver's) start empty,
    # as on a machine's first run; otherwise they hold what earlier runs left.
    if [ -n "${COLD:-}" ]; then
      XDG_CACHE_HOME="$dir/cache" /usr/bin/time -f '%M %e' -o "$dir/time" "$@" --data-dir "$dir" >/dev/null 2>&1 || true
    else
      /usr/bin/time -f '%M %e' -o "$dir/time" "$@" --data-dir "$dir" >/dev/null 2>&1 || true
    fi
    out=$(tail -1 "$dir/time")
    rm -rf "$dir"
    rss+=("$(echo "$out" | awk '{printf "%.0f", $1 / 1024}')")
    wall+=("$(echo "$out" | awk '{print $2}')")
  done
  echo "$(printf '%s\n' "${rss[@]}" | median) $(printf '%s\n' "${wall[@]}" | median)"
}
fps() {  # frames per second of the cockpit frame benchmark on map $1, run under "${@:2}"
  local m=$1
  shift
  "$@" "$bench" --benchmark_filter="BM_RaceFrameFromCockpit/$m/" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {for (i = 1; i <= NF; ++i) if ($i ~ /^fps=/) {sub("fps=", "", $i); sub("/s", "", $i); print $i}}'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "| figure | measured |"
echo "|---|---|"
two=""; all=""
for m in 0 1 2 3; do
  two+="map $m: $(fps $m env LP_NUM_THREADS=2 taskset -c 0,1) fps; "
  all+="map $m: $(fps $m env) fps; "
done
echo "| cockpit frame, llvmpipe on 2 threads and 2 cores | $two |"
echo "| cockpit frame, every core | $all |"
race=""
for m in 0 2; do
  read -r rss wall < <(whole "$app" --seed 1 --play $m --mode One --car 0 --seconds 3 --json)
  race+="map $m: $rss MB; "
done
echo "| peak resident memory of a rendered race (3 s of driving) | $race |"
read -r rss wall < <(whole "$app" --seed 1 --seconds 0.01)
echo "| peak resident memory of the title and garage, first frame | $rss MB |"
read -r cold_rss cold_wall < <(COLD=1 whole "$app" --seed 1 --seconds 0.01)
echo "| start to the first frame, offscreen (start, one frame, exit) | $wall s; with the shader caches empty: $cold_wall s ($cold_rss MB) |"
step=$(taskset -c 0 "$bench" --benchmark_filter='GameMapStepWithTwelveTrafficCars$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {print $2, $3}')
echo "| physics step of a race map with 12 traffic cars | $step |"
read -r rss wall < <(whole "$app" --headless --seed 1 --play 0 --mode No --car 0 --seconds 600 --json)
steady=$("$bench" --benchmark_filter='BM_HeadlessRace/0' 2>/dev/null | awk '/BM_HeadlessRace/ {for (i = 1; i <= NF; ++i) if ($i ~ /^game_s_per_s=/) {sub("game_s_per_s=", "", $i); sub("/s", "", $i); print $i}}')
echo "| headless race, game seconds per wall second | whole run of 600 s: $(awk -v w="$wall" 'BEGIN {printf "%.0f", 600 / w}'); under way: $steady |"
