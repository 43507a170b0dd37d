#pragma once
// The ids of table entries numbered from the entry before them.

#include <limits>
#include <set>

namespace qvx::qt {

/// Gives each entry of a table its id, in table order.
class FollowingIds {
  public:
    /// `entries` have an `nId`: 0 or more is an id of their own, anything else asks to be numbered.
    template <class Entries>
    explicit FollowingIds(const Entries& entries) {
        for (const auto& entry : entries) {
            if (entry.nId >= 0) {
                taken_.insert(entry.nId);
            }
        }
    }

    /// `own` when it is 0 or more, else `previous` + 1. Past the largest int, where that would wrap to a
    /// negative id, and for the entries numbered on from there, the lowest id of 0 or more that no entry has.
    int next(int own, int previous) {
        if (own >= 0) {
            past_largest_ = false;
            return own;
        }
        if (!past_largest_ && previous < std::numeric_limits<int>::max()) {
            return take(previous + 1);
        }
        past_largest_ = true;
        return take(lowest_free());
    }

  private:
    int take(int id) {
        taken_.insert(id);
        return id;
    }

    int lowest_free() const {
        int id = 0;
        for (auto at = taken_.lower_bound(0); at != taken_.end() && *at == id; ++at) {
            ++id;
        }
        return id;
    }

    std::set<int> taken_;
    bool past_largest_ = false;
};

}  // namespace qvx::qt
