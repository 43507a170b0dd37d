#pragma once

// The record fetch of the item list's loops: one request and one record buffer per key, the key low held
// released on every way out.

#include <qvx/dbo/qdb.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/qdb_calls.h"

namespace qvx::dbo {

/// Words a record buffer holds at least: the completions of derived values write up to this many.
inline constexpr int min_record_buffer_words = 314;
inline constexpr int no_key_low = -99999;

/// The record as fetched. A completing head points the request at a completed copy of its own; every further
/// head of the key is shown the record as fetched again.
class FetchedRecord {
  public:
    explicit FetchedRecord(const strcDBO_Qdb_Get& request)
        : buffer_(request.buffer), words_(request.recordWords), length_(request.length) {}
    void restore(strcDBO_Qdb_Get& request) const {
        request.buffer = buffer_;
        request.recordWords = words_;
        request.length = length_;
    }

  private:
    void* buffer_;
    int words_;
    int length_;
};

class KeyFetch {
  public:
    /// Fetches records of key high `kwh` of `database`, at most `words` words each.
    KeyFetch(QVX_DBO_Qdb& database, int kwh, int words, int language) : database_(database) {
        buffer_.assign(static_cast<std::size_t>(std::max(words, min_record_buffer_words)), 0);
        request.index = database.getIndex();
        request.kwh = kwh;
        request.kwl = no_key_low;
        request.buffer = buffer_.data();
        request.language = language;
    }
    ~KeyFetch() { endKwl(); }
    KeyFetch(const KeyFetch&) = delete;
    KeyFetch& operator=(const KeyFetch&) = delete;

    /// The next records come from key low `kwl`, from its first on.
    void startKwl(int kwl) {
        request.kwl = kwl;
        request.started = 0;
    }
    /// The next record, at most `bytes` long; false at the end of the key low or on failure (`request.rc`).
    bool fetch(int bytes) {
        const std::size_t words = std::min(buffer_.size(), static_cast<std::size_t>(std::max(bytes, 0)) / 4);
        const qdb::Fetch fetched =
            qdb::get(request.index, {request.kwh, request.kwl}, std::span(buffer_.data(), words), request.started);
        ++request.started;
        ++request.accessCount;
        request.rc = fetched.code;
        if (!fetched.read()) {
            return false;
        }
        request.buffer = buffer_.data();
        request.length = static_cast<int>(fetched.delivered * 4);
        request.recordWords = static_cast<int>(fetched.delivered);
        return true;
    }
    /// Releases the key low held, if any.
    void endKwl() {
        if (request.kwl != no_key_low) {
            database_.cdfree(request);
            request.kwl = no_key_low;
        }
    }
    /// The record as fetched, for heads that complete a copy of their own.
    const std::vector<std::int32_t>& record() const { return buffer_; }

    strcDBO_Qdb_Get request;

  private:
    QVX_DBO_Qdb& database_;
    std::vector<std::int32_t> buffer_;
};

}  // namespace qvx::dbo
