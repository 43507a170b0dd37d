// The runner on Catch2's benchmark support: one hidden test case runs the benchmarks of the current run, and a
// reporter collects what Catch measured and analysed.
#define CATCH_CONFIG_RUNNER
#define CATCH_CONFIG_ENABLE_BENCHMARKING
#define CATCH_CONFIG_NO_POSIX_SIGNALS  // the program's own signal handling stays as it is
#include "qvx/benchmark/runner.h"

#include <array>
#include <catch2/catch.hpp>
#include <charconv>
#include <iostream>
#include <stdexcept>

#include "qvx/os/replace_file.h"
#include "results.h"

namespace qvx::benchmark {
namespace {

// Must equal the literal given to CATCH_REGISTER_REPORTER at the end of the file: catch_arguments
// asks Catch for the reporter by this text.
constexpr const char* reporter_name = "quorvex-collector";
// Must equal the literal of the TEST_CASE below, which is hidden by its "[.]" tag and so runs when
// named on the command line.
constexpr const char* test_case_name = "quorvex benchmarks";
constexpr const char* failure_without_reason = "an exception without a message";

// What the test case runs and where the reporter puts its findings; set for the length of one run().
const std::vector<Benchmark>* current_benchmarks = nullptr;
// Points into the stack frame of run(). Both pointers are plain globals, so two runs must not
// overlap or nest: the second would redirect the first one's findings and then clear them.
RunResults* current_results = nullptr;

// The source durations already count in nano with a double, so count() needs no conversion.
Estimate nanoseconds(const Catch::Benchmark::Estimate<std::chrono::duration<double, std::nano>>& estimate) {
    return {estimate.point.count(), estimate.lower_bound.count(), estimate.upper_bound.count()};
}

// Catch creates the reporter itself and passes it nothing of ours, hence the way out through
// `current_results`. benchmarkPreparing appends an entry, and the callbacks after it fill that
// last entry.
class Collector : public Catch::StreamingReporterBase<Collector> {
  public:
    using StreamingReporterBase::StreamingReporterBase;

    static std::string getDescription() { return "collects benchmark results for the HTML report"; }

    void benchmarkPreparing(std::string const& name) override {
        // The entry is made before anything is measured, so a benchmark that fails at any later
        // step still has a place for its error and a section in the report.
        current_results->benchmarks.emplace_back().name = name;
    }

    void benchmarkStarting(Catch::BenchmarkInfo const& info) override {
        current_results->benchmarks.back().iterations_per_sample = info.iterations;
        // Resolution and cost describe the clock and not the benchmark, so they are kept once for
        // the run; the values of the last benchmark started remain.
        current_results->clock_resolution = info.clockResolution;
        current_results->clock_cost = info.clockCost;
    }

    void benchmarkEnded(Catch::BenchmarkStats<> const& stats) override {
        BenchmarkResult& result = current_results->benchmarks.back();
        for (const auto& sample : stats.samples) {
            result.samples.push_back(sample.count());
        }
        result.mean = nanoseconds(stats.mean);
        result.standard_deviation = nanoseconds(stats.standardDeviation);
        // Positional: the order must follow the fields of Outliers, as all four are ints and a
        // swap would compile.
        result.outliers = {stats.outliers.low_severe, stats.outliers.low_mild, stats.outliers.high_mild,
                           stats.outliers.high_severe};
        result.outlier_variance = stats.outlierVariance;
    }

    // A failure must show as one though what failed gave no reason: an empty error would read as a success
    // without samples.
    void benchmarkFailed(std::string const& error) override {
        current_results->benchmarks.back().error = error.empty() ? std::string(failure_without_reason) : error;
    }

