#include "qvx/bench/side_by_side.h"

#include <errno.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "work_clock.h"

namespace qvx::bench {
namespace {

using Clock = std::chrono::steady_clock;

/// Seconds per run of `work`, by the work clock, repeated until the round has lasted at least `round_seconds`.
double time_one_round(const std::function<void()>& work, double round_seconds) {
    long runs = 0;
    const auto start = Clock::now();
    const WorkClock clock;
    do {
        work();
        ++runs;
    } while (std::chrono::duration<double>(Clock::now() - start).count() < round_seconds);
    return clock.seconds() / static_cast<double>(runs);
}

/// Seconds of processor time that the process has spent, in all its threads.
double process_seconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// Seconds of processor time that one call of `work` took.
double processor_seconds_of(const std::function<void()>& work) {
    const double start = process_seconds();
    work();
    return process_seconds() - start;
}

/// The time of one call or run of each side in every round.
struct RoundTimes {
    std::vector<double> subject;
    std::vector<double> reference;
};

/// `rounds` rounds of calls of `subject` and `reference` in turn, each round lasting at least `round_seconds`.
RoundTimes processor_time_rounds(const std::function<void()>& subject, const std::function<void()>& reference,
                                 int rounds, double round_seconds) {
    subject();  // warm caches and lazy set-up before anything is timed
    reference();
    RoundTimes times;
    for (int round = 0; round < rounds; ++round) {
        double subject_total = 0;
        double reference_total = 0;
        long calls = 0;
        const auto start = Clock::now();
        do {
            subject_total += processor_seconds_of(subject);
            reference_total += processor_seconds_of(reference);
            ++calls;
        } while (std::chrono::duration<double>(Clock::now() - start).count() < round_seconds);
        times.subject.push_back(subject_total / static_cast<double>(calls));
        times.reference.push_back(reference_total / static_cast<double>(calls));
    }
    return times;
}

/// `rounds` rounds of each side in turn, each side's round timed as time_one_round() times it.
RoundTimes work_clock_rounds(const std::function<void()>& subject, const std::function<void()>& reference, int rounds,
                             double round_seconds) {
    subject();  // warm caches and lazy set-up before anything is timed
    reference();
    RoundTimes times;
    for (int round = 0; round < rounds; ++round) {
        times.subject.push_back(time_one_round(subject, round_seconds));
        times.reference.push_back(time_one_round(reference, round_seconds));
    }
    return times;
}

/// Seconds of one run of `work` by the work clock, after `restore` has run untimed.
double time_one_run(const std::function<void()>& restore, const std::function<void()>& work) {
    restore();
    const WorkClock clock;
    work();
    return clock.seconds();
}

/// `rounds` rounds of one run of each side, each after `restore`, the side that goes first alternating.
RoundTimes from_one_state_rounds(const std::function<void()>& restore, const std::function<void()>& subject,
                                 const std::function<void()>& reference, int rounds) {
    time_one_run(restore, subject);  // warm caches and lazy set-up before anything is timed
    time_one_run(restore, reference);
    RoundTimes times;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            times.subject.push_back(time_one_run(restore, subject));
            times.reference.push_back(time_one_run(restore, reference));
        } else {
            times.reference.push_back(time_one_run(restore, reference));
            times.subject.push_back(time_one_run(restore, subject));
        }
    }
    return times;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// The medians of both sides, judged by the median of the rounds' own ratios.
Comparison judged_per_round(std::string name, const RoundTimes& times) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < times.subject.size(); ++round)
        ratios.push_back(times.subject[round] / times.reference[round]);
    Comparison comparison{std::move(name), median(times.subject), median(times.reference)};
    comparison.round_ratio = median(ratios);
    return comparison;
}

std::string readable_time(double seconds) {
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    return text;
}

// Appends one row of the closing table to the file named by QVX_BENCH_TABLE, if that is set: the fields
// name, figure, reference, ratio, limit and result, separated by tabs.
void record_row(const std::vector<std::string>& fields) {
    const char* path = std::getenv("QVX_BENCH_TABLE");
    if (path == nullptr || *path == '\0')
        return;
    std::FILE* table = std::fopen(path, "a");
    if (table == nullptr)
        return;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        std::string text = fields[field];
        std::replace(text.begin(), text.end(), '\t', ' ');
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::fprintf(table, "%s%s", field ? "\t" : "", text.c_str());
    }
    std::fputc('\n', table);
    std::fclose(table);
}

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

Comparison compare(std::string name, const std::function<void()>& subject, const std::function<void()>& reference,
                   int rounds, double round_seconds) {
    const RoundTimes times = work_clock_rounds(subject, reference, rounds, round_seconds);
    return {std::move(name), median(times.subject), median(times.reference)};
}

Comparison compare_per_round(std::string name, const std::function<void()>& subject,
                             const std::function<void()>& reference, int rounds, double round_seconds) {
    return judged_per_round(std::move(name), work_clock_rounds(subject, reference, rounds, round_seconds));
}

