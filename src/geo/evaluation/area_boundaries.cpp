// An area's boundary lines as polygons, and its shell of quadrilateral cells.

#include "qvx/geo/evaluation/area_boundaries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/structural_line_polygons.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

/// Points or intervals per chord tolerance of length or parameter range.
constexpr float per_tolerance = 1.2f;
/// Counts are capped here before they become integers, so that a tiny tolerance cannot overflow them.
constexpr double largest_count = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t boundary_record_words = 11;
constexpr int first_boundary_kind = 1;
constexpr int last_boundary_kind = 6;
constexpr int reference_point_list = 30;
constexpr int plane_intervals = 2;
constexpr std::int32_t corners_per_cell = 4;
constexpr std::int32_t entries_per_cell = 5;

bool tolerance_usable(float tolerance) {
    return tolerance > 0;  // also false for NaN
}

/// `count` as an integer, at most `largest_count`; 0 for a count that is not above 0 or not a number.
int capped_count(double count) {
    return count > 0 ? static_cast<int>(std::min(count, largest_count)) : 0;
}

/// The ends of a boundary line and the room its polygon gets.
struct BoundaryLine {
    Vec3f start;
    Vec3f end;
    std::size_t capacity = 0;
};

std::optional<BoundaryLine> boundary_line(const std::array<int, 3>& descriptor, float tolerance) {
    const LineView line = view_line(descriptor);
    if (!line) {
        return std::nullopt;
    }
    const Line& item = *line.given;
    LinePoint start;
    LinePoint end;
    QDB_GEO_GAXIS8(line, Options(0), item.smin, {.length = true}, start);
    QDB_GEO_GAXIS8(line, Options(0), item.smax, {.length = true}, end);
    const float length = std::abs(static_cast<float>(end.length - start.length));
    // In single precision: 10 / 0.5 gives 24 points, where double precision would give 25.
    const float points = std::ceil(length * per_tolerance / tolerance);
    BoundaryLine found;
    found.capacity = static_cast<std::size_t>(std::max(2, capped_count(points)));
    found.start = convert<float>(item.geo.empty() ? start.point : item.geo.front().p0);
    found.end = convert<float>(item.geo.empty() ? end.point : item.geo.back().p1);
    return found;
}

/// Whether the boundary runs from its end: the end lies nearer to the reference point by the length tolerance.
bool runs_reversed(const BoundaryLine& line, const Vec3f& reference) {
    return length(line.end - reference) < length(line.start - reference) - QDB_GEOX_GET_LTOL();
}

/// Fills the tables from the area's boundary records; false once a table overflowed (counts already set).
class BoundaryTables {
  public:
    BoundaryTables(std::span<AreaBoundary> rows, std::span<Vec3f> points) : rows_(rows), points_(points) {}

    /// Adds one boundary; false when a table overflowed.
    bool add(int line, int kind, const StructuralPolygon& polygon, bool reversed) {
        ++boundaries_;
        if (static_cast<std::size_t>(boundaries_) > rows_.size()) {
            return false;
        }
        const int count = static_cast<int>(polygon.points.size());
        rows_[static_cast<std::size_t>(boundaries_ - 1)] = {line, kind, points_used_ + 1, count};
        for (int k = 0; k < count; ++k) {
            const StructuralPoint& point = polygon.points[static_cast<std::size_t>(reversed ? count - 1 - k : k)];
            if (static_cast<std::size_t>(points_used_) + 1 > points_.size()) {
                ++points_used_;
                return false;
            }
            points_[static_cast<std::size_t>(points_used_++)] = point.point;
        }
        return true;
    }

    int boundaries() const { return boundaries_; }
    int points() const { return points_used_; }

  private:
    std::span<AreaBoundary> rows_;
    std::span<Vec3f> points_;
    int boundaries_ = 0;
    int points_used_ = 0;
};

/// What one boundary record did to the walk over the area's records.
enum class Walk { on, table_full, unreadable };