    // Findings arrive through the benchmark callbacks, so the assertion ones have nothing to do.
    void assertionStarting(Catch::AssertionInfo const&) override {}
    bool assertionEnded(Catch::AssertionStats const&) override { return true; }
};

// A non-empty error is what marks a failure; the estimates are then still zero and are not
// printed.
void print_line(const BenchmarkResult& result) {
    std::cout << result.name << ": ";
    if (!result.error.empty()) {
        std::cout << "failed: " << result.error << '\n';
        return;
    }
    std::cout << "mean " << readable_duration(result.mean.point) << " (" << readable_duration(result.mean.lower_bound)
              << " to " << readable_duration(result.mean.upper_bound) << "), standard deviation "
              << readable_duration(result.standard_deviation.point) << '\n';
}

// The shortest text that reads back as `value`, with "." whatever the process's locale.
std::string decimal_text(double value) {
    // The shortest form of a double takes at most 24 characters ("-2.2250738585072014e-308"), so
    // 32 suffice and the error code needs no look. 0.95 becomes "0.95".
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
}

// Builds an argv for Catch. The first element stands where the program's name would; the test case
// name, though it holds a space, is one argument.
std::vector<std::string> catch_arguments(const Configuration& configuration) {
    std::vector<std::string> arguments{"benchmarks",
                                       "--reporter",
                                       reporter_name,
                                       "--benchmark-samples",
                                       std::to_string(configuration.samples),
                                       "--benchmark-resamples",
                                       std::to_string(configuration.resamples),
                                       "--benchmark-confidence-interval",
                                       decimal_text(configuration.confidence_interval),
                                       test_case_name};
    if (configuration.no_analysis) {
        arguments.push_back("--benchmark-no-analysis");
    }
    return arguments;
}

void check(const Configuration& configuration) {
    if (configuration.reporter != "html") {
        throw std::invalid_argument("No reporter named '" + configuration.reporter + "'.");
    }
    // The interval is tested as !(x > 0) and !(x < 1) so that NaN, for which both comparisons are
    // false, is refused too. 0 and 1 themselves are refused; 0.95 passes.
    if (configuration.samples < 1 || configuration.resamples < 1 || !(configuration.confidence_interval > 0) ||
        !(configuration.confidence_interval < 1)) {
        throw std::invalid_argument(
            "Benchmark settings out of range: samples and resamples must be positive and "
            "the confidence interval between 0 and 1.");
    }
}

// Catch allows one session for each process; every run reuses it with its own command line.
Catch::Session& session() {
    // Built on first use, so a call that merely lists names or fails check() does not create it.
    static Catch::Session instance;
    return instance;
}

// `pointers` borrows the characters of `arguments`, which must stay alive and unchanged until the
// command line has been applied.
void run_catch(const Configuration& configuration) {
    const std::vector<std::string> arguments = catch_arguments(configuration);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }
    if (session().applyCommandLine(static_cast<int>(pointers.size()), pointers.data()) != 0) {
        throw std::invalid_argument("The benchmark runner refused its settings.");
    }
    // The exit code is dropped: run() counts the failures from the errors that the collector
    // stored.
    session().run();
}

}  // namespace

// Keeps Catch out of the public header: `meter_` is the Catch chronometer whose address the test
// case below passed in, and the thunk restores the type of the work. Any other pointer there would
// be undefined behaviour.
void Chronometer::measure_runs(void* context, RunThunk thunk) {
    static_cast<Catch::Benchmark::Chronometer*>(meter_)->measure([&](int run) { thunk(context, run); });
}

int run(const Configuration& configuration, const std::vector<Benchmark>& benchmarks) {
    check(configuration);
    // Listing ends here, before Catch is touched or a report is written.
    if (configuration.list_benchmarks) {
        for (const Benchmark& benchmark : benchmarks) {
            std::cout << benchmark.name << '\n';
        }
        return 0;
    }
    RunResults results;
    results.title = configuration.title;
    results.samples = configuration.samples;
    results.resamples = configuration.resamples;
    results.confidence_interval = configuration.confidence_interval;
    current_benchmarks = &benchmarks;
    current_results = &results;
    try {
        run_catch(configuration);
    } catch (...) {
        // Both ways out clear the pointers, since `results` dies with this frame and `benchmarks`
        // belongs to the caller.
        current_benchmarks = nullptr, current_results = nullptr;
        throw;
    }
    current_benchmarks = nullptr, current_results = nullptr;
    // Lines are printed after the last benchmark has finished, and before the report is written,
    // so they appear even if writing throws.
    for (const BenchmarkResult& result : results.benchmarks) {
        print_line(result);
    }
    // A report run again over an earlier one keeps the access its owner gave that one.
    qvx::os::replace_file_contents(configuration.output_file, html_report(results), {.keep_target_mode = true});
    int failed = 0;
    for (const BenchmarkResult& result : results.benchmarks) {
        failed += result.error.empty() ? 0 : 1;
    }
    return failed;
}

}  // namespace qvx::benchmark

using QuorvexCollector = qvx::benchmark::Collector;
// The macro pastes the type's name into an identifier, so it needs the unqualified alias above.
CATCH_REGISTER_REPORTER("quorvex-collector", QuorvexCollector)

TEST_CASE("quorvex benchmarks", "[.]") {
    for (const qvx::benchmark::Benchmark& benchmark : *qvx::benchmark::current_benchmarks) {
        // Catch's constructor takes an rvalue string, hence the explicit copy of the name.
        Catch::Benchmark::Benchmark measured{std::string(benchmark.name)};
        // Assigning the lambda is what runs the benchmark, at once, so capturing `benchmark` by
        // reference is enough.
        measured = [&benchmark](Catch::Benchmark::Chronometer meter) {
            // `meter` is this call's own parameter; its address holds for as long as the body
            // runs.
            qvx::benchmark::Chronometer chronometer(&meter, meter.runs());
            benchmark.body(chronometer);
        };
    }
}
