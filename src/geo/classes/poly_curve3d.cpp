// Chains of 3D curves on one station axis.

#include "qvx/geo/classes/poly_curve3d.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "classes/line_item_evaluation.h"
#include "classes/line_item_moves.h"
#include "qvx/geo/classes/alignment_curve3d.h"
#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// Stations this close before a joint belong to the following piece; also the margin of trimming and
/// splitting.
constexpr double joint_margin = 1e-10;
/// A foot or crossing this close ends the search over the pieces.
constexpr double close_enough = 1e-6;
constexpr double far_away = 1e30;
/// Polyline points of two pieces this close are one joint.
constexpr double joint_tolerance = 1e-9;

/// Appends `piece` to `points`, taking a joint that both share once.
void join(std::vector<Point3d>& points, const std::vector<Point3d>& piece) {
    auto first = piece.begin();
    if (!points.empty() && first != piece.end() && points.back().isEqualTo(*first, joint_tolerance)) {
        ++first;
    }
    points.insert(points.end(), first, piece.end());
}

/// The view through which the chain evaluates `piece` itself: that of its line item, for a piece of the
/// classes over one line item, none of which evaluates otherwise than `IFCurve3d`, whose item refers to no
/// other. Empty for other pieces, which evaluate themselves: a chain, and a secondary axis, which follows its
/// primary's item wherever that comes to refer.
LineView view_of(const Curve3d& piece) {
    const bool item_evaluation = dynamic_cast<const Line3d*>(&piece) || dynamic_cast<const Arc3d*>(&piece) ||
                                 dynamic_cast<const NurbsCurve3d*>(&piece) ||
                                 dynamic_cast<const SecondaryCurve3d*>(&piece) ||
                                 dynamic_cast<const AlignmentCurve3d*>(&piece);
    if (!item_evaluation) {
        return {};
    }
    LineView view = view_line(static_cast<const Line*>(static_cast<const IFCurve3d&>(piece).pData()));
    return view.geometry == view.given ? view : LineView{};
}

/// Whether `piece` is a chain without a point: one without pieces, or holding only such chains. It answers a
/// nearest point at 1e30 without pieces all the same.
bool hollow_chain(const Curve3d& piece) {
    const auto* chain = dynamic_cast<const PolyCurve3d*>(&piece);
    if (chain == nullptr) {
        return false;
    }
    for (int i = 0; i < chain->size(); ++i) {
        if (!hollow_chain(*chain->at(i))) {
            return false;
        }
    }
    return true;
}

// Whether every line item of `piece`, also those of a chain within it, takes the move through `matrix`.
bool takes_move(const Curve3d& piece, const Transform& matrix) {
    if (const auto* chain = dynamic_cast<const PolyCurve3d*>(&piece)) {
        for (int i = 0; i < chain->size(); ++i) {
            if (!takes_move(*chain->at(i), matrix)) {
                return false;
            }
        }
        return true;
    }
    const auto* curve = dynamic_cast<const IFCurve3d*>(&piece);
    return !curve || takes_move(*curve, matrix);
}

/// A copy of `piece` of its own: its duplicate, or for a class that is not duplicated (a secondary axis) its
/// trim over its whole domain, a curve through the same points at the same stations. Dropping such a piece
/// would move every later piece of the copy onto other stations.
std::unique_ptr<Curve3d> copy_of(const Curve3d& piece) {
    if (std::unique_ptr<Curve3d> copy{piece.duplicate()}) {
        return copy;
    }
    return piece.trim(piece.domain());
}

/// The parts of `piece` before and after its parameter `t`; for a class that is not split (a secondary axis)
/// its trims on either side.
std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> split_of(const Curve3d& piece, double t) {
    auto halves = piece.split(t);
    if (!halves.first && !halves.second) {
        const Interval domain = piece.domain();
        halves = {piece.trim(Interval(domain.start(), t)), piece.trim(Interval(t, domain.end()))};
    }
    return halves;
}

}  // namespace

