#pragma once

// What the tables of the axis readers share: own columns by bit, the secondary number of a row, the
// identifier texts and the values made of them.

#include <qvx/dbo/elem_axis.h>

#include <QString>
#include <map>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "elements/elem_data.h"

namespace qvx::dbo {

/// The axis number an identifier names ("A1", "A1.B"), with `secondary` (may be null) its secondary number:
/// -3 for an empty text or name.
int parse_axis_id(const QString& identifier, int* secondary);

}  // namespace qvx::dbo

class QVX_DBO_ElemAxisTableData : public QVX_DBO_ElemData {
  public:
    /// An own column: its bit and width; the first of `secondaryBit`'s words is the secondary number.
    struct Column {
        unsigned bit;
        int width;
    };
    QVX_DBO_ElemAxisTableData(QVX_DBO_Qdb* db, int kwlId, unsigned secondaryBit, std::vector<Column> columns);

    void clearTable() override;
    int columnOf(unsigned bit, int k) const override;
    /// Types 1 (the letter of the secondary number) and 2 (the identifier); the rest as the base.
    int valueOf(int row, int position, int type, dboReadVal* out, int language) override;

    /// Lays out the own column of `bit` when it is not yet.
    void layOut(unsigned bit, int* length);
    /// The secondary number of a row: 0 (none when the row or the column is missing).
    int secondaryOf(int row) const;
    std::optional<Word> secondaryWord(int row) const { return ownWord(row, secondaryBit_, 0); }
    QString identifierOf(int row) const;
    /// The word of an own column; none when the row or the column is missing.
    std::optional<Word> ownWord(int row, unsigned bit, int k) const { return wordAt(row, columnOf(bit, k)); }
    std::optional<float> ownReal(int row, unsigned bit, int k) const;
    /// Appends a row of these words, each at its column when laid out: (bit, k, word).
    struct Cell {
        unsigned bit;
        int k;
        Word word;
    };
    void appendRow(int number, std::initializer_list<Cell> cells);
    /// Writes packed text of `position`'s words into `out`: 2, or 256 with 0 for an empty text.
    static int packText(const QString& text, int position, dboReadVal* out);

    /// Makes the table anew from the tables of other readers: lays out `bits`, lets `build` append the rows
    /// (it answers 0, or a failure code that leaves the table empty; running out of memory is 2), indexes
    /// them and notes the watched keys. Answers -(rows) or the failure code.
    template <class Build>
    int rebuild(unsigned bits, Build&& build) {
        resetTable();
        int length = 0;
        const unsigned toRead = layoutColumns(bits, &length);
        rowLength = length;
        int answer = 0;
        try {
            answer = build();
        } catch (const std::bad_alloc&) {
            answer = 2;
        }
        if (answer != 0) {
            resetTable();
            return answer;
        }
        buildIndex();
        refreshWatched();
        readBits |= toRead;
        return -rowCount;
    }

  protected:
    unsigned secondaryBit_;

  private:
    std::vector<Column> own_;
    std::map<unsigned, int> positions_;
};
