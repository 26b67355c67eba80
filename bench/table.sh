#!/usr/bin/env bash
# Prints the performance table of the README: each figure measured the way the README says,
# on this machine as it is now (check `uptime` first: other work on the machine slows every
# wall-clock figure). Run from the repository root after building into ./build.
#   bench/table.sh            every figure, maps 0 and 2 for memory
#   RUNS=5 bench/table.sh     more runs per whole-process figure (the median is printed)
#   BUILD=other bench/table.sh  the binaries of another build folder
#   CORES=4,5 bench/table.sh  the two cores of the two-thread figures (default 0,1: pick ones
#                             the machine's other work leaves alone)
#   bench/table.sh hour       only the memory of an hour of rendered autopilot races (60 minutes;
#                             MINUTES=10 for a shorter look), sampled every 10 seconds
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
app=$build/app/highway
bench=$build/bench/highway_bench
runs=${RUNS:-3}
cores=${CORES:-0,1}
export SDL_VIDEODRIVER=offscreen

# Resident memory of the game racing on the autopilot in a window's loop (offscreen, races
# restarted after their crashes, no --stats: its frame times would grow with the run) for
# $MINUTES minutes: the first and last sample, and the spread of the last 50 minutes' (or of all
# but the first sixth of a shorter run).
hour() {
  local minutes=${MINUTES:-60} dir pid start now rss
  dir=$(mktemp -d)
  LP_NUM_THREADS=2 taskset -c "$cores" "$app" --data-dir "$dir" --seed 1 --play 0 --mode One --car 0 --autopilot \
    >/dev/null 2>&1 &
  pid=$!
  start=$(date +%s)
  : >"$dir/rss"
  while kill -0 "$pid" 2>/dev/null; do
    now=$(($(date +%s) - start))
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$now $rss" >>"$dir/rss"
    if ((now >= minutes * 60)); then kill -TERM "$pid"; break; fi
    sleep 10
  done
  wait "$pid" 2>/dev/null || true
  awk -v settle=$((minutes * 60 / 6 > 600 ? 600 : minutes * 60 / 6)) '
    {last = $2}
    $1 >= settle {if (at == "") at = $2; if (lo == "" || $2 < lo) lo = $2; if ($2 > hi) hi = $2}
    END {printf "| resident memory over %d minutes of rendered autopilot races (2 cores) | from second %d: %.1f to %.1f MB (%.1f MB apart; %.1f MB then, %.1f MB at the end) |\n",
         $1 / 60, settle, lo / 1024, hi / 1024, (hi - lo) / 1024, at / 1024, last / 1024}' "$dir/rss"
  rm -rf "$dir"
}
if [ "${1:-}" = hour ]; then
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  hour
  exit 0
fi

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

# A race in the game itself on two cores: 60 s of the autopilot with --stats, the frames from
# the end of the race's first second. Prints "p50 p99 max cpu" (milliseconds).
race() {
  local m=$1 dir line
  shift
  dir=$(mktemp -d)
  line=$(LP_NUM_THREADS=2 taskset -c "$cores" "$app" --data-dir "$dir" --seed 1 --play "$m" --mode One --car 0 --autopilot \
    --seconds 60 --stats "$@" 2>&1 | grep "the race after its first second" || true)
  rm -rf "$dir"
  echo "$line" | awk '{for (i = 1; i < NF; ++i) {if ($i == "p50") p50 = $(i + 1); if ($i == "p99") p99 = $(i + 1);
                       if ($i == "max") max = $(i + 1); if ($i == "cpu") cpu = $(i + 1)}} END {print p50, p99, max, cpu}'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "| figure | measured |"
echo "|---|---|"
two=""; all=""; game=""; pacing=""; ratio=""
for m in 0 1 2 3; do
  bench_fps=$(fps $m env LP_NUM_THREADS=2 taskset -c "$cores")
  two+="map $m: $bench_fps fps; "
  all+="map $m: $(fps $m env) fps; "
  read -r p50 p99 max cpu < <(race $m)
  game+="map $m: $(awk -v p="$p50" 'BEGIN {printf "%.0f", 1000 / p}') fps; "
  pacing+="map $m: p99 $(awk -v a="$p99" -v b="$p50" 'BEGIN {printf "%.2f", a / b}') x p50, worst $max ms; "
  # The game at the benchmark's scale (dynamic resolution off), right after the benchmark.
  read -r p50 p99 max cpu < <(race $m --dynamic-resolution off)
  ratio+="map $m: $(awk -v p="$p50" -v f="$bench_fps" 'BEGIN {printf "%.2f", 1000 / p / f}'); "
done
echo "| cockpit frame, llvmpipe on 2 threads and 2 cores | $two |"
echo "| cockpit frame, every core | $all |"
echo "| a race in the game, 2 cores (\`--stats\`, 60 s of autopilot, median) | $game |"
echo "| frame pacing in the same runs, after the race's first second | $pacing |"
echo "| the game's median frame rate against its benchmark's, same cores (dynamic resolution off) | $ratio |"
race=""
for m in 0 2; do
  read -r rss wall < <(whole "$app" --seed 1 --play $m --mode One --car 0 --seconds 3 --json)
  race+="map $m: $rss MB; "
done
echo "| peak resident memory of a rendered race (3 s of driving) | $race |"
read -r rss wall < <(whole "$app" --seed 1 --seconds 0.01)
echo "| peak resident memory of the title and garage, first frame | $rss MB |"
floor=$("$build/tools/gl_floor/gl_floor" 2>/dev/null | awk '/one program drawn/ {printf "%.0f", $4 / 1024}')
echo "| the title's memory above the GL driver's own floor (\`tools/gl_floor\`, one program drawn) | $((rss - floor)) MB ($rss against $floor MB) |"
read -r cold_rss cold_wall < <(COLD=1 whole "$app" --seed 1 --seconds 0.01)
echo "| start to the first frame, offscreen (start, one frame, exit) | $wall s; with the shader caches empty: $cold_wall s ($cold_rss MB) |"
step=$(taskset -c 0 "$bench" --benchmark_filter='GameMapStepWithTwelveTrafficCars$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ {print $2, $3}')
echo "| physics step of a race map with 12 traffic cars | $step |"
read -r rss wall < <(whole "$app" --headless --seed 1 --play 0 --mode No --car 0 --seconds 600 --json)
steady=$("$bench" --benchmark_filter='BM_HeadlessRace/0' 2>/dev/null | awk '/BM_HeadlessRace/ {for (i = 1; i <= NF; ++i) if ($i ~ /^game_s_per_s=/) {sub("game_s_per_s=", "", $i); sub("/s", "", $i); print $i}}')
echo "| headless race, game seconds per wall second | whole run of 600 s: $(awk -v w="$wall" 'BEGIN {printf "%.0f", 600 / w}'); under way: $steady |"