struct PolyCurve3d::Impl {
    /// A piece, the start of its domain, which the chain's operations leave as it is, and the view through
    /// which the chain evaluates the piece itself, made when the piece is added or changed.
    struct Piece {
        std::unique_ptr<Curve3d> curve;
        double start = 0;
        LineView view;
        Curve3d* operator->() const { return curve.get(); }
    };
    /// In chain order, beside each other: an evaluation halves the stations and then reads one piece and its
    /// item, where a queue of pieces, each evaluated through its curve object, costs a long chain several
    /// cache misses more a lookup. A piece added at the front moves them, which costs little beside making the
    /// piece.
    std::vector<Piece> curves;
    /// The joints' stations, one more than pieces.
    std::vector<double> stations;
    /// The piece the last lookup found: stations are mostly asked for in order.
    mutable std::size_t last_piece = 0;

    static Piece piece_of(std::unique_ptr<Curve3d> curve) {
        const double start = curve->domain().start();
        LineView view = view_of(*curve);
        return {std::move(curve), start, std::move(view)};
    }

    /// The index of piece `i` where it has a point, else of the nearest after it that has one, else of the nearest
    /// before it; the number of pieces where none has a point. Chains without a point have the stations of the
    /// pieces beside them, so that a station falls on one only before the chain's start or at its end.
    std::size_t piece_with_point(std::size_t i) const {
        const auto has_point = [](const Piece& piece) { return piece.view || !hollow_chain(*piece.curve); };
        if (i < curves.size() && has_point(curves[i])) {
            return i;
        }
        const auto here = curves.begin() + static_cast<std::ptrdiff_t>(std::min(i, curves.size()));
        if (const auto after = std::find_if(here, curves.end(), has_point); after != curves.end()) {
            return static_cast<std::size_t>(after - curves.begin());
        }
        const auto before = std::find_if(std::make_reverse_iterator(here), curves.rend(), has_point);
        return before == curves.rend() ? curves.size() : static_cast<std::size_t>(before.base() - curves.begin()) - 1;
    }

    /// Makes the pieces' views again after their items changed, rather than keep what the old ones worked out.
    void renew_views() {
        for (Piece& piece : curves) {
            piece.view = view_of(*piece.curve);
        }
    }

    /// The station after the last piece; 0 when the stations were cleared.
    double back() {
        if (stations.empty()) {
            stations.push_back(0.0);
        }
        return stations.back();
    }
    double front() {
        if (stations.empty()) {
            stations.push_back(0.0);
        }
        return stations.front();
    }
};

PolyCurve3d::PolyCurve3d(double start) : m_impl(std::make_unique<Impl>()) {
    m_impl->stations.push_back(start);
}

PolyCurve3d::PolyCurve3d(const PolyCurve3d& other) : Curve3d(other), m_impl(std::make_unique<Impl>()) {
    if (!other.m_impl->stations.empty()) {
        m_impl->stations.push_back(other.m_impl->stations.front());
    }
    for (const auto& piece : other.m_impl->curves) {
        push_back(copy_of(*piece.curve));
    }
}

PolyCurve3d::~PolyCurve3d() = default;

std::unique_ptr<PolyCurve3d> PolyCurve3d::create(double start) {
    return std::make_unique<PolyCurve3d>(start);
}

void PolyCurve3d::push_back(Curve3d* c) {
    push_back(std::unique_ptr<Curve3d>(c));
}

void PolyCurve3d::push_back(std::unique_ptr<Curve3d> c) {
    if (!c) {
        return;
    }
    const double length = c->domain().length();
    m_impl->stations.push_back(m_impl->back() + length);
    m_impl->curves.push_back(Impl::piece_of(std::move(c)));
}

void PolyCurve3d::append(Curve3d* c) {
    push_back(c);
}

void PolyCurve3d::push_front(Curve3d* c) {
    push_front(std::unique_ptr<Curve3d>(c));
}

void PolyCurve3d::push_front(std::unique_ptr<Curve3d> c) {
    if (!c) {
        return;
    }
    const double length = c->domain().length();
    m_impl->stations.insert(m_impl->stations.begin(), m_impl->front() - length);
    m_impl->curves.insert(m_impl->curves.begin(), Impl::piece_of(std::move(c)));
}

std::unique_ptr<Curve3d> PolyCurve3d::pop_back() {
    if (m_impl->curves.empty()) {
        return nullptr;
    }
    std::unique_ptr<Curve3d> piece = std::move(m_impl->curves.back().curve);
    m_impl->curves.pop_back();
    m_impl->stations.pop_back();
    return piece;
}

