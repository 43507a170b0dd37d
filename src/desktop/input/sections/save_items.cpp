// The item records of a section save: points, polygon vertices, circles, plates, welds, effective widths,
// lines and the further items.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "qvx/h/sections/reference_loading.h"
#include "qvx/h/sections/reference_table.h"
#include "qvx/q/text.h"
#include "save_run.h"

namespace qvx::h::sections::save {
namespace {

/// Whether an item of this size is no item to keep: below the zero size, infinite, or no number at all.
bool no_size(float size) {
    // Written as a negated test because each comparison with NaN is false, so NaN ends up as no
    // size. A size of exactly `zero_size` is kept.
    return !(size >= zero_size && std::isfinite(size));
}

// Handles one vertex, with polygon bookkeeping first, then lookup, summary and fillets. The order
// matters: a vertex that is passed over may still start a polygon, so the start is counted before
// the vertex can be dropped.
Fate polygon_vertex(SaveRun& run) {
    if (run.word(1) < 0 && run.strip()) {
        return Fate::drop;
    }
    // A copy of the flags as read; the lookup below may change word 2, while the decisions about
    // the polygon rest on the stored value.
    const Word flags = run.word(2);
    if (run.vertices.starts_polygon(flags)) {
        run.count(info_word::polygons);
        // Bit 1 set with bit 64 clear counts as open: flags 1 qualify, 65 do not.
        if ((flags & 65) == 1) {
            run.count(info_word::open_polygons);
        }
        if (run.fillets) {
            run.fillets->start_polygon({run.real(4), run.real(5)});
        }
    }
    const bool marked = run.vertices.marked(flags);
    if (run.strip() && run.vertices.passed_over(flags, run.word(6))) {
        return Fate::drop;
    }
    run.vertices.keep(flags);
    const int polygon = run.vertices.polygon();
    // A vertex with bit 64 is looked up without a name, whatever its word 3 holds.
    if ((flags & 64) != 0) {
        run.working_name = 0;
    }
    run.lookup_type = vertex_kind(run.state.generation_mark, polygon);
    if (run.reference()) {
        look_up(run, 0, 4, 5);
        look_up(run, -1, 6, 0, 0, 0, &run.word(2));
        // After the lookup had access to word 2, only its low byte is kept and the polygon number
        // is put above it: polygon 2 with flags 5 gives 2 * 256 + 5 = 517.
        run.word(2) = polygon * 256 + (run.word(2) & 255);
    }
    ADD_MAT(run, run.word(1));
    // This takes effect only while the level is below 2, so the first item to set it decides: a
    // polygon or circle ahead of a plate leaves 4, a plate ahead of them leaves 3.
    run.set_low_level(4);
    // Uses the coordinates after the lookup, so the range covers the evaluated shape and not the
    // stored one.
    extend_range(run, run.real(4), run.real(5));
    // Tests bits 2, 4, 8 and 16 of the final word 2; any one of them sets the section flag 512,
    // which plates and effective widths can set as well.
    if ((run.word(2) & 30) != 0) {
        run.flags |= 512;
    }
    if (run.fillets) {
        // Material, level and range are already recorded here, so they include vertices that the
        // fillet step holds back from being written.
        const VertexAction action = run.fillets->vertex_step(run.record(), run.length, marked, run.vertices.mask());
        if (action != VertexAction::write) {
            return Fate::drop;
        }
    }
    return Fate::write;
}

Fate point_record(SaveRun& run) {
    if (run.strip()) {
        if (OND_REF_STRIP_100(std::span<Word>(run.record())) != 0) {
            return Fate::drop;
        }
        // The name is read again because the call above was handed the whole record and may have
        // changed word 3.
        run.working_name = q::text_code(std::span<const Word>(&run.word(3), 1));
    }
    const Word flags = run.word(2);
    // Bit 128 marks a special point. Together with bit 64 it raises the level to 4 and is dropped
    // when stripping, though the level stays raised; alone it raises the level to 6 and is counted
    // separately.
    if ((flags & 128) != 0) {
        if ((flags & 64) != 0) {
            run.raise_level(4);
            if (run.strip()) {
                return Fate::drop;
            }
        } else {
            run.raise_level(6);
            run.count(info_word::marked_points);
        }
    } else if (run.word(1) > 0) {
        // An ordinary point counts only with a positive word 1, the same word that is passed on as
        // its material.
        run.count(info_word::points);
    }
    ADD_MAT(run, run.word(1));
    if (run.reference()) {
        // Sub-number 0 supplies the point for words 4 and 5. Sub-number -1 supplies one further
        // value, which comes back through the y result into word 6.
        look_up(run, 0, 4, 5);
        look_up(run, -1, 6, 0);
    }
    extend_range(run, run.real(4), run.real(5));
    return Fate::write;
}

Fate circle_record(SaveRun& run) {
    if (run.word(2) < 0 && run.strip()) {
        return Fate::drop;
    }
    run.count(info_word::circles);
    ADD_MAT(run, run.word(1));
    run.set_low_level(4);
    if (run.reference()) {
        look_up(run, 0, 4, 5);
        look_up(run, -1, 6, 0);
    }
    // Read after the lookup, so an evaluated radius is the one tested. Its sign is ignored here,
    // while the record keeps it.
    const float radius = std::abs(run.real(6));
    if (no_size(radius)) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:CIRC");
        return Fate::drop;
    }
    // Two opposite corners are enough to cover the circle: centre (1, 2) with radius 0.5 extends y
    // to 0.5 and 1.5 and z to 1.5 and 2.5.
    extend_range(run, run.real(4) - radius, run.real(5) - radius);
    extend_range(run, run.real(4) + radius, run.real(5) + radius);
    return Fate::write;
}

/// The length from the start to the end; no number where either end holds none, though `std::hypot` answers
/// infinity where the other difference is infinite.
float span_length(const SaveRun& run) {
    const float along_y = run.real(6) - run.real(4);
    const float along_z = run.real(7) - run.real(5);
    if (std::isnan(along_y) || std::isnan(along_z)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return std::hypot(along_y, along_z);
}

Fate plate_record(SaveRun& run) {
    if (run.strip()) {
        if (OND_REF_STRIP_103(run.state, run.record(), run.length) != 0) {
            return Fate::drop;
        }
        // Clears bits 10 to 12 of the flags in a stripped copy.
        run.word(2) &= ~(7 << 10);
    }
    run.count(info_word::plates);
    if ((run.word(2) & 32) != 0) {
        run.flags |= 512;
    }
    ADD_MAT(run, run.word(1));
    run.set_low_level(3);
    if (run.reference()) {
        // Sub-numbers 1 and 2 are the start and end points, and -1 is the thickness in word 8. The
        // length test has to follow, as evaluation can bring the two ends together.
        look_up(run, 1, 4, 5);
        look_up(run, 2, 6, 7);
        look_up(run, -1, 8, 0);
    }
    if (no_size(span_length(run))) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:PLATE");
        return Fate::drop;
    }
    auto& values = run.geometry.values;
    // A thickness or width that is no finite number has no place among the extremes.
    if (const float thickness = std::abs(run.real(8)); std::isfinite(thickness)) {
        values[geom_word::thinnest_plate] = std::min(values[geom_word::thinnest_plate], thickness);
    }
    if (const float width = std::abs(run.real(9)); std::isfinite(width)) {
        values[geom_word::widest_plate] = std::max(values[geom_word::widest_plate], width);
    }
    // Reached only by plates with a real length, so a refused plate affects neither the extremes
    // nor the range.
    extend_range(run, run.real(4), run.real(5));
    extend_range(run, run.real(6), run.real(7));
    return Fate::write;
}

// Treated like a plate as far as lookup and length test go, but a weld changes neither the range
// nor the level.
Fate weld_record(SaveRun& run) {
    run.count(info_word::welds);
    ADD_MAT(run, run.word(1));
    if (run.reference()) {
        look_up(run, 1, 4, 5);
        look_up(run, 2, 6, 7);
        look_up(run, -1, 8, 0);
    }
    if (no_size(span_length(run))) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:WELD");
        return Fate::drop;
    }
    return Fate::write;
}

