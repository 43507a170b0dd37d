#pragma once

// A spatial index of positive integer keys, each entered with a box; a query gives the keys stored near a
// point.

#include <memory>

#include "qvx/geo/classes/bounding_box.h"

namespace qvx::geo {

struct OctTree;
struct OctIterator;

/// An octree of keys over the index of qvx/geo/spatial/octree.h, which holds single precision only: every
/// coordinate is rounded to single precision on the way in. The root cell grows by itself to take in boxes
/// outside it. A key is entered with the cube about its box's centre of the box's largest half width.
///
/// A query gives candidates: every key whose cube meets the query cube, and possibly others stored in the
/// same cells; the caller tests the geometry itself. Keys must be positive, since a key of 0 ends a query;
/// keys of 0 and below are not stored. A box beyond single precision is not placed by position: its key
/// comes with every query.
class Octree {
  public:
    /// The keys of one query, one at a time. It owns its search, and moves but does not copy.
    class Iterator {
      public:
        /// No search: not valid.
        Iterator();
        /// Takes over the other's search and key, which is left without either.
        Iterator(Iterator&& other) noexcept;
        Iterator& operator=(Iterator&& other) noexcept;
        ~Iterator();

        /// The current key; 0 at the end.
        int operator*() const { return m_key; }
        /// Moves to the next key (0 at the end).
        Iterator& operator++();
        /// True while there is a current key.
        bool isValid() const { return m_key > 0; }

      private:
        friend class Octree;
        std::unique_ptr<OctIterator> m_iteration;
        int m_key = 0;
    };

    /// An empty tree whose root cell is the cube of half size 1 about the origin.
    Octree();
    /// An empty tree whose root cell is the cube of half size `halfSize` about `centre`.
    Octree(const Point3d& centre, double halfSize);
    ~Octree();
    Octree(const Octree&) = delete;
    Octree& operator=(const Octree&) = delete;

    /// Enters `key` with `box`.
    void insert(const BoundingBox& box, int key);
    /// The first key near `p`: a query for the cube of half size `r` about `p`. The tree must not change while
    /// the iterator is in use.
    Iterator firstAdjacent(const Point3d& p, double r) const;

  private:
    std::unique_ptr<OctTree> m_tree;
};

}  // namespace qvx::geo
