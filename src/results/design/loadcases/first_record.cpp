// Writing the first record of a key.

#include "first_record.h"

#include <qvx/q/core_calls.h>
#include <qvx/q/messages.h>

namespace qvx::d {

q::Status write_first_record(int index, q::Key key, std::span<const q::Word> record) {
    q::Word first_word = 0;
    const q::ReadResult first = q::CORE_QDB_READ_WORDS(index, key, std::span<q::Word>(&first_word, 1), 0);
    // Written as the only record, it would empty a key whose records could not be read.
    if (q::failed(first.status)) {
        return first.status;
    }
    constexpr int replace_current = -1;
    constexpr int only_record = 0;
    return q::CORE_QDB_WRITE_WORDS(index, key, record, q::delivered(first.status) ? replace_current : only_record);
}

void report_storage_failure(const char* location, q::Status status) {
    q::Message message = q::make_message(q::message_number::storage_failed, location, "");
    message.integers = {q::to_int(status)};
    q::report_message(message);
}

}  // namespace qvx::d
