#pragma once
// Records let into the logging core, and stop()'s way of holding them off while it takes out the sinks.
//
// The core takes sinks out under an exclusive lock, and every record being opened holds it shared: threads
// that keep logging would keep a stop waiting for as long as they log. While a stop holds records off,
// QVX_LOG opens none, and the stop waits only for those already open.

namespace qvx::log::detail {

/// A record's leave to use the core: granted unless records are held off. It lasts until the record is
/// pushed or dropped.
class Admission {
  public:
    Admission();
    Admission(Admission&& other) noexcept;
    Admission& operator=(Admission&&) = delete;
    ~Admission();

    explicit operator bool() const { return admitted_; }

  private:
    bool admitted_;
};

/// While it lives, no record is admitted; made once every record admitted on other threads has ended.
/// Records refused meanwhile are dropped, not queued.
class RecordsHeldOff {
  public:
    RecordsHeldOff();
    RecordsHeldOff(const RecordsHeldOff&) = delete;
    RecordsHeldOff& operator=(const RecordsHeldOff&) = delete;
    ~RecordsHeldOff();
};

}  // namespace qvx::log::detail
