#pragma once

// What the tests of the mesh readers share: a handle on a fixture file, the system record that sets the
// kind of system and the node count, and the values of a reader's columns.

#include "dbo_test_support.h"

#include <qvx/dbo/elem.h>
#include <qvx/dbo/qdb.h>
#include <qvx/results/record_layouts.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace qvx::dbo::test {

namespace records = results::records;

/// A system record of kind `code` (for example 0 spatial, 10 a plane frame) with `nodes` nodes.
inline records::SystemMainRecord system_of(int code, int nodes = 0, int groupWord = 0) {
    records::SystemMainRecord system{};
    system.code = code;
    system.node_count = nodes;
    system.highest_node = nodes;
    system.group_divisor = groupWord;
    return system;
}

/// Every value of the laid-out columns of `bits`, k from 0 to 8, as class and words, for every row.
inline std::vector<std::tuple<int, int, int, std::int64_t>> values_of(QVX_DBO_Elem& reader, const std::vector<int>& bits) {
    std::vector<std::tuple<int, int, int, std::int64_t>> values;
    for (int row = 0; row < reader.getAnz(); ++row) {
        for (const int bit : bits) {
            for (int k = 0; k <= 8; ++k) {
                const int position = reader.getPosition(bit, k);
                if (position < 0) {
                    continue;
                }
                dboReadVal value{};
                const int kind = reader.getVal(row, position, 0, &value, 1);
                values.emplace_back(row, bit, kind, static_cast<std::int64_t>(value.i));
            }
        }
    }
    return values;
}

class MeshTest : public DboTest {
  protected:
    QVX_DBO_Qdb& handle(const QdbFixture& fixture) {
        db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        return *db;
    }

    /// Reads `bits` of the family `kwlId` one at a time on one handle and all at once on another, and
    /// expects equal columns and equal bits read.
    void expectBitsOneAtATimeGiveAllAtOnce(const QdbFixture& fixture, int kwlId, const std::vector<int>& bits) {
        SCOPED_TRACE(kwlId);
        const int stepwiseFile = open(fixture);
        const int wholeFile = open(fixture);
        {
            QVX_DBO_Qdb stepwise(QString(), stepwiseFile);
            QVX_DBO_Qdb whole(QString(), wholeFile);
            QVX_DBO_Elem& one = *stepwise.getElem(kwlId);
            QVX_DBO_Elem& all = *whole.getElem(kwlId);
            int every = 0;
            for (const int bit : bits) {
                EXPECT_TRUE(one.initInformation(bit)) << bit;
                every |= bit;
            }
            const auto stepped = values_of(one, bits);
            EXPECT_GT(stepped.size(), bits.size()) << "rows with values to compare";
            ASSERT_TRUE(all.initInformation(every));
            EXPECT_EQ(stepped, values_of(all, bits));
            EXPECT_EQ(one.getIsRead(), all.getIsRead());
        }
        q::databases().close(stepwiseFile);
        q::databases().close(wholeFile);
    }

    std::unique_ptr<QVX_DBO_Qdb> db;
};

}  // namespace qvx::dbo::test
