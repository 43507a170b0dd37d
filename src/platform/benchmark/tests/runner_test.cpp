/*
 * Runs small benchmarks through the public `run` and checks what a caller can see: the return
 * value, standard output, the HTML file and its mode. Reports go to fixed names in the temporary
 * folder, are read back whole and are searched by substring or regular expression. Timings vary
 * from machine to machine, so the tests compare counts, texts and the order of bounds and not
 * durations. Two tests change state of the whole process, the locale and the umask, and put it
 * back afterwards.
 */
#include "qvx/benchmark/runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <regex>
#include <stdexcept>
#include <vector>

namespace {

using qvx::benchmark::Benchmark;
using qvx::benchmark::Chronometer;
using qvx::benchmark::Configuration;
using testing::HasSubstr;
using testing::Not;

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// search in the caller.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Counts matches that do not overlap. The expression is a named variable because the iterators
// keep a pointer to it.
int count_of(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), expression), {}));
}

// Mixes two benchmarks that succeed with two that throw, one of them without a message, to show
// that a failure neither stops the others nor loses its section.
TEST(BenchmarkRunner, WritesAReportWithASectionForEachBenchmark) {
    const std::filesystem::path report = std::filesystem::temp_directory_path() / "tiny.html";
    std::vector<int> numbers(1000);
    std::iota(numbers.begin(), numbers.end(), 1);
    int bodies_called = 0;
    const std::vector<Benchmark> benchmarks{
        {"sum <1000> & more",
         [&](Chronometer& meter) {
             // Stands outside `measure`, so it counts calls of the body and not repetitions of the
             // work.
             ++bodies_called;
             meter.measure([&] { return std::accumulate(numbers.begin(), numbers.end(), 0L); });
         }},
        {"throws", [](Chronometer&) { throw std::runtime_error("no <server>"); }},
        {"throws without a reason", [](Chronometer&) { throw std::runtime_error(""); }},
        {"sum    10x",
         [&](Chronometer& meter) {
             // `run` goes up to runs() - 1, which the runner chooses, so the remainder keeps the
             // index within 0 to 9: run 1234 reads numbers[4], which is 5, and gives 50.
             const auto tenfold = [&](int run) { return numbers[run % 10] * 10; };
             meter.measure(tenfold);  // work held as a constant
         }},
    };
    Configuration configuration;
    configuration.samples = 7;
    configuration.resamples = 500;
    configuration.title = "tiny benchmarks";
    configuration.output_file = report;

    // The two bodies that throw.
    EXPECT_EQ(qvx::benchmark::run(configuration, benchmarks), 2);

    const std::string html = read_file(report);
    // At least one call for each of the 7 samples; warming up and estimating add more, how many is
    // left open.
    EXPECT_GE(bodies_called, 7);
    // Failed benchmarks get a section as well, hence four and not two.
    EXPECT_EQ(count_of(html, "<section class=\"benchmark\""), 4);
    EXPECT_THAT(html, HasSubstr("<h1>tiny benchmarks</h1>"));
    EXPECT_THAT(html, HasSubstr("7 samples, 500 bootstrap resamples, 95.0 % confidence interval"));
    // Names are escaped for HTML; the next check shows that a run of spaces is kept as it is.
    EXPECT_THAT(html, HasSubstr("<h2>sum &lt;1000&gt; &amp; more</h2>"));
    EXPECT_THAT(html, HasSubstr("<h2>sum    10x</h2>"));
    EXPECT_THAT(html, HasSubstr("<p class=\"failed\">Failed: no &lt;server&gt;</p>"));
    // The raw text must not appear anywhere in the page, not just be escaped in the one place
    // checked above.
    EXPECT_THAT(html, Not(HasSubstr("<server>")));
    EXPECT_THAT(
        html,
        HasSubstr("<h2>throws without a reason</h2>\n<p class=\"failed\">Failed: an exception without a message</p>"));
    // Tables, outliers and plots belong to the two benchmarks that succeeded.
    EXPECT_EQ(count_of(html, "<tr><th>mean</th>"), 2);
    EXPECT_EQ(count_of(html, "<tr><th>standard deviation</th>"), 2);
    EXPECT_EQ(count_of(html, "<p class=\"outliers\">"), 2);
    EXPECT_EQ(count_of(html, "<svg class=\"samples\""), 2);
    // 2 plots with 7 samples each.
    EXPECT_EQ(count_of(html, "<circle "), 14) << "one point for each sample";

    // The mean lies within its confidence interval.
    std::smatch match;
    // Groups: 1 the mean, 2 its unit, 3 the lower bound, 4 the upper bound.
    const std::regex mean_row("<tr><th>mean</th><td>([0-9.]+) (\\S+)</td><td>([0-9.]+) \\S+</td><td>([0-9.]+) \\S+");
    ASSERT_TRUE(std::regex_search(html, match, mean_row));
    EXPECT_LE(std::stod(match[3]), std::stod(match[1]));
    EXPECT_LE(std::stod(match[1]), std::stod(match[4]));
    std::filesystem::remove(report);
}

