#pragma once

// The node table behind `QVX_DBO_ElemNode`, for the readers that mark supports while they read.

#include "elements/elem_data.h"

#include <qvx/dbo/elem_node.h>
#include <qvx/results/record_layouts.h>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QVX_DBO_ElemMain;

class QVX_DBO_ElemNodeData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemNodeData(QVX_DBO_Qdb* db);

    void clearTable() override;
    unsigned layoutColumns(unsigned bits, int* length) override;
    int columnOf(unsigned bit, int k) const override;
    int readTable(unsigned bits) override;
    /// The rows stay in internal order: node numbers up to a million are found by a table, larger ones in a
    /// sorted list.
    int buildIndex() override;
    int firstRowOf(int number, int* count) const override;

    /// The support column of `row`, when it is read.
    std::optional<int> support(int row) const;

    std::map<unsigned, int> own;  ///< positions of the own columns
    std::vector<QVX_Point3d> coordinates;
    std::vector<std::array<int, 3>> scratch;
    std::map<strc_Kn2el_Key, int> kn2el;
    std::vector<std::pair<int, int>> beyondIndex;  ///< (number, row) of numbers beyond the table, sorted
    int numFree = qvx_dbo_undefined;
    int numUndef = qvx_dbo_undefined;

  private:
    int readNodes(Pass& pass, QVX_DBO_ElemMain& main);
    int rowCountNow() const;
    void growTo(Pass& pass, int rows);
    /// The columns a pass fills, found once before its records: -1 for a bit the pass does not read.
    struct Columns {
        int number = -1;
        int row = -1;
        int unset = -1;
        int zero = -1;
        int constant = -1;
        int flags = -1;
        int support = -1;
        bool coordinates = false;
    };
    Columns columnsOf(const Pass& pass) const;
    /// Fills the row of `node`; `active` are the degrees of freedom of the model's nodes.
    void fillNode(const Columns& columns, const qvx::results::records::NodeRecord& node, int active);
    /// Reads the node records into their rows in one walk, and answers how many there are and whether any was
    /// placed.
    std::pair<long long, bool> placeNodes(Pass& pass, const Columns& columns, int active);
    int freeSeen = 0;  ///< the free degrees of freedom of the nodes read
};
