/*
 * Times an empty loop, showing the harness's own cost per iteration.
 */
#include <benchmark/benchmark.h>
static void Nothing(benchmark::State& s) { for (auto _ : s) benchmark::DoNotOptimize(0); }
BENCHMARK(Nothing);
