// Stations along line elements: their columns, the read through the element table and the station search.

#include "elements/station_data.h"

#include <cmath>

#include "elements/transformations.h"

namespace {

// Stores stations as rows grouped by element and finds them again by position or by index. The
// table never reads for itself: a read request goes to the owning element table, whose pass fills
// both. Columns of the family are laid out behind those of the base table, and their places are
// remembered per bit, so layout has to come before any column lookup. Searches first narrow the
// table to the rows of one element, then scan these, and the section and transformation queries
// build on the row found.
constexpr int not_laid_out = -99999;
constexpr unsigned index_bit = 0x2;
constexpr unsigned section_bit = 0x40;
/// A section number between two stations packs the second times this.
constexpr int section_pair_factor = 10000;

}  // namespace

QVX_DBO_ElemStationData::QVX_DBO_ElemStationData(QVX_DBO_Qdb* database, int id, int ownerKwlId, unsigned countBit,
                                                 std::vector<Column> own)
    : QVX_DBO_ElemData(database, id), own_(std::move(own)), ownerKwlId_(ownerKwlId), countBit_(countBit) {}

// The remembered places go together with the rows, since the next layout keeps any place it still
// finds.
void QVX_DBO_ElemStationData::clearTable() {
    QVX_DBO_ElemData::clearTable();
    positions_.clear();
}

// The base lays out its columns first and advances the length; own columns follow in declaration
// order. With a length of 4 and own widths 1 and 3, they start at 4 and 5 and the length ends at
// 8. A column that already has a place keeps it and adds nothing to the length.
unsigned QVX_DBO_ElemStationData::layoutColumns(unsigned bits, int* length) {
    const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
    for (const Column& column : own_) {
        if ((result & column.bit) && !positions_.contains(column.bit)) {
            positions_[column.bit] = *length;
            *length += column.width;
        }
    }
    return result;
}

int QVX_DBO_ElemStationData::columnOf(unsigned bit, int k) const {
    const auto column = std::ranges::find(own_, bit, &Column::bit);
    if (column == own_.end()) {
        return QVX_DBO_ElemData::columnOf(bit, k);
    }
    const auto found = positions_.find(bit);
    if (found == positions_.end()) {
        return not_laid_out;
    }
    // For a three-word column at 10, k = 2 gives 12. An index outside the width, such as 3, falls
    // back to 10, or to 11 with `pastIsSecond`.
    if (k > 0 && k < column->width) {
        return found->second + k;
    }
    return found->second + (column->pastIsSecond && k != 0 ? 1 : 0);
}

int QVX_DBO_ElemStationData::readTable(unsigned bits) {
    // Without a handle, or while the in-use bit is set, no read is started and the answer is 1.
    if (!db || (static_cast<unsigned>(db->getInUse()) & inUseBit)) {
        return 1;
    }
    QVX_DBO_Elem* owner = db->getElem(ownerKwlId_);
    if (!owner) {
        return 1;
    }
    wanted = bits;
    // Asking for stations reads the elements in full: that pass fills both tables.
    const unsigned countBit = countBit_;
    const unsigned ownerRead = static_cast<unsigned>(owner->getIsRead());
    unsigned ask = countBit;
    // Columns the owner has already read are asked for again, or the full pass would lose them.
    // Clearing its read bits makes it treat the table as unread.
    if (ownerRead & countBit) {
        ask |= ownerRead;
        owner->data()->readBits = 0;
    }
    if (const int failed = owner->isValid(static_cast<int>(ask)); failed >= 0) {
        return failed;
    }
    refreshWatched();
    // Success is zero or negative, the negated number of station rows; a failure of the owner is
    // passed on unchanged.
    return -rowCount;
}

std::pair<int, int> QVX_DBO_ElemStationData::rowsOf(int number) const {
    int count = 0;
    const int first = firstRowOf(number, &count);
    if (first < 0) {
        return {-2, 0};
    }
    return {first, count};
}

float QVX_DBO_ElemStationData::positionOf(int r) const {
    const auto word = wordAt(r, columnOf(position_bit, 0));
    return word ? std::bit_cast<float>(*word) : -99999.0F;
}

int QVX_DBO_ElemStationData::stationAt(int number, float x, int* count) const {
    if (count) {
        *count = 0;
    }
    const auto [first, rows] = rowsOf(number);
    if (first < 0) {
        return first;
    }
    return qvx::dbo::station_search(first, rows, [this](int r) { return positionOf(r); }, x, count);
}

