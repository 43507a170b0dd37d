#pragma once

// What the tests of the mesh readers share: a handle on a fixture file and the system record that sets the
// kind of system and the node count.

#include "dbo_test_support.h"

#include <qvx/dbo/qdb.h>
#include <qvx/results/record_layouts.h>

#include <memory>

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

class MeshTest : public DboTest {
  protected:
    QVX_DBO_Qdb& handle(const QdbFixture& fixture) {
        db = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
        return *db;
    }
    std::unique_ptr<QVX_DBO_Qdb> db;
};

}  // namespace qvx::dbo::test
