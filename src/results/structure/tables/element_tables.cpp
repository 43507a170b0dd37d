// The truss, cable, spring, damper, quad and brick tables of a slot: each kind's record key, texts, conversion
// and search cube over the one build of element_build.h.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "element_build.h"
#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/location.h"

namespace qvx::d::structure {
namespace {

// Builds typed element arrays in a C_SYSTEM from the records of its slot. A public QDB_INI_ entry
// hands a constant kind description to build_elements; the description points to the matching
// read_elements instantiation, which converts each record and runs the kind's step. The quad and
// brick steps derive a bounding cube (centre XM, half edge R) from the node tables and can put the
// element into the octree, so nodes must be in place first. Without them the elements are still
// stored, with R and XM at zero. One cached section lookup is shared by truss and cable reads
// until it is replaced or reset.
constexpr int full_thickness_bits = 0xC0;
constexpr int one_thickness_bit = 0x100;
constexpr float no_extent = 1.0e20f;

/// The largest distance of `points` from `centre` along any axis.
float largest_offset(const std::vector<std::array<float, 3>>& points, const std::array<float, 3>& centre) {
    float largest = 0;
    for (const auto& point : points) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            largest = std::max(largest, std::fabs(point[axis] - centre[axis]));
        }
    }
    return largest;
}

// Material numbers from 0 to KEY1_INFO inclusive pass. Anything else is only reported: the element
// stays stored with the number it has.
void check_material(const C_SYSTEM& system, Word material, int number, const char* text) {
    if (material < 0 || material > system.KEY1_INFO) {
        report(10416, text, {material, number});
    }
}

template <const char* text>
void truss_step(C_SYSTEM& system, C_TRUS& element, std::size_t, BuildState& build) {
    const int status = QDB_INI_CHK_SECT(text, build.slot, element.SECT, element.NR);
    if (status < 2) {
        build.extents.fill(0);
        // The zeros belong to no section: a later truss of the section read before reads its extents again.
        build.last_section = 0;
    } else {
        section_extents(build, element.SECT);
    }
    // R and XM are zeroed before the node lookups, so a truss whose ends cannot be resolved keeps
    // a zero cube instead of a partial one.
    element.R = 0;
    element.XM = {};
    if (system.nodes.NODE_INDEX.empty()) {
        return;
    }
    // The four extents are signed limits, so the lower ones are negated to compare as distances.
    // With limits -0.1, 0.2, -0.3 and 0.15 RSECT becomes 0.3. It needs no end points and is
    // therefore set even when an end has no position.
    element.RSECT = std::max({-build.extents[2], build.extents[3], -build.extents[4], build.extents[5]});
    const auto points = node_points(system, std::span(element.NODES).first(2));
    if (!points) {
        return;
    }
    const auto& a = (*points)[0];
    const auto& b = (*points)[1];
    float largest = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        element.XM[axis] = (a[axis] + b[axis]) * 0.5f;
        largest = std::max(largest, std::fabs(a[axis] - b[axis]));
    }
    // Half the longest axis difference makes the cube about the midpoint reach both ends. Ends
    // (0,0,0) and (4,2,0) give XM (2,1,0) and R = 2 plus the margin, which keeps R above zero for
    // coincident ends when TOL is positive. RSECT is not part of R.
    element.R = largest * 0.5f + 10 * system.TOL;
}

void quad_step(C_SYSTEM& system, C_QUAD& element, std::size_t position, BuildState& build) {
    // The cube is the left operand on purpose: R and XM are computed even when nothing goes into
    // the octree, and the insertion reads both.
    if (quad_search_cube(system, element) && build.into_octree) {
        insert_into_octree(system, quad_octree_bit, position, element);
    }
    check_material(system, element.MAT(), element.NR, "INI_QUAD");
}

void brick_step(C_SYSTEM& system, C_BRIC& element, std::size_t position, BuildState& build) {
    if (brick_search_cube(system, element) && build.into_octree) {
        insert_into_octree(system, brick_octree_bit, position, element);
    }
    check_material(system, element.MAT, element.NR, "INI_BRIC");
}

