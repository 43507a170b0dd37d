#pragma once

// A chain of 3D curves that behaves as one curve: it owns its pieces, gives each a stretch of one station
// axis, and hands every operation to the piece concerned with the station translated into the piece's own.
//
// Piece i covers the stations `sParameter(i)` to `sParameter(i + 1)`, which differ by the length of the
// piece's domain; the chain station s on piece i is the piece parameter s - sParameter(i) + the start of the
// piece's domain. A station at a joint (or less than 1e-10 before it) belongs to the following piece; stations
// before the chain go to the first piece, after it to the last. A chain within the chain that has no pieces, or
// holds only such chains, has no point and is passed over: the chain's ends, and the stations beyond them, are
// those of the pieces beside it.

#include <memory>
#include <utility>
#include <vector>

#include "qvx/geo/classes/curve3d.h"

namespace qvx::geo {

enum class PlaneSearch;

class PolyCurve3d : public Curve3d {
  public:
    /// No pieces; the chain starts at `start`.
    explicit PolyCurve3d(double start = 0.0);
    ~PolyCurve3d() override;
    static std::unique_ptr<PolyCurve3d> create(double start = 0.0);

    // Editing. Pieces given are taken over; null is ignored. After `clear` the stations start again at 0.

    void push_back(Curve3d* c);
    void push_back(std::unique_ptr<Curve3d> c);
    void append(Curve3d* c);
    /// Prepends a piece ending where the chain starts; the existing pieces keep their stations.
    void push_front(Curve3d* c);
    void push_front(std::unique_ptr<Curve3d> c);
    /// The last or first piece, handed to the caller; empty for a chain without pieces.
    std::unique_ptr<Curve3d> pop_back();
    std::unique_ptr<Curve3d> pop_front();
    /// Destroys every piece and forgets the start station.
    void clear();

    // Queries. Indices outside the chain throw `std::out_of_range`.

    int size() const;
    int nCurves() const;
    bool empty() const;
    const Curve3d* at(int i) const;
    const Curve3d* curve(int i) const;
    /// Null for a chain without pieces.
    const Curve3d* front() const;
    const Curve3d* back() const;
    /// The station at which piece i starts, i from 0 to size() (the chain's end).
    double sParameter(int i) const;
    /// The stations of piece i; (0, 0) for a chain without stations beyond its start.
    Interval domain(int i) const;

    Type objectType() const override { return POLYCURVE3D; }
    /// A chain of the pieces' duplicates; a piece that is not duplicated (a secondary axis) is copied as its trim
    /// over its whole domain, so that every piece keeps its stations. Trims and splits copy pieces alike, and
    /// cut a piece that is not split into its trims on either side.
    PolyCurve3d* duplicate() const override;
    /// From the first to the last station; (start, start) without pieces, (0, 0) after `clear`.
    Interval domain() const override;
    /// The box of all pieces; the empty box without pieces.
    BoundingBox extents() const override;
    /// Throws `std::out_of_range` where no piece has a point.
    bool eval(double station, Xform& frame, EvaluationMode mode = CLAMPED) const override;
    /// False where no piece has a point.
    bool eval(double station, Point3d& point, Vector3d& tangent, EvaluationMode mode = CLAMPED) const override;
    /// The nearest foot over all pieces whose search succeeds, however far; the first one within 1e-6 ends the
    /// search, and a chain held as a piece without pieces, or holding only such chains, is passed over. With a
    /// mode other than 0 the best piece is searched again with that mode, from the foot found on it. Without
    /// pieces, or with only such chains, true, with the distance 1e30 and the station untouched. False for a
    /// point that is not finite or where no piece's search succeeds.
    bool nearest(const Point3d& point, double& station, double& distance, EvaluationMode mode = CLAMPED) const override;
    /// The crossing of least distance over all pieces, however far; false as soon as a piece's search fails, and
    /// where no piece reaches the plane, with the outputs untouched. A piece that does not reach it, such as a
    /// chain held as a piece without pieces, is passed over.
    bool intersectWith(const InfinitePlane& plane, double& station, double& second,
                       EvaluationMode mode = CLAMPED) const override;
    /// Those of the first or last piece that has a point; (0, 0, 0) where none has.
    Point3d startPoint() const override;
    Point3d endPoint() const override;
    /// Chains are not reversed: false.
    bool reverse() override;
    /// A chain starting at 0 of the pieces within the range, those cut by its ends trimmed; always a chain.
    bool trim(Curve3d*& result, Interval range) const override;
    std::unique_ptr<Curve3d> trim(Interval range) const override;
    /// Two chains starting at 0, of the pieces before and after the station, a piece cut there split.
    bool split(Curve3d*& first, Curve3d*& second, double station) const override;
    std::pair<std::unique_ptr<Curve3d>, std::unique_ptr<Curve3d>> split(double station) const override;
    using Curve3d::getPolygonalApproximation;
    /// The pieces' polylines joined, each joint that two pieces share taken once; over a range, those of the
    /// pieces it runs along. True also without pieces; false, with nothing appended, where a piece gives no
    /// polyline (a tolerance or range that is not a number) or the range runs along none of them (beyond the
    /// chain's ends, or of no length at a joint).
    bool getPolygonalApproximation(std::vector<Point3d>& points, const Interval& range,
                                   double tolerance) const override;
    bool getPolygonalApproximation(std::vector<Point3d>& points, double tolerance) const override;
    /// Transforms every piece; the stations stay.
    void transform(const Xform& x) override;

    /// Sets the z reference of every piece over a line item (nested chains are left alone).
    void setLocalZ(const Vector3d& z);

  private:
    struct Impl;

    PolyCurve3d(const PolyCurve3d& other);
    PolyCurve3d& operator=(const PolyCurve3d&) { return *this; }

    /// The plane crossing over the pieces, telling a chain that no piece reaches from a failed search.
    PlaneSearch searchPlane(const InfinitePlane& plane, double& station, double& second, EvaluationMode mode) const;
    /// The same of piece `i`, in its own parameter.
    PlaneSearch searchPiece(std::size_t i, const InfinitePlane& plane, double& station, double& second,
                            EvaluationMode mode) const;
    /// The piece that `station` falls on.
    std::size_t pieceAt(double station) const;
    /// The chain station of the piece parameter `t` of piece `i`.
    double chainStation(std::size_t i, double t) const;
    /// The piece parameter of the chain station `s` on piece `i`.
    double pieceParameter(std::size_t i, double s) const;
    /// The stations of piece i, (0, 0) for a chain without stations beyond its start.
    std::pair<double, double> pieceStations(std::size_t i) const;

    std::unique_ptr<Impl> m_impl;
};

}  // namespace qvx::geo
