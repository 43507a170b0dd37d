#pragma once
// The selection that the views of one set of objects share.

#include <boost/signals2/signal.hpp>
#include <set>

namespace qvx {

/// A view that changes the selection replaces `selected_keys` and then raises `selection_changed`;
/// observers read `selected_keys` in their slot.
template <typename Key>
struct SelectionManager {
    boost::signals2::signal<void()> selection_changed;
    std::set<Key> selected_keys;
};

}  // namespace qvx