/// Converts each record with a number into the next element, then takes the kind's own step; an element
/// beyond the room is reported and not stored.
template <class Element, auto convert, auto kind_step>
void read_elements(C_SYSTEM& system, const KindTraits<Element>& traits, int room, BuildState& build) {
    std::vector<Element>& elements = system.*traits.array;
    int read = 0;
    for (const q::Record& record : slot_records(build.slot, traits.key)) {
        if (record.empty() || record[0] == 0) {
            continue;
        }
        ++read;
        // `read` also counts the rejected records, so the report gives the running number: with
        // room for 2, the third numbered record reports room 2 and count 3. The loop goes on, and
        // every further numbered record is reported too.
        if (read > room) {
            report(-100, traits.check_text, {record[0], room, read});
            continue;
        }
        Element& element = elements.emplace_back();
        convert(element, record, system);
        // Conversion has to come first, since the steps read the nodes, section or material it
        // fills in. The size after emplace_back is the element's position counted from 1, which is
        // what the octree stores.
        kind_step(system, element, elements.size(), build);
    }
}

// Springs and dampers need nothing beyond conversion, but read_elements still expects a step with
// this signature.
void no_step(C_SYSTEM&, auto&, std::size_t, BuildState&) {}

void convert_truss(C_TRUS& element, std::span<const Word> record, const C_SYSTEM&) {
    GET_TRUSDATA(element, record);
}
void convert_spring(C_SPRI& element, std::span<const Word> record, const C_SYSTEM&) {
    GET_SPRIDATA(element, record);
}
// The quad conversion is the one that needs TOL, which is why all converters take the system.
void convert_quad(C_QUAD& element, std::span<const Word> record, const C_SYSTEM& system) {
    GET_QUADDATA(element, record, system.TOL);
}
void convert_brick(C_BRIC& element, std::span<const Word> record, const C_SYSTEM&) {
    GET_BRICDATA(element, record);
}

/// A damper is its record, whose missing tail reads 0, 0, 0, 1, 1, 1 from word 9 (counting from 1) on.
void convert_damper(CDAMP& damper, std::span<const Word> record, const C_SYSTEM&) {
    // Damper words are integers that carry floats as bit patterns, so the default has to be the
    // bits of 1.0f and not the integer 1.
    constexpr Word one = std::bit_cast<Word>(1.0f);
    damper = {};
    std::fill(damper.begin() + 11, damper.end(), one);
    // Copying last lets the record override the defaults: a record of 12 words replaces the first
    // 1 and leaves the ones after it. Words beyond the size of CDAMP are dropped.
    std::copy_n(record.begin(), std::min(record.size(), damper.size()), damper.begin());
}

// These are named arrays because a string literal cannot be a template argument; truss_step takes
// its message text that way.
constexpr char truss_text[] = "INI_TRUS";
constexpr char cable_text[] = "INI_CABL";

const KindTraits<C_TRUS> truss_kind{ElementKind::truss,
                                    {150, 0},
                                    13,
                                    "QDB_INI_TRUS",
                                    "QDB_INI_TRUS check GRP-11/0 NR,NTRUS,II=",
                                    &C_SYSTEM::TRUS,
                                    &read_elements<C_TRUS, convert_truss, truss_step<truss_text>>};
// Cables share the truss element type, conversion and step. Their own key, array and message texts
// keep the two apart.
const KindTraits<C_TRUS> cable_kind{ElementKind::cable,
                                    {160, 0},
                                    13,
                                    "QDB_INI_CABL",
                                    "QDB_INI_CABL check GRP-11/0 NR,NCABL,II=",
                                    &C_SYSTEM::CABL,
                                    &read_elements<C_TRUS, convert_truss, truss_step<cable_text>>};
const KindTraits<C_SPRI> spring_kind{ElementKind::spring,
                                     {170, 0},
                                     29,
                                     "QDB_INI_SPRI",
                                     "QDB_INI_SPRI check GRP-11/0 NR,NSPRI,II=",
                                     &C_SYSTEM::SPRI,
                                     &read_elements<C_SPRI, convert_spring, no_step<C_SPRI>>};
const KindTraits<CDAMP> damper_kind{ElementKind::damper,
                                    {171, 0},
                                    14,
                                    "QDB_INI_DAMP",
                                    "QDB_INI_DAMP check GRP-11/0 NR,NDAMP,II=",
                                    &C_SYSTEM::DAMP,
                                    &read_elements<CDAMP, convert_damper, no_step<CDAMP>>};
