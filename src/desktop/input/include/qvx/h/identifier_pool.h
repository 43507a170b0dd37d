#pragma once
// The identifiers under which the project's undo and redo commands keep the records they save, handed out
// and taken back for reuse.

#include <deque>

namespace qvx::h {

/// Hands out identifiers from 1 on; one given back is handed out again before any new one, the one given back
/// last first. Used on the UI thread only.
class IdentifierPool {
  public:
    int take();
    void giveBack(int identifier);
    /// The identifiers given back and not taken again, the one given back last at the end.
    const std::deque<int>& released() const { return released_; }

  private:
    int next_ = 1;
    std::deque<int> released_;
};

/// The process's pool, with nothing handed out when the library is loaded.
IdentifierPool& identifierPool();

}  // namespace qvx::h
