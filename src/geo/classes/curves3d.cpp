// Straight lines, arcs, NURBS curves and secondary axes over line items.

#include "qvx/geo/classes/curves3d.h"

#include <array>

#include "qvx/geo/builders/line_handles.h"
#include "qvx/geo/classes/poly_curve3d.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

namespace {

/// Kind codes of the arc set-up: a straight, an arc about a centre and an arc through three points, both
/// arcs divided into pieces of less than 60 degrees.
constexpr int straight_kind = 0;
constexpr int arc_about_centre = 6;
constexpr int arc_through_points = 7;
// Interpolation option that goes with one parameter per point. The overloads that take no stations
// pass 0 instead and hand over no parameters.
constexpr int given_stations = 128;
/// Ends of an arc through three points closer than this coincide (the set-up's own limit).
constexpr double coincident_ends = 1e-6f;

std::array<double, 3> values(const Point3d& p) {
    return {p.x(), p.y(), p.z()};
}

std::array<double, 3> values(const Vector3d& v) {
    return {v.x(), v.y(), v.z()};
}

// Returns the raw status of the set-up, where 0 means success; the callers turn it into a bool.
// Arguments that a kind has no use for are filled with default points or vectors, because the call
// takes the same list for a straight and for both arcs.
int set_up_arc(void* handle, int kind, const Point3d& first, const Point3d& second, const Point3d& third,
               const Vector3d& normal, const std::array<double, 2>& stations) {
    // The set-up takes plain arrays of three doubles, so the coordinates are laid out in locals
    // that live until the call has returned.
    const auto a = values(first);
    const auto b = values(second);
    const auto c = values(third);
    const auto n = values(normal);
    return Y_QDB_GEO_GLN_SETUPARC(handle, &kind, a.data(), b.data(), c.data(), n.data(), stations.data());
}

/// The points one after the other, three coordinates each.
std::vector<double> coordinates_of(const std::vector<Point3d>& points, std::size_t count) {
    // `count` must not exceed the number of points, since the index is not checked. The points (1,
    // 2, 3) and (4, 5, 6) become 1, 2, 3, 4, 5, 6, which is the layout the interpolation gets as 3
    // rows and 2 columns.
    std::vector<double> coordinates;
    coordinates.reserve(3 * count);
    for (std::size_t k = 0; k < count; ++k) {
        coordinates.insert(coordinates.end(), {points[k].x(), points[k].y(), points[k].z()});
    }
    return coordinates;
}

// Same layout as for the points, but the whole list is taken, so there is no count that could run
// past its end.
std::vector<double> coordinates_of(const std::vector<Vector3d>& vectors) {
    std::vector<double> coordinates;
    coordinates.reserve(3 * vectors.size());
    for (const Vector3d& v : vectors) {
        coordinates.insert(coordinates.end(), {v.x(), v.y(), v.z()});
    }
    return coordinates;
}

/// Copies the curve's item into `target` and brings the copy into NURBS form; false where it has none. An item
/// that refers to another and is not in NURBS form is refused before anything is copied: the conversion works
/// on the end of the reference chain, another curve's item, which it would change, and leaves the copy as it
/// was.
bool copy_in_nurbs_form(const IFCurve3d& curve, void* target) {
    const auto* item = static_cast<const Line*>(curve.pData());
    // Both conditions are needed: an item with a reference that is already in NURBS form needs no
    // conversion and may be copied, and an item without a reference is converted on its own data.
    if (item && item->ref && !is_nurbs_type(item->type)) {
        return false;
    }
    // The copy comes first, so the conversion below works on `target` and the item of the const
    // `curve` keeps its form.
    Y_QDB_GEO_GLN_COPY(curve.pData(), target);
    return Y_QDB_GEO_GLN_TONURBS(target) == 0;
}

/// `curve` when `made` holds, else empty.
template <class Curve>
std::unique_ptr<Curve> if_made(std::unique_ptr<Curve> curve, bool made) {
    // Takes the curve by value, so a curve that was not made is destroyed here and the caller sees
    // only an empty pointer.
    return made ? std::move(curve) : nullptr;
}

}  // namespace

// Line3d

std::unique_ptr<Line3d> Line3d::create(const Point3d& start, const Point3d& end, double station) {
    auto line = std::make_unique<Line3d>();
    // The result is stored before the pointer is moved. With both in one argument list the order
    // of evaluation is open, and the call could go through a pointer already moved from.
    const bool made = line->createLine(start, end, station);
    return if_made(std::move(line), made);
}

bool Line3d::createLine(const Point3d& start, const Point3d& end, double station) {
    // The end station follows from the length: with station 100 and ends 5 apart the pair is 100
    // and 105.
    const std::array<double, 2> stations{station, station + start.distanceTo(end)};
    // A straight has neither centre nor normal, so a default point and a default vector take their
    // places.
    return set_up_arc(pData(), straight_kind, start, end, Point3d(), Vector3d(), stations) == 0;
}