Fate effective_width_record(SaveRun& run) {
    if (run.strip() && (run.word(2) & 64) != 0) {
        return Fate::drop;
    }
    run.flags |= 512;
    // Short records are brought to a length of nine words. One of eight words has a single value
    // in word 7, which is copied to word 8; a shorter one gets 0 in both.
    if (run.length <= 8) {
        if (run.length > 7) {
            run.word(8) = run.word(7);
        } else {
            run.word(7) = run.word(8) = 0;
        }
        run.length = 9;
        q::pack_text("NEFF", 4, std::span<Word>(&run.word(3), 1));
        // The caller took the name from the old word 3, so it must be taken again before the
        // lookups use it.
        run.working_name = q::text_code(std::span<const Word>(&run.word(3), 1));
    }
    if (run.reference()) {
        look_up(run, 1, 4, 5);
        look_up(run, 2, 6, 7);
    }
    return Fate::write;
}

/// The lookups of a line in reference mode. An axis-parallel line keeps only the coordinate that places it, and its
/// other end takes the same.
void look_up_line(SaveRun& run, bool axis_parallel) {
    if (!axis_parallel) {
        look_up(run, 1, 4, 5, 20, 4);
        look_up(run, 2, 6, 7);
        return;
    }
    // The line runs along z if its start y is given and its z values differ by at least
    // `zero_size`.
    const bool crosses = std::abs(run.real(4)) < not_given && std::abs(run.real(7) - run.real(5)) >= zero_size;
    // Despite the axis-parallel bit, a line whose ends differ in both directions is looked up like
    // any other, with both points.
    if (crosses && !(std::abs(run.real(5)) >= not_given || std::abs(run.real(6) - run.real(4)) < zero_size)) {
        look_up(run, 1, 4, 5, 20, 4);
        look_up(run, 2, 6, 7);
    } else if (crosses) {
        look_up(run, 1, 4, 0, 20, 4);
        look_up(run, 2, 0, 0);
        // A line of constant y: the end takes the start's evaluated y, and the stored z values
        // stay. For (0.2, 0) to (0.2, 0.5) only the 0.2 is replaced, in words 4 and 6. The branch
        // below does the same for constant z with words 5 and 7.
        run.word(6) = run.word(4);
    } else {
        look_up(run, 1, 0, 5, 20, 4);
        look_up(run, 2, 0, 0);
        run.word(7) = run.word(5);
    }
}

