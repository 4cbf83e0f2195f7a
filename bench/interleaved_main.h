// The entry of a benchmark program that compares with medians: its benchmarks'
// repetitions run interleaved at random, so that none gets the machine's quieter
// moments, and the comparison is printed after the console report.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// Runs the benchmarks the command line names (all by default) with random
// interleaving through a `Reporter` (a console reporter with a PrintComparison()
// member), then prints its comparison. Returns main's exit status.
template <class Reporter>
int RunInterleaved(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparison();
  benchmark::Shutdown();
  return 0;
}