const KindTraits<C_QUAD> quad_kind{ElementKind::quad,
                                   {200, 0},
                                   37,
                                   "QDB_INI_QUAD",
                                   "QDB_INI_QUAD check GRP-11/0 NR,NQUAD,II=",
                                   &C_SYSTEM::QUAD,
                                   &read_elements<C_QUAD, convert_quad, quad_step>,
                                   quad_octree_bit};
const KindTraits<C_BRIC> brick_kind{ElementKind::brick,
                                    {300, 0},
                                    15,
                                    "QDB_INI_BRIC",
                                    "QDB_INI_BRIC check GRP-11/0 NR,NBRIC,II=",
                                    &C_SYSTEM::BRIC,
                                    &read_elements<C_BRIC, convert_brick, brick_step>,
                                    brick_octree_bit};

// The outcome of the latest section lookup. The initial slot of -1 matches no real slot, so the
// first check does a lookup.
struct SectionCheck {
    int slot = -1;
    int section = 0;
    int status = 0;
};

SectionCheck& section_check() {
    static SectionCheck cached;
    return cached;
}

}  // namespace

// NODE_INDEX holds positions counted from 1, with 0 for a node without one. A negative entry marks
// a node made inactive by the group filter; taking the magnitude means elements on such nodes
// still get their geometry.
std::optional<std::array<float, 3>> node_point(const C_SYSTEM& system, int node) {
    const NodeTables& nodes = system.nodes;
    if (node < 1 || node > system.MKNOT || static_cast<std::size_t>(node) >= nodes.NODE_INDEX.size()) {
        return std::nullopt;
    }
    const auto position = static_cast<std::size_t>(std::abs(nodes.NODE_INDEX[static_cast<std::size_t>(node)]));
    if (position == 0 || position > nodes.positions()) {
        return std::nullopt;
    }
    return nodes.NODE_XYZ[position - 1];
}

// All or nothing: one unresolved node empties the whole result. Order and repeated nodes are kept,
// so a point's place matches its corner.
std::optional<std::vector<std::array<float, 3>>> node_points(const C_SYSTEM& system, std::span<const int> nodes) {
    std::vector<std::array<float, 3>> points;
    for (const int node : nodes) {
        const auto point = node_point(system, node);
        if (!point) {
            return std::nullopt;
        }
        points.push_back(*point);
    }
    return points;
}

void insert_into_octree(C_SYSTEM& system, int item_kind, std::size_t position, const C_ELEMENT& element) {
    const std::int32_t item[] = {item_kind, static_cast<std::int32_t>(position)};
    geo::OCT_FIND(system.OCT, item, geo::OctCube{element.R, {element.XM[0], element.XM[1], element.XM[2]}});
}

void remove_from_octree(C_SYSTEM& system, int item_kind) {
    forget_brick_query();  // its place among the items goes with them
    std::vector<geo::OctNode*> nodes;
    if (system.OCT.root) {
        nodes.push_back(system.OCT.root.get());
    }
    while (!nodes.empty()) {
        geo::OctNode& node = *nodes.back();
        nodes.pop_back();
        // Items lie flat in one array, `item_length` words each with the kind first. At least 1 is
        // enforced because a length of 0 would never advance the loop below.
        const auto length = static_cast<std::size_t>(std::max(node.item_length, 1));
        std::vector<std::int32_t> kept;
        for (std::size_t at = 0; at + length <= node.items.size(); at += length) {
            if (node.items[at] != item_kind) {
                kept.insert(kept.end(), node.items.begin() + static_cast<std::ptrdiff_t>(at),
                            node.items.begin() + static_cast<std::ptrdiff_t>(at + length));
            }
        }
        // Only the item lists shrink; tree nodes stay, even when empty, and items of other kinds
        // keep their order.
        node.items = std::move(kept);
        for (const auto& child : node.children) {
            if (child) {
                nodes.push_back(child.get());
            }
        }
    }
}

