// Finite elements and structural entities: a request is stored whole or not at all, and entities read
// back as they were stored, in the order they were added.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::Bytes;
using fea_store_test::fields_of;
using fea_store_test::request_of;
using fea_store_test::sqlite3_output;

// Only x varies; y and z keep their defaults and are expected back from the table as 0.0.
FENode node(std::int32_t number, double x) {
    FENode made;
    made.number = number;
    made.position.x = x;
    return made;
}

FEBeam beam(std::int32_t number, std::int32_t node0, std::int32_t node1) {
    FEBeam made;
    made.number = number;
    made.node0 = node0;
    made.node1 = node1;
    made.structural_line = 7;
    made.local_z.z = 1;
    return made;
}

// The name property, `E1` for number 1, is not among the entity columns the tests select. Reading
// it back shows that the rest of the record survives too, not just those columns.
Entity entity(std::int32_t no, std::int32_t type, const std::string& guid) {
    Entity made;
    made.no = no;
    made.type = type;
    made.guid = guid;
    made.properties["name"].value_string = "E" + std::to_string(no);
    return made;
}

// Members are built in the order they stand: the server has to run before `project` opens a file
// on it, and `file` has to be set before its path is used. Destruction goes the other way, so the
// client goes before the server.
class Entities : public testing::Test {
  protected:
    fea_store_test::ModelServer server;
    // The folder is named after the running test, which keeps each test's database apart from the
    // others.
    std::filesystem::path file =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) / "p.db";
    ProjectComm::SyncClient project = fea_store_test::open_project(file.string());
};

TEST_F(Entities, StoresTheElementsKeyColumns) {
    AddFiniteElements elements;
    elements.nodes = {node(1, 0), node(2, 10)};
    // Beam 6 refers to node 99 and the quad to nodes 8 and 9, none of which exist. The request is
    // stored all the same: references between elements are not checked on import.
    elements.beams = {beam(5, 1, 2), beam(6, 2, 99)};
    FEQuad quad;
    quad.number = 3;
    quad.node0 = 1;
    quad.node1 = 2;
    quad.node2 = 8;
    quad.node3 = 9;
    quad.structural_area = 4;
    elements.quads = {quad};
    project.add_finite_elements(elements);
    EXPECT_EQ(sqlite3_output(file, "select number, x, y, z, length(raw) > 0 from node"),
              "1|0.0|0.0|0.0|1\n2|10.0|0.0|0.0|1\n");
    EXPECT_EQ(sqlite3_output(file, "select number, node0, node1, line, local_z_x, local_z_y, local_z_z from beam"),
              "5|1|2|7|0.0|0.0|1.0\n6|2|99|7|0.0|0.0|1.0\n");
    EXPECT_EQ(sqlite3_output(file, "select number, node0, node1, node2, node3, area from quad"), "3|1|2|8|9|4\n");
    // An empty request is accepted and logged with a count of 0. The 5 of the request before it
    // are two nodes, two beams and one quad.
    project.add_finite_elements({});
    ASSERT_TRUE(fea_store_test::server_logged(": imported 0 finite elements"));
    EXPECT_THAT(fea_store_test::server_log(" finite elements"),
                testing::ElementsAre("quorvex.model.fea.Project:0: imported 5 finite elements",
                                     "quorvex.model.fea.Project:0: imported 0 finite elements"));
}

