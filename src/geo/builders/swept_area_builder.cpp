// The swept area: a profile line carried along a path line, or extruded along a direction, stored as the
// raw records of a NURBS surface and set up from them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "builders/area_builder_parts.h"
#include "builders/axis_record_writing.h"
#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/builders/surface_areas.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/numeric/interpolation.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"

namespace qvx::geo {

namespace {

/// The chord tolerance of the path's division: 1 % of its station length. The division takes as many
/// points as the path needs.
constexpr double path_chord_tolerance = -0.01;
constexpr double tiny = 1e-6;
constexpr std::size_t knots_per_record = 256;

/// The profile as NURBS: its control points divided by their weights (a weight of 0 leaves a direction),
/// the weights, degree and stored knots.
struct Profile {
    std::vector<Vec3> points;
    std::vector<double> weights;
    int degree = 0;
    std::vector<double> knots;
    bool rational = false;
};

Profile profile_of(const Line& line) {
    Profile profile;
    profile.degree = line.degree;
    profile.rational = line.type > line_type::nurbs;
    const int rows = line.cpt_rows;
    for (int j = 0; j < line.nseg; ++j) {
        const Vec3 x{line.cpt_at(0, j), line.cpt_at(1, j), line.cpt_at(2, j)};
        // The weight is the last row, also of the seven-row form.
        const double w = profile.rational ? line.cpt_at(rows - 1, j) : 1.0;
        profile.points.push_back(profile.rational && w != 0 ? x / w : x);
        profile.weights.push_back(w);
    }
    const auto stored = static_cast<std::size_t>(std::max(line.nseg + line.degree - 1, 0));
    profile.knots.assign(line.knot.begin(), line.knot.begin() + std::min(stored, line.knot.size()));
    return profile;
}

/// The surface's rows along the path: R(k, j) for the path stations s_k, and the stored knots along it.
struct Rows {
    std::vector<double> stations;           ///< s_1 ... s_n
    std::vector<std::vector<Vec3>> points;  ///< points[k][j]
    int degree = 1;
    std::vector<double> knots;
};

Mat3 transposed(const Mat3& m) {
    Mat3 t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            t(r, c) = m(c, r);
        }
    }
    return t;
}

/// The stored knots along the path for `n` stations: degree 1, 2 or 3, the ends repeated.
void set_path_knots(Rows& rows) {
    const std::size_t n = rows.stations.size();
    rows.degree = n == 2 ? 1 : (n == 3 ? 2 : 3);
    const std::size_t p = static_cast<std::size_t>(rows.degree);
    const std::size_t control_points = n <= 3 ? n : n + 2;
    std::vector<double> knots(control_points + p - 1, 0.0);
    for (std::size_t k = 0; k < n && p - 1 + k < knots.size(); ++k) {
        knots[p - 1 + k] = rows.stations[k];
    }
    std::fill_n(knots.begin(), p, rows.stations.front());
    std::fill(knots.end() - static_cast<std::ptrdiff_t>(p), knots.end(), rows.stations.back());
    rows.knots = std::move(knots);
}

/// The profile carried along the path in its local axes; the profile is read in the axes at the first
/// station. Empty when the path is missing or cannot be divided.
std::optional<Rows> sweep_rows(int slot, const tagQDB_AREA& area, Line& profile_line) {
    const std::array<int, 3> path_descriptor{slot, 0, area.path_line};
    const LineView path = view_line(path_descriptor);
    if (!path) {
        return std::nullopt;
    }
    std::optional<std::array<double, 2>> window;
    const double from = std::max<double>(area.u_start, path.given->smin);
    const double to = std::min<double>(area.u_end, path.given->smax);
    if (to - from > 1e-8) {
        window = std::array{from, to};
    }
    LinePolygon<double> polygon;
    if (QDB_GEO_GAX8(path, Options(0), std::numeric_limits<std::size_t>::max(), polygon, std::nullopt,
                     path_chord_tolerance, window) != 0 ||
        polygon.points.size() < 2) {
        return std::nullopt;
    }
    Rows rows;
    for (const PolygonPoint<double>& point : polygon.points) {
        rows.stations.push_back(point.station);
    }
    const auto frame_at = [&](double station) {
        LinePoint at;
        QDB_GEO_GAXIS8(path, Options(0), station, LineRequest{.tangent = true, .frame = true}, at);
        return at;
    };
    const LinePoint first = frame_at(rows.stations.front());
    QDB_GEO_GLN_TRANS_0(profile_line, transposed(first.frame), -first.point);
    const Profile profile = profile_of(profile_line);
    for (const double station : rows.stations) {
        const LinePoint at = frame_at(station);
        std::vector<Vec3>& row = rows.points.emplace_back();
        for (std::size_t j = 0; j < profile.points.size(); ++j) {
            const bool direction = profile.rational && profile.weights[j] == 0;
            row.push_back(at.frame * profile.points[j] + (direction ? Vec3{} : at.point));
        }
    }
    set_path_knots(rows);
    return rows;
}

/// The profile moved along a direction: two rows.
std::optional<Rows> extrusion_rows(const tagQDB_AREA& area, const Profile& profile) {
    Vec3 d = convert<double>(load3(area.vector_1));
    if (length(d) < tiny) {
        d = convert<double>(load3(area.vector_3));
    }
    if (length(d) < tiny) {
        return std::nullopt;
    }
    double u1 = area.u_start;
    double u2 = area.u_end;
    if (std::fabs(u2 - u1) <= tiny) {
        u1 = 0;
        u2 = length(d);
    }
    d = d / length(d);
    Rows rows;
    rows.stations = {u1, u2};
    for (const double u : rows.stations) {
        std::vector<Vec3>& row = rows.points.emplace_back();
        for (std::size_t j = 0; j < profile.points.size(); ++j) {
            const bool direction = profile.rational && profile.weights[j] == 0;
            row.push_back(profile.points[j] + (direction ? Vec3{} : u * d));
        }
    }
    rows.degree = 1;
    rows.knots = {u1, u2};
    return rows;
}

