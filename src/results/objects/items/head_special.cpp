// Record heads of result sets, section results, storey levels and springs.

#include <qvx/dbo/record_completion.h>
#include <qvx/q/messages.h>

#include <string>

#include "qvx/dbo/elem_rset.h"
#include "qvx/dbo/elem_spri.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head_special.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/item_record.h"

namespace {

constexpr int catalogue_bit = 0x10000;
constexpr int code_present = 2;
constexpr int code_no_element_field = 1201;
constexpr int unscanned = 9999;
constexpr int result_set_level = 1150;
constexpr int result_set_kind = -10000025;
constexpr int load_cases = -10000072;
constexpr int result_set_key_high = 188;
constexpr int number_information = 1;
constexpr int local_axes_information = 128;
constexpr int storey_level_words = 21;
constexpr int spring_words = 53;
constexpr int record_skipped = -2;

/// The definition a head's constructor makes of `a`, through the head's `make`.
template <class Make>
std::shared_ptr<QVX_DBO_ItemHeadDataDef> definitionOf(const QVX_DBO_HeadArgs& a, Make make) {
    return make(a.id, a.refShortName, a.defaultShortName, a.refLongName, a.defaultLongName, a.bitsDef, a.minChkLevel,
                a.etypId, a.kwLen, a.kwh, a.kwlId, a.kwlStr, a.maxRec, a.nSel, a.selCodes, a.selNames, a.selExtras,
                a.version);
}

/// The update number of the result sets' key (188, 0) in a database's update list; -99999 without one.
int resultSetUpdateNo(const std::vector<strcQdbUp>& updates) {
    for (const strcQdbUp& entry : updates) {
        if (entry.kwh == result_set_key_high && entry.kwl == 0) {
            return entry.updateNo;
        }
    }
    return -99999;
}

/// Whether `id` is one of the items that every result-set head has.
bool isFixedItem(const strcItemId& id) {
    const strcItemId record = id.head();
    for (const char* key : {"id", "__kwl", "___inr", "__extr"}) {
        if (id == record.withItemKey(QString::fromLatin1(key))) {
            return true;
        }
    }
    return false;
}

/// Says that set `nr` is left out of the list, because its number is too wide for an item's record key.
void reportUnnamedSet(int nr) {
    qvx::q::report_message(qvx::q::make_message(
        qvx::q::message_number::rows_passed_over, "QVX_DBO_ItemHeadRSET::define",
        "result set " + std::to_string(nr) + " is passed over: an item can name sets of at most four digits",
        qvx::q::MessageKind::error));
}

/// Takes the columns of `head` in `list` off it until the set defines them again: a column that its set no
/// longer has reads nothing, rather than whatever word now stands at its position.
void detachColumns(QVX_DBO_ItemList* list, const QVX_DBO_ItemHead* head) {
    const strcItemId record = head->getItemId();
    QVX_DBO_ItemList::BasicMap::iterator item;
    QVX_DBO_ItemList::BasicMap::iterator end;
    for (bool any = list->getMapBasicIterators(1, record, &item, &end); any && item != end; ++item) {
        if (item->first.head() == record && !isFixedItem(item->first) && item->second->getHead() == head) {
            item->second->setHead(nullptr);
        }
    }
}

}  // namespace

// Result sets.

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadRSETData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadRSETData(*this));
}

