/*
 * Turns the results of a benchmark run into one HTML page, written as text from top to bottom. The
 * settings and a summary table come first, then a section for each benchmark, which the summary
 * links to by its index in the results. The title, benchmark names and error texts are escaped
 * where they enter the markup. Times arrive in nanoseconds and are shown in a unit picked from the
 * benchmark's mean, so that its figures compare at a glance.
 */
#include <qvx/html/escape.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "results.h"

namespace qvx::benchmark {
namespace {

constexpr double plot_width = 640;
constexpr double plot_height = 240;
constexpr double plot_margin = 48;
constexpr double plot_left = 80;  // room for the time labels

struct TimeUnit {
    const char* symbol;
    double nanoseconds;
};

// The unit that shows `nanoseconds` with one to three digits before the point.
TimeUnit unit_for(double nanoseconds) {
    // Ordered from largest to smallest, since the loop takes the first unit the value reaches:
    // 1500 ns misses 1e9 and 1e6 and is shown in microseconds. The micro sign relies on the utf-8
    // charset that the page declares.
    constexpr TimeUnit units[] = {{"s", 1e9}, {"ms", 1e6}, {"\u00b5s", 1e3}, {"ns", 1}};
    for (const TimeUnit& unit : units) {
        if (std::abs(nanoseconds) >= unit.nanoseconds) {
            return unit;
        }
    }
    // Zero and values below one nanosecond reach none of the units, so 0.4 becomes "0.400 ns".
    return units[3];
}

// Fixed-point, with "." whatever the process's locale.
std::string number(double value, int decimals = 3) {
    std::array<char, 400> text{};  // the widest double in fixed notation fits
    const auto written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the end it returns sets the length.
    return std::string(text.data(), written.ptr);
}

std::string duration(double nanoseconds, const TimeUnit& unit) {
    return number(nanoseconds / unit.nanoseconds) + " " + unit.symbol;
}

// The label enters the markup unescaped, so it must be plain text such as the literals section()
// passes.
std::string estimate_row(const char* label, const Estimate& estimate, const TimeUnit& unit) {
    return std::string("<tr><th>") + label + "</th><td>" + duration(estimate.point, unit) + "</td><td>" +
           duration(estimate.lower_bound, unit) + "</td><td>" + duration(estimate.upper_bound, unit) + "</td></tr>\n";
}

const char* outlier_effect(double variance) {
    // The variance is a fraction, and each limit belongs to the band above it: 0.05 is slightly
    // inflated, exactly 0.1 already moderately.
    if (variance < 0.01) {
        return "unaffected";
    } else if (variance < 0.1) {
        return "slightly inflated";
    } else if (variance < 0.5) {
        return "moderately inflated";
    }
    return "severely inflated";
}

// A scatter plot of the samples in the order they were taken, with the mean as a line.
std::string samples_plot(const BenchmarkResult& result, const TimeUnit& unit) {
    // Both iterators are dereferenced below, so there must be at least one sample.
    const auto [lowest, highest] = std::minmax_element(result.samples.begin(), result.samples.end());
    // The range takes in the mean as well as the samples, so that its line stays inside the frame.
    // Samples of 100 and 200 give a range from 95 to about 210.
    const double bottom = std::min(*lowest, result.mean.point) * 0.95;
    // The tiny addition keeps top above bottom when all times are zero, as y_of() divides by their
    // difference.
    const double top = std::max(*highest, result.mean.point) * 1.05 + 1e-9;
    const double inner_width = plot_width - plot_left - plot_margin;
    const double inner_height = plot_height - 2 * plot_margin;
    const auto x_of = [&](std::size_t index) {
        // There is one gap fewer than there are samples, which puts the first and last on the
        // edges of the frame: five lie at 80, 208, 336, 464 and 592. A single sample divides by 1
        // and lies on the left edge.
        const double steps = result.samples.size() > 1 ? result.samples.size() - 1 : 1;
        return plot_left + inner_width * index / steps;
    };
    // SVG counts y downwards, so the distance is measured from the top: in a range from 95 to 210,
    // the value 210 lies at 48 and 95 at 192.
    const auto y_of = [&](double value) { return plot_margin + inner_height * (top - value) / (top - bottom); };
    std::ostringstream svg;
    svg << "<svg class=\"samples\" width=\"" << plot_width << "\" height=\"" << plot_height << "\" viewBox=\"0 0 "
        << plot_width << ' ' << plot_height << "\" role=\"img\" aria-label=\"samples\">\n"
        << "<rect x=\"" << plot_left << "\" y=\"" << plot_margin << "\" width=\"" << inner_width << "\" height=\""
        << inner_height << "\" fill=\"none\" stroke=\"#999\"/>\n"
        << "<text x=\"4\" y=\"" << plot_margin << "\">" << duration(top, unit) << "</text>\n"
        << "<text x=\"4\" y=\"" << plot_height - plot_margin << "\">" << duration(bottom, unit) << "</text>\n"
        << "<text x=\"" << plot_left << "\" y=\"" << plot_height - 12 << "\">sample 1 to " << result.samples.size()
        << "</text>\n"
        << "<line class=\"mean\" x1=\"" << plot_left << "\" x2=\"" << plot_width - plot_margin << "\" y1=\""
        << y_of(result.mean.point) << "\" y2=\"" << y_of(result.mean.point) << "\" stroke=\"#c33\"/>\n";
    // SVG paints later elements over earlier ones, so the samples lie on top of the mean line.
    for (std::size_t i = 0; i < result.samples.size(); ++i) {
        svg << "<circle cx=\"" << number(x_of(i), 1) << "\" cy=\"" << number(y_of(result.samples[i]), 1)
            << "\" r=\"3\" fill=\"#36c\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

std::string section(const BenchmarkResult& result, std::size_t index, double confidence) {
    std::ostringstream html;
    // The id must stay the same as the link that summary() writes for this index.
    html << "<section class=\"benchmark\" id=\"benchmark-" << index << "\">\n<h2>" << qvx::html::escaped(result.name)
         << "</h2>\n";
    // A failed benchmark shows only its error; this branch closes the section itself and leaves
    // the estimates and samples unread.
    if (!result.error.empty()) {
        html << "<p class=\"failed\">Failed: " << qvx::html::escaped(result.error) << "</p>\n</section>\n";
        return html.str();
    }
    // One unit serves the tables and the plot: with a mean of 1.2 ms, a deviation of 30000 ns
    // reads "0.030 ms".
    const TimeUnit unit = unit_for(result.mean.point);
    const Outliers& outliers = result.outliers;
    // Confidence and outlier variance are fractions, turned into percentages here: 0.95 reads
    // "95.0 %".
    html << "<p>" << result.samples.size() << " samples of " << result.iterations_per_sample
         << " runs each; times are of one run.</p>\n"
         << "<table class=\"estimates\">\n<tr><th></th><th>estimate</th><th>lower bound</th><th>upper bound</th></tr>\n"
         << estimate_row("mean", result.mean, unit)
         << estimate_row("standard deviation", result.standard_deviation, unit) << "</table>\n<p>Bounds of the "
         << number(confidence * 100, 1) << " % confidence interval.</p>\n"
         << "<p class=\"outliers\">Outliers: " << outliers.low_severe << " low severe, " << outliers.low_mild
         << " low mild, " << outliers.high_mild << " high mild, " << outliers.high_severe
         << " high severe. They explain " << number(result.outlier_variance * 100, 1) << " % of the variance, which is "
         << outlier_effect(result.outlier_variance) << ".</p>\n"
         << samples_plot(result, unit) << "</section>\n";
    return html.str();
}

std::string summary(const RunResults& results) {
    std::ostringstream html;
    html << "<table class=\"summary\">\n<tr><th>benchmark</th><th>mean</th><th>standard deviation</th></tr>\n";
    for (std::size_t i = 0; i < results.benchmarks.size(); ++i) {
        const BenchmarkResult& result = results.benchmarks[i];
        html << "<tr><td><a href=\"#benchmark-" << i << "\">" << qvx::html::escaped(result.name) << "</a></td>";
        if (result.error.empty()) {
            // Each row picks its unit from its own mean, so neighbouring rows may differ in unit.
            const TimeUnit unit = unit_for(result.mean.point);
            html << "<td>" << duration(result.mean.point, unit) << "</td><td>"
                 << duration(result.standard_deviation.point, unit) << "</td></tr>\n";
        } else {
            // One cell spans the mean and deviation columns, so the row stays as wide as the
            // others.
            html << "<td colspan=\"2\">failed</td></tr>\n";
        }
    }
    html << "</table>\n";
    return html.str();
}

}  // namespace

// The value picks its own unit. Seconds are the largest, so 2.5e12 gives "2500.000 s".
std::string readable_duration(double nanoseconds) {
    return duration(nanoseconds, unit_for(nanoseconds));
}

std::string html_report(const RunResults& results) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
         << qvx::html::escaped(results.title)
         << "</title>\n<style>\nbody { font-family: sans-serif; margin: 2em; }\n"
            "table { border-collapse: collapse; }\nth, td { border: 1px solid #ccc; padding: 0.2em 0.6em; }\n"
            ".failed { color: #c33; }\nsvg text { font-size: 11px; }\n</style>\n</head>\n<body>\n<h1>"
         << qvx::html::escaped(results.title) << "</h1>\n<p class=\"settings\">" << results.samples << " samples, "
         << results.resamples << " bootstrap resamples, " << number(results.confidence_interval * 100, 1)
         << " % confidence interval; clock resolution " << number(results.clock_resolution, 1) << " ns, clock cost "
         << number(results.clock_cost, 1) << " ns.</p>\n"
         << summary(results);
    // Passes the index that summary() used for the same benchmark, on which the links depend.
    for (std::size_t i = 0; i < results.benchmarks.size(); ++i) {
        html << section(results.benchmarks[i], i, results.confidence_interval);
    }
    html << "</body>\n</html>\n";
    return html.str();
}

}  // namespace qvx::benchmark