// The caller owns the returned copy. The return type is the class itself, so no cast is needed
// when the static type is known.
Line3d* Line3d::duplicate() const {
    return new Line3d(*this);
}

// Arc3d

std::unique_ptr<Arc3d> Arc3d::create(const Point3d& start, const Point3d& end, const Point3d& centre,
                                     const Vector3d& normal, double station) {
    auto arc = std::make_unique<Arc3d>();
    const bool made = arc->createArc(start, end, centre, normal, station);
    return if_made(std::move(arc), made);
}

// The overloads differ by the normal: with one, the third point is the centre; without one, it is
// a point the arc runs through.
std::unique_ptr<Arc3d> Arc3d::create(const Point3d& start, const Point3d& end, const Point3d& through,
                                     double station) {
    auto arc = std::make_unique<Arc3d>();
    const bool made = arc->createArc(start, end, through, station);
    return if_made(std::move(arc), made);
}

bool Arc3d::createArc(const Point3d& start, const Point3d& end, const Point3d& centre, const Vector3d& normal,
                      double station) {
    return set_up_arc(pData(), arc_about_centre, start, end, centre, normal, {station, start.distanceTo(end)}) == 0;
}

bool Arc3d::createArc(const Point3d& start, const Point3d& end, const Point3d& through, double station) {
    // Ends that nearly coincide still give a circle through the three points, but no arc between them.
    if (start.distanceTo(end) <= coincident_ends) {
        // Leaves before the set-up is called, so the item of this curve is not touched. A distance
        // exactly equal to the limit is refused as well.
        return false;
    }
    // The three points already fix the plane of the arc, so the normal is only a default vector.
    return set_up_arc(pData(), arc_through_points, start, end, through, Vector3d(),
                      {station, start.distanceTo(end)}) == 0;
}

Arc3d* Arc3d::duplicate() const {
    return new Arc3d(*this);
}

// NurbsCurve3d

bool NurbsCurve3d::createNurbs(int type, int degree, double* controlPoints, int rows, int count, double* knots,
                               int knotCount) {
    // The integers are passed as addresses of this method's own copies, so the caller's numbers
    // cannot change. The control points and knots are passed as the caller's own arrays, which
    // must hold what `rows`, `count` and `knotCount` announce.
    return Y_QDB_GEO_GLN_SETUPNURBS(pData(), &type, &degree, controlPoints, &rows, &count, knots, &knotCount) == 0;
}

