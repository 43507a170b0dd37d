// The axes of key high 3: one row for each main axis record and each secondary axis record.

#include <qvx/dbo/elem_axis.h>
#include <qvx/geo/storage/record_layouts.h>
#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <QStringList>
#include <array>
#include <climits>

#include "elements/axis_data.h"
#include "elements/per_number.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace geo_records = qvx::geo::records;
using Word = qdb::Word;

// Fills a table from the axis records and finds its rows by number and secondary number. A read
// runs from readTable through readAxes, which walks the keys, to takeRecord, which either appends
// a row or fills columns of a row already there. Lookups go through rowOf, which expects the main
// axis to be the first row of its number with the secondary axes behind it. The structural lines
// of an axis are not stored here: readTable has their own table read as well, and getRefSln asks
// that table.
constexpr std::int32_t axis_high = geo_records::axis_key_high;
constexpr std::size_t axis_buffer_words = 128 / sizeof(Word);
constexpr int title_offset = 24;
// Must match the id under which the table of lines on axes is created, because getRefSln casts the
// reader found under it to that type.
constexpr int axis_lines_kwl = -10000027;

}  // namespace

class QVX_DBO_ElemAxisData : public QVX_DBO_ElemAxisTableData {
  public:
    explicit QVX_DBO_ElemAxisData(QVX_DBO_Qdb* db)
        : QVX_DBO_ElemAxisTableData(db, -10000007, QVX_DBO_ElemAxis::secondary_bit,
                                    {{QVX_DBO_ElemAxis::secondary_bit, 1}, {QVX_DBO_ElemAxis::type_bit, 1}}) {
        // Among the allowed bits are 0x4000, 0x8000 and 0x10000, which takeRecord fills from a
        // record or its key.
        allowedBits = 0xF1C001;
        defaultBits = 0x800001;
        titleLength = 17;
        resetTable();
    }

    int refreshWatched() override { return watchKeyRange(axis_high, 0, INT_MAX, 0); }

    unsigned layoutColumns(unsigned bits, int* length) override {
        // The base places its columns first and decides which bits are granted; the own columns
        // follow behind them.
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        if (result & QVX_DBO_ElemAxis::secondary_bit) {
            layOut(QVX_DBO_ElemAxis::secondary_bit, length);
        }
        if (result & QVX_DBO_ElemAxis::type_bit) {
            layOut(QVX_DBO_ElemAxis::type_bit, length);
        }
        return result;
    }

    int readTable(unsigned bits) override {
        // These two bits change which rows exist, not just what they hold: one adds the secondary
        // axes, the other lets the walk begin at lower keys. Filling columns of existing rows
        // would not be enough, so the table is read in full.
        const bool forceFull = bits & (QVX_DBO_ElemAxis::secondary_bit | QVX_DBO_ElemAxis::numbers_bit);
        if (forceFull) {
            // A full read reads again what was read before, so no column is lost.
            bits |= readBits;
        }
        const int answer = readWith(
            bits, [this](Pass& pass) { return readAxes(pass); }, forceFull);
        // Only a successful, negative answer brings in the lines. Their own answer is dropped, so
        // the axes stay read even if the lines cannot be; the bits already read there are asked
        // for again to keep them.
        if (answer < 0 && (bits & QVX_DBO_ElemAxis::lines_bit)) {
            if (QVX_DBO_Elem* lines = db->getElem(axis_lines_kwl)) {
                lines->isValid(lines->getIsRead() | 0x200001);
            }
        }
        return answer;
    }

    QString titleOf(int r, int language) const override;

    /// The row of (number, secondary): -3 no such axis, -2 no such secondary axis.
    int rowOf(int number, int secondary) const;

  private:
    int readAxes(Pass& pass);
    void takeRecord(Pass& pass, int number, std::span<const Word> record, int bytes);
};

