// Reading the catalogue database: head definitions, texts and item definitions into heads and columns.

#include "catalogue/catalogue_reader.h"

#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "database/qdb_calls.h"
#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"

namespace qdb = qvx::dbo::qdb;
namespace keys = qvx::dbo::record_keys;

namespace {

// Turns the records of the catalogue database into heads and basic items of a QVX_DBO_ItemList.
// buildItemCatalog walks the keys and feeds the records of each key to a new CatalogReader. A head
// or item record only opens a pending entry; the text records after it fill in its names, and the
// next head or item record, or the end of the key, completes it and adds it to the list. Items
// take their position from the growing length of the current head, so the record order decides the
// layout. Once the keys are read, a CatalogBuilder extends the list.
constexpr int record_buffer_words = 773;
constexpr int no_key = -9999999;
constexpr int per_case_key = -999;
constexpr int head_bits_of_type_2 = 4096;
constexpr int head_check_level = 511;
constexpr int item_check_level = 143;
constexpr int two_words_bit = 0x80;
constexpr int third_storage_bit = 0x40;
// The union of the three bits that extremeBitsOf can set: 0x10 absolute, 0x08 maximum and 0x04
// minimum. min_and_max_bits is the pair 0x08 and 0x04.
constexpr int extreme_bits = 0x1C;
constexpr int min_and_max_bits = 0x0C;
constexpr int composite = -80;
constexpr int half_words = -22;
constexpr int no_item = -99999;

/// The characters of `count` words from word `first` of the record, up to a NUL.
std::string field(std::span<const std::int32_t> record, std::size_t first, std::size_t count) {
    // Records may be shorter than their layout: a field that begins past the end is empty, and one
    // that reaches past it is cut.
    if (first >= record.size()) {
        return {};
    }
    const std::span<const std::int32_t> words = record.subspan(first, std::min(count, record.size() - first));
    std::string text = qvx::q::unpack_text(words, words.size() * 4);
    // Without a NUL, find returns npos and the minimum keeps the full length.
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

QString fieldText(std::span<const std::int32_t> record, std::size_t first, std::size_t count) {
    return QString::fromLatin1(field(record, first, count).c_str());
}

std::int32_t wordAt(std::span<const std::int32_t> record, std::size_t at) {
    // A missing word reads as 0, so short and even empty records need no length checks; an empty
    // one has type 0, which readRecord ignores.
    return at < record.size() ? record[at] : 0;
}

bool isCaseKind(int kwlId) {
    // The codes are negative, so the range runs from -10000075 up to -10000072, both included.
    return kwlId <= -10000072 && kwlId >= -10000075;
}

/// The direction code of an item key by its letters.
int directionOf(const std::string& key) {
    static constexpr std::string_view leading = "xyzXYZ";
    // A leading axis letter decides alone: x, y, z give 1 to 3 and X, Y, Z give 4 to 6, whatever
    // follows. "xi" is 1.
    if (const std::size_t at = key.empty() ? std::string::npos : leading.find(key.front()); at != std::string::npos) {
        return static_cast<int>(at) + 1;
    }
    const std::string trimmed(qvx::q::trim_blanks(key));
    if (trimmed.size() < 2) {
        return 0;
    }
    const char last = trimmed.back();
    // Keys of two letters have no pair to look at, so a blank stands in and the last letter alone
    // decides.
    const char before = trimmed.size() > 2 ? trimmed[trimmed.size() - 2] : ' ';
    switch (last) {
        case 'x':
            return 1;
        case 'y':
            // A pair of different axes gives the number of the third axis: a key such as "sxy"
            // gives 3, "sxz" gives 2 and "syz" gives 1. Capital pairs do the same with 4 to 6.
            return before == 'x' ? 3 : 2;
        case 'z':
            return before == 'x' ? 2 : before == 'y' ? 1 : 3;
        case 'X':
            return 4;
        case 'Y':
            return before == 'X' ? 6 : 5;
        case 'Z':
            return before == 'X' ? 5 : before == 'Y' ? 4 : 6;
        default:
            return 0;
    }
}

/// The definition bits of an extreme-value code.
int extremeBitsOf(const std::string& code) {
    const strcItemId id = strcItemId::of(code);
    if (id == qvx::dbo::head_ids::extreme_abs) {
        return 0x10;
    }
    if (id == qvx::dbo::head_ids::extreme_max) {
        return 0x08;
    }
    if (id == qvx::dbo::head_ids::extreme_min) {
        return 0x04;
    }
    // The mixed code stands for minimum and maximum together, 0x08 | 0x04. An unknown code sets no
    // bit.
    return id == qvx::dbo::head_ids::extreme_mix ? 0x0C : 0;
}

/// Whether the text code at `at` is a short one of three characters: too few characters follow, or the next
/// code begins within four.
bool isShortCode(const QString& text, int at) {
    const int next = text.indexOf('@', at + 1);
    return text.size() - at < 5 || (next >= 0 && next - at <= 4);
}

/// Where a catalogue text code starting at `at` ends (one past it); `at` itself when no code starts there.
int codeEnd(const QString& text, int at) {
    if (isShortCode(text, at)) {
        return std::min(at + 4, text.size());
    }
    // At least five characters are left here, or the code would have counted as short, so the
    // index is valid.
    const QChar digit = text[at + 1];
    // A long code is the "@" and four characters, accepted when the first of them is 1, 2 or 3.
    // Returning `at` tells codesOf that the code is malformed.
    return digit >= '1' && digit <= '3' ? at + 5 : at;
}

/// The codes of `text` one after the other, each with its "@"; collecting stops at a malformed code.
QString codesOf(const QString& text) {
    QString codes;
    // Text between the codes is dropped: "@3153 I @30XO" has codes at 0 and 8, ending at 5 and 13,
    // and gives "@3153@30XO".
    for (int at = text.indexOf('@'); at >= 0; at = text.indexOf('@', at)) {
        const int end = codeEnd(text, at);
        // Without this exit the loop would find the same "@" again and never end.
        if (end == at) {
            break;
        }
        codes += text.mid(at, end - at);
        at = end;
    }
    return codes;
}

/// `text` with its section of `marker` ("|0:", "|1:") replaced by one holding `section`.
QString withSection(const QString& text, const QString& marker, const QString& section) {
    QString result = text;
    // The old section runs to the next "|" or the end of the text. The new one is put last, so the
    // order can change: "|0:a|1:b" with "|0:" and "c" becomes "|1:b|0:c".
    if (const int start = result.indexOf(marker); start >= 0) {
        const int next = result.indexOf('|', start + 1);
        result.remove(start, next < 0 ? result.size() - start : next - start);
    }
    return result + marker + section;
}

}  // namespace

namespace qvx::dbo::catalogue {

bool escapeText(QString& text) {
    bool changed = false;
    // The backslash has to come first; otherwise the backslashes put before the quotes would be
    // doubled in a later pass.
    for (const QChar special : {QChar('\\'), QChar('\''), QChar('"')}) {
        // Stepping by 2 passes the inserted backslash and the character it escapes, which would
        // otherwise be found again without end. Escaping is not idempotent: a second call escapes
        // the new backslashes too.
        for (int at = text.indexOf(special); at >= 0; at = text.indexOf(special, at + 2)) {
            text.insert(at, '\\');
            changed = true;
        }
    }
    return changed;
}

CatalogReader::CatalogReader(QVX_DBO_ItemList* list) : list_(list) {}

void CatalogReader::clearTexts() {
    refShortName_.clear();
    defaultShortName_.clear();
    refLongName_.clear();
    defaultLongName_.clear();
}

// Completes the entry opened last, if there is one, and resets the state so that a second call
// does nothing. It must also run after the last record of a key, since no further record would
// complete that entry.
void CatalogReader::finishPending() {
    if (pending_ == Pending::item) {
        finishItem();
    } else if (pending_ == Pending::head) {
        finishHead();
    }
    pending_ = Pending::none;
}

void CatalogReader::readRecord(std::span<const std::int32_t> record, int kwl, int keyHint) {
    switch (wordAt(record, 0)) {
        case 1:
        case 2:
            // Completing comes before clearing, because finishHead and finishItem still need the
            // texts of the previous entry. The same order holds for items below.
            finishPending();
            clearTexts();
            readHeadRecord(record, kwl, keyHint);
            break;
        case 4:
            // Text records leave the pending entry open, so several of them can add to one head or
            // item.
            readTextRecord(record);
            break;
        case 5:
            // When the pending entry is the head, this creates it and sets head_, which
            // readItemRecord needs for the position of the first item.
            finishPending();
            clearTexts();
            readItemRecord(convertOlderItemRecord(record));
            break;
        case 6:
            finishPending();
            clearTexts();
            readItemRecord(record);
            break;
        default:
            break;
    }
}

void CatalogReader::readHeadRecord(std::span<const std::int32_t> record, int kwl, int keyHint) {
    pending_ = Pending::head;
    bitsDef_ = wordAt(record, 0) == 2 ? head_bits_of_type_2 : 0;
    // The members still describe the previous head record here, so this block must stay ahead of
    // the assignments below. A head with another kwh_ drops the link. Under the per-case key, a
    // previous head whose first selector code is 0 becomes the min/max header for what follows,
    // provided it is of a case kind.
    if (wordAt(record, 1) != kwh_) {
        earlierHead_ = nullptr;
    } else if (kwl == per_case_key && selectors_[0].code == 0) {
        QVX_DBO_ItemHead* header = list_->findHead(headId_);
        earlierHead_ = header && isCaseKind(header->getKwlId()) ? header : nullptr;
    }
    kwh_ = wordAt(record, 1);
    kwlStr_ = std::string(qvx::q::field_text(field(record, 2, 1)));
    // The type id on the next line is derived from this one, so the two cannot be swapped.
    kwlId_ = kwlIdOfKwlStr(kwlStr_, kwh_, keyHint);
    etypId_ = kwlIdOfKwh(kwh_, kwlId_);
    headId_ = strcItemId{};
    headId_.setRecordKey(fieldText(record, 7, 2));
    for (std::size_t s = 0; s < selectors_.size(); ++s) {
        Selector& selector = selectors_[s];
        // Two words each: selector 0 stands in words 3 and 4, selector 1 in words 5 and 6,
        // directly before the record key in word 7.
        selector.name = std::string(qvx::q::field_text(field(record, 3 + 2 * s, 2)));
        selector.code = QVX_DBO_ItemHead::getIdOfSelStr(QString::fromLatin1(selector.name.c_str()), &selector.extra);
    }
    version_ = wordAt(record, 9);
    pos_ = -1;
    lenVal_ = 0;
    maxRec_ = 0;
}

void CatalogReader::finishHead() {
    // A head without a record key is not added to the list.
    if (headId_.recordWord == 0) {
        return;
    }
    refShortName_.clear();
    defaultShortName_ = QVX_DBO_ItemHead::shortNameOfKwlId(kwlId_);
    if (refLongName_.trimmed().isEmpty()) {
        refLongName_ = refShortName_;
    }
    if (defaultLongName_.trimmed().isEmpty()) {
        defaultLongName_ = defaultShortName_;
    }
    for (const strcItemId& design : {qvx::dbo::head_ids::boun_res, keys::beam_des, keys::bsct_des, keys::trus_des}) {
        // These heads get a fixed first selector and no second one, whatever their record says. It
        // has to happen before the selectors are counted.
        if (headId_ == design) {
            selectors_[0] = {"Z!", -99999906, 0};
            selectors_[1].code = qvx_dbo_no_selector;
        }
    }
    int count = selectors_[0].code != qvx_dbo_no_selector ? 1 : 0;
    if (selectors_[1].code != qvx_dbo_no_selector) {
        count = 2;
        if (selectors_[0].code == qvx_dbo_no_selector) {
            // Selectors are passed on as a gapless array, so when only the second is set, the
            // first gets this code and the count is 2.
            selectors_[0].code = -99999901;
        }
    }
    // The definition holds bare pointers into these vectors, so they must live and stay unchanged
    // until makeCatalogHead has run.
    std::vector<int> codes;
    std::vector<std::string> names;
    std::vector<int> extras;
    for (int s = 0; s < count; ++s) {
        codes.push_back(selectors_[s].code);
        names.push_back(selectors_[s].name);
        extras.push_back(selectors_[s].extra);
    }
    QVX_DBO_HeadArgs definition;
    definition.id = headId_;
    definition.refShortName = refShortName_;
    definition.defaultShortName = defaultShortName_;
    definition.refLongName = refLongName_;
    definition.defaultLongName = defaultLongName_;
    definition.bitsDef = bitsDef_;
    definition.minChkLevel = head_check_level;
    definition.etypId = etypId_;
    definition.kwh = kwh_;
    definition.kwlId = kwlId_;
    definition.kwlStr = kwlStr_.c_str();
    definition.maxRec = headId_ == qvx::dbo::head_ids::beam_rf0 ? 1 : maxRec_;
    definition.nSel = count;
    definition.selCodes = codes.data();
    definition.selNames = names.data();
    definition.selExtras = extras.data();
    definition.version = version_;
    // A head of the record key of the min/max header replaces that header, and its items with it.
    if (earlierHead_ && earlierHead_->getItemId() == headId_) {
        // Dropping the pointer keeps findExtremeReference from looking up items on the replaced
        // head.
        earlierHead_ = nullptr;
    }
    head_ = makeCatalogHead(definition);
    list_->addItem(head_);
}

void CatalogReader::readTextRecord(std::span<const std::int32_t> record) {
    QString text;
    if (record.size() > 2) {
        // The text starts at word 2, after the record type and the text kind.
        qvx_lib_ps2qs(record.data() + 2, &text, static_cast<int>(record.size() - 2));
    }
    text = text.trimmed();
    // A blank text leaves the name read or preset before it as it is.
    if (text.isEmpty()) {
        return;
    }
    escapeText(text);
    // Searched after escaping, since inserted backslashes shift the position that readShortName
    // relies on.
    const int at = text.indexOf('@');
    switch (wordAt(record, 1)) {
        case -2:
            readShortName(text, at);
            break;
        case -1:
            if (at >= 0) {
                // Only the codes are kept, and a text without a code is ignored rather than
                // clearing the name.
                refLongName_ = codesOf(text);
            }
            break;
        case 0:
            defaultLongName_ = withSection(defaultLongName_, "|0:", text);
            // Kinds 0 and 1 each replace their own section, so the default long name can hold both
            // variants side by side.
            break;
        case 1:
            defaultLongName_ = withSection(defaultLongName_, "|1:", text);
            break;
        default:
            break;
    }
}

// Sorts a short name by its first code. Short codes and those starting with 1 or 2 become the
// reference name. Those starting with 3 serve as both: "F @3145" gives the reference "@3145" and
// the default name "F @3145". Anything else is plain default text. `at` must be the position of
// the first "@" in the escaped text, or negative.
void CatalogReader::readShortName(const QString& text, int at) {
    if (at < 0) {
        defaultShortName_ = text;
        return;
    }
    const QChar variant = isShortCode(text, at) ? QChar('1') : text[at + 1];
    if (variant == '1' || variant == '2') {
        refShortName_ = text.mid(at);
    } else if (variant == '3') {
        refShortName_ = text.mid(at);
        defaultShortName_ = text;
    } else {
        defaultShortName_ = text;
    }
}

std::vector<std::int32_t> CatalogReader::convertOlderItemRecord(std::span<const std::int32_t> record) {
    constexpr std::size_t old_fields = 20;
    constexpr std::size_t old_field_words = 4;
    constexpr std::size_t new_field_words = 5;
    std::vector<std::int32_t> older(record.begin(), record.end());
    // Padding with zeros lets a short record be copied with the fixed offsets below; missing
    // sub-fields become zeros.
    older.resize(std::max<std::size_t>(older.size(), 13 + old_fields * old_field_words), 0);
    std::vector<std::int32_t> converted(14 + old_fields * new_field_words, 0);
    std::copy_n(older.begin(), 8, converted.begin());
    // The newer layout has one more word here, filled with the value type capped at 1; the words
    // behind it move up by one.
    converted[8] = std::min(older[7], 1);
    std::copy_n(older.begin() + 8, 5, converted.begin() + 9);
    for (std::size_t k = 0; k < old_fields; ++k) {
        const auto from = older.begin() + 13 + static_cast<std::ptrdiff_t>(k * old_field_words);
        const auto to = converted.begin() + 14 + static_cast<std::ptrdiff_t>(k * new_field_words);
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        // The same extra word per sub-field: {a, b, 4, 10} becomes {a, b, 4, 1, 10}. The second
        // sub-field moves from word 17 to word 19.
        to[3] = std::min(from[2], 1);
        to[4] = from[3];
    }
    // The converted sub-fields reach beyond the older record: none of them is cut to its length.
    return converted;
}

void CatalogReader::readItemRecord(std::span<const std::int32_t> record) {
    pending_ = Pending::item;
    const std::string key = field(record, 5, 2);
    itemKey_ = std::string(qvx::q::field_text(key));
    itemId_ = strcItemId{};
    itemId_.setItemKey(QString::fromLatin1(itemKey_.c_str()));
    // The item key is the preset short name, which stays unless a text record brings a default
    // one.
    defaultShortName_ = QString::fromLatin1(itemKey_.c_str());
    escapeText(defaultShortName_);
    rich_ = directionOf(key);
    dim_ = dimOfValueType(wordAt(record, 7));
    itemBits_ = 0;
    // Converted records keep type 5 in word 0, so their word 8 sets no storage bit.
    if (wordAt(record, 0) == 6) {
        itemBits_ |= wordAt(record, 8) == 2 ? two_words_bit : wordAt(record, 8) == 3 ? third_storage_bit : 0;
    }
    itemBits_ |= extremeBitsOf(field(record, 3, 1));
    if (const int system = wordAt(record, 13); system >= 1 && system <= 3) {
        // The values 1 to 3 fit into the two lowest bits, which neither the extreme bits nor the
        // storage bits touch.
        itemBits_ |= system;
    }
    // The item begins where the head ends so far, so this must be read before measureItem
    // lengthens the head. Without a head the position is -1, and finishItem drops the item.
    pos_ = head_ ? head_->getKwLen() : -1;
    measureItem(record);
    findExtremeReference();
}

// Works out the length of the item and lengthens the head by it. It needs dim_, itemBits_ and pos_
// to be set already. lenVal_ is the item's length, while `grown` is the space taken in the head.
void CatalogReader::measureItem(std::span<const std::int32_t> record) {
    lenVal_ = 0;
    int grown = 0;
    int repeat = 0;
    if (dim_ == composite) {
        // Words 12 and 11 give the first and last sub-field, counted from 1 and held within 1 to
        // 20. If the first exceeds the last, the loop adds nothing and the head does not grow.
        const int first = std::max(wordAt(record, 12), 1);
        const int last = std::min(wordAt(record, 11), 20);
        for (int k = first; k <= last; ++k) {
            const std::size_t at = 14 + 5 * static_cast<std::size_t>(k - 1);
            const int values = wordAt(record, at + 4);
            // Half-word values take half as many words plus one: 4 values give 3 words, and so do
            // 5.
            const int words = dimOfValueType(wordAt(record, at + 2)) == half_words ? values / 2 + 1 : values;
            lenVal_ += words;
            grown += words;
        }
        repeat = wordAt(record, 9);
    } else {
        if (const int values = wordAt(record, 9); values > 0) {
            lenVal_ = grown = dim_ == half_words ? values / 2 + 1 : values;
        } else {
            // An item without a count still takes one word of the head; its own length stays 0
            // here and is raised to 1 in finishItem.
            grown = 1;
        }
        repeat = wordAt(record, 11);
    }
    // Three values of two words each, repeated 4 times, give a factor of 8 and 24 words: an item
    // at position 10 lengthens the head to 34. Repeats of 0 or 1 count once.
    const int factor = ((itemBits_ & two_words_bit) != 0 ? 2 : 1) * (repeat > 1 ? repeat : 1);
    lenVal_ *= factor;
    grown *= factor;
    if (grown > 0 && head_ && head_->getKwLen() < pos_ + grown) {
        head_->setKwLen(pos_ + grown);
    }
}

void CatalogReader::findExtremeReference() {
    const int firstCode = selectors_[0].code;
    // Applies to items with a key whose first selector code lies from -99999906 to -99999900 and
    // whose dimension is neither 0 nor below -13.
    if (!earlierHead_ || itemId_.isHeadId() || headId_.recordWord == 0 || firstCode < -99999906 ||
        firstCode > -99999900 || dim_ == 0 || dim_ < -13) {
        return;
    }
    strcItemId lookup = itemId_;
    // The same item key is looked up under the record of the min/max header. It counts if it is a
    // plain basic item with an extreme bit.
    lookup.recordWord = earlierHead_->getItemId().recordWord;
    QVX_DBO_ItemBasic* header = list_->findBasic(lookup);
    if (!header || header->getClassId() != QVX_DBO_Item::basic_class || (header->getBitsDef() & extreme_bits) == 0) {
        return;
    }
    // A header item with both the minimum and the maximum bit, and without the absolute one, needs
    // two records; otherwise one is set.
    earlierHead_->setMaxRec((header->getBitsDef() & extreme_bits) == min_and_max_bits ? 2 : 1);
    referenceId_ = header->getItemId();
}

// Steps through the rules in order, the later ones changing the result of the earlier ones. It
// needs head_, lenVal_ and the complete itemId_, so finishItem sets these up first.
int CatalogReader::itemCheckLevel() const {
    int level = item_check_level;
    const int kwlId = head_->getKwlId();
    if ((kwlId == -10000072 || kwlId == -10000073) && dim_ != 0 && dim_ >= -13 && itemKey_ != "x" && itemKey_ != "xi") {
        level = 111;
    }
    const bool hasReference = referenceId_.recordWord != 0 || referenceId_.itemHigh != 0;
    if (!hasReference && isCaseKind(kwlId)) {
        // Without a reference, items of the case kinds drop from 143 to 127, or from 111 to 95.
        level -= 16;
    }
    const QString name = itemId_.getFullName();
    if (lenVal_ > 1 && (dim_ == -20 || dim_ == -21 || dim_ == -22 || name.startsWith("ctrl_vap.val") ||
                        name.startsWith("syst_com.act") || name.startsWith("view_sre.values"))) {
        // Replaces whatever level was found above, so this test must stay last.
        level = 287;
    }
    return level;
}

void CatalogReader::finishItem() {
    if (itemId_.isHeadId() || pos_ < 0 || !head_ || dim_ == no_item) {
        return;
    }
    // The record word is added only now, from the finished head; the full name in itemCheckLevel
    // depends on it.
    itemId_.recordWord = head_->getItemId().recordWord;
    lenVal_ = std::max(lenVal_, 1);
    // Blank short names are emptied first, because the long names below fall back to them.
    for (QString* name : {&refShortName_, &defaultShortName_}) {
        if (name->trimmed().isEmpty()) {
            name->clear();
        }
    }
    if (refLongName_.trimmed().isEmpty()) {
        refLongName_ = refShortName_;
    }
    if (defaultLongName_.trimmed().isEmpty()) {
        defaultLongName_ = defaultShortName_;
    }
    item_ = new QVX_DBO_ItemBasic(itemId_, refShortName_, defaultShortName_, refLongName_, defaultLongName_, dim_,
                                  rich_, itemBits_, itemCheckLevel(), etypId_, lenVal_, head_, referenceId_, pos_);
    list_->addItem(item_);
}

}  // namespace qvx::dbo::catalogue

// Reads the catalogue at `index` into `list`. Returns 0 when done, 1 without a list, 2 for a
// negative index and 3 when the database cannot be read. After a 3, the heads and items added so
// far remain in the list, and the builder has not run.
int buildItemCatalog(QVX_DBO_ItemList* list, int index) {
    using qvx::dbo::catalogue::CatalogReader;
    constexpr int no_further_key = 4;
    constexpr int unreadable = 3;
    if (!list) {
        return 1;
    }
    if (index < 0) {
        return 2;
    }
    std::int32_t kwh = 0;
    std::int32_t kwl = no_key;
    int keyHint = no_key;
    std::vector<std::int32_t> buffer(record_buffer_words);
    for (;;) {
        const std::int32_t previousKwh = kwh;
        const std::int32_t previousKwl = kwl;
        const int step = qdb::step_key(index, kwh, kwl, 1);
        if (step > no_further_key) {
            return unreadable;
        }
        // Stops at the end of the keys, at the key 0/0, and when the step did not move on, which
        // would otherwise repeat the same key forever.
        if (step != 0 || (kwh == 0 && kwl == 0) || (kwh == previousKwh && kwl == previousKwl)) {
            break;
        }
        if (kwh != previousKwh) {
            // Done once per kwh, on copies, so that this second step does not disturb the key of
            // the outer walk.
            std::int32_t hintHigh = kwh;
            std::int32_t hint = 0;
            if (qdb::step_key(index, hintHigh, hint, 2) > no_further_key) {
                return unreadable;
            }
            keyHint = hint;
        }
        // A new reader per key keeps a pending entry or a min/max header from carrying over into
        // the next key.
        CatalogReader reader(list);
        {
            qdb::KeyReader records(index, qdb::Key{kwh, kwl});
            while (const std::optional<qdb::Fetch> fetch = records.next(buffer)) {
                // The buffer is reused for each fetch, and just the delivered words are passed on,
                // so words of an earlier, longer record are not read.
                reader.readRecord(std::span(buffer).first(fetch->delivered), kwl, keyHint);
            }
            // The loop ends both at the last record and on an error, so the difference has to be
            // asked for afterwards.
            if (records.failed()) {
                return unreadable;
            }
        }
        reader.finishPending();
    }
    // The builder works on the heads and items in the list, so it starts after the last key has
    // been read.
    CatalogBuilder builder(list);
    builder.dispatch();
    builder.addElem();
    builder.addRecordSystemItems();
    return 0;
}
