#pragma once
// Reading a report file record by record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvx/report/format.h"

namespace qvx::report {

/// The kind a reader answers for a damaged record: above every stored kind.
inline constexpr int damaged_kind = 256;

/// A reader of one report file. Its position is a byte offset; positioning calls answer false and leave the
/// position as it was when the target does not exist.
class ReportReader {
  public:
    ReportReader();
    ~ReportReader();
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    /// Opens the report at `path` (UTF-8) and reads its directory, or rebuilds it by scanning the records when
    /// it is missing or inconsistent, so that a cut file gives what it holds and its records end in damage. False when the file cannot be
    /// read, does not start with "dSKG" or is larger than 2 GiB. The reader is then at the first record.
    bool open(const std::string& path);
    /// Opens the file again and reads its directory afresh, keeping the position where it is still inside.
    bool reopen();
    void close();
    bool is_open() const;

    /// The number of modules (directory entries after the file's start) and of pictures ('H' records).
    int module_count() const;
    int picture_count() const;
    /// To directory entry `entry`: 1 is the file's first record, k + 1 the first record after module k's entry.
    bool goto_entry(int entry);
    /// To picture `number`: 1 is the file's first record, with or without pictures; a later one its 'H' record.
    bool goto_picture(int number);

    std::uint32_t position() const { return position_; }
    /// To `position`, which must lie between the first record and the end of the records.
    bool set_position(std::int64_t position);

    /// The kind and byte length of the next record, not consumed: kind 0 and length 0 at the end, `damaged_kind`
    /// when the record is damaged or runs past the end, and at the end of a file without its directory.
    struct Next {
        int kind = 0;
        std::uint64_t bytes = 0;
    };
    Next peek();
    /// Moves behind the next record; false at the end or at damage, where the reader stays.
    bool skip();
    /// The next record, consumed; empty at the end or at damage, where the reader stays.
    std::optional<Record> read();

  private:
    struct File;
    bool load_directory();
    void scan_directory();
    std::optional<RecordHead> head_at(std::uint64_t position);

    std::string path_;
    std::unique_ptr<File> file_;
    Directory directory_;
    std::uint64_t records_end_ = first_record_offset;
    std::uint32_t position_ = first_record_offset;
    /// Whether the directory was rebuilt: the file was cut, or its writer never closed it.
    bool cut_ = false;
};

}  // namespace qvx::report
