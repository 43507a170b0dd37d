// Reading the control record of a load case.

#include "loadcase_record.h"

#include <qvx/q/text.h>

#include <algorithm>

#include "design_inputs.h"
#include "qdb_calls.h"

namespace qvx::d {

std::optional<LoadcaseRecord> read_loadcase_record(int loadcase, int* failure) {
    constexpr int action_switch = 3;
    if (inputs::first_use(action_switch)) {
        ActionRecord action{};
        int status = 0;
        QDB_ACT_INFO(0, action, status);
    }
    constexpr int last_status_without_failure = 3;
    const q::Key key{loadcase_key_high, loadcase};
    LoadcaseRecord record{};
    int status = qdb::status_of_fields(qdb::read(qdb::work, key, record, 0));
    // Only a load case the work database lacks is read from the current one: a record that could not be read
    // there may stand over the current database's.
    if (status > 1 && status <= last_status_without_failure) {
        record = LoadcaseRecord{};
        status = qdb::status_of_fields(qdb::read(qdb::current(), key, record, 0));
        qdb::release(qdb::current(), key);
    }
    if (failure) {
        *failure = status > last_status_without_failure ? status : 0;
    }
    if (status > 1) {
        return std::nullopt;
    }
    return record;
}

std::string decoded_text(std::span<const std::int32_t> words, std::size_t characters) {
    std::string text = q::unpack_text(words, characters);
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

}  // namespace qvx::d