bool quad_search_cube(const C_SYSTEM& system, C_QUAD& element) {
    element.R = 0;
    element.XM = {};
    if (system.nodes.NODE_INDEX.empty()) {
        return false;
    }
    // A fourth node of 0 or one equal to the third means three corners. Taking the repeated node
    // as a corner would pull the mean towards it.
    const bool triangle = element.NODES[3] == 0 || element.NODES[3] == element.NODES[2];
    const auto points = node_points(system, std::span(element.NODES).first(triangle ? 3 : 4));
    if (!points) {
        return false;
    }
    std::array<float, 3> low{no_extent, no_extent, no_extent};
    std::array<float, 3> high{-no_extent, -no_extent, -no_extent};
    const Word options = element.QUAD_OPT();
    for (std::size_t corner = 0; corner < points->size(); ++corner) {
        float thickness = (options & one_thickness_bit) ? element.THICK : element.THICK_N[corner];
        // Without either of these bits the thickness is split between both sides of the corner:
        // 0.2 reaches 0.1 each way. With one of them set, the full 0.2 is allowed on each side.
        if ((options & full_thickness_bits) == 0) {
            thickness *= 0.5f;
        }
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const float coordinate = (*points)[corner][axis];
            const float reach = std::fabs(element.AXES[6 + axis] * thickness);
            element.XM[axis] += coordinate;
            low[axis] = std::min(low[axis], coordinate - reach);
            high[axis] = std::max(high[axis], coordinate + reach);
        }
    }
    float largest = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        element.XM[axis] /= static_cast<float>(points->size());
        // The centre is the mean of the corners, not the middle of the box, so both sides must be
        // measured. Corners at x = 0, 0 and 3 without thickness give centre 1, distances 1 and 2,
        // and thus 2.
        largest = std::max({largest, element.XM[axis] - low[axis], high[axis] - element.XM[axis]});
    }
    element.R = largest + 100 * system.TOL;
    return true;
}

bool brick_search_cube(const C_SYSTEM& system, C_BRIC& element) {
    element.R = 0;
    element.XM = {};
    if (system.nodes.NODE_INDEX.empty()) {
        return false;
    }
    // A tetrahedron is marked by a zero in the fourth place and has its apex in the fifth, hence
    // the selection of places 0, 1, 2 and 4.
    const bool tetrahedron = element.NODES[3] == 0;
    const std::vector<int> corners =
        tetrahedron ? std::vector<int>{element.NODES[0], element.NODES[1], element.NODES[2], element.NODES[4]}
                    : std::vector<int>(element.NODES.begin(), element.NODES.end());
    const auto points = node_points(system, corners);
    if (!points) {
        return false;
    }
    // One over the number of corners, 4 or 8, so XM is their mean. A node listed twice in an
    // eight-node brick counts twice.
    const float weight = tetrahedron ? 0.25f : 0.125f;
    for (const auto& point : *points) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            element.XM[axis] += weight * point[axis];
        }
    }
    element.R = largest_offset(*points, element.XM) + 50 * system.TOL;
    return true;
}

int QDB_INI_CHK_SECT(const char* name, int system, int section, int number) {
    SectionCheck& cached = section_check();
    // A run of elements with the same missing section gives one report, naming the first element.
    // For sections 5, 5, 7, 5 with 5 missing, the second element is silent and the last reports
    // again, because 7 replaced the cached entry.
    if (cached.slot != system || cached.section != section) {
        cached = {system, section, slot_has_records(system, {9, section}) ? 2 : 0};
        if (cached.status < 2) {
            report(10450, name, {section, number});
        }
    }
    return cached.status;
}

void reset_section_check() {
    section_check() = SectionCheck{};
}

// Drops the cached result only if it belongs to `slot`, so the next check there looks at the
// records again.
void forget_section_check(int slot) {
    if (section_check().slot == slot) {
        reset_section_check();
    }
}

// Trusses, cables, springs and dampers pass false because their steps never insert into the
// octree; for quads and bricks the caller decides.
int QDB_INI_TRUS(std::optional<int> count, std::optional<int> system) {
    return build_elements(truss_kind, count, system, false);
}

int QDB_INI_CABL(std::optional<int> count, std::optional<int> system) {
    return build_elements(cable_kind, count, system, false);
}

int QDB_INI_SPRI(std::optional<int> count, std::optional<int> system) {
    return build_elements(spring_kind, count, system, false);
}

int QDB_INI_DAMP(std::optional<int> count, std::optional<int> system) {
    return build_elements(damper_kind, count, system, false);
}

int QDB_INI_QUAD(std::optional<int> count, std::optional<int> system, bool octree) {
    return build_elements(quad_kind, count, system, octree);
}

int QDB_INI_BRIC(std::optional<int> count, std::optional<int> system, bool octree) {
    return build_elements(brick_kind, count, system, octree);
}

}  // namespace qvx::d::structure