Comparison compare_processor_time(std::string name, const std::function<void()>& subject,
                                  const std::function<void()>& reference, int rounds, double round_seconds) {
    const RoundTimes times = processor_time_rounds(subject, reference, rounds, round_seconds);
    return {std::move(name), median(times.subject), median(times.reference)};
}

Comparison compare_processor_time_per_round(std::string name, const std::function<void()>& subject,
                                            const std::function<void()>& reference, int rounds, double round_seconds) {
    return judged_per_round(std::move(name), processor_time_rounds(subject, reference, rounds, round_seconds));
}

Comparison compare_from_one_state(std::string name, const std::function<void()>& restore,
                                  const std::function<void()>& subject, const std::function<void()>& reference,
                                  int rounds) {
    const RoundTimes times = from_one_state_rounds(restore, subject, reference, rounds);
    return {std::move(name), median(times.subject), median(times.reference)};
}

Comparison compare_from_one_state_per_round(std::string name, const std::function<void()>& restore,
                                            const std::function<void()>& subject,
                                            const std::function<void()>& reference, int rounds) {
    return judged_per_round(std::move(name), from_one_state_rounds(restore, subject, reference, rounds));
}

bool report(const Comparison& comparison, Limit limit) {
    const bool within = comparison.ratio() <= limit.at_most;
    std::printf("%s: %s vs %s reference, ratio %.2f (limit <= %g) %s\n", comparison.name.c_str(),
                readable_time(comparison.subject_seconds).c_str(), readable_time(comparison.reference_seconds).c_str(),
                comparison.ratio(), limit.at_most, within ? "ok" : "OVER");
    std::fflush(stdout);
    record_row({comparison.name, readable_time(comparison.subject_seconds), readable_time(comparison.reference_seconds),
                formatted("%.2f", comparison.ratio()), "<= " + formatted("%g", limit.at_most), within ? "ok" : "OVER"});
    return within;
}

bool report_check(const std::string& name, const std::string& figure, const std::string& limit, bool held) {
    std::printf("%s: %s (limit %s) %s\n", name.c_str(), figure.c_str(), limit.c_str(), held ? "ok" : "OVER");
    std::fflush(stdout);
    record_row({name, figure, "-", "-", limit, held ? "ok" : "OVER"});
    return held;
}

bool report_produced(const std::string& what, long long produced, long long expected) {
    const bool whole = produced == expected;
    std::printf("%s: %lld, expected %lld %s\n", what.c_str(), produced, expected, whole ? "ok" : "WRONG");
    std::fflush(stdout);
    record_row({what, std::to_string(produced), "-", "-", "= " + std::to_string(expected), whole ? "ok" : "WRONG"});
    return whole;
}

void fail(const std::string& what) {
    std::printf("%s WRONG\n", what.c_str());
    std::fflush(stdout);
    record_row({what, "-", "-", "-", "-", "WRONG"});
    std::exit(1);
}

std::string this_benchmark() {
    return std::string("the benchmark ") + program_invocation_short_name;
}

std::string precise(double value) {
    return formatted("%.12g", value);
}

std::string precise_point(std::initializer_list<double> coordinates) {
    std::string text = "(";
    for (const double coordinate : coordinates) {
        if (text.size() > 1) {
            text += ", ";
        }
        text += precise(coordinate);
    }
    return text + ")";
}

namespace {

/// Ends a program that an exception left uncaught through fail(), with the program's name and what the exception
/// says: the run's table then has a row for it, and a model server the program started is stopped by the
/// program's exit.
[[noreturn]] void fail_on_uncaught_exception() {
    static bool failing = false;
    if (std::exchange(failing, true)) {
        std::abort();  // fail() itself ended in an exception
    }
    std::string what = this_benchmark() + " stopped on an exception that nothing caught";
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& error) {
            what += std::string(": ") + error.what();
        } catch (...) {
        }
    }
    fail(what);
}

[[maybe_unused]] const std::terminate_handler default_terminate = std::set_terminate(fail_on_uncaught_exception);

}  // namespace

void report_not_run(const std::string& name, const std::string& reason) {
    std::printf("%s: cannot run here: %s\n", name.c_str(), reason.c_str());
    std::fflush(stdout);
    record_row({name, "-", "-", "-", "-", "not run: " + reason});
}

bool grows_with_records(std::string name, const std::function<void()>& large, const std::function<void()>& small,
                        int rounds) {
    constexpr int small_runs = 10;
    const auto half_the_small = [&] {
        for (int run = 0; run < small_runs / 2; ++run)
            small();
    };
    const auto seconds_of = [](const std::function<void()>& work) {
        const WorkClock clock;
        work();
        return clock.seconds();
    };
    large();  // warm caches and lazy set-up before anything is timed
    half_the_small();
    // Half the small runs go before the large one and half after, so that the two sides of a round span the same
    // moments: a machine that speeds up or slows down over the seconds of a round moves both alike.
    RoundTimes times;
    for (int round = 0; round < rounds; ++round) {
        const double before = seconds_of(half_the_small);
        times.subject.push_back(seconds_of(large));
        times.reference.push_back(before + seconds_of(half_the_small));
    }
    return report(judged_per_round(std::move(name), times), {.at_most = 1.2});
}

}  // namespace qvx::bench
