#pragma once
// Running benchmarks and writing their HTML report.
//
// Each benchmark is a body that the runner calls once for every sample (and a few times more to warm up and to
// find how many runs a sample needs). The body prepares what it needs, untimed, and hands the work to
// `Chronometer::measure`, which times `runs()` repetitions of it. From the samples the runner estimates the
// mean and the standard deviation with a bootstrap confidence interval and classifies outliers; the report
// (docs/benchmarks.md) shows them for each benchmark, with a plot of the samples.
//
// The measuring and the statistics are Catch2's benchmark support, which lives inside this library: callers
// include no test framework.

#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace qvx::benchmark {

/// Times the repetitions of one sample.
class Chronometer {
  public:
    /// How many times `measure` runs the work in this sample.
    int runs() const { return runs_; }

    /// Starts the clock, calls `work(run)` (or `work()`) for run = 0 .. runs() - 1, and stops it. A value that
    /// `work` returns is kept from the optimiser and dropped. Call once per body.
    template <typename Work>
    void measure(Work&& work) {
        using Held = std::remove_reference_t<Work>;
        void* context = const_cast<void*>(static_cast<const void*>(&work));
        measure_runs(context, [](void* held, int run) { invoke(*static_cast<Held*>(held), run); });
    }

    /// Made by the runner for each sample, around its own clock.
    Chronometer(void* meter, int runs) : meter_(meter), runs_(runs) {}

  private:
    using RunThunk = void (*)(void* context, int run);

    template <typename Work>
    static void invoke(Work& work, int run) {
        if constexpr (std::is_invocable_v<Work&, int>) {
            keep(work, run);
        } else {
            keep(work);
        }
    }

    template <typename Work, typename... Arguments>
    static void keep(Work& work, Arguments... arguments) {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&, Arguments...>>) {
            work(arguments...);
        } else {
            const auto result = work(arguments...);
            asm volatile("" : : "g"(&result) : "memory");
        }
    }

    void measure_runs(void* context, RunThunk thunk);

    void* meter_;
    int runs_;
};

struct Benchmark {
    std::string name;
    std::function<void(Chronometer&)> body;
};

struct Configuration {
    /// Samples taken of each benchmark.
    int samples = 100;
    /// Confidence level of the intervals of the mean and the standard deviation.
    double confidence_interval = 0.95;
    /// Bootstrap resamples behind the intervals.
    int resamples = 100000;
    /// Heading of the report.
    std::string title = "benchmarks";
    /// The report file; a relative path is taken from the current folder.
    std::filesystem::path output_file = "benchmark.html";
    /// The report's form; "html" is the only one.
    std::string reporter = "html";
    /// Only print the benchmarks' names, one a line, and run nothing.
    bool list_benchmarks = false;
    /// Skip the bootstrap: the intervals collapse onto the sample mean and standard deviation.
    bool no_analysis = false;
};

/// Runs `benchmarks` in order and writes the report to `configuration.output_file` (beside it, then renamed; an
/// earlier report there keeps its mode, access list, owner and group).
/// A benchmark whose body throws is reported as failed, with the error's text, and the others still run.
/// Prints one line for each benchmark to standard output. Returns the number of failed benchmarks.
/// Throws std::invalid_argument for an unknown reporter or settings out of range (nothing is run then), and
/// what writing the report throws.
int run(const Configuration& configuration, const std::vector<Benchmark>& benchmarks);

}  // namespace qvx::benchmark
