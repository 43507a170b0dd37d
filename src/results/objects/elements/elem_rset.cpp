// Result sets: the heads of key 188/0 by number, each with its columns.

#include <qvx/dbo/elem_rset.h>

#include "database/qdb_calls.h"
#include "elements/elem_data.h"

#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>
#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <map>
#include <vector>

namespace {

namespace qdb = qvx::dbo::qdb;
using Word = qdb::Word;

constexpr qdb::Key set_key{188, 0};
// Two leading words plus the 17 title words make 76 bytes, the longest record taken; a column uses
// the first 17 words of the same buffer.
constexpr std::size_t record_words = 19;
constexpr std::size_t title_words = 17;
constexpr std::size_t item_words = 16;
constexpr int item_bytes = 68;
// A record key holds eight characters and "rst_" takes four: a longer set text would be cut, and sets
// 12345 and 12346 would share the head of set 1234.
constexpr qsizetype head_text_characters = 4;
constexpr unsigned busy_bit = 0x800000;
constexpr int text_code_above = 0x2020201F;
constexpr int no_value = -99999;

struct RsetItem {
    QString name;
    std::array<Word, item_words> words{};  ///< word 0 holds the record length in bytes
    float x = 0;
};

struct RsetHead {
    std::array<Word, title_words> title{};
    std::vector<RsetItem> items;
};

/// The characters of two words, cut at the first NUL.
QString eight_characters(Word first, Word second) {
    std::string text = qvx::q::word_text(first) + qvx::q::word_text(second);
    text.resize(std::min(text.find('\0'), text.size()));
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// Heads stay in a map ordered by set number, so a row is the place of its set in ascending order
// and can differ after a reread that brings in a lower number.
class QVX_DBO_ElemRsetData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemRsetData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000025) {
        watched = {{10, 0, -100000}, {set_key.high, set_key.low, -100000}};
        allowedBits = 0x4001;
        defaultBits = 0x4001;
        titleLength = static_cast<int>(title_words);
        inUseBit = busy_bit;
        elementBit = busy_bit;
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        heads.clear();
    }

    QString titleOf(int row, int) const override {
        // The sign turns the row into a position. A negative row is refused first, as it would
        // otherwise be looked up as a set number.
        const RsetHead* head = row >= 0 ? find(-row) : nullptr;
        return head ? title(*head) : QString();
    }

    int readTable(unsigned bits) override;

    /// The set `nr` names, or null.
    const RsetHead* find(int nr) const {
        const auto found = at(nr);
        return found == heads.end() ? nullptr : &found->second;
    }
    // A positive `nr` is looked up as a set number; zero or less is a position counted down from
    // the first set. With sets 5, 12 and 30, at(12) and at(-1) both give set 12, and at(-3) gives
    // the end.
    std::map<int, RsetHead>::const_iterator at(int nr) const {
        if (nr > 0) {
            return heads.find(nr);
        }
        // Widened before negating, since the smallest int has no positive counterpart; the bound
        // also keeps std::next inside the map.
        if (static_cast<std::size_t>(-static_cast<long long>(nr)) >= heads.size()) {
            return heads.end();
        }
        return std::next(heads.begin(), -nr);
    }
    const RsetItem* item(int nr, int i) const {
        const RsetHead* head = find(nr);
        return head && i >= 0 && i < static_cast<int>(head->items.size()) ? &head->items[static_cast<std::size_t>(i)]
                                                                            : nullptr;
    }
    static QString title(const RsetHead& head) {
        QString text;
        qvx_lib_ps2qs(head.title.data(), &text, static_cast<int>(title_words));
        return text;
    }

    // Keys are above zero, because take() opens a set only for a positive first word; at() relies
    // on this to tell numbers from positions.
    std::map<int, RsetHead> heads;

  private:
    /// Takes one record of `bytes` bytes into the set being read.
    void take(std::array<Word, record_words>& record, int bytes);
    /// `name` for the next column of the set being read, numbered on when a column before holds it.
    QString unique_name(const QString& name);

    // Points into `heads` or at `ignored_`, and is null outside a read. Map nodes do not move when
    // others are added, so the pointer holds while sets come in.
    RsetHead* current_ = nullptr;
    RsetHead ignored_;  ///< a repeated set number: its columns go here, out of reach
    std::map<QString, int> names_;
};

