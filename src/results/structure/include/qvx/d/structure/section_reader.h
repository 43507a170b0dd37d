#pragma once

// Reading the records of one cross-section (key 9 / section number of a QDB) in their stored order: by block
// or by construction stage, with the stage table, titles and summary values of a scan, and with records of
// older layouts brought to the current one in the caller's buffer.
//
// Words are numbered from 1 in the comments (W1 the record kind), from 0 in the buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvx/q/key.h"

namespace qvx::q {
class Database;
}

namespace qvx::d::structure {

/// The longest section record, in words; a caller's record area holds one word more.
inline constexpr std::size_t section_record_capacity = 1027;
inline constexpr std::size_t section_area_words = 1028;
/// The stage table's entries are numbered 0 to 31.
inline constexpr int stage_entry_count = 32;
inline constexpr std::size_t section_title_characters = 128;

/// The caller's buffer of one section record.
using QDB_SECT_DATA = std::array<q::Word, section_area_words>;

/// (first stage, end stage); an end of 0 is open.
using StagePair = std::array<int, 2>;

/// What `QDB_SECT_READER_GET` delivered.
struct SectionRecordRead {
    /// 0 a record; 1 a record whose continuation data did not all fit; 2 and up none (the end, or a failure).
    int status = 2;
    int length = 0;          ///< the words delivered, 0 for none
    bool converted = false;  ///< an older layout was brought to the current one
};

/// Options of `QDB_SECT_READER_REWIND`.
namespace section_rewind {
/// Scan the section for its stage table, titles, type code and summary values.
inline constexpr int collect = 1;
}  // namespace section_rewind

/// A reader of one section's records. Created closed; `QDB_SECT_READER_REWIND` opens it.
///
/// Selection: a positive block delivers that block (counted from 0); block 0 with a stage of 0 or more the
/// first block without its stage groups that end; a negative block with a positive stage the records valid at
/// that stage; stages from -99 to 0 everything; -100 and less the groups of a stage table entry.
class QDB_SECT_READER {
  public:
    QDB_SECT_READER() = default;
    ~QDB_SECT_READER();
    QDB_SECT_READER(const QDB_SECT_READER&) = delete;
    QDB_SECT_READER& operator=(const QDB_SECT_READER&) = delete;

    /// Opens the reader on section `section` of database `database` before its first record. Answers 0 when
    /// positioned, the database's status (above 1: 3 for a missing section, 5 for no database) when not, and
    /// -1 when the selected stage lies before the section's first stage (the first block is then selected).
    int QDB_SECT_READER_REWIND(int database, int section, std::optional<int> stage = std::nullopt,
                               std::optional<int> block = std::nullopt, std::optional<int> flags = std::nullopt);

    /// The next selected record into `area`, taking at most `max_length` words (0 to 1027, else 1027). At the
    /// end the reader closes itself: read again only after a rewind.
    SectionRecordRead QDB_SECT_READER_GET(std::span<q::Word, section_area_words> area,
                                          std::optional<int> max_length = std::nullopt);

    /// Closes the reader; the stage table and the titles stay.
    void QDB_SECT_READER_CLOSE();
    /// Closes the reader and drops its titles.
    void QDB_SECT_READER_FINAL();
    /// Makes the reader closed on no section, as it is created; it releases nothing and keeps its tables.
    void QDB_SECT_READER_INIT();

    /// The block of the record delivered last, from 0; -1 after a rewind.
    int QDB_SECT_READER_BLOCK() const { return KBLOCK; }
    /// The stage markers of the current block so far.
    int QDB_SECT_READER_GRP() const { return NGRP; }
    /// The stage markers of the current block that started a later stage than the marker before.
    int QDB_SECT_READER_ICS() const { return NICS; }
    /// The current stage group without an index (or one below 1), stage table entry `index` with one, (0, 0)
    /// beyond the table.
    StagePair QDB_SECT_READER_CS(std::optional<int> index = std::nullopt) const;
    /// The number of stage table entries; `table` receives entries 0 to that number as pairs, as far as it holds.
    int QDB_SECT_READER_DEFDATA(std::span<int> table = {}) const;
    /// The stage table entry of stage `stage`: the last whose start does not exceed it, 0 at or beyond the
    /// open last entry or without a table, -1 before the first entry. `title` receives the entry's title.
    int QDB_SECT_READER_MAP_CS(int stage, std::string* title = nullptr) const;
    /// Titles 0 to 3: 0 when the title is set, -1 when blank or absent. -n: the start of stage table entry n
    /// (-1 beyond the table) with its title. Above 3: -1.
    int QDB_SECT_READER_GET_TITLE(int number, std::string* title = nullptr) const;