Fate line_record(SaveRun& run) {
    run.count(info_word::lines);
    // An axis-parallel line whose z words hold no number cannot be told horizontal or vertical. It is refused after
    // its lookups, so that the items after it still take theirs.
    const bool axis_parallel = (run.word(2) & (1 << 17)) != 0;
    // Decided on the stored coordinates, before a lookup can replace them. An undecided line is
    // then looked up with both full points.
    const bool undecided = axis_parallel && (std::isnan(run.real(5)) || std::isnan(run.real(7)));
    if (run.reference()) {
        look_up_line(run, axis_parallel && !undecided);
    }
    if (undecided) {
        report_zero_size(run, "OND_SAVE_TEMPLATE:LINE");
        return Fate::drop;
    }
    return Fate::write;
}

}  // namespace

Fate item_record(SaveRun& run, Word type) {
    switch (type) {
        case 99:
            // Clears the shift that a parametric profile may have left, so later lookups start
            // again without an offset.
            SET_REFOFFSET(run.state, std::array<float, 2>{});
            if (run.word(1) >= 100 && run.word(1) <= 198) {
                run.flags |= 2048;
                if (run.length > 6) {
                    run.flags |= 4096;
                }
                if ((run.word(2) & (64 | 128 | 256 | 512)) != 0) {
                    run.flags |= 8192;
                }
            }
            return Fate::write;
        case 100:
            return point_record(run);
        case 101:
            return polygon_vertex(run);
        case 102:
            return circle_record(run);
        case 103:
            return plate_record(run);
        case 104:
            return weld_record(run);
        case 190:
            return effective_width_record(run);
        // Values from the lookup fill words 6 to 9 here, but words 8 and 9 in the next two groups
        // of types, whose words 6 and 7 or word 6 already take lookup results.
        case 200:
            run.count(info_word::items_200);
            if (run.reference()) {
                look_up(run, 0, 4, 5, 6, 4);
            }
            return Fate::write;
        case 201:
        case 211:
            run.count(info_word::items_201);
            if (run.reference()) {
                look_up(run, 1, 4, 5, 8, 2);
                look_up(run, 2, 6, 7);
            }
            return Fate::write;
        case 202:
        case 212:
            run.count(info_word::items_202);
            if (run.reference()) {
                look_up(run, 0, 4, 5, 8, 2);
                look_up(run, -1, 6, 0);
            }
            return Fate::write;
        case 203:
            run.count(info_word::items_203);
            if (run.reference()) {
                look_up(run, 1, 4, 5);
                look_up(run, 2, 6, 7);
            }
            return Fate::write;
        case 301:
            return line_record(run);
        default:
            break;
    }
    // Only types without a case above get here, so the line type 301 is not affected although it
    // lies within 300 to 399. Auxiliary types are dropped just when stripping, types from 100000
    // on in either mode.
    const bool auxiliary = (type >= 110 && type <= 119) || type == 191 || (type >= 300 && type <= 399);
    if (type >= 100000 || (auxiliary && run.strip())) {
        return Fate::drop;
    }
    return Fate::write;
}

}  // namespace qvx::h::sections::save
