#pragma once

// A section's records read one after the other, with one step back: the group records of a section are
// followed by sub-records that a reader skips, and the first record that is no sub-record goes back.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "qvx/h/sections/section_layouts.h"

namespace qvx::d::structure {
class QDB_SECT_READER;
}

namespace qvx::h::sections {

/// A record buffer of the routines.
using RecordBuffer = std::array<Word, section_buffer_words>;

class RecordStream {
  public:
    virtual ~RecordStream() = default;
    /// The next record into `buffer` (at most 1027 words, the rest zero) with its length in words. The status
    /// is that of the core library's read: 0 or 1 a record, 2 the end, above 2 a failure.
    virtual int next(RecordBuffer& buffer, int& length) = 0;
    /// Puts the record read last back, so that the next read gives it again.
    virtual void step_back() = 0;
};

/// The records of key (9, section) read through the database's cursor of that key.
class CursorStream final : public RecordStream {
  public:
    CursorStream(int database, int section) : database_(database), section_(section) {}
    int next(RecordBuffer& buffer, int& length) override;
    void step_back() override;

  private:
    int database_;
    int section_;
};

/// Records already read into memory.
class ListStream final : public RecordStream {
  public:
    explicit ListStream(std::span<q::Record> records) : records_(records) {}
    int next(RecordBuffer& buffer, int& length) override;
    void step_back() override;
    /// The words of the record read last past the 1027 the buffer takes; empty for a record that fits. A handling
    /// may change them in place, as it changes the buffer.
    std::span<Word> beyond_buffer() const;

  private:
    std::span<q::Record> records_;
    std::size_t next_ = 0;
};

/// The records a section reader delivers, with a record put back kept for the next read.
class ReaderStream final : public RecordStream {
  public:
    explicit ReaderStream(d::structure::QDB_SECT_READER& reader) : reader_(reader) {}
    int next(RecordBuffer& buffer, int& length) override;
    void step_back() override { put_back_ = true; }

  private:
    d::structure::QDB_SECT_READER& reader_;
    RecordBuffer last_{};
    int last_length_ = 0;
    int last_status_ = 2;
    bool put_back_ = false;
};

/// Copies at most 1027 words of `record` into `buffer`, zeroing the rest; answers the length copied and
/// whether the record was longer.
int fill_buffer(std::span<const Word> record, RecordBuffer& buffer, int& length);

}  // namespace qvx::h::sections
