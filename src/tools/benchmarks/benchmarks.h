#pragma once
// The benchmarks of the two shipped benchmark programs, with the runner settings they report with.

#include <qvx/benchmark/runner.h>

#include <vector>

namespace qvx::tools {

/// The renderer, called in this process: two resolutions, one and ten pictures a run.
qvx::benchmark::Configuration render_configuration();
std::vector<qvx::benchmark::Benchmark> render_benchmarks();

/// add_rebar of the CAD project store of a running model server, into "benchmark.db" beside the program.
qvx::benchmark::Configuration cad_configuration();
std::vector<qvx::benchmark::Benchmark> cad_benchmarks();

}  // namespace qvx::tools
