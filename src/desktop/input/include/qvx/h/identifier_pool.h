#pragma once
// The identifiers that the project's undo and redo commands have given back, for reuse.

#include <deque>

namespace qvx::h {

/// The process's pool of released identifiers, empty when the library is loaded; used on the UI thread only.
std::deque<int>& releasedIdentifiers();

}  // namespace qvx::h
