/*
 * Turns report records and the closing directory into little-endian bytes and back, working purely
 * on memory buffers. Writing appends to a caller's vector, so records can be gathered in one
 * buffer. Reading a record takes two steps: `read_head` yields the counts, from which the caller
 * learns how many payload bytes `read_payload` needs. A directory is found from the file's end:
 * `directory_position` decodes the trailer, then `read_directory` takes the bytes between that
 * position and the trailer. Malformed or short input gives an empty optional.
 */
#include "qvx/report/format.h"

#include <bit>
#include <cstring>

namespace qvx::report {
namespace {

constexpr std::array<std::uint8_t, 4> directory_magic{'d', 'D', 'I', 'R'};
constexpr std::array<std::uint8_t, 4> end_magic{'d', 'E', 'N', 'D'};
/// Text codes from this on are stored lowered by `raised_code_shift`.
constexpr int first_raised_code = 32;
constexpr int last_raised_code = 53;
constexpr int raised_code_shift = 22;

// Lowest byte first whatever the machine's byte order: 513 (0x201) becomes 01 02 00 00.
void put_u32(std::uint32_t value, std::vector<std::uint8_t>& bytes) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The bit pattern is stored unchanged, so a negative zero or a NaN's payload is not normalised on
// the way out.
void put_float(float value, std::vector<std::uint8_t>& bytes) {
    put_u32(std::bit_cast<std::uint32_t>(value), bytes);
}

// Does no bounds check: callers must make sure that `at + 4` bytes exist. Going from the highest
// byte down undoes `put_u32`.
std::uint32_t get_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(index)];
    }
    return value;
}

float get_float(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::bit_cast<float>(get_u32(bytes, at));
}

std::uint32_t count_of(std::size_t size) {
    return static_cast<std::uint32_t>(size);
}

}  // namespace

// The `ull` factors force 64-bit arithmetic, so counts taken from a damaged head cannot wrap to a
// small size. Two integers, one point and five text bytes give 24 + 8 + 12 + 5 = 49.
std::uint64_t RecordHead::total_bytes() const {
    return record_head_bytes + 4ull * integers + 4ull * reals + 12ull * points + text_bytes;
}

std::uint64_t record_bytes(const Record& record) {
    return RecordHead{record.kind,
                      record.value,
                      count_of(record.integers.size()),
                      count_of(record.reals.size()),
                      count_of(record.points.size()),
                      count_of(record.text.size())}
        .total_bytes();
}

void append_record(const Record& record, std::vector<std::uint8_t>& bytes) {
    put_u32(static_cast<std::uint32_t>(record.kind), bytes);
    put_u32(static_cast<std::uint32_t>(record.value), bytes);
    put_u32(count_of(record.integers.size()), bytes);
    put_u32(count_of(record.reals.size()), bytes);
    put_u32(count_of(record.points.size()), bytes);
    put_u32(count_of(record.text.size()), bytes);
    // The payload has no separators; `read_payload` must take the sections in this same order.
    for (const std::int32_t value : record.integers) {
        put_u32(static_cast<std::uint32_t>(value), bytes);
    }
    for (const float value : record.reals) {
        put_float(value, bytes);
    }
    for (const VDI_Koord& point : record.points) {
        put_float(point.x, bytes);
        put_float(point.y, bytes);
        put_u32(static_cast<std::uint32_t>(point.unused), bytes);
    }
    bytes.insert(bytes.end(), record.text.begin(), record.text.end());
}

std::optional<RecordHead> read_head(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < record_head_bytes) {
        return std::nullopt;
    }
    const std::uint32_t stored_kind = get_u32(bytes, 0);
    // The comparison is unsigned, so a stored -1 reads as 0xFFFFFFFF and is refused along with
    // kinds above 255.
    if (stored_kind > static_cast<std::uint32_t>(largest_kind)) {
        return std::nullopt;
    }
    return RecordHead{static_cast<int>(stored_kind),
                      static_cast<std::int32_t>(get_u32(bytes, 4)),
                      get_u32(bytes, 8),
                      get_u32(bytes, 12),
                      get_u32(bytes, 16),
                      get_u32(bytes, 20)};
}