QVX_DBO_ItemHeadRSET::QVX_DBO_ItemHeadRSET(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHead(definitionOf(args, &makeDefinition), std::make_unique<QVX_DBO_ItemHeadRSETData>(),
                       head_rset_class) {}

QVX_DBO_ItemHeadRSET::QVX_DBO_ItemHeadRSET(QVX_DBO_ItemHeadRSET* origin)
    : QVX_DBO_ItemHead(nullptr, std::make_unique<QVX_DBO_ItemHeadRSETData>(origin), head_rset_class) {}

QVX_DBO_Item* QVX_DBO_ItemHeadRSET::newRef() {
    return new QVX_DBO_ItemHeadRSET(this);
}

bool QVX_DBO_ItemHeadRSET::generalScan(int mode) {
    define(getPtList());
    return QVX_DBO_ItemHead::generalScan(mode);
}

bool QVX_DBO_ItemHeadRSET::define(QVX_DBO_ItemList* list) {
    if (!list) {
        return false;
    }
    QVX_DBO_ItemHeadRSETData& data = rsetData();
    QVX_DBO_Qdb* database = list->getDatabase();
    data.sets = database ? database->getElemRset() : nullptr;
    const bool readable = data.sets && data.sets->initInformation(number_information);
    int updateNo = -99999;
    if (readable) {
        QVX_DBO_ResultSetSource source{database->getIndex(), database->getDatabaseName(), data.sets->getCurUp()};
        if (source == data.definedFrom) {
            return true;
        }
        updateNo = resultSetUpdateNo(source.updates);
        data.definedFrom = std::move(source);
    } else {
        data.definedFrom.reset();
    }
    strcErrUp status;
    status.error = code_no_element_field;
    status.chkLevel = getNewInputLevel();
    status.updateNo = updateNo;
    status.savedError = unscanned;
    setErrUpScan(status);
    // Every result-set item is undefined until it is defined again.
    const strcItemId prefix = strcItemId::of("rst_");
    QVX_DBO_ItemList::HeadMap::iterator head;
    QVX_DBO_ItemList::HeadMap::iterator headsEnd;
    for (bool any = list->getMapHeadIterators(1, prefix, &head, &headsEnd); any && head != headsEnd; ++head) {
        head->second->setErrUpScan(status);
    }
    QVX_DBO_ItemList::BasicMap::iterator item;
    QVX_DBO_ItemList::BasicMap::iterator itemsEnd;
    for (bool any = list->getMapBasicIterators(1, prefix, &item, &itemsEnd); any && item != itemsEnd; ++item) {
        item->second->setErrUpScan(status);
    }
    if (!readable) {
        return false;
    }
    status.error = code_present;
    status.savedError = code_present;
    setErrUpScan(status);
    for (int index = 0; index < data.sets->getAnz(); ++index) {
        const int nr = data.sets->getNr(-index);  // a row is asked by its negated index
        if (data.sets->getHeadId(nr) == strcItemId{}) {
            reportUnnamedSet(nr);
            continue;
        }
        QVX_DBO_ItemHead* head = headOfSet(list, nr);
        if (!head) {
            return false;
        }
        defineColumns(list, head, nr, status);
        defineFixedItems(list, head, status);
        head->setErrUpScan(status);
    }
    return true;
}

QVX_DBO_ItemHead* QVX_DBO_ItemHeadRSET::headOfSet(QVX_DBO_ItemList* list, int nr) {
    QVX_DBO_ElemRset& sets = *rsetData().sets;
    const strcItemId id = sets.getHeadId(nr);
    const int words = sets.getNumberOfItems(nr) + 1;
    if (QVX_DBO_ItemHead* existing = list->findHead(id)) {
        existing->setDefaultLongName(sets.getTitle(nr, -1));
        existing->setKwLen(words);
        return existing;
    }
    const int noCondition[6] = {nr, -99999900, -99999900, -99999900, -99999900, -99999900};
    const int positions[6] = {};
    const std::string names[6];
    auto* head = new QVX_DBO_ItemHead(id, QString(), sets.getNrAsString(nr), QString(), sets.getTitle(nr, -1),
                                      catalogue_bit, result_set_level, result_set_kind, words, result_set_key_high,
                                      load_cases, "LC", 0, 1, noCondition, names, positions, 0);
    int code = 0;
    if (list->addHead(head, true, &code) != head) {
        delete head;
        return nullptr;
    }
    return head;
}

void QVX_DBO_ItemHeadRSET::defineColumns(QVX_DBO_ItemList* list, QVX_DBO_ItemHead* head, int nr,
                                         const strcErrUp& status) {
    QVX_DBO_ElemRset& sets = *rsetData().sets;
    detachColumns(list, head);
    for (int p = 0; p < sets.getNumberOfItems(nr); ++p) {
        const QString shortName = sets.getItemShortName(nr, p);
        const strcItemId id = head->getItemId().withItemKey(shortName.left(16));
        const strcItemId reference = sets.getItemReferenceId(nr, p);
        QString longName = QString("%1 : %2").arg(reference.getRecordName(), reference.getItemName());
        if (const QString selection = sets.getItemSelectionAsString(nr, p, list->getLangua()); !selection.isEmpty()) {
            longName += " - " + selection;
        }
        const int dim = sets.getItemDim(nr, p);
        QVX_DBO_ItemBasic* item = list->findBasic(id);
        if (item) {
            item->setDefaultShortName(shortName);
            item->setDefaultLongName(longName);
            item->setDim(dim);
            item->setPos(p + 1);
            item->setHead(head);
        } else {
            item = new QVX_DBO_ItemBasic(id, QString(), shortName, QString(), longName, dim, 0, 0, result_set_level,
                                         result_set_kind, 1, head, strcItemId{}, p + 1);
            item->setBits(catalogue_bit);
            item->setHead(head);
            list->addItem(item);
        }
        item->setErrUpScan(status);
    }
}

void QVX_DBO_ItemHeadRSET::defineFixedItems(QVX_DBO_ItemList* list, QVX_DBO_ItemHead* head, const strcErrUp& status) {
    const strcItemId record = head->getItemId();
    const auto ensure = [&](const char* key, auto make) {
        const strcItemId id = record.withItemKey(QString::fromLatin1(key));
        QVX_DBO_ItemBasic* item = list->findBasic(id);
        if (!item) {
            item = make(id);
            item->setBits(catalogue_bit);
            item->setHead(head);
            list->addItem(item);
        }
        item->setErrUpScan(status);
    };
    ensure("id", [&](const strcItemId& id) {
        return new QVX_DBO_ItemBasic(id, QString(), "RSET", QString(), "|0:Id des ResultSet|1:Id of result set", -21, 0,
                                     0, result_set_level, result_set_kind, 1, head, strcItemId{}, 0);
    });
    ensure("__kwl", [&](const strcItemId& id) {
        return new QVX_DBO_ItemKwl(id, QString(), QVX_DBO_ItemHead::shortNameOfKwlId(load_cases), QString(),
                                   QVX_DBO_ItemHead::longNameOfKwlId(load_cases),
                                   QVX_DBO_ItemHead::dimOfKwlId(load_cases), 0, 0, result_set_level, load_cases, 1,
                                   head, strcItemId{});
    });
    ensure("___inr", [&](const strcItemId& id) {
        return new QVX_DBO_ItemInr(id, QString(), "INR", QString(), "|0:Interne Nummer|1:internal number", 0, 0, 0,
                                   result_set_level, result_set_kind, 1, head, strcItemId{});
    });
    ensure("__extr", [&](const strcItemId& id) {
        return new QVX_DBO_ItemBasic(id, QString(), "Extr", QString(),
                                     "|0:Bezeichnung des Extremums|1:Designation of extrema", -22, 0, 0,
                                     result_set_level, result_set_kind, 64, head, strcItemId{}, 0);
    });
}

// Section results.

template <int Family>
QVX_DBO_ItemHeadSection<Family>::QVX_DBO_ItemHeadSection(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHead(definitionOf(args, &makeDefinition), std::make_unique<QVX_DBO_ItemHeadData>(), Family) {}

template <int Family>
QVX_DBO_ItemHeadSection<Family>::QVX_DBO_ItemHeadSection(QVX_DBO_ItemHeadSection* origin)
    : QVX_DBO_ItemHead(nullptr, std::make_unique<QVX_DBO_ItemHeadData>(origin), Family) {}

template <int Family>
QVX_DBO_Item* QVX_DBO_ItemHeadSection<Family>::newRef() {
    return new QVX_DBO_ItemHeadSection(this);
}

template <int Family>
bool QVX_DBO_ItemHeadSection<Family>::accepts(std::int32_t word1, std::int32_t word2, int bits) {
    const int flags = word2 & 0xFF;
    const int selection = bits & (256 | 512 | 1024);
    if constexpr (Family == head_sect_ak_class) {
        return word1 > 0 && ((bits & 256) != 0 ? word2 > 0 : word2 < 0);
    } else if constexpr (Family == head_sect_pt_class) {
        switch (selection) {
            case 0:
                return word1 > 0 && (flags & (32 | 64)) == 0;
            case 256:
                return word1 > 0 && (flags & 32) != 0;
            case 512:
                return word1 > 0 && (flags & 64) != 0;
            case 1024:
                return word1 <= 0;
            default:
                return false;
        }
    } else {
        switch (selection & (256 | 512)) {
            case 0:
                return word1 > 0 && (flags & 128) == 0;
            case 256:
                return word1 <= 0;
            case 512:
                return word1 > 0 && (flags & 128) != 0;
            default:
                return false;
        }
    }
}

template <int Family>
int QVX_DBO_ItemHeadSection<Family>::scan(strcDBO_Qdb_Get& request) {
    if (const int answer = QVX_DBO_ItemHead::scan(request); answer != 0) {
        return answer;
    }
    const auto* record = static_cast<const std::int32_t*>(request.buffer);
    const auto word = [&](int at) { return record && at < request.recordWords ? record[at] : 0; };
    // The selection bits are those of the item this reference was made from.
    const int bits = getRefDef() ? getRefDef()->getBits() : getBits();
    return accepts(word(1), word(2), bits) ? 0 : record_skipped;
}

template <int Family>
int QVX_DBO_ItemHeadSection<Family>::read(strcDBO_Qdb_Get& request) {
    return scan(request);
}

template class QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_ak_class>;
template class QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_pt_class>;
template class QVX_DBO_ItemHeadSection<QVX_DBO_Item::head_sect_sp_class>;

// Storey levels and springs.

QVX_DBO_ItemHeadSLVL__RS::QVX_DBO_ItemHeadSLVL__RS(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHeadCompleting(args, std::make_unique<QVX_DBO_ItemHeadCompletionData>(), head_slvl_rs_class) {}

QVX_DBO_ItemHeadSLVL__RS::QVX_DBO_ItemHeadSLVL__RS(QVX_DBO_ItemHeadSLVL__RS* origin)
    : QVX_DBO_ItemHeadCompleting(std::make_unique<QVX_DBO_ItemHeadCompletionData>(origin), head_slvl_rs_class) {}

QVX_DBO_Item* QVX_DBO_ItemHeadSLVL__RS::newRef() {
    return new QVX_DBO_ItemHeadSLVL__RS(this);
}

auto QVX_DBO_ItemHeadSLVL__RS::complete(strcDBO_Qdb_Get& request, bool /*forScan*/) -> Completion {
    const int words = request.recordWords;
    completeSLVL__RS(ownCopy(request, storey_level_words), words);
    return {0, storey_level_words};
}

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadSPRI_RESData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadSPRI_RESData(*this));
}

QVX_DBO_ItemHeadSPRI_RES::QVX_DBO_ItemHeadSPRI_RES(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHeadCompleting(args, std::make_unique<QVX_DBO_ItemHeadSPRI_RESData>(), head_spri_res_class) {}

QVX_DBO_ItemHeadSPRI_RES::QVX_DBO_ItemHeadSPRI_RES(QVX_DBO_ItemHeadSPRI_RES* origin)
    : QVX_DBO_ItemHeadCompleting(std::make_unique<QVX_DBO_ItemHeadSPRI_RESData>(origin), head_spri_res_class) {}

QVX_DBO_Item* QVX_DBO_ItemHeadSPRI_RES::newRef() {
    return new QVX_DBO_ItemHeadSPRI_RES(this);
}

bool QVX_DBO_ItemHeadSPRI_RES::define(QVX_DBO_ItemList* list) {
    QVX_DBO_ElemSpri* springs = list && list->getDatabase() ? list->getDatabase()->getElemSpri() : nullptr;
    springData().springs = springs;
    return springs && springs->initInformation(local_axes_information);
}

bool QVX_DBO_ItemHeadSPRI_RES::generalScan(int mode) {
    define(getPtList());
    return QVX_DBO_ItemHead::generalScan(mode);
}

auto QVX_DBO_ItemHeadSPRI_RES::complete(strcDBO_Qdb_Get& request, bool /*forScan*/) -> Completion {
    const int words = request.recordWords;
    completeSPRI_RES(ownCopy(request, spring_words), words, springData().springs);
    return {0, spring_words};
}
