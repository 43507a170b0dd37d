/*
 * Builds NURBS lines for the curve tests, evaluates them apart from the line evaluation routines,
 * and fetches reference numbers from a Python process. A test joins its numbers into a request
 * with words, passes that to scipy, and compares the answer with point_at through expect_near.
 * Nothing is shared between calls.
 */
#include "curve_fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qvx/geo/classes/nurbs_derivatives.h"
#include "qvx/geo/numeric/knot_spans.h"

namespace qvx::geo::testing {

LineHandle new_line() {
    return QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 1);
}

LineHandle nurbs_line(std::vector<double> points, int rows, std::vector<double> knots, int degree, int options) {
    LineHandle line = new_line();
    QDB_GEO_GLN_SETUPNURBS(*line, options, degree, PointList{points, rows}, knots);
    return line;
}

// Five columns and degree 3 need 5 + 3 - 1 = 7 knots.
LineHandle sample_cubic() {
    return nurbs_line({0, 0, 0, 2, 4, 0, 5, -3, 0, 8, 4, 0, 10, 0, 0}, 3, {0, 0, 0, 5, 10, 10, 10}, 3,
                      nurbs_setup::keep_parameters);
}

Vec3 point_at(const Line& line, double t) {
    const std::span<const double> knots =
        std::span(line.knot).first(static_cast<std::size_t>(line.nseg + line.degree - 1));
    const int span = QDB_GEO_IS_IN_SPAN(t, knots, line.nseg, line.degree);
    NurbsCurveSpan piece;
    piece.dim = line.type == line_type::rational_nurbs_7 ? 6 : 3;
    piece.order = line.degree + 1;
    piece.rational = line.type != line_type::nurbs;
    // Spans count from 1: span 2 starts at control column 1 and knot index 1.
    piece.ctrl = line.cpt.data() + (span - 1) * line.cpt_rows;
    piece.stride = line.cpt_rows;
    piece.knots = knots.data() + span - 1;
    std::array<double, 6> out{};
    nurbs_curve_span_derivs(piece, t, out.data(), 6, 0);
    return load3(out.data());
}

Vec3 control_point(const Line& line, int column) {
    const Vec3 point{line.cpt_at(0, column), line.cpt_at(1, column), line.cpt_at(2, column)};
    // Other types carry a divisor in their last control row, so (2, 4, 0) over 2 gives (1, 2, 0).
    return line.type == line_type::nurbs ? point : point / line.cpt_at(control_rows_for(line.type) - 1, column);
}

void expect_near(const Vec3& actual, const Vec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<double> scipy(const std::string& request) {
    // A file of its own for every request, so that test programs running side by side do not share one.
    std::string request_file = (std::filesystem::temp_directory_path() / "curve_oracle_XXXXXX").string();
    // mkstemp replaces the X's in place, so request_file then holds the real name.
    const int descriptor = mkstemp(request_file.data());
    if (descriptor < 0) {
        return {};
    }
    close(descriptor);
    // The temporary stream closes at the end of this statement, so the request is on disk before
    // Python starts.
    std::ofstream(request_file) << request;
    const std::string command = "/usr/bin/python3 " QVX_CURVE_ORACLE " " + request_file;
    std::vector<double> values;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[128] = {};
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            values.push_back(std::stod(line));
        }
        pclose(pipe);
    }
    std::filesystem::remove(request_file);
    return values;
}

std::string words(const std::vector<double>& values) {
    std::ostringstream text;
    // 17 significant digits bring a double back unchanged when it is read again.
    text.precision(17);
    // The leading count lets lists follow one another: {1.5, -2} becomes "2 1.5 -2".
    text << values.size();
    for (const double value : values) {
        text << ' ' << value;
    }
    return text.str();
}

}  // namespace qvx::geo::testing
