// The head of group summary records: the records of each record kind in the record's group, counted once a key.

#include <qvx/dbo/elem_grup.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/record_completion.h>

#include "database/qdb_calls.h"
#include "qvx/dbo/item_head_kinds.h"

namespace {

constexpr int completed_words = 53;
constexpr int first_count_word = 39;

/// The element kinds the database may hold: the counter index of `numberOfElements` and the kind's bit.
constexpr std::array<std::pair<int, int>, 9> element_kinds{
    {{0, 1}, {2, 4}, {3, 8}, {7, 128}, {5, 32}, {6, 64}, {8, 16}, {1, 2}, {9, 512}}};
/// The count that each of the words 39 to 47 takes.
constexpr std::array<std::size_t, 9> count_of_word{0, 2, 3, 7, 5, 6, 4, 1, 8};

}  // namespace

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadGRP_LC_0Data::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadGRP_LC_0Data(*this));
}

QVX_DBO_ItemHeadGRP_LC_0::QVX_DBO_ItemHeadGRP_LC_0(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHeadCompleting(args, std::make_unique<QVX_DBO_ItemHeadGRP_LC_0Data>(), head_grp_lc_0_class) {}

QVX_DBO_ItemHeadGRP_LC_0::QVX_DBO_ItemHeadGRP_LC_0(QVX_DBO_ItemHeadGRP_LC_0* origin)
    : QVX_DBO_ItemHeadCompleting(std::make_unique<QVX_DBO_ItemHeadGRP_LC_0Data>(origin), head_grp_lc_0_class) {}

QVX_DBO_Item* QVX_DBO_ItemHeadGRP_LC_0::newRef() {
    return new QVX_DBO_ItemHeadGRP_LC_0(this);
}

bool QVX_DBO_ItemHeadGRP_LC_0::generalScan(int mode) {
    QVX_DBO_ItemHeadGRP_LC_0Data& data = groupData();
    data.kinds = 0;
    QVX_DBO_Qdb* database = getPtList() ? getPtList()->getDatabase() : nullptr;
    QVX_DBO_ElemGrup* groups = database ? database->getElemGrup() : nullptr;
    if (groups && groups->initElementBit()) {
        for (const auto& [counter, bit] : element_kinds) {
            if (groups->numberOfElements(counter) > 0) {
                data.kinds |= bit;
            }
        }
    }
    return QVX_DBO_ItemHead::generalScan(mode);
}

void QVX_DBO_ItemHeadGRP_LC_0::reinitNextKwl() {
    groupData().reread = true;
    groupData().counts.clear();
}

void QVX_DBO_ItemHeadGRP_LC_0::countRecords(const strcDBO_Qdb_Get& request) {
    QVX_DBO_ItemHeadGRP_LC_0Data& data = groupData();
    data.reread = false;
    QVX_DBO_Qdb* database = getPtList() ? getPtList()->getDatabase() : nullptr;
    if (!database || !database->getElemGrup()) {
        return;
    }
    // Every record of the key at once, so that the reading of the key goes on where it stands.
    const auto records = qvx::dbo::qdb::records(request.index, {request.kwh, request.kwl});
    if (!records) {
        return;
    }
    for (const auto& record : *records) {
        const int place = record.size() > 2 ? QVX_DBO_ElemGrup::getPosOfKwh(record[1]) : -1;
        if (place >= 0 && place < 9) {
            auto [entry, added] = data.counts.try_emplace(record[0]);
            entry->second[static_cast<std::size_t>(place)] += record[2];
        }
    }
}

auto QVX_DBO_ItemHeadGRP_LC_0::complete(strcDBO_Qdb_Get& request, bool forScan) -> Completion {
    const int words = request.recordWords;
    const std::int32_t group = wordOf(request, 0);
    if (!forScan && groupData().reread) {
        countRecords(request);
    }
    std::int32_t* record = ownCopy(request, completed_words);
    if (!forScan) {
        const auto found = groupData().counts.find(group);
        for (std::size_t k = 0; k < count_of_word.size(); ++k) {
            record[first_count_word + static_cast<int>(k)] =
                found == groupData().counts.end() ? 0 : found->second[count_of_word[k]];
        }
    }
    completeGRP_LC_0(record, words, groupData().kinds);
    return {0, completed_words};
}
