#pragma once
// The result database's records of element groups. Key 11/0 holds a sequence of 156-byte group records: a
// group's head record (kind 0) with its range and title, and one record for each element kind the group
// holds. Key 37/n holds the 80-byte record of secondary group n. Titles and names are in the database's
// packed text form, four characters a word.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace qvx::h::groups {

inline constexpr int group_key_high = 11;
inline constexpr int secondary_group_key_high = 37;

struct GroupRecord {
    std::int32_t number;
    std::int32_t kind;  ///< 0 for the head record
    std::int32_t written_zero;
    std::int32_t base_number;     ///< head record: the first element number of the range
    std::int32_t highest_number;  ///< head record: the last element number, 0 for an open range
    std::int32_t unused[17];
    std::int32_t title[17];  ///< head record: at most 32 characters
};
static_assert(sizeof(GroupRecord) == 156);
/// The bytes of a group record that name its group and kind: a shorter record is damaged.
inline constexpr int group_record_least_bytes = offsetof(GroupRecord, written_zero);
/// The bytes of a head record up to the end of its range: a shorter head record is damaged. Its title may be cut.
inline constexpr int group_head_least_bytes = offsetof(GroupRecord, unused);

/// Hands each record of key 11/0 of the database open under `qdb` to `take`, in order, the bytes beyond a short
/// record's end as zeros. False when a read failed or a record was too short for its number and kind, or a head
/// record for its range, so that only the records before it were handed.
bool read_group_records(int qdb, const std::function<void(const GroupRecord&)>& take);

struct SecondaryGroupRecord {
    std::int32_t unused0;
    std::int32_t flags;  ///< the element kind, by its first set bit
    std::int32_t unused2;
    std::int32_t name[17];
};
static_assert(sizeof(SecondaryGroupRecord) == 80);
/// The bytes of a secondary group record up to its flags: a shorter record is damaged.
inline constexpr int secondary_group_record_least_bytes = offsetof(SecondaryGroupRecord, unused2);

}  // namespace qvx::h::groups
