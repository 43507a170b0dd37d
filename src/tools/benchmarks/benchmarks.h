#pragma once
// The benchmarks of the two shipped benchmark programs, with the runner settings they report with.

#include <qvx/benchmark/runner.h>

#include <vector>

namespace qvx::tools {

/// The runner settings of both programs: `samples`, 100000 resamples at 0.95, the HTML report into
/// `report` in the current folder.
inline qvx::benchmark::Configuration report_configuration(int samples, const char* report) {
    qvx::benchmark::Configuration configuration;
    configuration.samples = samples;
    configuration.confidence_interval = 0.95;
    configuration.resamples = 100000;
    configuration.title = "benchmarks";
    configuration.output_file = report;
    configuration.reporter = "html";
    return configuration;
}

/// The renderer, called in this process: two resolutions, one and ten pictures a run.
qvx::benchmark::Configuration render_configuration();
std::vector<qvx::benchmark::Benchmark> render_benchmarks();

/// add_rebar of the CAD project store of a running model server, into "benchmark.db" beside the program.
qvx::benchmark::Configuration cad_configuration();
std::vector<qvx::benchmark::Benchmark> cad_benchmarks();

}  // namespace qvx::tools