/// One boundary record's boundary.
Walk add_boundary(const Area& area, const q::RecordView& record, float tolerance, BoundaryTables& tables) {
    const int kind = record.word(0);
    const int line = record.word(1);
    if (kind < first_boundary_kind || kind > last_boundary_kind) {
        return Walk::on;
    }
    const std::array<int, 3> descriptor{area.slot, line_kind::structural, line};
    // A line or reference point whose records cannot be read is not a missing one: no boundary to skip.
    INIT_QDB_STATE(area.slot);
    const std::optional<BoundaryLine> ends = boundary_line(descriptor, tolerance);
    if (!ends) {
        return ASSERT_QDB_STATE(area.slot) ? Walk::unreadable : Walk::on;
    }
    INIT_QDB_STATE(area.slot);
    const std::shared_ptr<Point> reference = QDB_GEO_GET_GPT(area.slot, reference_point_list, record.word(2));
    if (!reference) {
        return ASSERT_QDB_STATE(area.slot) ? Walk::unreadable : Walk::on;
    }
    StructuralPolygon polygon;
    if (const int code = QDB_GEO_GAX1(descriptor, ends->capacity, polygon); code != structural_code::done) {
        // A line whose records cannot be read, or whose points cannot be had, may well have a polygon: that
        // is no boundary to skip.
        return polygon.unreadable || code == structural_code::unevaluated ? Walk::unreadable : Walk::on;
    }
    return tables.add(line, kind, polygon, runs_reversed(*ends, reference->coordinates)) ? Walk::on : Walk::table_full;
}

}  // namespace

int QDB_GEO_GARBOUND1(std::span<const int> descriptor, float tolerance, std::span<AreaBoundary> boundaries,
                      std::span<Vec3f> points, int& boundary_count, int& point_count) {
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR_ITEM(descriptor);
    if (!area) {
        return eval_code::failed;
    }
    if (area->kind != record_kind::structural_area) {
        return eval_code::done;
    }
    if (!tolerance_usable(tolerance)) {
        return no_chord_tolerance;
    }
    BoundaryTables tables(boundaries, points);
    const q::Key key{area->kind, area->nr};
    std::array<q::Word, boundary_record_words> buffer{};
    for (int position = 0;; position = 1) {
        const q::ReadResult read = q::CORE_QDB_READ_WORDS(area->slot, key, buffer, position);
        if (!q::delivered(read.status)) {
            // A record that cannot be read is not the end of the records: boundaries may lie beyond it.
            if (q::failed(read.status)) {
                q::CORE_QDB_RELEASE_KEY(area->slot, key);
                return eval_code::failed;
            }
            break;
        }
        const q::RecordView record(std::span<const q::Word>(buffer.data(), read.delivered));
        const Walk walk = add_boundary(*area, record, tolerance, tables);
        if (walk == Walk::unreadable) {
            q::CORE_QDB_RELEASE_KEY(area->slot, key);
            return eval_code::failed;
        }
        if (walk == Walk::table_full) {
            break;
        }
    }
    q::CORE_QDB_RELEASE_KEY(area->slot, key);
    boundary_count = tables.boundaries();
    point_count = tables.points();
    return eval_code::done;
}

namespace {

struct ShellCounts {
    int nu = 0;
    int nv = 0;
};

/// The largest factor by which both counts can be scaled so that the cells fit `cells` entries and the points
/// `points` points; 1 when they fit as they are. The cells grow with its square, the points with
/// (nu s + 1)(nv s + 1).
double fitting_scale(const ShellCounts& counts, std::size_t cells, std::size_t points) {
    const double nu = counts.nu;
    const double nv = counts.nv;
    double scale = 1;
    const double entries = entries_per_cell * nu * nv;
    if (entries >= static_cast<double>(cells)) {
        scale = std::sqrt(static_cast<double>(cells) / entries);
    }
    if (static_cast<double>(points) < (nu + 1) * (nv + 1)) {
        const double room = static_cast<double>(points) - 1;
        const double product = nu * nv;
        const double sum = nu + nv;
        const double root =
            product > 0 ? (std::sqrt(sum * sum + 4 * product * room) - sum) / (2 * product) : room / sum;
        scale = std::min(scale, root);
    }
    return scale;
}

bool fits(const ShellCounts& counts, std::size_t cells, std::size_t points) {
    return static_cast<double>(entries_per_cell) * counts.nu * counts.nv <= static_cast<double>(cells) &&
           (counts.nu + 1.0) * (counts.nv + 1.0) <= static_cast<double>(points);
}

/// The interval counts, at most `wanted`, that fit `cells` entries and `points` points. Both are scaled by one
/// factor, so that the grid keeps its shape and fills the lists, and a finer tolerance gives no coarser grid.
ShellCounts fitted(const ShellCounts& wanted, std::size_t cells, std::size_t points) {
    if (fits(wanted, cells, points)) {
        return wanted;
    }
    const double scale = fitting_scale(wanted, cells, points);
    // A side scaled below one interval keeps one, so that a long thin grid keeps a row of cells.
    const auto scaled = [scale](int count) {
        return count > 0 ? std::max(1, static_cast<int>(std::floor(count * scale))) : 0;
    };
    ShellCounts counts{scaled(wanted.nu), scaled(wanted.nv)};
    // Rounding in the factor can leave one interval too many, or one too few.
    while (!fits(counts, cells, points)) {
        --(counts.nu >= counts.nv ? counts.nu : counts.nv);
    }
    for (bool grown = true; grown;) {
        grown = false;
        for (int ShellCounts::*count : {&ShellCounts::nv, &ShellCounts::nu}) {
            ShellCounts more = counts;
            ++(more.*count);
            if (more.*count <= wanted.*count && fits(more, cells, points)) {
                counts = more;
                grown = true;
            }
        }
    }
    return counts;
}

/// Grid value `index` of `count` intervals over [low, high], in single precision.
float grid_value(double low, double high, int index, int count) {
    return static_cast<float>(count == 0 ? low : low + index * (high - low) / count);
}

}  // namespace

