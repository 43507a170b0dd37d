// The set-up of long alignments as line items: ten times the elements must take at most twelve times as long,
// and the set-up is timed beside a plain loop that only derives the same elements and evaluates them on both
// sides of each place where their parts change.

#include <vector>

#include "qvx/bench/kept_memory.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/geo/builders/alignment_elements.h"
#include "qvx/geo/evaluation/alignment_derivation.h"
#include "qvx/geo/evaluation/alignment_setup.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using qvx::geo::CGAXD_ATB;

/// A chain of `count` elements: straights of 100 and curves of transitions of 30 around arcs of 40 of radius
/// 300, turning left and right in turn.
std::vector<CGAXD_ATB> chain(int count) {
    std::vector<CGAXD_ATB> records(1);
    records[0].direction = {1, 0, 0};
    for (int element = 0; element < count; ++element) {
        CGAXD_ATB record;
        record.options = qvx::geo::alignment_given::length;
        if (element % 2 == 0) {
            record.length = 100;
        } else {
            record.options |= qvx::geo::alignment_given::transition_lengths;
            record.entry_transition_length = record.exit_transition_length = 30;
            record.length = 100;
            record.arc_radius = element % 4 == 1 ? 300 : -300;
        }
        records.push_back(record);
    }
    return records;
}

/// The alignment's vertical axis code: the global z axis, pointing down (a height h enters as z = -h).
constexpr int z_down = 3;

/// The segments of a new axis set up as the alignment of `records`, without vertical points.
int set_up(const std::vector<CGAXD_ATB>& records) {
    const qvx::geo::LineHandle item =
        qvx::geo::QDB_GEO_GLN_ALLOCATE(0, qvx::geo::line_kind::axis, qvx::geo::axis_number_base + 1);
    qvx::geo::QDB_GEO_GLN_SETUPALIGNMENT(item.get(), records, {}, z_down);
    return static_cast<int>(item->geo.size());
}

/// The plain loop: derive each element, then evaluate it on both sides of each of its breakpoints.
double plain_loop(std::vector<CGAXD_ATB> records) {
    double sum = 0;
    for (std::size_t e = 1; e < records.size(); ++e) {
        const auto derived = qvx::geo::QDB_GEO_GAXD_NEWS(records[e - 1], records[e]);
        for (const double station : derived.breakpoints) {
            sum += qvx::geo::QDB_GEO_GAXD_EVAL0(records[e - 1], records[e], station).position.x;
            sum += qvx::geo::QDB_GEO_GAXD_EVAL_ATB(records[e - 1], records[e], station).position.y;
        }
    }
    return sum;
}

}  // namespace

int main() {
    // Else the large set-up meets some 2,400 fresh pages on every run and the small ones reuse those they left.
    qvx::bench::keep_freed_memory();
    const std::vector<CGAXD_ATB> small = chain(1000);
    const std::vector<CGAXD_ATB> large = chain(10000);
    volatile double sink = 0;
    // Per element the same work at either size (the large chain is the small one's pattern ten times over), so ten
    // times the elements take about ten times as long; a station table searched from its start would take ten
    // times ten.
    const bool grows = qvx::bench::grows_with_records(
        "set-up of 10,000 elements against 10 x 1,000", [&] { sink = sink + set_up(large); },
        [&] { sink = sink + set_up(small); }, 7);
    const auto comparison = qvx::bench::compare(
        "set-up of 1,000 elements against deriving and evaluating them", [&] { sink = sink + set_up(small); },
        [&] { sink = sink + plain_loop(small); });
    const bool within = qvx::bench::report(comparison, {.at_most = 2});
    // A straight is one segment; a curve of two transitions around an arc is three.
    const auto segments_of = [](int elements) { return elements / 2 * (1 + 3); };
    bool made =
        qvx::bench::report_produced("alignment set-up: segments of 1,000 elements", set_up(small), segments_of(1000));
    made = qvx::bench::report_produced("alignment set-up: segments of 10,000 elements", set_up(large),
                                       segments_of(10000)) &&
           made;
    return grows && within && made ? 0 : 1;
}