// German writes a decimal comma, which could spoil both the confidence level handed to Catch as
// text and the numbers in the page.
TEST(BenchmarkRunner, NeitherMeasuresNorReportsByTheLocale) {
    // Copied into a string, because a later setlocale may overwrite the text it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (the test set-up makes it with localedef)";
    std::vector<double> numbers(2000, 1.5);
    Configuration configuration;
    configuration.samples = 10;
    configuration.resamples = 500;
    configuration.output_file = std::filesystem::temp_directory_path() / "german.html";
    const int failed = qvx::benchmark::run(
        configuration, {{"sum", [&](Chronometer& meter) {
                             meter.measure([&] { return std::accumulate(numbers.begin(), numbers.end(), 0.0); });
                         }}});
    // Restored before the first assertion, so that a failing one cannot leave the German locale to
    // later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(failed, 0);

    const std::string html = read_file(configuration.output_file);
    EXPECT_THAT(html, HasSubstr("95.0 % confidence interval"));
    std::smatch match;
    // The number groups accept digits and a point alone; a mean written as "1,5" would not match.
    const std::regex mean_row("<tr><th>mean</th><td>([0-9.]+) \\S+</td><td>([0-9.]+) \\S+</td><td>([0-9.]+) \\S+");
    ASSERT_TRUE(std::regex_search(html, match, mean_row)) << html;
    // Strictly less, unlike the check in the first test: a collapsed interval has equal bounds and
    // must fail here.
    EXPECT_LT(std::stod(match[2]), std::stod(match[3])) << "an interval of 95 %, not of 0";
    std::filesystem::remove(configuration.output_file);
}

TEST(BenchmarkRunner, RefusesUnknownReportersAndSettingsOutOfRangeBeforeRunningAnything) {
    // Each change spoils one setting of an otherwise valid configuration. Both ends of the
    // confidence range are tried, as neither is allowed.
    const std::function<void(Configuration&)> changes[] = {
        [](Configuration& c) { c.reporter = "console"; },
        [](Configuration& c) { c.samples = 0; },
        [](Configuration& c) { c.resamples = 0; },
        [](Configuration& c) { c.confidence_interval = 1.0; },
        [](Configuration& c) { c.confidence_interval = 0.0; },
    };
    for (const auto& change : changes) {
        Configuration configuration;
        configuration.output_file = std::filesystem::temp_directory_path() / "never.html";
        change(configuration);
        bool ran = false;
        EXPECT_THROW(qvx::benchmark::run(configuration, {{"b", [&](Chronometer&) { ran = true; }}}),
                     std::invalid_argument);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(std::filesystem::exists(configuration.output_file));
    }
}

// Compares the output exactly: names in the order given, one a line, inner spaces untouched and
// nothing else printed.
TEST(BenchmarkRunner, ListsTheBenchmarksWithoutRunningThem) {
    Configuration configuration;
    configuration.list_benchmarks = true;
    configuration.output_file = std::filesystem::temp_directory_path() / "listed.html";
    bool ran = false;
    const auto body = [&](Chronometer&) { ran = true; };
    testing::internal::CaptureStdout();
    EXPECT_EQ(qvx::benchmark::run(configuration, {{"add_rebar     1x", body}, {"second", body}}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "add_rebar     1x\nsecond\n");
    EXPECT_FALSE(ran);
    EXPECT_FALSE(std::filesystem::exists(configuration.output_file));
}

TEST(BenchmarkRunner, CollapsesTheIntervalsOntoTheEstimatesWithoutAnalysis) {
    std::vector<int> numbers(1000, 3);
    Configuration configuration;
    configuration.samples = 5;
    configuration.no_analysis = true;
    configuration.output_file = std::filesystem::temp_directory_path() / "unanalysed.html";
    ASSERT_EQ(qvx::benchmark::run(configuration, {{"sum",
                                                   [&](Chronometer& meter) {
                                                       meter.measure([&] {
                                                           return std::accumulate(numbers.begin(), numbers.end(), 0);
                                                       });
                                                   }}}),
              0);
    std::smatch match;
    const std::string html = read_file(configuration.output_file);
    // Each group takes the whole cell, number and unit, so the comparisons below are between texts
    // as displayed.
    const std::regex mean_row("<tr><th>mean</th><td>([^<]+)</td><td>([^<]+)</td><td>([^<]+)</td>");
    ASSERT_TRUE(std::regex_search(html, match, mean_row)) << html;
    EXPECT_EQ(match[1], match[2]);
    EXPECT_EQ(match[1], match[3]);
    std::filesystem::remove(configuration.output_file);
}

// A report written over an earlier one keeps the access its owner gave it, whatever the umask: a private report stays
// private, a group's stays writable by the group.
TEST(BenchmarkRunner, KeepsTheAccessOfAnEarlierReport) {
    Configuration configuration;
    configuration.samples = 3;
    configuration.no_analysis = true;
    configuration.output_file = std::filesystem::temp_directory_path() / "again.html";
    // With 022 a newly created file cannot be writable by the group, so 0660 can only come out if
    // the mode was carried over from the earlier report.
    const mode_t umask_before = ::umask(022);
    for (const mode_t mode : {0600, 0640, 0660}) {
        SCOPED_TRACE(mode);
        std::ofstream(configuration.output_file) << "earlier report";
        // Set explicitly, since the mode that the stream creates the file with depends on the
        // umask.
        ASSERT_EQ(::chmod(configuration.output_file.c_str(), mode), 0);
        EXPECT_EQ(qvx::benchmark::run(configuration, {{"nothing", [](Chronometer& meter) { meter.measure([] {}); }}}),
                  0);
        // Shows that the contents were replaced; otherwise an untouched old file would pass the
        // mode check.
        EXPECT_THAT(read_file(configuration.output_file), HasSubstr("nothing"));
        struct stat written {};
        ASSERT_EQ(::stat(configuration.output_file.c_str(), &written), 0);
        // The mask drops the file type bits and leaves the permissions with set-uid, set-gid and
        // sticky.
        EXPECT_EQ(written.st_mode & 07777, mode);
    }
    ::umask(umask_before);
    std::filesystem::remove(configuration.output_file);
}

}  // namespace