// The clash, beam 5, is the last item of the second request. Nodes 2 and 3 and beam 6 before it
// are good, so finding only node 1 and beam 5 afterwards shows that they were taken back.
TEST_F(Entities, ADuplicateNumberStoresNothingOfTheRequest) {
    AddFiniteElements first;
    first.nodes = {node(1, 0)};
    first.beams = {beam(5, 1, 1)};
    project.add_finite_elements(first);

    AddFiniteElements second;
    second.nodes = {node(2, 1), node(3, 2)};
    second.beams = {beam(6, 2, 3), beam(5, 3, 2)};
    EXPECT_THROW(project.add_finite_elements(second), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select number from node; select number from beam"), "1\n5\n");

    // The connection is left without an open transaction: the next request is stored.
    second.beams.pop_back();
    // Sends nodes 2 and 3 and beam 6 again. Had any of them stayed behind from the failed request,
    // this call would fail on a duplicate number.
    project.add_finite_elements(second);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from node"), "3\n");
}

TEST_F(Entities, ALargeRequestIsStoredWholeOrNotAtAllInAnyOrderOfItsLists) {
    // Long enough to be decoded while it is stored.
    AddFiniteElements many;
    // The numbers 1 to 30000 add up to 30000 x 30001 / 2 = 450015000, the sum expected in the
    // first case.
    for (int number = 1; number <= 30'000; ++number) {
        many.nodes.push_back(node(number, number / 100.0));
    }
    AddFiniteElements duplicate = many;
    // Repeats number 1 after 30000 good nodes, so the failure comes when nearly all of the request
    // has been handled.
    duplicate.nodes.push_back(node(1, 0));
    AddFiniteElements two;
    two.nodes = {node(7, 0), node(8, 1)};
    AddFiniteElements quads;
    quads.quads.emplace_back().number = 3;
    // Loses only its last 20 bytes: the quads and nearly all nodes can be read before the end is
    // found missing, and none of them may remain.
    Bytes cut_short = request_of({fields_of(quads), fields_of(many)});
    cut_short.resize(cut_short.size() - 20);
    struct Case {
        const char* name;
        Bytes request;
        const char* stored;  // the count and the sum of the node numbers, and the count of quads
    };
    // In the second case the later node list replaces the earlier one: only nodes 7 and 8 remain,
    // with the sum 15, although 30000 others came first.
    const Case cases[] = {
        {"quads before nodes", request_of({fields_of(quads), fields_of(many)}), "30000|450015000.0\n1\n"},
        {"the nodes twice, of which the second holds", request_of({fields_of(many), fields_of(two)}), "2|15.0\n0\n"},
        {"a duplicate number at the end", request_of({fields_of(duplicate)}), ""},
        {"cut short", cut_short, ""},
    };
    const std::string identifier = fea_store_test::open_identifier(file.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent as prepared bytes instead of through `project`, because an AddFiniteElements value
        // cannot express the order of its lists, a list given twice or a cut.
        const bool failed = fea_store_test::call_fails(identifier, "add_finite_elements", c.request);
        // An empty `stored` marks a case that must fail.
        EXPECT_EQ(failed, std::string(c.stored).empty());
        // Reads first and then empties both tables, so that the next case does not collide with
        // the numbers of this one. SQLite's total() gives 0.0 for no rows, where sum() would give
        // null.
        EXPECT_EQ(sqlite3_output(file, "select count(*), total(number) from node; select count(*) from quad; "
                                       "delete from node; delete from quad"),
                  failed ? "0|0.0\n0\n" : c.stored);
    }
}

// The id of an entity is read back by get_objects_id in 32 bits: after one that another program entered at the
// largest such id, new entities are refused and nothing of the request is stored.
TEST_F(Entities, NoEntityIsAddedPastTheLargestIdAReplyCanHold) {
    // Leaves room for exactly one more id: the first new entity would get 2147483647, which still
    // fits, and the second 2147483648, which does not. Two entities are therefore needed to show
    // that the first is taken back as well.
    sqlite3_output(file, "insert into entity (id, number, guid, type) values (2147483646, 9, '', 1)");
    CREATE request;
    request.entities = {entity(1, 1, "a"), entity(2, 1, "b")};
    EXPECT_THROW(project.add_object(request), std::runtime_error);
    EXPECT_TRUE(fea_store_test::server_logged(
        "add_object failed: the id 2147483648 of the new row of entity is beyond 2147483647"));
    EXPECT_EQ(sqlite3_output(file, "select count(*) from entity"), "1\n");
    // The row at the high id can still be listed; only adding is refused.
    const auto ids = project.get_objects_id(GET_ALL_ENTITIES_ID{}).entities;
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].id, 2147483646);
}

