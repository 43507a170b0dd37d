#pragma once
// The byte format of report files.
//
// A report file starts with the four bytes "dSKG" and a 32-bit version, followed by records one after another.
// Each record has a 24-byte head (kind, value, number of integers, of reals and of points, text length, each a
// 32-bit little-endian number; the value is signed), then the integers (signed 32-bit), the reals (32-bit
// floats), the points (x, y and a word nobody reads, 32-bit floats) and the UTF-8 text bytes. Closing the
// writer appends the directory: "dDIR", the number of modules and of pictures, their record positions as 32-bit
// numbers, then the directory's own position and "dEND". Positions are byte offsets from the file's start;
// files are limited to 2 GiB so that every position is a non-negative int.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvx/q/gks_items.h"

namespace qvx::report {

/// The first four bytes of every report file.
inline constexpr std::array<std::uint8_t, 4> file_magic{'d', 'S', 'K', 'G'};
/// The format version written after the magic.
inline constexpr std::uint32_t format_version = 1;
/// Where the first record starts.
inline constexpr std::size_t first_record_offset = 8;
/// The bytes of a record's head.
inline constexpr std::size_t record_head_bytes = 24;
/// The largest report file: every position must be a non-negative 32-bit int.
inline constexpr std::uint64_t largest_file_bytes = 0x7FFFFFFF;
/// The largest record; a larger one is damage, so that a damaged head never makes a reader allocate more.
inline constexpr std::uint64_t largest_record_bytes = 16u << 20;
/// A record's kind above this is damage.
inline constexpr int largest_kind = 255;

/// The record kinds with a meaning of their own in report files; the drawing items keep their codes.
namespace kind {
inline constexpr int end_of_file = 0;
inline constexpr int clear = 1;
inline constexpr int picture_start = 72;  ///< 'H': the picture's extent in millimetres
inline constexpr int picture_end = 99;    ///< 'c'
inline constexpr int directory_entry = 100;
inline constexpr int caption_part = 103;   ///< 'g': a text appended to the picture's name
inline constexpr int caption = 104;        ///< 'h': the picture's caption
inline constexpr int module_header = 110;  ///< 'n'
inline constexpr int control = 111;        ///< 'o'
inline constexpr int text_line = 112;      ///< 'p'; 'q' to 'w' follow
}  // namespace kind

/// One record of a report file.
struct Record {
    int kind = 0;
    int value = 0;
    std::vector<std::int32_t> integers;
    std::vector<float> reals;
    std::vector<VDI_Koord> points;
    std::string text;  ///< UTF-8 bytes as written

    bool operator==(const Record&) const = default;
};

/// A record's head as stored.
struct RecordHead {
    int kind = 0;
    int value = 0;
    std::uint32_t integers = 0;
    std::uint32_t reals = 0;
    std::uint32_t points = 0;
    std::uint32_t text_bytes = 0;

    /// The record's bytes, head included.
    std::uint64_t total_bytes() const;
};

/// Appends `record` to `bytes`.
void append_record(const Record& record, std::vector<std::uint8_t>& bytes);

/// The record's bytes, head included.
std::uint64_t record_bytes(const Record& record);

/// Reads a head from the first `record_head_bytes` of `bytes`; empty when there are fewer bytes or the kind is
/// negative or above 255.
std::optional<RecordHead> read_head(std::span<const std::uint8_t> bytes);

/// Reads the payload of a record with `head` from `payload`, which holds the bytes after the head; empty when
/// it is shorter than the head says.
std::optional<Record> read_payload(const RecordHead& head, std::span<const std::uint8_t> payload);

/// A drawing item as a record: code as kind, identifier as value, its integers and points.
Record record_of(const q::gks::Item& item);

/// A text line record ('p' to 'w'): `code` + 32 × `sub` + 256 × `high` in integer 0, the table row in integer 1.
/// Codes 32 to 53 are stored 22 lower, as readers raise them again.
Record text_line_record(int kind, int code, int sub, int high, int row, std::string text);

/// A control record ('o'): the sub-code in integer 0, `value` in integer 1, the text.
Record control_record(int sub_code, int value, std::string text);

/// The record at each module's directory entry.
Record directory_entry_record();

/// The directory that closing the writer appends.
struct Directory {
    std::vector<std::uint32_t> modules;   ///< where each module's records start (after its entry record)
    std::vector<std::uint32_t> pictures;  ///< where each picture's 'H' record starts
};

/// Appends `directory`, which starts at `position` of the file, to `bytes`, with the trailer.
void append_directory(const Directory& directory, std::uint32_t position, std::vector<std::uint8_t>& bytes);

/// The bytes of the trailer that ends a directory: its position and "dEND".
inline constexpr std::size_t directory_trailer_bytes = 8;

/// Where the directory starts, read from the last `directory_trailer_bytes` of a file; empty without trailer.
std::optional<std::uint32_t> directory_position(std::span<const std::uint8_t> trailer);

/// Reads a directory from its bytes (from its position to the trailer's start); empty when they are not one.
std::optional<Directory> read_directory(std::span<const std::uint8_t> bytes);

}  // namespace qvx::report
