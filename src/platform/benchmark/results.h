#pragma once
// What a run measured, as the report shows it. Durations are in nanoseconds.

#include <string>
#include <vector>

namespace qvx::benchmark {

struct Estimate {
    double point = 0;
    double lower_bound = 0;
    double upper_bound = 0;
};

struct Outliers {
    int low_severe = 0;
    int low_mild = 0;
    int high_mild = 0;
    int high_severe = 0;
};

struct BenchmarkResult {
    std::string name;
    std::string error;  ///< empty unless the benchmark failed
    int iterations_per_sample = 0;
    std::vector<double> samples;  ///< time of one run, for every sample
    Estimate mean;
    Estimate standard_deviation;
    Outliers outliers;
    double outlier_variance = 0;  ///< share of the variance that the outliers explain, 0 to 1
};

struct RunResults {
    std::string title;
    int samples = 0;
    int resamples = 0;
    double confidence_interval = 0;
    double clock_resolution = 0;
    double clock_cost = 0;
    std::vector<BenchmarkResult> benchmarks;
};

/// A duration in the unit that gives it one to three digits before the point: "12.345 ms".
std::string readable_duration(double nanoseconds);

/// The HTML page of a run: settings, a summary table, and a section with a samples plot for each benchmark.
std::string html_report(const RunResults& results);

}  // namespace qvx::benchmark
