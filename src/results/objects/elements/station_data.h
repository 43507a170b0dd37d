#pragma once

// The table of stations along line elements (the result stations of beams, the section positions of beam
// sections): one row per station, in beam order, filled only by the read of the table of the elements
// themselves, with the search of a station by its position along the element.

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "elements/elem_data.h"

class QVX_DBO_ElemStationData : public QVX_DBO_ElemData {
  public:
    /// An own column of the family: its bit and its width in words.
    struct Column {
        unsigned bit;
        int width;
        /// Whether a word index past the column answers its second word (else its first).
        bool pastIsSecond = false;
    };
    static constexpr unsigned position_bit = 0x100000;
    /// Positions closer than this along a beam are one station.
    static constexpr float tolerance = 0.0001F;

    /// `countBit`: the element table's bit of the station counts, which a read of stations asks for.
    QVX_DBO_ElemStationData(QVX_DBO_Qdb* db, int kwlId, int ownerKwlId, unsigned countBit, std::vector<Column> own);

    void clearTable() override;
    unsigned layoutColumns(unsigned bits, int* length) override;
    int columnOf(unsigned bit, int k) const override;
    /// Asks the element table to read, which fills this one.
    int readTable(unsigned bits) override;

    /// The row of the station of element `number` at `x`, with `count` the rows there: -2 no such element, -1
    /// none at or before x (count 0), -(r + 10) for the last station r before x (count 1).
    int stationAt(int number, float x, int* count) const;
    /// The row of station `index` of element `number`, `count` the directly following rows of that index:
    /// -2 no such element, -1 no such station.
    int stationByIndex(int number, int index, int* count) const;
    /// The position of a row; -99999 when the row or the column is missing.
    float positionOf(int row) const;
    /// The section number at `x` along element `number` (a number 0 or below is the row): a station's own,
    /// -s1 - 10000 × s2 between stations of sections s1 and s2, the last station's own past the element's
    /// last station; 0 without a section column.
    int sectionAt(int number, float x) const;
    /// The row an element argument and position stand for; negative when none.
    int rowAt(int number, float x) const;
    /// The local system of the station; the identity when it has none.
    QVX_Trans transformationAt(int number, float x) const;

    /// Points every row of `elements` at its first station row and count (the two words of `bit`), once both
    /// tables are in number order.
    void linkFirstRows(QVX_DBO_ElemData& elements, unsigned bit) const;

    /// The bits last asked of this table.
    unsigned wanted = 0;

  private:
    /// The rows of element `number`: first row and count, or a negative answer.
    std::pair<int, int> rowsOf(int number) const;
    std::vector<Column> own_;
    std::map<unsigned, int> positions_;
    int ownerKwlId_;
    unsigned countBit_;
};

namespace qvx::dbo {

/// The station at `x` among the rows `first` to `first + rows - 1` of one element, whose positions
/// `positionOf` gives (within the station tolerance): its row, with `count` the rows there; -1 none at or
/// before x, -(r + 10) for the last station r before x (count 1).
int station_search(int first, int rows, const std::function<float(int)>& positionOf, float x, int* count);

}  // namespace qvx::dbo
