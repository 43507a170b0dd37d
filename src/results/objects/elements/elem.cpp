// The element reader's lookups over its table.

#include <qvx/dbo/elem.h>

#include "elements/elem_data.h"
#include "elements/transformations.h"

#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

namespace {

/// Packed text starts at four blanks; smaller numbers are plain numbers.
constexpr int packed_text_start = 0x20202020;

}  // namespace

// Answers questions about elements from the table held in d_. An element argument above zero is an
// element number, while zero or a negative value names the row with the sign removed, so -3 is row
// 3 and 0 is row 0. Columns are found by their bit, and a lookup works on what has been read so
// far: initInformation, isValid or set has to bring in the bits first. Failures come back as
// negative codes, empty texts or fixed marker values, so callers must test a result before using
// it as a row or an index.
QVX_DBO_Elem::QVX_DBO_Elem(std::unique_ptr<QVX_DBO_ElemData> data) : d_(std::move(data)) {}

QVX_DBO_Elem::~QVX_DBO_Elem() = default;

bool QVX_DBO_Elem::initInformation(int bits) {
    const unsigned wanted = static_cast<unsigned>(bits) | d_->defaultBits;
    // A negative answer is the successful one. Zero counts as not read, just like a positive code.
    if (d_->ensureRead(wanted) >= 0) {
        return false;
    }
    // A successful read may still lack some of the requested bits, so each wanted bit is checked
    // against what the table really holds.
    return (wanted & ~d_->readBits) == 0;
}

int QVX_DBO_Elem::getInr(int number, int* count) const {
    return d_->firstRowOf(number, count);
}

QString QVX_DBO_Elem::getTitle(int element, int language) {
    return d_->titleOf(d_->rowOfElement(element), language);
}

int QVX_DBO_Elem::rename(int, QString) {
    return 0;
}

int QVX_DBO_Elem::indxOfNode(int node, int row) const {
    if (row < 0) {
        return -3;
    }
    // The codes tell the causes apart: -3 for a negative row, -2 when the node column is not laid
    // out, -1 when the row has no such node. Both checks come before subspan, which needs a valid
    // start and a valid row.
    const int first = d_->columnOf(0x4, 0);
    if (first < 0) {
        return -2;
    }
    if (d_->nodesPerRow <= 0 || !d_->validRow(row)) {
        return -1;
    }
    const auto nodes = d_->row(row).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(d_->nodesPerRow));
    const auto found = std::find(nodes.begin(), nodes.end(), node);
    // The result is the place within the row: nodes 5, 8, 9 and node 8 give 1.
    return found == nodes.end() ? -1 : static_cast<int>(found - nodes.begin());
}

int QVX_DBO_Elem::indxOfNode(int node, int number, std::vector<std::pair<int, int>>* matches) const {
    int count = 0;
    const int first = getInr(number, &count);
    if (first < 0) {
        return -1;
    }
    int matched = 0;
    // Rows of one number lie next to each other, so the first row and the count cover them all.
    for (int row = first; row < first + count; ++row) {
        const int k = indxOfNode(node, row);
        if (k < 0) {
            continue;
        }
        // Without a list the first hit ends the search and the answer is the node's place in that
        // row. With a list, hits are appended behind whatever it already holds, and the answer is
        // the number of hits instead.
        if (!matches) {
            return k;
        }
        matches->emplace_back(row, k);
        ++matched;
    }
    return matched > 0 ? matched : -1;
}

int QVX_DBO_Elem::getVal(int row, int position, int type, dboReadVal* out, int language) {
    return d_->valueOf(row, position, type, out, language);
}

int QVX_DBO_Elem::getErgEnr(strcDBO_Qdb_Get& request) {
    return request.buffer ? static_cast<const std::int32_t*>(request.buffer)[0] : qvx_dbo_undefined;
}

int QVX_DBO_Elem::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    // The x value is set to this constant whether or not a row is found.
    x = -0.0001F;
    return getInr(getErgEnr(request), &count);
}

int QVX_DBO_Elem::funct(void* any) {
    return any ? 1 : 2;
}

int QVX_DBO_Elem::getNr(QString text, int mode, Qt::CaseSensitivity sensitivity) const {
    if (d_->rowCount < 0) {
        return -3;
    }
    // Titles must have been read (bit 0x4000), otherwise the answer is -2. A negative row count is
    // reported earlier as -3, and -1 means that no title fits.
    if (!(d_->readBits & 0x4000)) {
        return -2;
    }
    // getTitle is not const, so the search needs a non-const view of this reader.
    auto* self = const_cast<QVX_DBO_Elem*>(this);
    for (int row = 0; row < d_->rowCount; ++row) {
        const QString title = self->getTitle(-row, -1);
        // Below mode 1 a title only has to contain the text; from 1 on it has to equal it. The
        // first row that fits wins.
        const bool hit = mode < 1 ? title.contains(text, sensitivity) : title.compare(text, sensitivity) == 0;
        if (hit) {
            return getNr(-row);
        }
    }
    return -1;
}

int QVX_DBO_Elem::getNr(int row) const {
    if (row > 0) {
        return qvx_dbo_undefined;
    }
    const auto word = d_->wordAt(qvx::dbo::row_of_negative(row), d_->columnOf(0x1, 0));
    return word ? *word : qvx_dbo_undefined;
}

QString QVX_DBO_Elem::getNrAsString(int element) {
    // A positive element is taken as the number itself, without checking that the table has it.
    const int number = element > 0 ? element : getNr(element);
    if (number < 0) {
        return {};
    }
    // Numbers from four packed blanks upward are shown as their characters, smaller ones as
    // digits, so 17 becomes "17".
    if (number >= packed_text_start) {
        return QString::fromStdString(qvx::q::word_text(number)).trimmed();
    }
    return QString::number(number);
}