std::unique_ptr<Curve3d> PolyCurve3d::pop_front() {
    if (m_impl->curves.empty()) {
        return nullptr;
    }
    std::unique_ptr<Curve3d> piece = std::move(m_impl->curves.front().curve);
    m_impl->curves.erase(m_impl->curves.begin());
    m_impl->stations.erase(m_impl->stations.begin());
    return piece;
}

void PolyCurve3d::clear() {
    m_impl->curves.clear();
    m_impl->stations.clear();
}

int PolyCurve3d::size() const {
    return static_cast<int>(m_impl->curves.size());
}

int PolyCurve3d::nCurves() const {
    return size();
}

bool PolyCurve3d::empty() const {
    return m_impl->curves.empty();
}

const Curve3d* PolyCurve3d::at(int i) const {
    if (i < 0) {
        throw std::out_of_range("PolyCurve3d::at");
    }
    return m_impl->curves.at(static_cast<std::size_t>(i)).curve.get();
}

const Curve3d* PolyCurve3d::curve(int i) const {
    return at(i);
}

const Curve3d* PolyCurve3d::front() const {
    return empty() ? nullptr : m_impl->curves.front().curve.get();
}

const Curve3d* PolyCurve3d::back() const {
    return empty() ? nullptr : m_impl->curves.back().curve.get();
}

double PolyCurve3d::sParameter(int i) const {
    if (i < 0) {
        throw std::out_of_range("PolyCurve3d::sParameter");
    }
    return m_impl->stations.at(static_cast<std::size_t>(i));
}

Interval PolyCurve3d::domain(int i) const {
    if (m_impl->stations.size() <= 1) {
        return {0, 0};
    }
    if (i < 0 || i >= size()) {
        throw std::out_of_range("PolyCurve3d::domain");
    }
    const auto [a, b] = pieceStations(static_cast<std::size_t>(i));
    return {a, b};
}

std::pair<double, double> PolyCurve3d::pieceStations(std::size_t i) const {
    const auto& stations = m_impl->stations;
    if (stations.size() <= 1) {
        return {0, 0};
    }
    return {stations[i], stations[i + 1]};
}

double PolyCurve3d::chainStation(std::size_t i, double t) const {
    return t - m_impl->curves[i].start + m_impl->stations[i];
}

double PolyCurve3d::pieceParameter(std::size_t i, double s) const {
    return s - m_impl->stations[i] + m_impl->curves[i].start;
}

PolyCurve3d* PolyCurve3d::duplicate() const {
    return new PolyCurve3d(*this);
}

Interval PolyCurve3d::domain() const {
    const auto& stations = m_impl->stations;
    return stations.empty() ? Interval(0, 0) : Interval(stations.front(), stations.back());
}

BoundingBox PolyCurve3d::extents() const {
    BoundingBox box;
    for (const auto& piece : m_impl->curves) {
        box.extendBy(piece->extents());
    }
    return box;
}

std::size_t PolyCurve3d::pieceAt(double station) const {
    // Halving for the first joint that the station has not passed; pieces are in station order.
    const auto& stations = m_impl->stations;
    const std::size_t last = m_impl->curves.size() - 1;
    auto passed = [&](std::size_t joint) { return station > stations[joint] - joint_margin; };
    const std::size_t hint = m_impl->last_piece;
    if (hint <= last && (hint == 0 || passed(hint)) && (hint == last || !passed(hint + 1))) {
        return hint;
    }
    // The last piece whose starting joint the station has passed, by halving without branches.
    std::size_t low = 0;
    for (std::size_t count = last + 1; count > 1;) {
        const std::size_t half = count / 2;
        low = passed(low + half) ? low + half : low;
        count -= half;
    }
    m_impl->last_piece = low;
    return low;
}

bool PolyCurve3d::eval(double station, Xform& frame, EvaluationMode mode) const {
    const std::size_t n = empty() ? 0 : m_impl->piece_with_point(pieceAt(station));
    if (n == m_impl->curves.size()) {
        throw std::out_of_range("PolyCurve3d::eval");
    }
    const Impl::Piece& piece = m_impl->curves[n];
    const double t = pieceParameter(n, station);
    return piece.view ? eval_line_item(piece.view, t, frame, mode) : piece->eval(t, frame, mode);
}

