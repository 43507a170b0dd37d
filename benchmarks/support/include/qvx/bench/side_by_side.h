#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace qvx::bench {

/// What one comparison measured: the median time of one run of the subject and of its reference,
/// taken in alternating rounds of the same run so that both see the same machine.
struct Comparison {
    std::string name;
    double subject_seconds = 0;
    double reference_seconds = 0;
    /// Where set, the median of each round's own ratio of subject to reference, which is the ratio judged.
    double round_ratio = 0;
    double ratio() const { return round_ratio > 0 ? round_ratio : subject_seconds / reference_seconds; }
};

/// The limit a comparison is judged by: the ratio must stay at or below `at_most`.
struct Limit {
    double at_most = 0;
};

/// Times `subject` and `reference` in `rounds` alternating rounds. Each round runs each callable until it has
/// taken at least `round_seconds` of wall time, and the per-run median over the rounds is reported. The time
/// of a round is its wall time less the time that the threads of this process, and of the processes it
/// started, stood ready to run with no processor free: on a busy machine those waits fall on either side by
/// chance, while the time spent waiting for a disk, a lock, another thread or a server still counts.
Comparison compare(std::string name, const std::function<void()>& subject, const std::function<void()>& reference,
                   int rounds = 15, double round_seconds = 0.02);

/// Times the two sides as compare() does, and judges the median of the rounds' own ratios rather than the ratio of
/// the two medians: the two runs of a round follow each other and meet the same machine and the same disk, while
/// the medians of the two sides can each fall on a moment when a busy machine or disk ran slower or faster.
Comparison compare_per_round(std::string name, const std::function<void()>& subject,
                             const std::function<void()>& reference, int rounds = 15, double round_seconds = 0.02);

/// Times `subject` and `reference` by the processor time of the whole process, its other threads included, one
/// call after the other, in `rounds` rounds that each last at least `round_seconds`; reports the median over the
/// rounds of the processor time of one call of each. For work that only computes, of a millisecond and more: on
/// a machine with more work than processors, the time that a call waits for one falls on either side by chance,
/// and the time it runs does not; the two sides meet the same machine from moment to moment.
Comparison compare_processor_time(std::string name, const std::function<void()>& subject,
                                  const std::function<void()>& reference, int rounds, double round_seconds);

/// Times the two sides as compare_processor_time() does, and judges the median of the rounds' own ratios, for the
/// reason compare_per_round() gives.
Comparison compare_processor_time_per_round(std::string name, const std::function<void()>& subject,
                                            const std::function<void()>& reference, int rounds, double round_seconds);

/// Times `subject` and `reference` for work that changes what the next run meets, such as rows added to a table:
/// `restore` runs before every run of either side, untimed, and brings back the state that both start from.
/// Each of the `rounds` rounds runs each side once, the side that goes first alternating from round to round so
/// that neither always runs in the other's wake; the per-run medians are reported as by compare(), and each run
/// is timed as compare() times a round.
Comparison compare_from_one_state(std::string name, const std::function<void()>& restore,
                                  const std::function<void()>& subject, const std::function<void()>& reference,
                                  int rounds);

/// Times the two sides as compare_from_one_state() does, and judges the median of the rounds' own ratios, for the
/// reason compare_per_round() gives.
Comparison compare_from_one_state_per_round(std::string name, const std::function<void()>& restore,
                                            const std::function<void()>& subject,
                                            const std::function<void()>& reference, int rounds);

/// Prints one line: "<name>: <subject time> vs <reference time> reference, ratio <r> (limit <= <l>) ok|OVER".
/// Returns whether the ratio is within the limit. Each comparison also becomes a row of the closing table.
bool report(const Comparison& comparison, Limit limit);

/// Prints and records a check that is not a ratio of times, such as a count that must stay at a limit.
/// `figure` and `limit` are shown as given; returns `held`.
bool report_check(const std::string& name, const std::string& figure, const std::string& limit, bool held);

/// Prints and records whether the work measured produced its whole result: `produced` things (rows read, pages
/// painted, pixels of a picture) where `expected` were due. A benchmark whose work came back short fails, rather
/// than report the figures of work that was not done. Returns whether the two are equal.
bool report_produced(const std::string& what, long long produced, long long expected);

/// Ends a program whose work did not produce its result: prints what went wrong, records it as a row of the
/// closing table and exits with status 1, rather than go on to report the figures of work not done.
[[noreturn]] void fail(const std::string& what);

/// "the benchmark <name of this program>", for the message of fail() from a piece that several programs share.
std::string this_benchmark();

/// `value` with twelve significant digits, for the message of fail() that gives a result beside the one it was
/// checked against: two sums that should agree and part in their last places stay apart.
std::string precise(double value);

/// The coordinates of a point, each as precise() gives it, in parentheses: "(1.5, -2, 0.333333333333)".
std::string precise_point(std::initializer_list<double> coordinates);

/// Prints "<name>: cannot run here: <reason>" and records the comparison as not run, so that it keeps its row
/// in the closing table.
void report_not_run(const std::string& name, const std::string& reason);

/// Whether work grows no faster than its records: one run of `large`, over ten times the records, timed against
/// ten runs of `small` in each of `rounds` rounds, five before it and five after, must take at most 1.2 times as
/// long (ten times the records in at most twelve times the time). Each run is timed as compare() times a round.
/// The ratio judged is the median of the rounds' own ratios, each taken while both sides met the same machine;
/// the line of report() shows the median time of each side beside it.
bool grows_with_records(std::string name, const std::function<void()>& large, const std::function<void()>& small,
                        int rounds);

}  // namespace qvx::bench