void QVX_DBO_ElemRsetData::take(std::array<Word, record_words>& record, int bytes) {
    if (record[0] > 0) {
        const auto [entry, added] = heads.try_emplace(record[0]);
        ignored_ = {};
        current_ = added ? &entry->second : &ignored_;
        // The title starts after two words and ends with the record: 28 bytes leave 20, so five
        // words are copied and the rest of the title stays zero. A trailing part of a word is left
        // out.
        const int titleBytes = std::clamp(bytes - 8, 0, static_cast<int>(title_words * sizeof(Word)));
        std::copy_n(record.begin() + 2, titleBytes / static_cast<int>(sizeof(Word)), current_->title.begin());
        names_.clear();
        return;
    }
    if (!current_) {
        return;
    }
    // The first word has done its work of telling heads from columns and now takes the length. The
    // buffer is shared by all fetches, so words past a short record are zeroed: 40 bytes keep
    // words 0 to 9 and clear 10 to 16.
    record[0] = bytes;
    const int kept = std::min(bytes, item_bytes);
    std::fill(record.begin() + (kept + 3) / 4, record.begin() + item_bytes / 4, 0);
    RsetItem item;
    std::copy_n(record.begin(), item_words, item.words.begin());
    item.x = std::bit_cast<float>(record[16]);
    item.name = unique_name(eight_characters(record[1], record[2]).trimmed());
    current_->items.push_back(std::move(item));
}

// Three columns N become N, N[1] and N[2]. If a column named N[1] came before them, the second N
// skips to N[2].
QString QVX_DBO_ElemRsetData::unique_name(const QString& name) {
    const auto [seen, first] = names_.try_emplace(name, 0);
    if (first) {
        return name;
    }
    // A repeated name is numbered on; a number that another column's own name holds is passed over.
    QString numbered;
    do {
        numbered = QStringLiteral("%1[%2]").arg(name).arg(++seen->second);
    } while (names_.contains(numbered));
    // The numbered name is entered too, so a later column whose own name is N[1] becomes N[1][1]
    // and names stay distinct within the set.
    names_.try_emplace(numbered, 0);
    return numbered;
}

// Answers 1 without a database or while the busy bit is set, 0 when the table is already there, 3
// after a failed read, and otherwise minus the number of sets, which is 0 for an empty table too.
int QVX_DBO_ElemRsetData::readTable(unsigned) {
    if (!db || (static_cast<unsigned>(db->getInUse()) & busy_bit)) {
        return 1;
    }
    if (readBits != 0) {
        return 0;
    }
    clearTable();
    // From here on, each way out has to pass the line that clears the bit again, or later reads
    // would answer 1.
    db->setInUse(db->getInUse() | static_cast<int>(busy_bit));
    strcDBO_Qdb_Get request;
    request.index = db->getIndex();
    request.kwh = set_key.high;
    request.kwl = set_key.low;
    current_ = nullptr;
    std::array<Word, record_words> record{};
    for (int position = 0;; position = 1) {
        const qdb::Fetch fetch = qdb::get(request.index, set_key, record, position);
        ++request.accessCount;
        request.rc = fetch.code;
        if (!fetch.read()) {
            break;
        }
        take(record, std::min(fetch.bytes(), static_cast<int>(record_words * sizeof(Word))));
    }
    current_ = nullptr;
    db->setInUse(db->getInUse() & ~static_cast<int>(busy_bit));
    db->cdfree(request);
    // Sets read before the failure are thrown away, and `readBits` is set only further down, so a
    // partial table does not pass for a full one.
    if (qdb::read_failed(request.rc)) {
        heads.clear();
        return 3;
    }
    rowCount = static_cast<int>(heads.size());
    readBits = allowedBits;
    refreshWatched();
    return -rowCount;
}

QVX_DBO_ElemRset::QVX_DBO_ElemRset(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemRsetData>(db)) {}

QVX_DBO_ElemRsetData& QVX_DBO_ElemRset::sets() const {
    return *static_cast<QVX_DBO_ElemRsetData*>(data());
}

// Works on set numbers, with 0 for the first set; negative positions, which getNr takes, give -1
// here. With sets 5, 12 and 30, number 12 gives 1, and getNr(-1) leads back to 12.
int QVX_DBO_ElemRset::getInr(int nr, int* count) const {
    if (count) {
        *count = 0;
    }
    const auto& heads = sets().heads;
    if (nr < 0 || heads.empty()) {
        return -1;
    }
    const auto found = nr == 0 ? heads.begin() : heads.find(nr);
    if (found == heads.end()) {
        return -1;
    }
    if (count) {
        *count = 1;
    }
    return static_cast<int>(std::distance(heads.begin(), found));
}

int QVX_DBO_ElemRset::getNr(int nr) const {
    const auto found = sets().at(nr);
    return found == sets().heads.end() ? -1 : found->first;
}