bool NurbsCurve3d::createNurbs(int type, int degree, double* controlPoints, int rows, int count) {
    // A null pointer together with a count of 0 states that no knots are given.
    return createNurbs(type, degree, controlPoints, rows, count, nullptr, 0);
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::create(int type, int degree, double* controlPoints, int rows, int count,
                                                   double* knots, int knotCount) {
    auto curve = std::make_unique<NurbsCurve3d>();
    const bool made = curve->createNurbs(type, degree, controlPoints, rows, count, knots, knotCount);
    return if_made(std::move(curve), made);
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::create(int type, int degree, double* controlPoints, int rows,
                                                   int count) {
    return create(type, degree, controlPoints, rows, count, nullptr, 0);
}

bool NurbsCurve3d::createNurbsByInterpolation(int option, double* points, int rows, int count, double* parameters,
                                              int parameterCount) {
    // No tangents: a null array with 0 rows and 0 columns. The parameters keep their place at the
    // end of the list.
    return createNurbsByInterpolation(option, points, rows, count, nullptr, 0, 0, parameters, parameterCount);
}

bool NurbsCurve3d::createNurbsByInterpolation(int option, double* points, int rows, int count, double* tangents,
                                              int tangentRows, int tangentCount, double* parameters,
                                              int parameterCount) {
    // The `createByInterpolation` overloads all end in this call, so a change to the argument
    // order or to the success test here affects each of them.
    return Y_QDB_GEO_GLN_LOCALINTER(pData(), option, points, rows, count, tangents, tangentRows, tangentCount,
                                    parameters, parameterCount) == 0;
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::createByInterpolation(int option, double* points, int rows, int count,
                                                                  double* parameters, int parameterCount) {
    return createByInterpolation(option, points, rows, count, nullptr, 0, 0, parameters, parameterCount);
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::createByInterpolation(int option, double* points, int rows, int count,
                                                                  double* tangents, int tangentRows,
                                                                  int tangentCount, double* parameters,
                                                                  int parameterCount) {
    auto curve = std::make_unique<NurbsCurve3d>();
    const bool made = curve->createNurbsByInterpolation(option, points, rows, count, tangents, tangentRows,
                                                        tangentCount, parameters, parameterCount);
    return if_made(std::move(curve), made);
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::createByInterpolation(const std::vector<Point3d>& points) {
    // An empty list is answered with an empty pointer before any curve is built.
    if (points.empty()) {
        return nullptr;
    }
    // Not const, because the interpolation takes a pointer to writable doubles; the caller's
    // points stay out of its reach.
    std::vector<double> coordinates = coordinates_of(points, points.size());
    return createByInterpolation(0, coordinates.data(), 3, static_cast<int>(points.size()), nullptr, 0);
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::createByInterpolation(const std::vector<Point3d>& points,
                                                                  const std::vector<double>& stations) {
    // The shorter list decides, and the surplus of the longer one is ignored: 5 points with 3
    // stations give a curve through the first 3 points. This also keeps both copies below within
    // their lists.
    const std::size_t n = std::min(points.size(), stations.size());
    if (n == 0) {
        return nullptr;
    }
    std::vector<double> coordinates = coordinates_of(points, n);
    // A copy for the same reason as the coordinates: `stations` is const, while the parameters are
    // passed as writable doubles.
    std::vector<double> parameters(stations.begin(), stations.begin() + static_cast<std::ptrdiff_t>(n));
    return createByInterpolation(given_stations, coordinates.data(), 3, static_cast<int>(n), parameters.data(),
                                 static_cast<int>(n));
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::createByInterpolation(const std::vector<Point3d>& points,
                                                                  const std::vector<Vector3d>& tangents) {
    // Both lists must have entries; an empty tangent list does not fall back to the interpolation
    // through points alone.
    if (points.empty() || tangents.empty()) {
        return nullptr;
    }
    std::vector<double> coordinates = coordinates_of(points, points.size());
    std::vector<double> directions = coordinates_of(tangents);
    // The number of tangents is passed beside the number of points and is not compared with it
    // here. Both arrays have 3 rows, one column per point or tangent.
    return createByInterpolation(0, coordinates.data(), 3, static_cast<int>(points.size()), directions.data(), 3,
                                 static_cast<int>(tangents.size()), nullptr, 0);
}

bool NurbsCurve3d::createFrom(const Curve3d& c) {
    // Made on an item of its own and taken over whole, so that a conversion that fails leaves this curve as it
    // was.
    NurbsCurve3d made;
    // A curve with one item is converted directly, a chain piece by piece. Curves of other classes
    // end in the last branch and are refused.
    if (const auto* single = dynamic_cast<const IFCurve3d*>(&c)) {
        if (!copy_in_nurbs_form(*single, made.pData())) {
            return false;
        }
    } else if (const auto* chain = dynamic_cast<const PolyCurve3d*>(&c)) {
        // An empty chain counts as success but has nothing to take over, so this curve keeps its
        // content. `convertFrom` then returns a curve as its default constructor left it.
        if (chain->empty()) {
            return true;
        }
        if (!made.createFromChain(*chain)) {
            return false;
        }
    } else {
        return false;
    }
    // Source first, target second, as in `copy_in_nurbs_form`. Reached only after the whole
    // conversion has succeeded. Since `made` has its own item, `c` may even be this curve itself.
    Y_QDB_GEO_GLN_COPY(made.pData(), pData());
    return true;
}

// Builds directly in this curve's item, so a failure at the third piece leaves the first two in
// it. Call it on a curve that may be thrown away, as `createFrom` does with its local one.
bool NurbsCurve3d::createFromChain(const PolyCurve3d& chain) {
    for (int i = 0; i < chain.size(); ++i) {
        // The cast gives null for a piece that is not a single-item curve, such as a chain within
        // the chain, and the whole conversion is then refused.
        const auto* piece = dynamic_cast<const IFCurve3d*>(chain.at(i));
        if (!piece) {
            return false;
        }
        // The first piece founds the NURBS curve and the later ones are appended to it, so the
        // pieces are joined in the order of the chain. Only the first is brought into NURBS form
        // here; the others are handed over as they are.
        if (i == 0) {
            if (!copy_in_nurbs_form(*piece, pData())) {
                return false;
            }
        } else if (Y_QDB_GEO_GLN_APPEND(pData(), piece->pData()) != 0) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<NurbsCurve3d> NurbsCurve3d::convertFrom(const Curve3d& c) {
    auto curve = std::make_unique<NurbsCurve3d>();
    const bool made = curve->createFrom(c);
    return if_made(std::move(curve), made);
}

int NurbsCurve3d::degree() const {
    // Zeroed, so that a query that writes nothing yields 0 instead of an undefined number. Index 1
    // holds the degree, and index 0 the number of control points read by `controlPointCount`.
    int values[3] = {};
    Y_QDB_GEO_GLN_IAG(pData(), values);
    return values[1];
}

int NurbsCurve3d::controlPointCount() const {
    int values[3] = {};
    Y_QDB_GEO_GLN_IAG(pData(), values);
    return values[0];
}

int NurbsCurve3d::knotCount() const {
    // Knots are counted without the two outermost ones of the usual definition, which has degree +
    // points + 1. A cubic with 4 control points has 3 + 4 - 1 = 6 knots, not 8.
    return degree() + controlPointCount() - 1;
}

const double* NurbsCurve3d::getKnots(int& count) const {
    const double* knots = nullptr;
    Y_QDB_GEO_GLN_GET_KNOTS(pData(), &knots, &count);
    // Without a positive count the pointer is not passed on, so a caller can test the result for
    // null before reading.
    return count > 0 ? knots : nullptr;
}

const double* NurbsCurve3d::getControlPoints(int& rows, int& count) const {
    const double* points = nullptr;
    Y_QDB_GEO_GLN_GET_CPT(pData(), &points, &rows, &count);
    // At least three rows are required, so that x, y and z can be read for each point; a fourth
    // row is accepted. `rows` and `count` keep the reported values even when null is returned.
    return count > 0 && rows >= 3 ? points : nullptr;
}

NurbsCurve3d* NurbsCurve3d::duplicate() const {
    return new NurbsCurve3d(*this);
}

// SecondaryCurve3d

std::unique_ptr<SecondaryCurve3d> SecondaryCurve3d::create(const Curve3d& primary, const Curve3d& reference) {
    // Both curves must have a single item of their own, since the call below works on items; with
    // any other curve the result is empty.
    const auto* axis = dynamic_cast<const IFCurve3d*>(&primary);
    const auto* line = dynamic_cast<const IFCurve3d*>(&reference);
    if (!axis || !line) {
        return nullptr;
    }
    auto secondary = std::make_unique<SecondaryCurve3d>();
    // Success is 0 here, unlike the two calls for lettered secondary axes further down, which
    // report success with a positive number.
    const bool made = Y_QDB_GEO_GLN_CREATE_SYNCHRONIZED(axis->pData(), line->pData(), secondary->pData()) == 0;
    return if_made(std::move(secondary), made);
}

std::unique_ptr<SecondaryCurve3d> SecondaryCurve3d::create(const Curve3d& primary, char letter, double offset1,
                                                           double offset2, const std::string& name,
                                                           const std::string& text) {
    const auto* axis = dynamic_cast<const IFCurve3d*>(&primary);
    if (!axis) {
        return nullptr;
    }
    auto secondary = std::make_unique<SecondaryCurve3d>();
    const bool made = secondary->createSecondary(*axis, letter, offset1, offset2, name, text);
    return if_made(std::move(secondary), made);
}

bool SecondaryCurve3d::createSecondary(const IFCurve3d& primary, char letter, double offset1, double offset2,
                                       const std::string& name, const std::string& text) {
    // The texts are passed as pointer and length, so they need no terminating zero. A result below
    // 1 means that no axis was added.
    if (Y_QDB_GEO_GLN_ADD_SECONDARY_AXIS(primary.pData(), letter, &offset1, &offset2, name.data(),
                                         static_cast<int>(name.size()), text.data(),
                                         static_cast<int>(text.size())) < 1) {
        return false;
    }
    // The axis has to be added to the primary item first, because `connect` then looks it up there
    // under the same letter and ties it to this curve's item.
    return connect(primary, letter);
}

bool SecondaryCurve3d::connect(const IFCurve3d& primary, char letter) {
    // The cast keeps the code of the letter positive when it is widened: where char is signed,
    // 0xC4 would arrive as -60 instead of 196.
    return Y_QDB_GEO_GLN_SET_SECONDARY_AXIS(primary.pData(), pData(), static_cast<unsigned char>(letter)) > 0;
}

bool SecondaryCurve3d::trim(Curve3d*& result, Interval range) const {
    // The trimmed piece is an interpolated curve, not another secondary axis tied to the primary
    // one.
    return trimByInterpolation(result, range);
}

std::unique_ptr<Curve3d> SecondaryCurve3d::trim(Interval range) const {
    // Starts as null, so a trim that fails without setting it gives an empty pointer; the bool can
    // therefore be ignored. On success the returned pointer takes over ownership.
    Curve3d* result = nullptr;
    trim(result, range);
    return std::unique_ptr<Curve3d>(result);
}

// Splitting is not offered for this class: the answer is false whatever the station, and the two
// outputs are left untouched.
bool SecondaryCurve3d::split(Curve3d*&, Curve3d*&, double) const {
    return false;
}

std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> SecondaryCurve3d::split(double) const {
    // Two empty pointers, matching the false of the overload above.
    return {};
}

}  // namespace qvx::geo