int QVX_DBO_ElemAxisData::readAxes(Pass& pass) {
    // Without numbers_bit the walk starts just below the blank word, which passes over axes with
    // small plain numbers and leaves those with packed names. With the bit it starts at 0.
    const int after = (pass.bits & QVX_DBO_ElemAxis::numbers_bit) ? 0 : qvx::q::blank_word - 1;
    // One buffer serves all records, so takeRecord has to copy what it keeps before the next
    // fetch.
    std::array<Word, axis_buffer_words> buffer{};
    pass.eachKeyLow(axis_high, after, [&](std::int32_t low) {
        pass.eachRecord({axis_high, low}, buffer, [&](const qdb::Fetch& fetch) {
            takeRecord(pass, low, buffer, fetch.bytes());
            return true;
        });
        return true;
    });
    return 0;
}

void QVX_DBO_ElemAxisData::takeRecord(Pass& pass, int number, std::span<const Word> record, int bytes) {
    const bool main = record[0] == geo_records::line_record::head;
    const int secondaryColumn = columnOf(QVX_DBO_ElemAxis::secondary_bit, 0);
    // A secondary axis counts only if its column is laid out; without it the row could not be told
    // from the main axis. Records with other heads are skipped.
    if (!main && !(record[0] == geo_records::line_record::secondary_axis && secondaryColumn >= 0)) {
        return;
    }
    // The second word depends on the kind of record: a secondary number here, but the type in a
    // main record.
    const int secondary = main ? 0 : record[1];
    int r = -1;
    // A full pass adds a row for the record. Any other pass fills new columns into the row found
    // by rowOf and skips a record that has none.
    if (pass.full) {
        const std::span<Word> target = pass.appendRow();
        target[static_cast<std::size_t>(QVX_DBO_ElemData::columnOf(0x1, 0))] = number;
        if (secondaryColumn >= 0) {
            target[static_cast<std::size_t>(secondaryColumn)] = secondary;
        }
        r = rowCount - 1;
    } else if (r = rowOf(number, secondary); r < 0) {
        return;
    }
    const qdb::Key key{axis_high, number};
    const auto put = [&](unsigned bit, Word word) { row(r)[static_cast<std::size_t>(columnOf(bit, 0))] = word; };
    if (pass.bits & 0x10000) {
        put(0x10000, pass.updateNumber(key));
    }
    if (pass.bits & 0x8000) {
        put(0x8000, 0);
    }
    // Type and title come from the main record only; titleOf makes up the title of a secondary
    // axis from its letter.
    if (main && (pass.bits & QVX_DBO_ElemAxis::type_bit)) {
        put(QVX_DBO_ElemAxis::type_bit, record[1]);
    }
    if (main && (pass.bits & 0x4000)) {
        qvx::dbo::copy_title(*this, r, record, title_offset, bytes);
    }
}

int QVX_DBO_ElemAxisData::rowOf(int number, int secondary) const {
    // Without the secondary column no secondary axis can be found, so the answer is -2 even for an
    // unknown number.
    if (secondary > 0 && columnOf(QVX_DBO_ElemAxis::secondary_bit, 0) < 0) {
        return -2;
    }
    int count = 0;
    const int first = firstRowOf(number, &count);
    if (first < 0) {
        return -3;
    }
    if (secondary <= 0) {
        return first;
    }
    // The search starts behind the main axis. If rows 4 to 6 hold secondary numbers 0, 1 and 2,
    // asking for 2 gives row 6 and asking for 3 gives -2.
    for (int r = first + 1; r < first + count; ++r) {
        if (secondaryOf(r) == secondary) {
            return r;
        }
    }
    return -2;
}