// The mesh generator reads no "nan" or "inf": a structure with a coordinate or a thickness that is not a finite
// number is not exported, and the error names its entity.
TEST_F(Entities, AStructureWithANumberThatIsNotFiniteIsNotExported) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const auto straight = [](double x) {
        quorvex::model::geometry::AnyCurve curve;
        curve.line.emplace().to.x = x;
        return curve;
    };
    struct Case {
        const char* name;
        std::function<void(Entity&)> make;
    };
    // Each case spoils one number in a different part: a position, an axis, a line's end, a
    // thickness and an area's boundary.
    const Case cases[] = {
        {"a point at y NaN", [&](Entity& e) { e.spt.emplace().position.y = nan; }},
        {"a point of an axis of infinite length", [&](Entity& e) { e.spt.emplace().coordinate_system.z.z = -inf; }},
        {"a line to x infinity", [&](Entity& e) { e.sln.emplace().geometry = {straight(inf)}; }},
        {"an area of infinite thickness", [&](Entity& e) { e.sar.emplace().thickness = inf; }},
        {"an area bounded at x NaN", [&](Entity& e) { e.sar.emplace().loops.emplace_back().curves = {straight(nan)}; }},
    };
    // The log keeps the lines of earlier cases. With one number for all, a later case would pass
    // on the message of the first.
    std::int32_t number = 10;  // one for each case, for its own log line
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entity of the case before would otherwise still fail the export, and under its own
        // number.
        sqlite3_output(file, "delete from entity");
        CREATE request;
        request.entities = {entity(1, 1, "a"), entity(++number, 1, "b")};
        // A sound point stands first, so the error has to name the entity that is at fault and not
        // simply the first one.
        request.entities[0].spt.emplace();
        c.make(request.entities[1]);
        // Storing succeeds: a number that is not finite is refused only when the structure is
        // exported.
        project.add_object(request);
        EXPECT_THROW(project.export_dralix({}), std::runtime_error);
        EXPECT_TRUE(fea_store_test::server_logged("export_dralix failed: entity " + std::to_string(number) +
                                                  " holds a number that is not finite, which the mesh generator "
                                                  "cannot read"));
    }
}

// The prefix `guid:128:` and trailing blanks are removed before storing, and a guid of blanks
// becomes empty. The third entity has the number and guid of the first and still gets a row of its
// own, so neither is a unique key. The ids 1, 2, 3 follow the order of the request.
TEST_F(Entities, ReadsEntitiesBackInTheOrderTheyWereAdded) {
    CREATE request;
    request.entities = {entity(1, 1, "guid:128:abc  "), entity(2, 2, "   "), entity(1, 1, "guid:128:abc")};
    project.add_object(request);
    EXPECT_EQ(sqlite3_output(file, "select id, number, guid, type from entity"), "1|1|abc|1\n2|2||2\n3|1|abc|1\n");

    const auto all = project.get_objects(GET_ALL_ENTITIES{}).entities;
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].guid, "abc");
    EXPECT_EQ(all[1].guid, "");
    EXPECT_EQ(all[1].no, 2);
    EXPECT_EQ(all[2].properties.at("name").value_string.value(), "E1");

    GET_ALL_ENTITIES lines;
    lines.type = 1;
    EXPECT_EQ(project.get_objects(lines).entities.size(), 2u);
    lines.type = 5;
    // A type that no entity has gives an empty list, not an error.
    EXPECT_TRUE(project.get_objects(lines).entities.empty());
    ASSERT_TRUE(fea_store_test::server_logged("select entities which type=5"));
    ASSERT_TRUE(fea_store_test::server_logged(": get_objects: # 0"));
    // Compared as a subset because the same prefix also starts the lines on counts and sizes.
    EXPECT_THAT(fea_store_test::server_log("quorvex.model.fea.Project:0"),
                testing::IsSupersetOf({"quorvex.model.fea.Project:0: imported 3 objects",
                                       "quorvex.model.fea.Project:0select all entities",
                                       "quorvex.model.fea.Project:0select entities which type=1"}));
    const auto counts = fea_store_test::server_log(": get_objects: # ");
    EXPECT_THAT(counts,
                testing::ElementsAre(testing::EndsWith("# 3"), testing::EndsWith("# 2"), testing::EndsWith("# 0")));
    // The count of a listing comes before the sizes of its entities.
    const auto listing = fea_store_test::server_log(": # ");
    // The first listing alone gives four lines: its count and one size for each of three entities.
    ASSERT_GE(listing.size(), 4u);
    EXPECT_THAT(listing[0], testing::EndsWith(": get_objects: # 3"));
    EXPECT_THAT(listing[1], testing::MatchesRegex(".*Project:0: # 0 -> [0-9]+ bytes"));

    const auto ids = project.get_objects_id(GET_ALL_ENTITIES_ID{}).entities;
    ASSERT_EQ(ids.size(), 3u);
    // The id is the row's, the number is the caller's: the last entity has id 3 and number 1.
    EXPECT_EQ(ids.back().id, 3);
    EXPECT_EQ(ids.back().no, 1);
    EXPECT_EQ(ids.back().guid, "abc");
    EXPECT_EQ(ids.back().type, 1);
    // The type filter works on this shorter listing as on get_objects, and leaves the second
    // entity with its id unchanged.
    GET_ALL_ENTITIES_ID second_type;
    second_type.type = 2;
    const auto typed = project.get_objects_id(second_type).entities;
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].id, 2);
}

}  // namespace
