/*
 * Makes the target's key lows under one key high match the source's, either for the whole key high
 * or within a range. Both forms list the two sides, delete what only the target has, and then run
 * a copy function on each key low of the source. The public functions differ in that function: all
 * records, the first record only, or only keys whose update number changed.
 */
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "key_ops.h"
#include "qvx/qdb/copy.h"

namespace qvx::qdb {

namespace {

using CopyOne = std::function<void(int kwl)>;

/// The key lows the target has and the source has not.
std::vector<int> stale_kwls(const std::set<int>& source, const std::set<int>& target) {
    // `set_difference` needs both inputs sorted, which the sets ensure; the result is ascending
    // too.
    std::vector<int> stale;
    std::set_difference(target.begin(), target.end(), source.begin(), source.end(), std::back_inserter(stale));
    return stale;
}

void sync_whole_kwh(const IQdb& source, IQdb& target, int kwh, const CopyOne& copy_one) {
    std::set<int> sourceKwls;
    std::set<int> targetKwls;
    // Both lists are read before anything is deleted, so a listing that throws leaves the target
    // as it was.
    source.getKwls(kwh, sourceKwls);
    target.getKwls(kwh, targetKwls);
    const std::vector<int> stale = stale_kwls(sourceKwls, targetKwls);
    // Target {3, 4} against source {1, 2} has two stale keys out of two, so one call clears the
    // key high. The empty check spares an empty target, where 0 == 0, that call.
    if (!stale.empty() && stale.size() == targetKwls.size()) {
        detail::delete_key(target, kwh, -1);
    } else {
        for (const int kwl : stale) {
            detail::delete_key(target, kwh, kwl);
        }
    }
    for (const int kwl : sourceKwls) {
        copy_one(kwl);
    }
}

// The line numbers under which a range function reports a reversed range, a stale key outside the
// range and a copied key outside it.
struct RangeLines {
    int range;
    int stale;
    int copied;
};

void sync_range(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo, RangeLines lines,
                const CopyOne& copy_one) {
    detail::check_range(kwlFrom, kwlTo, lines.range);
    std::set<int> sourceKwls;
    std::set<int> targetKwls;
    source.getKwls(kwh, sourceKwls, kwlFrom, kwlTo);
    target.getKwls(kwh, targetKwls, kwlFrom, kwlTo);
    for (const int kwl : stale_kwls(sourceKwls, targetKwls)) {
        detail::check_in_range(kwl, kwlFrom, kwlTo, lines.stale, "");
        // Deletes key by key even when all listed keys are stale: -1 would also take the keys
        // outside the range.
        detail::delete_key(target, kwh, kwl);
    }
    for (const int kwl : sourceKwls) {
        detail::check_in_range(kwl, kwlFrom, kwlTo, lines.copied, "");
        copy_one(kwl);
    }
}

}  // namespace

void sync(const IQdb& source, IQdb& target, int kwh) {
    sync_whole_kwh(source, target, kwh, [&](int kwl) { detail::copy_key(source, target, kwh, kwl, kwl); });
}

void sync(const IQdb& source, IQdb& target, int kwh, UpdateNoMap& updateNos) {
    // The update numbers only spare copies; stale keys are found by listing, whatever the map
    // holds.
    sync_whole_kwh(source, target, kwh, [&](int kwl) { copy(source, target, kwh, kwl, updateNos); });
}

void syncHeader(const IQdb& source, IQdb& target, int kwh) {
    sync_whole_kwh(source, target, kwh, [&](int kwl) { copyHeader(source, target, kwh, kwl); });
}

void syncRange(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo) {
    sync_range(source, target, kwh, kwlFrom, kwlTo, {271, 286, 293},
               [&](int kwl) { detail::copy_key(source, target, kwh, kwl, kwl); });
}

void syncHeaderRange(const IQdb& source, IQdb& target, int kwh, int kwlFrom, int kwlTo) {
    sync_range(source, target, kwh, kwlFrom, kwlTo, {300, 315, 322},
               [&](int kwl) { copyHeader(source, target, kwh, kwl); });
}

}  // namespace qvx::qdb
