// One curve appended from 1,000 pieces beside ten curves of 100 pieces each: the same appends, so work that
// grows with the curve already built (a copy of its arrays per append, a box over all its points) shows as
// a ratio near 10. Appending in place gives 1.0: the long curve's arrays (about 300 KB) exceed what the C
// library keeps when they are freed, and were faulted in afresh from the kernel by each run (1.5 to 1.8), until
// a line that ends left its long arrays to the next that grows long.

#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/curves/line_from_points.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/storage/line_item.h"

namespace {

using namespace qvx::geo;

constexpr int pieces = 1000;

// Piece k of a zigzag of arcs and straights that joins end to start.
std::vector<LineHandle> make_pieces() {
    std::vector<LineHandle> made;
    Vec3 at{0, 0, 0};
    for (int k = 0; k < pieces; ++k) {
        LineHandle piece = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, k + 1);
        const Vec3 end = at + Vec3{2, k % 2 == 0 ? 1.0 : -1.0, 0};
        const Vec3 bulge = 0.5 * (at + end) + Vec3{0, 0, 0.3};
        const int form = k % 3 == 0 ? arc_setup::straight : arc_setup::through_points;
        if (const GeoStatus status = QDB_GEO_GLN_SETUPARC(*piece, form, at, end, bulge); status != GeoStatus::ok) {
            qvx::bench::fail("curve append: piece " + std::to_string(k) + " of the zigzag cannot be set up (status " +
                             std::to_string(to_int(status)) + ")");
        }
        QDB_GEO_GLN_TONURBS(*piece);
        made.push_back(piece);
        at = end;
    }
    return made;
}

// Appends pieces [first, first + count) to a new curve; answers how many of them it holds.
int append_run(const std::vector<LineHandle>& made, int first, int count) {
    const LineHandle curve = QDB_GEO_GLN_ALLOCATE(0, line_kind::structural, 0);
    QDB_GEO_GLN_COPY(*made[static_cast<std::size_t>(first)], *curve);
    int joined = 1;
    for (int k = first + 1; k < first + count; ++k) {
        joined += QDB_GEO_GLN_APPEND(*curve, *made[static_cast<std::size_t>(k)]) == GeoStatus::ok;
    }
    return joined;
}

}  // namespace

int main() {
    const std::vector<LineHandle> made = make_pieces();
    int long_curve = 0, short_curves = 0;
    const auto comparison = qvx::bench::compare(
        "appending 1,000 pieces to one curve, against 10 curves of 100",
        [&] { long_curve = append_run(made, 0, pieces); },
        [&] {
            short_curves = 0;
            for (int run = 0; run < 10; ++run) {
                short_curves += append_run(made, run * (pieces / 10), pieces / 10);
            }
        });
    bool joined = qvx::bench::report_produced("curve append: pieces in the long curve", long_curve, pieces);
    joined =
        qvx::bench::report_produced("curve append: pieces in the ten short curves", short_curves, pieces) && joined;
    return qvx::bench::report(comparison, {.at_most = 2}) && joined ? 0 : 1;
}