std::optional<Record> read_payload(const RecordHead& head, std::span<const std::uint8_t> payload) {
    // This check covers every read below and comes before the reserves, so the counts are backed
    // by bytes really present. The subtraction cannot go below zero, as the total includes the
    // head. Surplus payload bytes are ignored.
    if (payload.size() < head.total_bytes() - record_head_bytes) {
        return std::nullopt;
    }
    Record record{head.kind, head.value, {}, {}, {}, {}};
    std::size_t at = 0;
    record.integers.reserve(head.integers);
    for (std::uint32_t index = 0; index < head.integers; ++index, at += 4) {
        record.integers.push_back(static_cast<std::int32_t>(get_u32(payload, at)));
    }
    record.reals.reserve(head.reals);
    for (std::uint32_t index = 0; index < head.reals; ++index, at += 4) {
        record.reals.push_back(get_float(payload, at));
    }
    record.points.reserve(head.points);
    for (std::uint32_t index = 0; index < head.points; ++index, at += 12) {
        record.points.push_back(
            {get_float(payload, at), get_float(payload, at + 4), static_cast<std::int32_t>(get_u32(payload, at + 8))});
    }
    // `at` now stands just past the points. The length comes from the head, so zero bytes within
    // the text are kept.
    record.text.assign(reinterpret_cast<const char*>(payload.data() + at), head.text_bytes);
    return record;
}

Record record_of(const q::gks::Item& item) {
    return Record{item.code, item.identifier, item.values, {}, item.points, {}};
}

Record text_line_record(int kind, int code, int sub, int high, int row, std::string text) {
    // Codes 32 to 53 become 10 to 31, which keeps them below the 32 that `sub` is multiplied by.
    // Code 40 with sub 2 and high 1 gives 18 + 64 + 256 = 338.
    const int stored_code = code >= first_raised_code && code <= last_raised_code ? code - raised_code_shift : code;
    return Record{kind, 0, {stored_code + 32 * sub + 256 * high, row}, {}, {}, std::move(text)};
}

Record control_record(int sub_code, int value, std::string text) {
    return Record{kind::control, 0, {sub_code, value}, {}, {}, std::move(text)};
}

// Carries no payload, so it takes just the 24 bytes of a head.
Record directory_entry_record() {
    return Record{kind::directory_entry, 0, {}, {}, {}, {}};
}

// `position` is the caller's to supply, because `bytes` may hold only part of the file. Two
// modules and one picture take 24 bytes plus the 8-byte trailer.
void append_directory(const Directory& directory, std::uint32_t position, std::vector<std::uint8_t>& bytes) {
    bytes.insert(bytes.end(), directory_magic.begin(), directory_magic.end());
    put_u32(count_of(directory.modules.size()), bytes);
    put_u32(count_of(directory.pictures.size()), bytes);
    for (const std::uint32_t module : directory.modules) {
        put_u32(module, bytes);
    }
    for (const std::uint32_t picture : directory.pictures) {
        put_u32(picture, bytes);
    }
    put_u32(position, bytes);
    bytes.insert(bytes.end(), end_magic.begin(), end_magic.end());
}

std::optional<std::uint32_t> directory_position(std::span<const std::uint8_t> trailer) {
    // The size test comes first, as the comparison reads four bytes from offset 4.
    if (trailer.size() != directory_trailer_bytes ||
        !std::equal(end_magic.begin(), end_magic.end(), trailer.begin() + 4)) {
        return std::nullopt;
    }
    return get_u32(trailer, 0);
}

std::optional<Directory> read_directory(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t counts_end = 12;
    if (bytes.size() < counts_end || !std::equal(directory_magic.begin(), directory_magic.end(), bytes.begin())) {
        return std::nullopt;
    }
    const std::uint64_t modules = get_u32(bytes, 4);
    const std::uint64_t pictures = get_u32(bytes, 8);
    // The size must match exactly, so the trailer must not be included. The counts are widened to
    // 64 bits, so their sum cannot wrap and pass the test, and the loops below stay within
    // `bytes`.
    if (bytes.size() != counts_end + 4 * (modules + pictures)) {
        return std::nullopt;
    }
    Directory directory;
    std::size_t at = counts_end;
    for (std::uint64_t index = 0; index < modules; ++index, at += 4) {
        directory.modules.push_back(get_u32(bytes, at));
    }
    for (std::uint64_t index = 0; index < pictures; ++index, at += 4) {
        directory.pictures.push_back(get_u32(bytes, at));
    }
    return directory;
}

}  // namespace qvx::report