int QVX_DBO_Elem::getGroup(int element) const {
    const auto word = d_->wordAt(d_->rowOfElement(element), d_->columnOf(0x8, 0));
    return word ? *word : -1;
}

int QVX_DBO_Elem::getNodesNumber(int element) const {
    return d_->nodesPerRowOf(d_->rowOfElement(element));
}

int QVX_DBO_Elem::getNode(int element, int k) const {
    // Here k is added to the column by hand, so its range is checked first: too large a k would
    // read the next column, and a missing column plus k could land on a real one.
    if (d_->nodesPerRow <= 0 || k < 0 || k >= d_->nodesPerRow || d_->columnOf(0x4, 0) < 0) {
        return -1;
    }
    const auto word = d_->wordAt(d_->rowOfElement(element), d_->columnOf(0x4, 0) + k);
    return word ? *word : -1;
}

int QVX_DBO_Elem::getAtElem(int element, int k) const {
    const int row = d_->rowOfElement(element);
    // The row stores a start and a count into the shared list atElements: start 10 and k = 2 read
    // entry 12. The sum is made in 64 bits so that it cannot overflow before the bounds check.
    const auto first = d_->wordAt(row, d_->columnOf(0x200, 0));
    const auto count = d_->wordAt(row, d_->columnOf(0x200, 1));
    if (!first || !count || k < 0 || k >= *count) {
        return -1;
    }
    const long long at = static_cast<long long>(*first) + k;
    return at >= 0 && at < static_cast<long long>(d_->atElements.size()) ? d_->atElements[static_cast<std::size_t>(at)]
                                                                         : -1;
}

int QVX_DBO_Elem::getAnzAtElem(int element, int* out, int capacity) const {
    const int row = d_->rowOfElement(element);
    const auto count = d_->wordAt(row, d_->columnOf(0x200, 1));
    if (!count) {
        return -1;
    }
    if (out) {
        // At most capacity entries are written, yet the full count is returned: 5 entries with a
        // capacity of 3 write 3 and answer 5, which tells the caller that room was short.
        for (int k = 0; k < std::min(capacity, *count); ++k) {
            out[k] = getAtElem(element, k);
        }
    }
    return *count;
}

int QVX_DBO_Elem::initIterator(QVX_DBO_Iter* iterator, int mode) {
    return d_->initIterator(iterator, mode);
}

QVX_Trans QVX_DBO_Elem::getTran(int element) {
    return qvx::dbo::transformation_at(getTranIndex(element));
}

int QVX_DBO_Elem::getTranIndex(int element) const {
    const auto word = d_->wordAt(d_->rowOfElement(element), d_->columnOf(0x80, 0));
    return word && *word >= 0 ? *word : -1;
}

QVX_Trans QVX_DBO_Elem::getTranViaIndex(int index) {
    return qvx::dbo::transformation_at(index);
}

QVX_DBO_Qdb* QVX_DBO_Elem::getQdbPt() const { return d_->db; }
int QVX_DBO_Elem::getIsRead() const { return static_cast<int>(d_->readBits); }
int QVX_DBO_Elem::getMayRead() const { return static_cast<int>(d_->allowedBits); }
int QVX_DBO_Elem::getAlwaysToRead() const { return static_cast<int>(d_->defaultBits); }
int QVX_DBO_Elem::getEtypId() const { return d_->kwlId; }
int QVX_DBO_Elem::getCommonBit() const { return static_cast<int>(d_->commonBits); }
std::vector<strcQdbUp> QVX_DBO_Elem::getCurUp() const { return d_->watched; }
strcReadCurVal* QVX_DBO_Elem::getCurValues() const { return d_->curValues; }
void QVX_DBO_Elem::setCurValues(strcReadCurVal* values) { d_->curValues = values; }

int QVX_DBO_Elem::getStatusScan(int key) const {
    const auto found = d_->statusScan.find(key);
    // 9999 marks a key for which no status has been set.
    return found == d_->statusScan.end() ? 9999 : found->second;
}

int QVX_DBO_Elem::setStatusScan(int key, int value) {
    d_->statusScan[key] = value;
    return 0;
}

QString QVX_DBO_Elem::getName(int element, int language, const char* textCode) {
    QString name = getTitle(element, language);
    // A title always wins. Below language -1 no substitute is built, so the name may stay empty.
    if (language < -1 || !name.isEmpty()) {
        return name;
    }
    const int number = element > 0 ? element : getNr(element);
    if (number < 0) {
        return name;
    }
    // The caller's text code counts only for a language of 0 or more; otherwise the table's
    // default text is used, if it has one.
    const char* code = language >= 0 && textCode ? textCode : (d_->defaultText[0] ? d_->defaultText : nullptr);
    QString text;
    // The selector puts the language before a final 1, so language 2 gives 21. If no text is
    // found, the name is the number alone.
    if (code && qvx_lib_qconvtext(language * 10 + 1, code, &text)) {
        name = text + QLatin1Char(' ');
    }
    return name + getNrAsString(number);
}

int QVX_DBO_Elem::getPosition(int bit, int k) const {
    return d_->columnOf(static_cast<unsigned>(bit), k);
}

int QVX_DBO_Elem::isValid(int bits) {
    return d_->ensureRead(static_cast<unsigned>(bits));
}

int QVX_DBO_Elem::set(int bits) {
    // Goes straight to readTable, whereas isValid goes through ensureRead.
    return d_->readTable(static_cast<unsigned>(bits));
}

int QVX_DBO_Elem::getAnz() const {
    return d_->rowCount;
}