int QDB_GEO_GARSHELL1(std::span<const int> descriptor, int option, float tolerance, std::span<std::int32_t> cells,
                      std::span<Vec3f> points, int& entry_count, int& point_count) {
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR_ITEM(descriptor);
    if (!area) {
        return eval_code::failed;
    }
    const Area& end = last_area(*area);
    if (!has_domain(end)) {
        return eval_code::failed;
    }
    const std::vector<double>& p = end.parameters;
    ShellCounts counts{plane_intervals, plane_intervals};
    if (GAR_TYPE(end) > 0) {
        if (!tolerance_usable(tolerance)) {
            return no_chord_tolerance;
        }
        // A domain without extent has no cell to show it; one thinner than the tolerance keeps one row.
        if (!(p[2] > p[1]) || !(p[4] > p[3])) {
            return eval_code::failed;
        }
        const double per_unit = static_cast<double>(per_tolerance) / tolerance;
        const double along_u = std::trunc((p[2] - p[1]) * per_unit);
        const double along_v = std::trunc((p[4] - p[3]) * per_unit);
        // Capped alike, so that the grid keeps its shape however fine the tolerance.
        const double larger = std::max(along_u, along_v);
        const double cap = larger > largest_count ? largest_count / larger : 1;
        counts = {std::max(1, capped_count(along_u * cap)), std::max(1, capped_count(along_v * cap))};
    }
    if (cells.empty() || points.empty()) {
        return eval_code::done;
    }
    counts = fitted(counts, cells.size(), points.size());
    std::vector<Vec3f> grid;
    for (int i = 0; i <= counts.nu; ++i) {
        const float u = grid_value(p[1], p[2], i, counts.nu);
        for (int j = 0; j <= counts.nv; ++j) {
            AreaPoint at;
            const int code = QDB_GEO_GAREA8(area.get(), Options(0), u, grid_value(p[3], p[4], j, counts.nv), {}, at);
            grid.push_back(convert<float>(at.point));
            // A point that cannot be had, or lies beyond the largest float, leaves the shell without it.
            if (is_failure(code) || !is_finite(grid.back())) {
                return eval_code::failed;
            }
        }
    }
    std::ranges::copy(grid, points.begin());
    point_count = static_cast<int>(grid.size());
    const std::int32_t base = (option & shell_option::numbers_from_one) != 0 ? 1 : 0;
    const auto number = [&](int i, int j) { return base + i * (counts.nv + 1) + j; };
    std::size_t entry = 0;
    for (int i = 0; i < counts.nu && counts.nv > 0; ++i) {
        for (int j = 0; j < counts.nv; ++j) {
            for (const std::int32_t value :
                 {corners_per_cell, number(i, j), number(i + 1, j), number(i + 1, j + 1), number(i, j + 1)}) {
                cells[entry++] = value;
            }
        }
    }
    entry_count = static_cast<int>(entry);
    return eval_code::done;
}

}  // namespace qvx::geo
