#pragma once

// The table behind the structural-line reader, which the axis readers also read.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "elements/elem_data.h"

class QVX_DBO_ElemSlnData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemSlnData(QVX_DBO_Qdb* db);

    void clearTable() override;
    /// Every key of key high 31, where the lines and the reference lines are read from.
    int refreshWatched() override;
    unsigned layoutColumns(unsigned bits, int* length) override;
    int columnOf(unsigned bit, int k) const override;
    int readTable(unsigned bits) override;
    /// Type 1: the axis name as packed text.
    int valueOf(int row, int position, int type, dboReadVal* out, int language) override;

    /// The word of an own column of `row`, when its bit is read.
    std::optional<Word> ownWord(int row, unsigned bit, int k) const;
    QString axisIdOf(int row) const;

    int codeColumn = qvx_dbo_undefined;
    int referenceColumn = qvx_dbo_undefined;
    /// Reference line number to its structural lines.
    std::map<int, std::vector<int>> refLines;
    /// (row, key high of the element family) to the elements generated along the line.
    std::map<std::pair<int, int>, std::vector<int>> elemRefs;

  private:
    void readLine(Pass& pass, qvx::dbo::qdb::Key key, int row);
    void takeHead(Pass& pass, int row, std::span<const Word> record, int bytes);
    void takeReference(int row, std::span<const Word> record);
    void takeElementList(int row, std::span<const Word> record);
    void readReferenceLines(Pass& pass);
};
