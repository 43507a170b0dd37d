// The base of the 3D curves and the operations of every curve over a line item.

#include "qvx/geo/classes/curve3d.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "classes/line_item_evaluation.h"
#include "classes/line_item_moves.h"
#include "exports/forward.h"
#include "qvx/geo/builders/line_handles.h"
#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/classes/alignment_curve3d.h"
#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/evaluation/line_plane_intersection.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/text.h"

namespace qvx::geo {

namespace {

/// Stations this close below the domain's end count as the end.
constexpr double end_margin = 1e-10;
/// Points a call of the polyline routine gives at most: for the caller's points and for the station lists.
constexpr int point_batch = 32;
constexpr int station_batch = 128;
/// The polyline modes: within the domain, and extended beyond its ends.
constexpr int polygon_within = 0;
constexpr int polygon_extended = 1;
/// Axis-variable segments of these types are polynomials; the others are formulas.
constexpr int last_polynomial_kind = 4;
/// The chord tolerance of trimming by re-interpolation.
constexpr double reinterpolation_tolerance = 0.001;
constexpr int given_stations = 128;
/// The half width, as a share of the domain, of the window in which a foot found is searched for again.
constexpr double refining_window = 1e-3;

bool evaluated(int status) {
    return status < eval_code::failed;
}

/// One batch of polyline points: four reals a point (station, x, y, z).
struct PolygonBatch {
    std::vector<double> values;
    std::vector<int> flags;
    int count = 0;
};

/// Up to `capacity` points of the polyline from `start` on; `start` moves to where the next call goes on.
int polygon_batch(void* handle, int mode, int capacity, double& start, double tolerance, const Interval& range,
                  PolygonBatch& batch) {
    batch.values.resize(4 * static_cast<std::size_t>(capacity));
    batch.flags.resize(static_cast<std::size_t>(capacity));
    batch.count = capacity;
    const double window[2] = {range.start(), range.end()};
    return Y_QDB_GEO_GLN_POLYAPPROX(handle, &mode, batch.flags.data(), batch.values.data(), &batch.count, &start,
                                    &tolerance, window);
}

/// The first point of a batch that goes on where the previous one ran full repeats that batch's last point.
int first_new_point(const PolygonBatch& batch, std::optional<double> last_station) {
    return last_station && batch.count > 0 && batch.values[0] == *last_station ? 1 : 0;
}

/// The foot of `point` on `curve` searched from `station`, which becomes the foot's. The search stops within a
/// fraction of the range it searches, so the foot found is searched for again within a narrow window about it.
bool foot_from_start(const IFCurve3d& curve, const Point3d& point, double& station, double& distance) {
    if (!curve.nearest(point, station, distance, Curve3d::FROM_START_VALUE)) {
        return false;
    }
    const Interval domain = curve.domain();
    const double window = refining_window * domain.length();
    const StationRange near{std::max(station - window, domain.minVal()), std::min(station + window, domain.maxVal())};
    double refined = station;
    double refined_distance = distance;
    const int code = exports::guarded([&] {
        return QDB_GEO_GAXLOT8(view_line(static_cast<const Line*>(curve.pData())), Options(Options::start_value_mode),
                               Vec3{point.x(), point.y(), point.z()}, refined, &refined_distance, near);
    });
    if (evaluated(code) && refined_distance <= distance) {
        station = refined;
        distance = refined_distance;
    }
    return true;
}

/// `station` taken into the curve's domain.
double station_within(const Curve3d& curve, double station) {
    const Interval domain = curve.domain();
    return std::clamp(station, domain.minVal(), std::max(domain.minVal(), domain.maxVal()));
}

/// The form in which a curve is cut. A line of segments is cut on its NURBS form, which keeps the stations
/// as its parameter range; within a segment (an arc) that parameter follows the arc length only nearly, so
/// the cuts go at the parameters of the curve's own points at the stations asked for, and the parts get those
/// stations back as their domain. A line that refers to another is cut on a copy of that other's geometry
/// within its own domain; one drawn along a secondary axis has no such form, and nothing is cut.
class CuttingForm {
  public:
    explicit CuttingForm(const IFCurve3d& curve) : curve_(curve) {
        const auto& item = *static_cast<const Line*>(curve.pData());
        if (follows_secondary_axis(item)) {
            usable_ = false;
            return;
        }
        const int type = Y_QDB_GEO_GLN_TYPE(curve.pData());
        if (type > line_type::straight && type <= line_type::largest_segment_type) {
            // A copy of the geometry itself, also for a line that refers to another: the conversion of a copy
            // that kept the reference would convert that other line in place.
            converted_ = exports::guarded([&] {
                QDB_GEO_GLN_COPY(item, *static_cast<Line*>(nurbs_.pData()), true);
                return Y_QDB_GEO_GLN_TONURBS(nurbs_.pData());
            }) == 0;
            if (converted_ && item.ref) {
                converted_ = usable_ = cut_to_own_domain();
            }
        }
    }

