#pragma once

// Where two lines meet: for each meeting the stations on both lines, the distance left between their points
// and a class that tells a crossing from an overlap or a contact at line ends.

#include <array>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

/// Class codes of an intersection row (bits, OR-ed into the result of the call).
namespace meeting_class {
inline constexpr int crossing = 0;
/// The two rows of an overlap give the ends of the stretch the lines share.
inline constexpr int overlap = 1;
/// The station on line 1 lies at an end of its range (a contact there), or was moved onto it.
inline constexpr int at_end_1 = 2;
/// The same for line 2.
inline constexpr int at_end_2 = 4;
/// The lines meet at an end of each.
inline constexpr int at_both_ends = at_end_1 | at_end_2;
/// Or-ed into the answer, never a row's class: more meetings were found than the rows have room for, and the
/// rows written are the first of them.
inline constexpr int rows_cut = 8;
}  // namespace meeting_class

/// One meeting of two lines.
struct IntersectionRow {
    double distance = 0;  ///< between the two lines' points
    double s1 = 0;        ///< station on line 1
    double s2 = 0;        ///< station on line 2
    int kind = meeting_class::crossing;  ///< `meeting_class` bits, or a solver's result
};

/// |X1(s1) - X2(s2)|² over both stations (qvx/geo/evaluation/evaluation_distance.h), each line evaluated with
/// the option word.
class QDB_GEO_GAXSCT_SOLVER : public QDB_GEOX_SOLVER<2> {
  public:
    QDB_GEO_GAXSCT_SOLVER(const LineView& line1, const LineView& line2, Options options)
        : line1_(line1), line2_(line2), options_(options) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const LineView& line1_;
    const LineView& line2_;
    Options options_;
};

/// The meetings of `line1` and `line2` within `range1` and `range2` (by default the given items' domains;
/// reversed ranges are put in order), written to `rows` (never more than `rows.size()`), their number to
/// `count`. Two points meet when they lie within `tolerance`; absent or 0 it is 100 times the length
/// tolerance. Either station-handling bit lifts the ranges (the stations may extrapolate).
///
/// - With `Options::start_value_mode` one solver run starts at the stations of `rows[0]`; the row is written
///   whatever its distance, its class the solver's bits. Without a row to start from, or with a start station
///   that is not finite, the call fails.
/// - Two straights on their main axes are settled in closed form: a crossing (class 0), lines sharing an end
///   point at an angle (6), or, when both ends of the stretch two parallel lines share lie within the
///   tolerance, an overlap (two rows of class 1; one of class 6 when the stretch is a point).
/// - Otherwise every pair of segments whose chords pass within the segments' bulges and the tolerance gets a
///   solver run confined to the pair, carried on along line 1 by its offset from its foot on line 2 where it
///   stopped short of line 2 (as beside a point where gently bending lines touch; this may reach a meeting on a
///   neighbouring segment); where it finds nothing (from a half: only the meeting that made it halve), the more
///   curved segment is halved, down to a thirty-second, and the halves' chords give the starts of further runs.
///   Rows follow line 1's segments, then line 2's, and within a pair of segments the station on line 1, the first of them up to the capacity; a
///   meeting at a joint of segments may give a row for each. A meeting at an end of a range at less than ten times the angle tolerance is a
///   row with the class bits of the ends it lies at, beside the pair's crossings. A meeting where the lines
///   run together within the angle tolerance is a contact: it replaces the rows found so far and ends the
///   search, as one row (class bits of the ends it lies at), or as the two ends of the stretch the lines
///   share.
///
/// Answers the OR of the classes of the rows written (0 when none), with `meeting_class::rows_cut` where more
/// meetings were found than `rows` holds, or in the start-value mode the solver's result; 128 with `rows` and `count` unchanged for a missing line, a negative type, a tolerance or range
/// station that is NaN, a straight without its segment or a failed solver run of the start-value mode. A
/// range end of -inf reaches the line's start, +inf its end; without a station-handling bit every end is held
/// within the line's domain, as the stations are. Traces with switch 2.
int QDB_GEO_GAXSCT8(const LineView& line1, const LineView& line2, Options options, std::span<IntersectionRow> rows,
                    int& count, std::optional<double> tolerance = std::nullopt,
                    std::optional<StationRange> range1 = std::nullopt,
                    std::optional<StationRange> range2 = std::nullopt);

/// `QDB_GEO_GAXSCT8` on the lines two descriptors name, on the items' own axes (a fourth entry is not read).
int QDB_GEO_GAXSCT7(std::span<const int> descriptor1, std::span<const int> descriptor2, Options options,
                    std::span<IntersectionRow> rows, int& count, std::optional<double> tolerance = std::nullopt);

/// An intersection row in single precision.
struct IntersectionRowf {
    float distance = 0;
    float s1 = 0;
    float s2 = 0;
    int kind = meeting_class::crossing;
};

/// `QDB_GEO_GAXSCT7` in single precision: all rows come in widened (the first may carry start stations),
/// the rows written go back narrowed.
int QDB_GEO_GAXSCT1(std::span<const int> descriptor1, std::span<const int> descriptor2, Options options,
                    std::span<IntersectionRowf> rows, int& count, std::optional<float> tolerance = std::nullopt);

/// `QDB_GEO_GAXSCT8` on two items following their own secondary axes, in single precision.
int QDB_GEO_GAXSCT2(const Line* item1, const Line* item2, Options options, std::span<IntersectionRowf> rows,
                    int& count, std::optional<float> tolerance = std::nullopt,
                    std::optional<std::array<float, 2>> range1 = std::nullopt,
                    std::optional<std::array<float, 2>> range2 = std::nullopt);

/// The meetings of `line1` and `line2` found another way: a candidate pair of stations from each pair of
/// segments whose chords, as segments (an end counting where it lies nearest), pass within their bands (all of
/// them; from each pair of halves that does, where the two pieces turn enough to meet twice, or from the pair
/// itself where none does), sorted by the station on line 1, merged where both stations differ by less than the
/// length tolerance, each refined by a solver run (carried on along line 1 by its offset from its foot on line 2
/// where it stopped short of line 2, as beside a point where gently bending lines touch), merged
/// again, also where two runs ended apart on one stretch where the lines pass close (as near a touching point:
/// the lines lie no farther apart halfway between them than at either), and written in the order of line 1
/// when its distance does not exceed `tolerance` (used as given, 0 included; absent: 100 times the length
/// tolerance). A refined meeting where the lines run together within the angle tolerance is checked for the two
/// lines sharing a stretch along all of line 1: then its two ends (class 1), or one row of class 6 where line
/// 1's ends lie within ten length tolerances of each other, replace the candidates.
/// Other rows carry the solver's result as class; a failed run's code makes the result 128 or more.
/// Answers the OR of the classes written, with `meeting_class::rows_cut` where more rows were due than `rows`
/// holds; 128 with `count` unchanged for a missing line, a negative type, a
/// tolerance or range station that is NaN, or more than 4,194,304 candidates (two lines of very many
/// segments lying close together). Traces with switch 2.
int QDB_GEO_GAXSCTX(const LineView& line1, const LineView& line2, Options options, std::span<IntersectionRow> rows,
                    int& count, std::optional<double> tolerance = std::nullopt,
                    std::optional<StationRange> range1 = std::nullopt,
                    std::optional<StationRange> range2 = std::nullopt);

}  // namespace qvx::geo