QString QVX_DBO_ElemRset::getNrAsString(int nr) {
    // Only zero and below are looked up: a position becomes its number, or -1 past the end, which
    // yields an empty text. A positive number is formatted whether or not the set exists.
    if (nr <= 0) {
        nr = getNr(nr);
    }
    if (nr < 0) {
        return {};
    }
    if (nr > text_code_above) {
        return QString::fromLatin1(qvx::q::word_text(nr).c_str()).trimmed();
    }
    return QStringLiteral("%1").arg(nr);
}

QString QVX_DBO_ElemRset::getTitle(int nr, int) {
    const RsetHead* head = sets().find(nr);
    return head ? QVX_DBO_ElemRsetData::title(*head) : QString();
}

int QVX_DBO_ElemRset::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    x = -0.0001F;
    return getInr(getErgEnr(request), &count);
}

int QVX_DBO_ElemRset::getNumberOfItems(int nr) const {
    const RsetHead* head = sets().find(nr);
    return head ? static_cast<int>(head->items.size()) : 0;
}

QString QVX_DBO_ElemRset::getItemShortName(int nr, int i) const {
    const RsetItem* item = sets().item(nr, i);
    return item ? item->name : QString();
}

int QVX_DBO_ElemRset::getItemDim(int nr, int i) const {
    const RsetItem* item = sets().item(nr, i);
    return item ? item->words[7] : no_value;
}

// Gives rst_12 for set 12, and an empty id for set 12345 or a position past the end.
strcItemId QVX_DBO_ElemRset::getHeadId(int nr) {
    const QString text = getNrAsString(nr);
    strcItemId id{};
    if (!text.isEmpty() && text.size() <= head_text_characters) {
        id.setRecordKey(QStringLiteral("rst_") + text);
    }
    return id;
}

strcItemId QVX_DBO_ElemRset::getItemId(int nr, int i) {
    const QString name = getItemShortName(nr, i);
    if (name.isEmpty()) {
        return {};
    }
    strcItemId id = getHeadId(nr);
    if (id == strcItemId{}) {
        return {};
    }
    id.setItemKey(name);
    return id;
}

strcItemId QVX_DBO_ElemRset::getItemReferenceId(int nr, int i) const {
    const RsetItem* item = sets().item(nr, i);
    strcItemId id{};
    if (item) {
        id.setRecordKey(eight_characters(item->words[3], item->words[4]));
        id.setItemKey(eight_characters(item->words[5], item->words[6]));
    }
    return id;
}

int QVX_DBO_ElemRset::getItemSelection(int nr, int i, int* flags, int* group, float* x, int* selection,
                                       int* count) const {
    if (flags) {
        *flags = 0;
    }
    if (group) {
        *group = no_value;
    }
    if (x) {
        *x = -99999.0F;
    }
    if (selection) {
        selection[0] = no_value;
    }
    // `count` brings in the room in `selection`, so it is read before being reset to 0.
    const int capacity = count ? *count : 0;
    if (count) {
        *count = 0;
    }
    const RsetItem* item = sets().item(nr, i);
    if (!item) {
        return no_value;
    }
    if (flags) {
        *flags = item->words[10];
    }
    if (group) {
        *group = item->words[12];
    }
    if (x) {
        *x = item->x;
    }
    if (selection && capacity > 0) {
        std::copy_n(item->words.begin() + 13, std::min(capacity, 3), selection);
        *count = 3;
    }
    return item->words[11];
}

QString QVX_DBO_ElemRset::getItemSelectionAsString(int nr, int i, int language) const {
    const RsetItem* item = sets().item(nr, i);
    if (!item) {
        return {};
    }
    QString text;
    const strcItemId record = getItemReferenceId(nr, i).head();
    QVX_DBO_ItemList* list = record == strcItemId{} ? nullptr : QVX_DBO_ItemList::getStaticPtList();
    if (QVX_DBO_ItemHead* head = list ? list->findHead(record) : nullptr; head && head->getEtypId() < -10000000) {
        text += QVX_DBO_Item::getString(language, QString(""), QVX_DBO_ItemHead::longNameOfKwlId(head->getEtypId())) +
                QLatin1Char(' ');
    }
    const int flags = item->words[10];
    const int group = item->words[12];
    // Flags 4 and 8 put the group before or after the number, and 0x400 adds x: flags 0x404 with
    // group 2, number 7 and x 1.5 read "NG: 2 , NR: 7 , X: 1.5".
    if (flags & 4) {
        text += QStringLiteral("NG: %1 , ").arg(group);
    }
    text += QStringLiteral("NR: %1").arg(item->words[11]);
    if (flags & 8) {
        text += QStringLiteral(" , NG: %1").arg(group);
    }
    if (flags & 0x400) {
        text += QStringLiteral(" , X: %1").arg(static_cast<double>(item->x), 0, 'g', -1);
    }
    return text;
}