    /// The item to cut; null where nothing is to be cut.
    void* handle() const {
        if (!usable_) {
            return nullptr;
        }
        return converted_ ? nurbs_.pData() : curve_.pData();
    }

    /// The parameter of the form at the curve's point at `station`; a station outside the domain is handed
    /// on as it is, for the cut to refuse or take to the end.
    double parameter(double station) const {
        if (!converted_ || station != within_domain(station)) {
            return station;
        }
        Point3d point;
        Vector3d tangent;
        double parameter = station;
        double distance = 0;
        if (curve_.eval(station, point, tangent) && foot_from_start(nurbs_, point, parameter, distance)) {
            return parameter;
        }
        return station;
    }

    /// Gives a part made on the converted form the stations from `start` to `end` (taken into the domain).
    void restation(void* part, double start, double end) const {
        if (converted_) {
            const double from = within_domain(start);
            const double to = within_domain(end);
            QDB_GEO_GLN_SCALEPARAM(*static_cast<Line*>(part), std::min(from, to), std::max(from, to));
        }
    }

  private:
    double within_domain(double station) const { return station_within(curve_, station); }

    /// Keeps of the converted copy of the geometry that a referring line follows the part within the line's
    /// own domain, when it has one. An end of that domain at or beyond the geometry's is handed on as it is:
    /// the search for the form's parameter there may find the other end of a closed or nearly closed line.
    bool cut_to_own_domain() {
        const Interval own = curve_.domain();
        const Interval whole = nurbs_.domain();
        if (own.maxVal() <= own.minVal() || (own.minVal() <= whole.minVal() && own.maxVal() >= whole.maxVal())) {
            return true;
        }
        auto form_parameter = [&](double station) {
            return station <= whole.minVal() || station >= whole.maxVal() ? station : parameter(station);
        };
        const double from = form_parameter(own.minVal());
        const double to = form_parameter(std::max(own.minVal(), own.maxVal()));
        NurbsCurve3d own_part;
        if (Y_QDB_GEO_GLN_TRIM(nurbs_.pData(), own_part.pData(), &from, &to) != 0) {
            return false;
        }
        Y_QDB_GEO_GLN_COPY(own_part.pData(), nurbs_.pData());
        return true;
    }

