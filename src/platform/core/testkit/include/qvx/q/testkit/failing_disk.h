#pragma once
// A disk whose reads fail, as a test makes one: SQLite itself meets an input or output error, and reacts to it as
// it does to a failing disk (it may give up the whole open transaction).

namespace qvx::q::testkit {

/// While it lives, the database files that SQLite opens (a QDB file opened after it was made, say) read through
/// a disk whose reads fail on demand: between `fail_reads()` and `heal()`, every read of such a file's pages
/// fails with an input or output error. Journals and the other files beside a database read as they are, so
/// that SQLite can still roll back. Files opened through it may outlive it; they then read as they are.
/// One lives at a time.
class FailingDisk {
  public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void fail_reads();
    void heal();
    /// How many reads failed so far.
    int failures() const;
};

}  // namespace qvx::q::testkit
