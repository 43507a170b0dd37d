// The shared part of the axis tables: own columns, secondary numbers and identifiers.

#include "elements/axis_data.h"

#include <qvx/dbo/elem_axis.h>
#include <qvx/dbo/record_functions.h>
#include <qvx/q/qt_text.h>
#include <qvx/q/text.h>

#include <bit>

namespace qvx::dbo {

// Turns axis identifiers into numbers and back, and gives the axis tables their own columns behind
// those of the base table. A derived table places its columns through layOut, appendRow writes
// rows through columnOf, and the readers fetch words the same way, so a column must be laid out
// before its cells are written. An identifier is a name of up to four characters packed into one
// word, plus an optional letter: "A1.B" gives the word for "A1" and the secondary number 2,
// because 'B' is 66 and 64 is taken off.
int parse_axis_id(const QString& identifier, int* secondary) {
    if (secondary) {
        *secondary = 0;
    }
    const int point = identifier.indexOf('.');
    if (point >= 0 && point + 1 < identifier.size() && secondary) {
        *secondary = identifier[point + 1].unicode() - 64;
    }
    const QString name = (point >= 0 ? identifier.left(point) : identifier).left(4);
    if (name.isEmpty()) {
        return -3;
    }
    q::Word word = q::blank_word;
    q::pack_text(name.toStdString(), 4, std::span<q::Word>(&word, 1));
    return word;
}

QString axis_part_text(int part) {
    if (part >= q::blank_word) {
        const std::string text = q::word_text(part);
        return QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    }
    constexpr int first_letter = 64;
    // The upper bound keeps the sum within one 16-bit character; 1 gives "A", 2 gives "B", and
    // zero or a negative part gives no text.
    if (part < 1 || part > 0xFFFF - first_letter) {
        return {};
    }
    // Half of a surrogate pair is no character: as text it would come out as "?".
    const QChar letter(static_cast<char16_t>(first_letter + part));
    return letter.isSurrogate() ? QString() : QString(letter);
}

}  // namespace qvx::dbo

QVX_DBO_ElemAxisTableData::QVX_DBO_ElemAxisTableData(QVX_DBO_Qdb* db, int kwlId, unsigned secondaryBit,
                                                     std::vector<Column> columns)
    : QVX_DBO_ElemData(db, kwlId), secondaryBit_(secondaryBit), own_(std::move(columns)) {}

void QVX_DBO_ElemAxisTableData::clearTable() {
    QVX_DBO_ElemData::clearTable();
    // Forgotten positions let layOut place the columns afresh; with old entries left it would
    // return early and keep the offsets of the former layout.
    positions_.clear();
}

void QVX_DBO_ElemAxisTableData::layOut(unsigned bit, int* length) {
    if (positions_.contains(bit)) {
        return;
    }
    for (const Column& column : own_) {
        if (column.bit == bit) {
            // The column starts where the row ends so far: with a length of 5 and a width of 3 it
            // takes words 5 to 7, and the length becomes 8.
            positions_[bit] = *length;
            *length += column.width;
        }
    }
}

int QVX_DBO_ElemAxisTableData::columnOf(unsigned bit, int k) const {
    for (const Column& column : own_) {
        if (column.bit != bit) {
            continue;
        }
        const auto found = positions_.find(bit);
        if (found == positions_.end()) {
            // An own column that is not laid out ends here, so the base is not asked about a bit
            // that belongs to this table.
            return qvx_dbo_undefined;
        }
        // A k outside the width falls back to the first word: for position 5 and width 3, k = 2
        // gives 7 and k = 3 gives 5.
        return found->second + (k > 0 && k < column.width ? k : 0);
    }
    return QVX_DBO_ElemData::columnOf(bit, k);
}

int QVX_DBO_ElemAxisTableData::secondaryOf(int r) const {
    return secondaryWord(r).value_or(0);
}

std::optional<float> QVX_DBO_ElemAxisTableData::ownReal(int r, unsigned bit, int k) const {
    const auto word = ownWord(r, bit, k);
    if (!word) {
        return std::nullopt;
    }
    return std::bit_cast<float>(*word);
}

QString QVX_DBO_ElemAxisTableData::identifierOf(int r) const {
    const auto number = wordAt(r, QVX_DBO_ElemData::columnOf(0x1, 0));
    if (!number) {
        return {};
    }
    return qvx_dbo_getAxisString(*number, secondaryOf(r));
}

void QVX_DBO_ElemAxisTableData::appendRow(int number, std::initializer_list<Cell> cells) {
    // New words start at 0, so a cell that is not passed, or whose column is not laid out, reads
    // as 0 or is dropped without an error.
    words.resize(words.size() + static_cast<std::size_t>(rowLength), 0);
    ++rowCount;
    const std::span<Word> target = row(rowCount - 1);
    target[static_cast<std::size_t>(QVX_DBO_ElemData::columnOf(0x1, 0))] = number;
    for (const Cell& cell : cells) {
        if (const int column = columnOf(cell.bit, cell.k); column >= 0) {
            target[static_cast<std::size_t>(column)] = cell.word;
        }
    }
}

int QVX_DBO_ElemAxisTableData::packText(const QString& text, int position, dboReadVal* out) {
    if (text.isEmpty()) {
        out->i = 0;
        return 256;
    }
    // Text words are counted from 1 and positions step by 1024: position 0 asks for word 1,
    // position 2048 for word 3.
    qvx_lib_qs2ps(text, reinterpret_cast<int*>(out), position / 1024 + 1);
    return 2;
}

int QVX_DBO_ElemAxisTableData::valueOf(int r, int position, int type, dboReadVal* out, int language) {
    if (!out || (type != QVX_DBO_ElemAxisTable::letter_type && type != QVX_DBO_ElemAxisTable::identifier_type)) {
        return QVX_DBO_ElemData::valueOf(r, position, type, out, language);
    }
    if (type == QVX_DBO_ElemAxisTable::identifier_type) {
        return packText(identifierOf(r), position, out);
    }
    // The base fetches the plain number first; it is replaced by its letter only when the answer
    // is 2, and other answers pass through unchanged.
    const int answer = QVX_DBO_ElemData::valueOf(r, position, type, out, language);
    if (answer == 2) {
        // Three blanks, then the letter, where it is one character of one byte.
        const QString letter = qvx::dbo::axis_part_text(out->i);
        Word word = 0;
        if (letter.size() == 1 && letter[0].unicode() < 0x80) {
            qvx::q::pack_text("   " + letter.toStdString(), 4, std::span<Word>(&word, 1));
        }
        out->i = word;
    }
    return answer;
}

// The shared reader face.

namespace {

const QVX_DBO_ElemAxisTableData& table_of(const QVX_DBO_ElemData* data) {
    // The cast is unchecked, so a reader of this family must be constructed with data derived from
    // QVX_DBO_ElemAxisTableData.
    return *static_cast<const QVX_DBO_ElemAxisTableData*>(data);
}

}  // namespace

int QVX_DBO_ElemAxisTable::getIds(int element) const {
    const auto& table = table_of(data());
    if (element > 0) {
        return qvx_dbo_undefined;
    }
    return table.secondaryWord(qvx::dbo::row_of_negative(element)).value_or(qvx_dbo_undefined);
}

QString QVX_DBO_ElemAxisTable::identifierOf(int r) const {
    return table_of(data()).identifierOf(r);
}

int QVX_DBO_ElemAxisTable::parseIdentifier(const QString& identifier, int* secondary) {
    return qvx::dbo::parse_axis_id(identifier, secondary);
}
