// Node frames: the identity frame, with the position moved onto a referenced axis.

#include "qvx/geo/builders/node_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <variant>
#include <memory>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"
#include "test_files.h"

namespace qvx::geo {
namespace {

constexpr int axis_kind = 1;
constexpr int area_kind = 2;
constexpr int point_kind = 0;
constexpr int no_kind = 3;

int reference(int item, int kind) {
    return item * 256 + kind * 64;
}

/// A node record at `position` whose frame holds values that are not a frame.
NodeFrame node_at(float x, float y, float z) {
    return {9, 9, 9, 9, 9, 9, 9, 9, 9, x, y, z};
}

void expect_identity(const NodeFrame& record) {
    EXPECT_EQ((std::array<float, 9>{record[0], record[1], record[2], record[3], record[4], record[5], record[6],
                                    record[7], record[8]}),
              (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

std::array<float, 3> position(const NodeFrame& record) {
    return {record[9], record[10], record[11]};
}

class NodeFrames : public ::testing::Test {
  protected:
    NodeFrames() {
        geometry_store().reset();
        // The straight axis 1000001 (line 1 by number) from the origin to (10, 0, 0).
        std::array<double, axis_input::reals> input{0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        EXPECT_EQ(QDB_GEO_GAXB8(0, 3, 1000001, 0, input, 3), 0);
    }
    ~NodeFrames() override { geometry_store().reset(); }

    static void put_point(int number, int first_word) {
        const std::vector<q::Record> records{q::testkit::RecordBuilder(36).integer(0, first_word).record()};
        q::databases().work().replace({30, number}, records);
    }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(NodeFrames, MoveTheNodeOntoAReferencedAxis) {
    NodeFrame record = node_at(3, 2, 1);
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 17, reference(1, axis_kind)), 0);
    expect_identity(record);
    EXPECT_EQ(position(record), (std::array<float, 3>{3, 0, 0}));

    record = node_at(3, 2, 1);
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 17, reference(5, axis_kind)), 3);  // no such axis
    expect_identity(record);
    EXPECT_EQ(position(record), (std::array<float, 3>{3, 2, 1}));
}

TEST_F(NodeFrames, AskWhetherAReferencedPointHasAMainRecord) {
    put_point(4, 0);
    put_point(6, 7);
    struct Case {
        int node;
        int item;
        int status;
    };
    // Item 0 names the node itself; a record that does not begin with 0 is not a main record; none: its status.
    for (const Case& c : {Case{1, 4, 0}, Case{4, 0, 0}, Case{1, 6, 2}, Case{6, 0, 2}, Case{1, 8, 3}}) {
        SCOPED_TRACE(c.node * 100 + c.item);
        NodeFrame record = node_at(1, 2, 3);
        EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, c.node, reference(c.item, point_kind) + 5), c.status);
        expect_identity(record);
        EXPECT_EQ(position(record), (std::array<float, 3>{1, 2, 3}));
    }
}

TEST_F(NodeFrames, FindAReferencedPointOfTheLongFormWhileAnotherDatabaseIsCurrent) {
    // A main record longer than 36 words, read into 36, was answered as cut short, and so looked for in the
    // current database instead, where the point is not: it was answered missing.
    const std::vector<q::Record> records{q::testkit::RecordBuilder(46).integer(0, 0).record()};
    q::databases().work().replace({30, 4}, records);
    const auto opened = q::databases().open(qvx::testing::fresh_folder("node_point") / "other.qdb",
                                            q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    ASSERT_TRUE(q::databases().use(std::get<int>(opened)));
    NodeFrame record = node_at(1, 2, 3);
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 1, reference(4, point_kind) + 5), 0);
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 1, reference(5, point_kind) + 5), 3);
}

TEST_F(NodeFrames, EvaluateAReferencedAreaAndKeepThePosition) {
    Slot& slot = *geometry_store().slot(0);
    auto area = std::make_shared<Area>(0, record_kind::structural_area, 7);
    area->type = AreaType::plane;
    area->parameters.assign(16, 0.0);
    area->parameters[2] = 10;
    area->parameters[4] = 10;
    area->axes = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    ASSERT_TRUE(slot.enter(slot.areas, area, record_kind::structural_area, 7, octree_cube(*area)));
    NodeFrame record = node_at(2, 3, 4);
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 1, reference(7, area_kind)), 0);
    EXPECT_EQ(position(record), (std::array<float, 3>{2, 3, 4}));
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 1, reference(8, area_kind)), 3);
    record = node_at(2, 3, 4);
    EXPECT_EQ(QVX_FLIB_GSET_TGNODE(record, 1, reference(8, no_kind)), 0);
    expect_identity(record);
}

}  // namespace
}  // namespace qvx::geo
