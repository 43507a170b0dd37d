/*
 * Manages the life of line items and the counted references by which one line shows the geometry
 * of another. A chain of references leads to a line that has none, and `chain_end` finds it for
 * those who need its segments or secondary axes. Walking a chain ends only if it has no loop, so
 * new references go through `QDB_GEO_GLN_CONNECT_REF`, which refuses to tie one;
 * `QDB_GEO_GLN_COPY` uses it too. `LineRef` keeps the shared handle and the target's `ref_count`
 * in step.
 */
#include "qvx/geo/storage/line_item.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "storage/line_room.h"

namespace qvx::geo {

namespace {

// Whether following `reference` along its chain reaches `item`.
bool chain_reaches(const Line* reference, const Line& item) {
    // The walk starts at `reference` itself, so a line offered as its own reference is found at
    // once; a null reference gives false.
    for (const Line* link = reference; link; link = link->ref.get()) {
        if (link == &item) {
            return true;
        }
    }
    return false;
}

}  // namespace

LineRef::LineRef(LineHandle target) : target_(std::move(target)) {
    if (target_) {
        ++target_->ref_count;
    }
}

LineRef::LineRef(const LineRef& other) : LineRef(other.target_) {}

// The moved-from handle is left null, so the count passes over unchanged and the other destructor
// takes nothing off.
LineRef::LineRef(LineRef&& other) noexcept : target_(std::move(other.target_)) {}

// The parameter brings its own count. After the swap it holds the old target and gives that count
// back when it is destroyed, which also makes self-assignment come out even.
LineRef& LineRef::operator=(LineRef other) noexcept {
    std::swap(target_, other.target_);
    return *this;
}

LineRef::~LineRef() {
    reset();
}

void LineRef::reset() {
    if (target_) {
        // The count goes down first, since letting go of the handle may destroy the target.
        --target_->ref_count;
        target_.reset();
    }
}

Line::Line(int slot_index, int item_kind, int number) : slot(slot_index), kind(item_kind), nr(number) {}

Line::~Line() {
    storage::keep_line_arrays(*this);
}

const Line& chain_end(const Line& item) {
    const Line* end = &item;
    while (end->ref) {
        end = end->ref.get();
    }
    return *end;
}

Line& chain_end(Line& item) {
    // `std::as_const` picks the const overload; without it this function would call itself without
    // end.
    return const_cast<Line&>(chain_end(std::as_const(item)));
}

bool is_finite(const LineSegment& segment) {
    return all_finite(std::array{segment.radius, segment.u0, segment.du, segment.s0, segment.k0, segment.s1,
                                 segment.k1}) &&
           all_finite_vectors(segment.p0, segment.t0, segment.p1, segment.t1);
}

bool has_finite_geometry(const Line& item) {
    return all_finite(std::array{item.smin, item.smax}) &&
           std::all_of(item.geo.begin(), item.geo.end(), [](const LineSegment& s) { return is_finite(s); }) &&
           all_finite(item.knot) && all_finite(item.cpt);
}

bool follows_secondary_axis(const Line& item) {
    // A referring line has only the id in `secondary`; the axes themselves are looked up at the
    // end of its chain.
    const std::vector<SecondaryAxis>& axes = chain_end(item).sec;
    return item.secondary > 0 &&
           std::any_of(axes.begin(), axes.end(), [&](const SecondaryAxis& axis) { return axis.id == item.secondary; });
}

LineHandle QDB_GEO_GLN_ALLOCATE(int slot, int kind, int number) {
    return std::make_shared<Line>(slot, kind, number);
}

// Leaves `ref`, the domain, `nseg` and `degree` as they are, so whoever refills the item must set
// them.
void QDB_GEO_GLN_CLEAR(Line& item) {
    item.geo = {};
    item.sec = {};
    item.var = {};
    item.atb = {};
    item.vtb = {};
    item.list.reset();
    item.knot = {};
    item.cpt = {};
    item.cpt_rows = 0;
    item.type = line_type::undefined;
}

void QDB_GEO_GLN_DEALLOCATE(LineHandle& item) {
    item.reset();
}

void QDB_GEO_GLN_COPY(const Line& given_source, Line& target, bool follow_reference) {
    const Line& source = follow_reference ? chain_end(given_source) : given_source;
    // The source shows the geometry of the target already when the target lies on its chain.
    if (chain_reaches(&source, target)) {
        return;
    }
    // The source may be held only through the target's reference, which the copy drops.
    const LineRef source_reference = source.ref;
    // Holding the first link holds the rest, as each line holds the next: with target -> B -> C
    // and C as the source, keeping B keeps C.
    const LineHandle keep_source_alive = target.ref.handle();
    QDB_GEO_GLN_CLEAR(target);
    target.ref.reset();

    target.secondary = source.secondary;
    target.type = source.type;
    target.tnorm = source.tnorm;
    target.orient = source.orient;
    target.orient_value = source.orient_value;
    target.orient_dir = source.orient_dir;
    target.cbox = source.cbox;
    target.nseg = source.nseg;
    target.degree = source.degree;
    target.plane = source.plane;
    target.attr = source.attr;
    target.smin = source.smin;
    target.smax = source.smax;
    target.geo = source.geo;
    target.sec = source.sec;
    target.var = source.var;
    target.knot = source.knot;
    target.cpt = source.cpt;
    target.cpt_rows = source.cpt_rows;
    if (source_reference) {
        // Cannot be refused: `chain_reaches` has already walked this chain without meeting the
        // target.
        QDB_GEO_GLN_CONNECT_REF(target, source_reference.handle());
    }
}

// On false the item keeps the reference it had. If A refers to B, connecting B to A is refused.
bool QDB_GEO_GLN_CONNECT_REF(Line& item, const LineHandle& reference) {
    if (!reference || chain_reaches(reference.get(), item)) {
        return false;
    }
    item.ref = LineRef(reference);
    return true;
}

int QDB_GEO_GLN_ADD_SECONDARY_AXIS(Line& item, const SecondaryAxis& entry) {
    if (entry.id == 0 || !std::isfinite(entry.dy) || !std::isfinite(entry.dz)) {
        return -1;
    }
    auto& axes = item.sec;
    // Keeps the ids ascending, with an entry of id 0 ending the search. Adding 2 to ids 1 and 3
    // stops at 3, inserts before it and returns position 2, counted from 1.
    const auto place = std::find_if(axes.begin(), axes.end(), [&](const SecondaryAxis& axis) {
        return axis.id == entry.id || axis.id > entry.id || axis.id == 0;
    });
    // Taken before the insertion, which may invalidate `place`.
    const auto position = place - axes.begin();
    if (place != axes.end() && place->id == entry.id) {
        *place = entry;
    } else {
        axes.insert(place, entry);
    }
    return static_cast<int>(position) + 1;
}

}  // namespace qvx::geo
