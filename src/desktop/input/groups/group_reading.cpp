#include "qvx/h/group_widget.h"

#include "qvx/h/group_records.h"

#include <qvx/q/c_api.h>
#include <qvx/q/qt_text.h>

#include <array>
#include <optional>
#include <utility>

using namespace qvx::h::groups;

namespace {

constexpr int first_key = -3;
constexpr int next_key = 1;
constexpr int key_found = 0;
constexpr int no_further_key = 4;  ///< a step past the last key; other answers but 0 are failures
constexpr int read_failed = 4;     ///< this answer of a read and all above it are failures, not ends
constexpr int element_choice = -1;
constexpr int no_number = -99999;
constexpr int title_words = sizeof(GroupRecord::title) / 4;
constexpr int name_words = sizeof(SecondaryGroupRecord::name) / 4;

/// The kind of a secondary group, by the first of these flag bits that is set.
constexpr std::array<std::pair<int, int>, 6> secondary_kinds{{
    {0x1, 170},
    {0x2, 100},
    {0x4, 150},
    {0x8, 160},
    {0x10, 200},
    {0x20, 300},
}};

/// Whether a stored number can name a group: -1 is the entry of the "Elements" choice, -99999 no number.
bool names_a_group(int number) {
    return number != element_choice && number != no_number;
}

void add_group_record(const GroupRecord& record, QVX_H_GroupDataInformation& data) {
    if (!names_a_group(record.number))
        return;
    QVX_H_GroupData& group = data[record.number];
    if (record.kind != 0) {
        group.addType(record.kind, true);
        return;
    }
    qvx_lib_ps2qs(record.title, &group.title, title_words);
}

/// The secondary group of the number; nothing when its record could not be read.
std::optional<QVX_H_GroupData> secondary_group(int qdb, int number) {
    SecondaryGroupRecord record{};
    int length = sizeof(record);
    const int answer = qvx_qdb_get(qdb, secondary_group_key_high, number, &record, &length, 0);
    qvx_qdb_free_ex(qdb, secondary_group_key_high, number);
    if (answer >= read_failed || length < secondary_group_record_least_bytes)
        return std::nullopt;
    QString name;
    qvx_lib_ps2qs(record.name, &name, name_words);
    QVX_H_GroupData group(name);
    for (const auto& [bit, kind] : secondary_kinds) {
        if (record.flags & bit) {
            group.addType(kind, false);
            break;
        }
    }
    return group;
}

/// False when a key step or a record read failed, so that secondary groups may be missing.
bool read_secondary_groups(int qdb, QVX_H_GroupDataInformation& data) {
    bool whole = true;
    int high = secondary_group_key_high, low = 0;
    int step = qvx_qdb_kenq_ex(qdb, &high, &low, first_key);
    for (; step == key_found && high == secondary_group_key_high; step = qvx_qdb_kenq_ex(qdb, &high, &low, next_key)) {
        if (!names_a_group(low))
            continue;
        if (auto group = secondary_group(qdb, low))
            data[low] = std::move(*group);
        else
            whole = false;
    }
    return whole && (step == key_found || step == no_further_key);
}

}  // namespace

bool QVX_H_GroupWidget::readGroupInfoFromQdb(int qdb, QVX_H_GroupDataInformation& data, bool withSecondaryGroups) {
    data.clear();
    if (qdb < 0) return true;
    const bool groups_whole =
        read_group_records(qdb, [&data](const GroupRecord& record) { add_group_record(record, data); });
    const bool secondary_whole = !withSecondaryGroups || read_secondary_groups(qdb, data);
    return groups_whole && secondary_whole;
}