bool PolyCurve3d::eval(double station, Point3d& point, Vector3d& tangent, EvaluationMode mode) const {
    const std::size_t n = empty() ? 0 : m_impl->piece_with_point(pieceAt(station));
    if (n == m_impl->curves.size()) {
        return false;
    }
    const Impl::Piece& piece = m_impl->curves[n];
    const double t = pieceParameter(n, station);
    return piece.view ? eval_line_item(piece.view, t, point, tangent, mode) : piece->eval(t, point, tangent, mode);
}

bool PolyCurve3d::nearest(const Point3d& point, double& station, double& distance, EvaluationMode mode) const {
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z())) {
        return false;
    }
    // A chain holding only chains without pieces has no point either, and answers as one without pieces.
    if (hollow_chain(*this)) {
        distance = far_away;
        return true;
    }
    // The search starts beyond every distance, so that a point however far from the chain finds its foot.
    distance = std::numeric_limits<double>::infinity();
    std::optional<std::size_t> best;
    double best_foot = 0;
    for (std::size_t i = 0; i < m_impl->curves.size(); ++i) {
        double s = 0;
        double d = 0;
        if (hollow_chain(*m_impl->curves[i].curve) || !m_impl->curves[i]->nearest(point, s, d)) {
            continue;
        }
        if (d < distance) {
            distance = d;
            station = chainStation(i, s);
            best = i;
            best_foot = s;
            if (distance < close_enough) {
                return true;
            }
        }
    }
    if (!best) {
        return false;
    }
    if (mode == CLAMPED) {
        return true;
    }
    // The piece is searched again in the caller's mode from the foot found on it. From the piece's start, a
    // search beyond a half turn of an arc, or one running on past the piece's ends, settles on another foot
    // far from that one, or at a station that belongs to another piece.
    double s = best_foot;
    double d = 0;
    if (m_impl->curves[*best]->nearest(point, s, d, EvaluationMode(mode | FROM_START_VALUE))) {
        distance = d;
        station = chainStation(*best, s);
    }
    return true;
}

bool PolyCurve3d::intersectWith(const InfinitePlane& plane, double& station, double& second,
                                EvaluationMode mode) const {
    return searchPlane(plane, station, second, mode) == PlaneSearch::crossing;
}

PlaneSearch PolyCurve3d::searchPiece(std::size_t i, const InfinitePlane& plane, double& station, double& second,
                                     EvaluationMode mode) const {
    const Curve3d& piece = *m_impl->curves[i].curve;
    if (const auto* chain = dynamic_cast<const PolyCurve3d*>(&piece)) {
        return chain->searchPlane(plane, station, second, mode);
    }
    if (const auto* curve = dynamic_cast<const IFCurve3d*>(&piece)) {
        return search_plane(*curve, plane, station, second, mode);
    }
    return piece.intersectWith(plane, station, second, mode) ? PlaneSearch::crossing : PlaneSearch::failed;
}

PlaneSearch PolyCurve3d::searchPlane(const InfinitePlane& plane, double& station, double& second,
                                     EvaluationMode mode) const {
    // The search starts beyond every distance, so that where every crossing lies far off the nearest is answered.
    double least = std::numeric_limits<double>::infinity();
    std::optional<std::size_t> best;
    double best_station = 0;
    for (std::size_t i = 0; i < m_impl->curves.size(); ++i) {
        double s = 0;
        double d = 0;
        const PlaneSearch found = searchPiece(i, plane, s, d, mode);
        if (found == PlaneSearch::failed) {
            return found;
        }
        if (found == PlaneSearch::crossing && d < least) {
            least = d;
            best_station = chainStation(i, s);
            best = i;
            if (least < close_enough) {
                break;
            }
        }
    }
    if (!best) {
        return PlaneSearch::no_crossing;
    }
    if (mode != CLAMPED && !(least < close_enough)) {
        double s = 0;
        const PlaneSearch again = searchPiece(*best, plane, s, least, mode);
        if (again != PlaneSearch::crossing) {
            return again;
        }
        best_station = chainStation(*best, s);
    }
    station = best_station;
    second = least;
    return PlaneSearch::crossing;
}

Point3d PolyCurve3d::startPoint() const {
    const std::size_t first = m_impl->piece_with_point(0);
    return first == m_impl->curves.size() ? Point3d() : m_impl->curves[first]->startPoint();
}

Point3d PolyCurve3d::endPoint() const {
    const std::size_t last = empty() ? 0 : m_impl->piece_with_point(m_impl->curves.size() - 1);
    return last == m_impl->curves.size() ? Point3d() : m_impl->curves[last]->endPoint();
}