namespace qvx::dbo {

int station_search(int first, int rows, const std::function<float(int)>& positionOf, float x, int* count) {
    if (count) {
        *count = 0;
    }
    if (rows == 0) {
        return -1;
    }
    // With stations at 0, 1, 1 and 2 in rows 5 to 8, x = 1 answers row 6 with count 2, and x = 1.5
    // answers -17, which stands for row 7. The offset of 10 keeps row 0 (-10) apart from the plain
    // -1.
    constexpr float tolerance = QVX_DBO_ElemStationData::tolerance;
    int before = -1;
    for (int r = first; r < first + rows; ++r) {
        const float at = positionOf(r);
        if (std::abs(at - x) <= tolerance) {
            if (count) {
                int same = 1;
                while (r + same < first + rows && std::abs(positionOf(r + same) - at) <= tolerance) {
                    ++same;
                }
                *count = same;
            }
            return r;
        }
        if (at <= x) {
            before = r;
        }
    }
    if (before < 0) {
        return -1;
    }
    if (count) {
        *count = 1;
    }
    return -(before + 10);
}

}  // namespace qvx::dbo

int QVX_DBO_ElemStationData::stationByIndex(int number, int index, int* count) const {
    if (count) {
        *count = 0;
    }
    const auto [first, rows] = rowsOf(number);
    if (first < 0) {
        return -2;
    }
    const int column = columnOf(index_bit, 0);
    for (int r = first; r < first + rows; ++r) {
        // A missing word is an empty optional and equals no index, so without the index column the
        // answer is -1.
        if (wordAt(r, column) != index) {
            continue;
        }
        if (count) {
            int same = 1;
            while (r + same < first + rows && wordAt(r + same, column) == index) {
                ++same;
            }
            *count = same;
        }
        return r;
    }
    return -1;
}

int QVX_DBO_ElemStationData::rowAt(int number, float x) const {
    return number > 0 ? stationAt(number, x, nullptr) : qvx::dbo::row_of_negative(number);
}

int QVX_DBO_ElemStationData::sectionAt(int number, float x) const {
    const int column = columnOf(section_bit, 0);
    if (column < 0) {
        return 0;
    }
    const int found = rowAt(number, x);
    const auto section = [&](int r) { return wordAt(r, column).value_or(0); };
    if (found >= 0) {
        return validRow(found) ? section(found) : 0;
    }
    // Undoes the encoding of the search: -17 becomes row 7. Answers from -1 to -9 name no row and
    // give section 0.
    const int r = -found - 10;
    if (found > -10 || r >= rowCount) {
        return 0;
    }
    const int numberColumn = QVX_DBO_ElemData::columnOf(0x1, 0);
    // Past a beam's last station the next row belongs to the next beam: the last station's own section.
    if (r == rowCount - 1 || wordAt(r + 1, numberColumn) != wordAt(r, numberColumn)) {
        return section(r);
    }
    const int s1 = section(r);
    const int s2 = section(r + 1);
    // Sections 3 and 5 give -3 - 50000 = -50003.
    return s1 == s2 ? s1 : -s1 - section_pair_factor * s2;
}

QVX_Trans QVX_DBO_ElemStationData::transformationAt(int number, float x) const {
    const auto word = wordAt(rowAt(number, x), columnOf(0x80, 0));
    // A missing or negative word becomes -1, which lies outside the transformation table and so
    // yields the identity.
    return qvx::dbo::transformation_at(word && *word >= 0 ? *word : -1);
}

void QVX_DBO_ElemStationData::linkFirstRows(QVX_DBO_ElemData& elements, unsigned bit) const {
    if (!(elements.readBits & bit)) {
        return;
    }
    const int numberColumn = elements.columnOf(0x1, 0);
    for (int r = 0; r < elements.rowCount; ++r) {
        const auto target = elements.row(r);
        int count = 0;
        const int first = firstRowOf(target[static_cast<std::size_t>(numberColumn)], &count);
        target[static_cast<std::size_t>(elements.columnOf(bit, 0))] = count;
        // An element without stations gets first row 0, which is also a real row, so the count has
        // to be looked at first.
        target[static_cast<std::size_t>(elements.columnOf(bit, 1))] = first >= 0 ? first : 0;
    }
}
