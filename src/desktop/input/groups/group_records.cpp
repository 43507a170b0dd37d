#include "qvx/h/group_records.h"

#include <qvx/q/c_api.h>

namespace qvx::h::groups {

namespace {

constexpr int read_ended = 2;   ///< this answer of a read and all above it end a walk
constexpr int read_failed = 4;  ///< this answer of a read and all above it are failures, not ends
constexpr int first_record = 0;
constexpr int next_record = 1;

// A record too short for what it must hold would read as a group, or a range, that the database never named.
bool damaged(const GroupRecord& record, int length) {
    return length < group_record_least_bytes || (record.kind == 0 && length < group_head_least_bytes);
}

}  // namespace

bool read_group_records(int qdb, const std::function<void(const GroupRecord&)>& take) {
    int answer = 0;
    for (int position = first_record;; position = next_record) {
        GroupRecord record{};
        int length = sizeof(record);
        answer = qvx_qdb_get(qdb, group_key_high, 0, &record, &length, position);
        if (answer >= read_ended) break;
        if (damaged(record, length)) {
            answer = read_failed;
            break;
        }
        take(record);
    }
    qvx_qdb_free_ex(qdb, group_key_high, 0);
    return answer < read_failed;
}

}  // namespace qvx::h::groups