bool PolyCurve3d::reverse() {
    return false;
}

std::unique_ptr<Curve3d> PolyCurve3d::trim(Interval range) const {
    auto result = std::make_unique<PolyCurve3d>(0.0);
    for (std::size_t i = 0; i < m_impl->curves.size(); ++i) {
        const auto [a, b] = pieceStations(i);
        if (range.start() + joint_margin > b) {
            continue;
        }
        if (a > range.end() - joint_margin) {
            break;
        }
        const Interval piece(a, b);
        const Curve3d& c = *m_impl->curves[i].curve;
        if (!piece.contains(range.start(), -joint_margin) && !piece.contains(range.end(), -joint_margin)) {
            result->push_back(copy_of(c));
        } else {
            result->push_back(c.trim(Interval(pieceParameter(i, range.start()), pieceParameter(i, range.end()))));
        }
    }
    return result;
}

bool PolyCurve3d::trim(Curve3d*& result, Interval range) const {
    result = trim(range).release();
    return result != nullptr;
}

std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> PolyCurve3d::split(double station) const {
    auto first = std::make_unique<PolyCurve3d>(0.0);
    auto second = std::make_unique<PolyCurve3d>(0.0);
    for (std::size_t i = 0; i < m_impl->curves.size(); ++i) {
        const auto [a, b] = pieceStations(i);
        const Curve3d& c = *m_impl->curves[i].curve;
        if (station > a + joint_margin && station < b - joint_margin) {
            auto [before, after] = split_of(c, pieceParameter(i, station));
            first->push_back(std::move(before));
            second->push_back(std::move(after));
        } else if (station > a + joint_margin) {
            first->push_back(copy_of(c));
        } else {
            second->push_back(copy_of(c));
        }
    }
    return {std::move(first), std::move(second)};
}

bool PolyCurve3d::split(Curve3d*& first, Curve3d*& second, double station) const {
    auto [before, after] = split(station);
    first = before.release();
    second = after.release();
    return first && second;
}

bool PolyCurve3d::getPolygonalApproximation(std::vector<Point3d>& points, const Interval& range,
                                            double tolerance) const {
    const std::size_t given = points.size();
    const double first = range.minVal();
    const double last = range.maxVal();
    bool ran_along = false;
    for (std::size_t k = 0; k < m_impl->curves.size(); ++k) {
        const auto [a, b] = pieceStations(k);
        if (a > last) {
            break;
        }
        // A piece the range misses, or only touches at a joint, has no polyline there.
        if (b <= first + joint_margin || a >= last - joint_margin) {
            continue;
        }
        const Interval piece(pieceParameter(k, range.start()), pieceParameter(k, range.end()));
        std::vector<Point3d> polyline;
        if (!m_impl->curves[k]->getPolygonalApproximation(polyline, piece, tolerance)) {
            // A piece without a polyline leaves a gap that no joint may close.
            points.resize(given);
            return false;
        }
        join(points, polyline);
        ran_along = true;
    }
    // A range beside the pieces, or of no length at a joint, has no polyline, as on a piece alone.
    return ran_along || m_impl->curves.empty();
}

bool PolyCurve3d::getPolygonalApproximation(std::vector<Point3d>& points, double tolerance) const {
    const std::size_t given = points.size();
    for (const auto& piece : m_impl->curves) {
        std::vector<Point3d> polyline;
        if (!piece->getPolygonalApproximation(polyline, tolerance)) {
            points.resize(given);
            return false;
        }
        join(points, polyline);
    }
    return true;
}

void PolyCurve3d::transform(const Xform& x) {
    // A piece the move would carry beyond the largest double is left as it was, and then so is every piece,
    // so that they still meet.
    if (!takes_move(*this, matrix_of(x))) {
        return;
    }
    for (auto& piece : m_impl->curves) {
        piece->transform(x);
    }
    m_impl->renew_views();
}

void PolyCurve3d::setLocalZ(const Vector3d& z) {
    for (auto& piece : m_impl->curves) {
        if (auto* line = dynamic_cast<IFCurve3d*>(piece.curve.get())) {
            line->setLocalZ(z);
        }
    }
    m_impl->renew_views();
}

}  // namespace qvx::geo