    // The reader's state, for the queries built on it.
    int IDB = -1;  ///< -1 while closed
    int ISECT = 0;
    int IBTYP = -1;
    std::array<q::Word, 32> REC91{};
    std::array<float, 2> YZC{};
    std::array<float, 4> YZEXT{};
    int ICTRL17 = 0;
    int IVERS = 0;  ///< the greatest layout version met by GET
    int LHEAD = 0;  ///< the length of the first block head GET read since the rewind
    int IBLOCK = 0;
    int ICSSEL = 0;
    int NCS = 0;
    int KBLOCK = 0;
    int NGRP = 0;
    int NICS = 0;
    StagePair CSCUR{};
    std::array<StagePair, stage_entry_count> CSTAB{};
    std::optional<std::vector<std::string>> TITLES;

  private:
    void scan(bool collect);
    void read_control_record(int database);
    /// The next stored record; empty at the end.
    std::optional<std::span<const q::Word>> next_record();
    /// The database the records were read from, while it is still open under `IDB`; else null.
    q::Database* read_database() const;

    std::vector<q::Record> records_;
    std::size_t next_ = 0;
    /// The identity of the database the records were read from: a file closed or replaced under the same
    /// index delivers nothing more.
    std::uint64_t database_identity_ = 0;
};

/// The IBC code word of up to three small indices (absent or not positive: 0); see the section records.
int QDB_SECT_IBC(std::optional<int> first = std::nullopt, std::optional<int> second = std::nullopt,
                 std::optional<int> third = std::nullopt);
/// The code word of two indices, without a third.
int QDB_SECT_IBC2(int first, int second);

/// The indices an IBC code word packs: 0, 0, 0 for a value of 0 or less.
struct IbcIndices {
    int first = 0;
    int second = 0;
    int third = 0;
};
IbcIndices QDB_SECT_IBC_UNPACK(int value);

/// The section's reference point and extents: y, z of the centroid, then least y, greatest y, least z,
/// greatest z.
using SectionExtents = std::array<float, 6>;

/// The centroid and extents of a section: 0 from its extent record, 1 estimated from its area and moments of
/// inertia (symmetric about 0), 2 with zero extents when its area is not positive. A section of fewer than two
/// records answers the read's status (2 or more) and leaves `extents` untouched.
int QDB_SECT_GET_EXTENT(int database, int section, SectionExtents& extents);

/// The section type code; -1 without a type record, -2 when the section cannot be read.
int QDB_SECT_BTYP(int database, int section);

/// What `QDB_SECT_GET_POINT` gives.
struct SectionPoint {
    std::array<float, 2> yz{};  ///< the point
    /// y0, z0 (the centroid), W13 and W14 of the values record, least y, least z, greatest y, greatest z.
    std::array<float, 8> values{};
    std::array<float, 8> factors{};  ///< S1 to S8
};

/// The point of a section named `name` at stage `stage`: a stored point or a point of a stored segment
/// ("P1", "P1.A", "P1.E", "P1.M"), a side of its extents ("YMIN", "ZMAX", "EXT1" to "EXT4") or a face of it
/// ("Z+", "Y-" and their pairs), with the factors from section forces to values there, moved `offset` further
/// out. Answers the rewind's status for a stored point or a face, 1 for a side, 2 for a name not found (the
/// values are still given), and above 2, with `point` untouched, when the section cannot be read.
int QDB_SECT_GET_POINT(int database, int section, int stage, std::string_view name, SectionPoint& point,
                       std::optional<float> offset = std::nullopt);

}  // namespace qvx::d::structure