    const IFCurve3d& curve_;
    NurbsCurve3d nurbs_;
    bool converted_ = false;
    bool usable_ = true;
};

double domain_end(const Curve3d& curve) {
    const Interval domain = curve.domain();
    return std::max(domain.start(), domain.end()) - end_margin;
}

}  // namespace

bool Curve3d::writeQdb(int, int, int) const {
    return false;
}

std::vector<Point3d> Curve3d::getPolygonalApproximation(const Interval& range, double tolerance) const {
    std::vector<Point3d> points;
    getPolygonalApproximation(points, range, tolerance);
    return points;
}

std::vector<Point3d> Curve3d::getPolygonalApproximation(double tolerance) const {
    std::vector<Point3d> points;
    getPolygonalApproximation(points, tolerance);
    return points;
}

std::unique_ptr<Curve3d> Curve3d::loadQdb(int slot, int listKind, int number) {
    void* handle = nullptr;
    Y_QDB_GEO_GET_GLN(&slot, &listKind, &number, &handle, 0);
    if (!handle) {
        return nullptr;
    }
    switch (Y_QDB_GEO_GLN_TYPE(handle)) {
        case line_type::straight:
            return std::unique_ptr<Curve3d>(new Line3d(handle));
        case line_type::arcs:
            return std::unique_ptr<Curve3d>(new Arc3d(handle));
        case 2:
            return std::unique_ptr<Curve3d>(new AlignmentCurve3d(handle));
        case line_type::nurbs:
        case line_type::rational_nurbs:
        case line_type::rational_nurbs_7:
            return std::unique_ptr<Curve3d>(new NurbsCurve3d(handle));
        default:
            Y_QDB_GEO_GLN_FREE(handle);
            return nullptr;
    }
}

IFCurve3d::IFCurve3d() {
    Y_QDB_GEO_GLN_ALLOCATE(&m_data);
}

IFCurve3d::IFCurve3d(const IFCurve3d& other) : Curve3d(other) {
    Y_QDB_GEO_GLN_ALLOCATE(&m_data);
    Y_QDB_GEO_GLN_COPY(other.m_data, m_data);
}

IFCurve3d::IFCurve3d(void* data) : m_data(data) {}

IFCurve3d::~IFCurve3d() {
    Y_QDB_GEO_GLN_FREE(m_data);
}

bool IFCurve3d::writeQdb(int slot, int listKind, int number) const {
    return Y_QDB_GEO_GLN_WRITE(m_data, &slot, &listKind, &number) == 0;
}

Interval IFCurve3d::domain() const {
    double start = 0;
    double end = 0;
    Y_QDB_GEO_GLN_DOMAIN(m_data, &start, &end);
    return {start, end};
}

BoundingBox IFCurve3d::extents() const {
    std::array<double, 3> centre{};
    std::array<double, 3> half{};
    Y_QDB_GEO_GLN_GET_BBOX(m_data, centre.data(), half.data());
    return BoundingBox(Point3d(centre.data()), Vector3d(half.data()));
}

bool eval_line_item(const LineView& line, double station, Point3d& point, Vector3d& tangent,
                    Curve3d::EvaluationMode mode) {
    // The outputs are taken only from a finished evaluation.
    Vec3 p;
    Vec3 t;
    const int status = exports::guarded([&] {
        LinePoint result;
        const int code = QDB_GEO_GAXIS8(line, Options(mode), station, {.tangent = true}, result);
        p = result.point;
        t = result.tangent;
        return code;
    });
    point = Point3d(p);
    tangent = Vector3d(t);
    return evaluated(status);
}

bool eval_line_item(const LineView& line, double station, Xform& frame, Curve3d::EvaluationMode mode) {
    Vec3 p;
    Frame axes{};
    const int status = exports::guarded([&] {
        LinePoint result;
        const int code = QDB_GEO_GAXIS8(line, Options(mode), station, {.tangent = true, .frame = true}, result);
        p = result.point;
        axes = result.frame;
        return code;
    });
    frame = Xform::frame(Point3d(p), Vector3d(axes.column(0)), Vector3d(axes.column(1)), Vector3d(axes.column(2)));
    return evaluated(status);
}

bool IFCurve3d::eval(double station, Xform& frame, EvaluationMode mode) const {
    return eval_line_item(view_line(static_cast<const Line*>(m_data)), station, frame, mode);
}

bool IFCurve3d::eval(double station, Point3d& point, Vector3d& tangent, EvaluationMode mode) const {
    return eval_line_item(view_line(static_cast<const Line*>(m_data)), station, point, tangent, mode);
}

bool IFCurve3d::nearest(const Point3d& point, double& station, double& distance, EvaluationMode mode) const {
    const int word = mode;
    // The item bridge sets the station to 0 before it searches; a search from the caller's station goes to the
    // search itself.
    if ((word & FROM_START_VALUE) != 0 && m_data) {
        return evaluated(exports::guarded([&] {
            return QDB_GEO_GAXLOT8(view_line(static_cast<const Line*>(m_data)), Options(word),
                                   Vec3{point.x(), point.y(), point.z()}, station, &distance);
        }));
    }
    const std::array<double, 3> p{point.x(), point.y(), point.z()};
    return evaluated(Y_QDB_GEO_GAXLOT_8(m_data, &word, p.data(), &station, &distance));
}

PlaneSearch search_plane(const IFCurve3d& curve, const InfinitePlane& plane, double& station, double& second,
                         Curve3d::EvaluationMode mode) {
    // The item's search takes a zero normal as it is and answers the first point it tries, at distance 0: a
    // plane without a direction is no plane that anything crosses.
    const Vec3 given_normal = plane.normal().toVec3();
    if (is_finite(given_normal) && !direction_of(given_normal)) {
        return PlaneSearch::no_crossing;
    }
    const int word = mode;
    const std::array<double, 3> origin{plane.origin().x(), plane.origin().y(), plane.origin().z()};
    const std::array<double, 3> normal{plane.normal().x(), plane.normal().y(), plane.normal().z()};
    if (!evaluated(Y_QDB_GEO_GAXPLANE_8(curve.pData(), &word, origin.data(), normal.data(), &station, &second))) {
        return PlaneSearch::failed;
    }
    // The item's search succeeds with this distance where it found no segment to try.
    return second == no_plane_crossing ? PlaneSearch::no_crossing : PlaneSearch::crossing;
}

bool IFCurve3d::intersectWith(const InfinitePlane& plane, double& station, double& second,
                              EvaluationMode mode) const {
    return search_plane(*this, plane, station, second, mode) == PlaneSearch::crossing;
}

Point3d IFCurve3d::startPoint() const {
    Point3d point;
    Vector3d tangent;
    return eval(domain().start(), point, tangent) ? point : Point3d();
}

Point3d IFCurve3d::endPoint() const {
    Point3d point;
    Vector3d tangent;
    return eval(domain().end(), point, tangent) ? point : Point3d();
}

bool IFCurve3d::reverse() {
    return Y_QDB_GEO_GLN_REVERSE(m_data) == 0;
}

void IFCurve3d::transform(const Xform& x) {
    Y_QDB_GEO_GLN_TRANS(m_data, matrix_of(x).data());
}

Transform matrix_of(const Xform& x) {
    Transform matrix{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            matrix[static_cast<std::size_t>(4 * row + column)] = x(row, column);
        }
    }
    return matrix;
}

