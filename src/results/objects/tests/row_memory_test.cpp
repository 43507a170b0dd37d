// Reading into views that cannot have memory for their rows. This program replaces the global operator new[]
// of nothrow allocations, which only the reading view's row blocks use, so it runs as a program of its own.

#include <gtest/gtest.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/qdb.h>

#include <memory>
#include <new>

#include "dbo_test_support.h"

namespace {

/// While set, every nothrow array allocation fails.
bool refuse_row_blocks = false;

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    if (refuse_row_blocks) {
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace qvx::dbo::test {
namespace {

/// Nodes 5 and 7 with their displacements in load case 1.
class RowMemory : public DboTest {
  protected:
    RowMemory() {
        QdbFixture fixture;
        fixture.node(5, {1.5, 0, 0}).node(7, {2.5, 4, 0}).loadcase(1, "LC 1");
        results::records::NodeResultRecord result{};
        for (const int node : {5, 7}) {
            result.node = node;
            result.displacement[0] = 0.1F * static_cast<float>(node);
            fixture.node_result(1, result);
        }
        db_ = std::make_unique<QVX_DBO_Qdb>(QString(), open(fixture));
    }
    ~RowMemory() override { refuse_row_blocks = false; }

    std::unique_ptr<QVX_DBO_Qdb> db_;
};

TEST_F(RowMemory, AReadingWhoseViewHasNoRoomForItsRowsAnswersNothing) {
    // Record items, then element items, which their reader writes line by line.
    for (const char* names : {"n_disp.nr,n_disp.ux", "node._eNr,node._eX"}) {
        SCOPED_TRACE(names);
        QVX_DBO_ItemList list(db_.get());
        refuse_row_blocks = true;
        EXPECT_EQ(list.read(names, nullptr, nullptr, nullptr, false, 0), 0);
        refuse_row_blocks = false;
        EXPECT_EQ(list.read(names, nullptr, nullptr, nullptr, false, 0), 2);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