QString QVX_DBO_ElemAxisData::titleOf(int r, int language) const {
    if (!validRow(r) || !(readBits & 0x4000)) {
        return {};
    }
    const auto secondary = secondaryWord(r);
    // A main axis, or a table without secondary numbers, uses the stored title.
    if (!secondary || *secondary <= 0) {
        return QVX_DBO_ElemData::titleOf(r, language);
    }
    if (language < -1) {
        return {};
    }
    QStringList parts;
    QString name;
    // A language below 10 is turned into a selector ending in 3, so 1 becomes 13; a value of 10 or
    // more is taken as a finished selector.
    const int selector = language >= 10 ? language : language * 10 + 3;
    if (language >= 0 && qvx_lib_qconvtext(selector, "8XS", &name)) {
        parts << name;
    }
    if (const QString letter = qvx::dbo::axis_part_text(*secondary); !letter.isEmpty()) {
        parts << letter;
    }
    // Secondary number 2 yields the converted word and "B"; with language -1 it yields "B" alone.
    return parts.join(' ');
}

// The reader.

namespace {

const QVX_DBO_ElemAxisData& axes_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemAxisData*>(data);
}

}  // namespace

QVX_DBO_ElemAxis::QVX_DBO_ElemAxis(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemAxisTable(std::make_unique<QVX_DBO_ElemAxisData>(db)) {}

int QVX_DBO_ElemAxis::getErgEnr(strcDBO_Qdb_Get& request) {
    // The number comes from the request's kwl field, not from the first word of its buffer as in
    // the base reader.
    return request.kwl;
}

int QVX_DBO_ElemAxis::getInr(int number, int secondary) const {
    return axes_of(data()).rowOf(number, secondary);
}

int QVX_DBO_ElemAxis::getInr(const QString& identifier) const {
    return byIdentifier(identifier, [this](int number, int secondary) { return getInr(number, secondary); });
}

QString QVX_DBO_ElemAxis::getAxisId(int element, int secondary) const {
    // A failed lookup hands its negative code on as a row. No such row exists, so the identifier
    // comes out empty.
    return identifierOf(element > 0 ? getInr(element, secondary) : qvx::dbo::row_of_negative(element));
}

QString QVX_DBO_ElemAxis::getTitle(int element, int secondary, int language) {
    const int r = element > 0 ? getInr(element, secondary) : qvx::dbo::row_of_negative(element);
    return axes_of(data()).titleOf(r, language);
}

int QVX_DBO_ElemAxis::getType(int element) const {
    const auto& axes = axes_of(data());
    // A number leads to the first row, the main axis, which carries the type. An unknown number
    // gives -3, while a type that was not read gives 0.
    const int r = element > 0 ? axes.firstRowOf(element, nullptr) : qvx::dbo::row_of_negative(element);
    if (element > 0 && r < 0) {
        return -3;
    }
    if (!(axes.readBits & type_bit)) {
        return 0;
    }
    return axes.ownWord(r, type_bit, 0).value_or(0);
}

int QVX_DBO_ElemAxis::getRefSln(int element, int secondary, std::list<int>* lines) const {
    if (lines) {
        // Cleared before any check, so the caller's list holds no old lines after a failure.
        lines->clear();
    }
    const auto& axes = axes_of(data());
    const int r = element > 0 ? getInr(element, secondary) : qvx::dbo::row_of_negative(element);
    if (!axes.validRow(r)) {
        return -1;
    }
    if (!(axes.readBits & lines_bit)) {
        return -2;
    }
    auto* onAxis = axes.db ? static_cast<QVX_DBO_ElemAxisSln*>(axes.db->getElem(axis_lines_kwl)) : nullptr;
    if (!onAxis) {
        return -3;
    }
    int count = 0;
    // The other table has its own row order, so the row is translated into number and secondary
    // number first. An inexact hit there is negative too and ends as -4.
    const int first = onAxis->getInr(getNr(-r), axes.secondaryOf(r), &count);
    if (first < 0) {
        return -4;
    }
    // Rows are passed as negated elements: first 4 and count 3 ask for -4, -5 and -6. Without a
    // list only the count is returned.
    for (int i = first; lines && i < first + count; ++i) {
        lines->push_back(onAxis->getSln(-i, 0));
    }
    return count;
}