void append_knots(std::vector<q::Record>& records, q::Word type, int degree, const std::vector<double>& knots) {
    std::size_t first = 0;
    do {
        const std::size_t count = std::min(knots_per_record, knots.size() - first);
        q::Record record(2 + 2 * count, 0);
        record[0] = type;
        record[1] = degree;
        std::memcpy(record.data() + 2, knots.data() + first, count * sizeof(double));
        records.push_back(std::move(record));
        first += count;
    } while (first < knots.size());
}

/// The control points along the path of each profile point, interpolating its row points at the path
/// stations. Empty when an interpolation fails.
std::optional<std::vector<q::Record>> control_point_records(const Rows& rows, const Profile& profile) {
    std::vector<q::Record> records;
    const int n = static_cast<int>(rows.stations.size());
    for (std::size_t k = 0; k < profile.points.size(); ++k) {
        std::vector<double> columns;
        for (const std::vector<Vec3>& row : rows.points) {
            columns.insert(columns.end(), {row[k].x, row[k].y, row[k].z, 1.0});
        }
        columns.resize(columns.size() + 8 * 4, 0.0);  // room for the two further control points
        // One parameter a row: the stored knots from the degree's position on.
        std::vector<double> knots(rows.knots.begin() + (rows.degree - 1), rows.knots.begin() + (rows.degree - 1) + n);
        knots.resize(static_cast<std::size_t>(n) + 8, 0.0);
        CurveHeader header{interpolation_flag::given_parameters, n, 0, 0};
        if (QDB_GEOX_GAXINTER(header, PointColumns{columns, 4}, knots) != interpolation_status::ok) {
            return std::nullopt;
        }
        for (int l = 0; l < header.N; ++l) {
            records::LargeAreaPointRecord point{};
            point.type = records::large_area_record::point;
            point.code = surface_area::kind_nurbs;
            point.i = l + 1;
            point.j = static_cast<q::Word>(k + 1);
            point.weight = profile.rational ? profile.weights[k] : 1.0;
            point.x = columns[4 * static_cast<std::size_t>(l)];
            point.y = columns[4 * static_cast<std::size_t>(l) + 1];
            point.z = columns[4 * static_cast<std::size_t>(l) + 2];
            records.push_back(records::record_of(point));
        }
    }
    return records;
}

/// The raw surface's head: blank words left 0 (the set-up reads the counts from it), the kind, the
/// second extrusion direction and the tail words of the given record.
q::Record raw_head(const tagQDB_AREA& area, bool rational) {
    tagQDB_AREA head{};
    head.x_min = head.x_max = head.y_min = head.y_max = head.z_min = head.z_max = 0;
    head.area_type = rational ? area_kind::rational_nurbs : area_kind::nurbs;
    std::copy_n(area.vector_3, 3, head.vector_3);
    std::copy_n(area.tail_words, std::size(area.tail_words), head.tail_words);
    return records::record_of(head);
}

/// Sets up the surface of `key` in `slot` from its raw records, which the set-up reads from the work
/// database under the same key. They stay there only as the surface built there: an area of the key in the
/// work database is neither emptied by a build in another slot nor overwritten by one that fails.
int set_up_from_raw(int slot, q::Key key, std::span<const q::Record> raw) {
    if (key.high != surface_area::key_kind) {
        return area_build::failed;
    }
    const bool built = set_up_from_work_records(slot, key, raw, [&] {
        // An area of the key may be kept from the work database; the set-up rewrites, and releases, the slot's own.
        release_rewritten_area(q::Databases::work_index, key.high, key.low);
        return QDB_GEO_GARS(slot, key.high, key.low) == surface_area::done;
    });
    if (!built || slot != q::Databases::work_index) {
        // The work database's records under the key are those from before; its area there is read again.
        release_rewritten_area(q::Databases::work_index, key.high, key.low);
    }
    return built ? area_build::done : area_build::failed;
}

}  // namespace

int complete_swept_area(int slot, int kwh, int kwl, const tagQDB_AREA& area) {
    const std::array<int, 3> profile_descriptor{slot, 0, area.line};
    const LineHandle given = QDB_GEO_GET_GLN_ITEM(profile_descriptor);
    if (!given) {
        return area_build::failed;
    }
    // The work copy: private, released with its handle.
    const LineHandle work = QDB_GEO_GLN_ALLOCATE(slot, 0, 0);
    QDB_GEO_GLN_COPY(*given, *work, true);
    QDB_GEO_GLN_TONURBS(*work);
    if (!is_nurbs_type(work->type) || work->nseg < 2) {
        return area_build::failed;
    }
    const std::optional<Rows> rows =
        area.path_line > 0 ? sweep_rows(slot, area, *work) : extrusion_rows(area, profile_of(*work));
    if (!rows) {
        return area_build::failed;
    }
    const Profile profile = profile_of(*work);
    const std::optional<std::vector<q::Record>> points = control_point_records(*rows, profile);
    if (!points) {
        return area_build::failed;
    }
    std::vector<q::Record> records{raw_head(area, profile.rational)};
    append_knots(records, records::large_area_record::u_knots, rows->degree, rows->knots);
    append_knots(records, records::large_area_record::v_knots, profile.degree, profile.knots);
    records.insert(records.end(), points->begin(), points->end());
    return set_up_from_raw(slot, {kwh, kwl}, records);
}

}  // namespace qvx::geo