bool takes_move(const IFCurve3d& curve, const Transform& matrix) {
    const auto* item = static_cast<const Line*>(curve.pData());
    if (!item) {
        return true;
    }
    try {
        const LineHandle trial = QDB_GEO_GLN_ALLOCATE(item->slot, item->kind, item->nr);
        QDB_GEO_GLN_COPY(*item, *trial);
        return QDB_GEO_GLN_TRANS(*trial, matrix);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::unique_ptr<Curve3d> IFCurve3d::trim(Interval range) const {
    if (follows_secondary_axis(*static_cast<const Line*>(m_data))) {
        // No NURBS form follows the offset: the part is interpolated through the line's own points, within
        // its domain as every cut is.
        Curve3d* result = nullptr;
        const Interval within(station_within(*this, range.start()), station_within(*this, range.end()));
        trimByInterpolation(result, within);
        return std::unique_ptr<Curve3d>(result);
    }
    auto part = std::make_unique<NurbsCurve3d>();
    const CuttingForm form(*this);
    const double start = form.parameter(range.start());
    const double end = form.parameter(range.end());
    if (Y_QDB_GEO_GLN_TRIM(form.handle(), part->pData(), &start, &end) != 0) {
        return nullptr;
    }
    form.restation(part->pData(), range.start(), range.end());
    return part;
}

bool IFCurve3d::trim(Curve3d*& result, Interval range) const {
    result = trim(range).release();
    return result != nullptr;
}

bool IFCurve3d::split(Curve3d*& first, Curve3d*& second, double station) const {
    auto before = std::make_unique<NurbsCurve3d>();
    auto after = std::make_unique<NurbsCurve3d>();
    const CuttingForm form(*this);
    const double parameter = form.parameter(station);
    if (Y_QDB_GEO_GLN_SPLIT(form.handle(), before->pData(), after->pData(), &parameter) != 0) {
        return false;
    }
    form.restation(before->pData(), domain().start(), station);
    form.restation(after->pData(), station, domain().end());
    first = before.release();
    second = after.release();
    return true;
}

std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> IFCurve3d::split(double station) const {
    Curve3d* first = nullptr;
    Curve3d* second = nullptr;
    split(first, second, station);
    return {std::unique_ptr<Curve3d>(first), std::unique_ptr<Curve3d>(second)};
}

bool IFCurve3d::getPolygonalApproximation(std::vector<Point3d>& points, const Interval& range,
                                          double tolerance) const {
    double start = range.minVal();
    if (!(start < domain_end(*this))) {
        return false;
    }
    PolygonBatch batch;
    std::optional<double> last_station;
    int appended = 0;
    int status = 0;
    do {
        status = polygon_batch(m_data, polygon_within, point_batch, start, tolerance, range, batch);
        if (status != 0 || batch.count == 0) {
            break;
        }
        for (int k = first_new_point(batch, last_station); k < batch.count; ++k) {
            const double* value = &batch.values[4 * static_cast<std::size_t>(k)];
            points.emplace_back(value[1], value[2], value[3]);
            ++appended;
        }
        last_station = batch.values[4 * static_cast<std::size_t>(batch.count - 1)];
    } while (start < domain_end(*this));
    return appended > 1 && status == 0;
}

bool IFCurve3d::getPolygonalApproximation(std::vector<Point3d>& points, double tolerance) const {
    return getPolygonalApproximation(points, domain(), tolerance);
}

int IFCurve3d::getPolygonalApproximation(std::vector<double>& stations, std::vector<double>& coordinates,
                                         const Interval& range, double tolerance) const {
    if (stations.capacity() < station_batch) {
        stations.reserve(station_batch);
    }
    if (coordinates.capacity() < 3 * station_batch) {
        coordinates.reserve(3 * station_batch);
    }
    double start = range.minVal();
    PolygonBatch batch;
    std::optional<double> last_station;
    int appended = 0;
    while (start < domain_end(*this)) {
        if (polygon_batch(m_data, polygon_extended, station_batch, start, tolerance, range, batch) != 0 ||
            batch.count == 0) {
            break;
        }
        for (int k = first_new_point(batch, last_station); k < batch.count; ++k) {
            const double* value = &batch.values[4 * static_cast<std::size_t>(k)];
            stations.push_back(value[0]);
            coordinates.insert(coordinates.end(), value + 1, value + 4);
            ++appended;
        }
        last_station = batch.values[4 * static_cast<std::size_t>(batch.count - 1)];
    }
    return appended;
}

bool IFCurve3d::trimByInterpolation(Curve3d*& result, Interval range) const {
    std::vector<double> stations;
    std::vector<double> coordinates;
    const int reported = getPolygonalApproximation(stations, coordinates, range, reinterpolation_tolerance);
    const int count = std::min(reported, static_cast<int>(stations.size()));
    auto curve = std::make_unique<NurbsCurve3d>();
    if (count < 2 ||
        !curve->createNurbsByInterpolation(given_stations, coordinates.data(), 3, count, stations.data(), count)) {
        result = nullptr;
        return false;
    }
    result = curve.release();
    return true;
}

void IFCurve3d::setLocalZ(const Vector3d& z) {
    const std::array<double, 3> values{z.x(), z.y(), z.z()};
    Y_QDB_GEO_GLN_SET_LOCALZ(m_data, values.data());
}

std::vector<std::unique_ptr<math::ScalarFunction>> IFCurve3d::getVariables() const {
    using Segment = math::SegmentalBezierFunction::SplineSegment;
    std::vector<std::unique_ptr<math::ScalarFunction>> functions;
    const void* records = nullptr;
    int count = 0;
    Y_QDB_GEO_GLN_GET_PRP(m_data, &records, &count);
    const auto* entries = static_cast<const AxisVariableEntry*>(records);

    std::string current;
    std::vector<Segment> segments;
    auto finish = [&] {
        if (!segments.empty()) {
            if (auto function = math::SegmentalBezierFunction::create(segments, current)) {
                functions.push_back(std::move(function));
            }
        }
        segments.clear();
    };
    for (int i = 0; i < count; ++i) {
        const AxisVariableEntry& entry = entries[i];
        std::string name;
        q::qvx_lib_stdunpack(entry.name.data(), static_cast<int>(entry.name.size()), name);
        if (name != current) {
            finish();
            current = name;
        }
        if (entry.vkind <= last_polynomial_kind) {
            segments.emplace_back(entry.vs0, entry.coef[0], entry.coef[1], entry.coef[2], entry.coef[3]);
        }
    }
    finish();
    return functions;
}

}  // namespace qvx::geo
