// Flows, access information, the database log, the service's log and the area and beam meshes, through the
// server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::sqlite3_output;
using quorvex::dataflow::Flow;

// Leaves meta.id untouched, so put_flow has to choose an identifier unless the test sets one on
// the returned flow.
Flow named_flow(const std::string& name) {
    Flow flow;
    flow.meta.display_name = name;
    // The node list holds nullable entries: emplace_back adds an empty one and the second emplace
    // puts a node into it, so that nodes[0]-> has something to point to when the flow is read
    // back.
    flow.graph.nodes.emplace_back().emplace().type_id = "source";
    return flow;
}

// Repeating a single byte makes the text form easy to write by hand: 0xab gives
// abababab-abab-abab-abab-abababababab. Such an id cannot equal one the server made up, because
// its version digit is a, not 4.
bond::uuid some_uuid(std::uint8_t fill) {
    bond::uuid id;
    id.bytes.fill(fill);
    return id;
}

// Gives a test its own server, an empty folder for its database and a connected client. The tests
// also read and change the same file directly through sqlite3_output, which is how they see what
// was stored and plant rows that a client could not send. Members are built in the order written,
// and project needs file, so that order has to stay.
class SideRecords : public testing::Test {
  protected:
    // Declared first and therefore destroyed last: the client below is gone before the server it
    // talks to.
    fea_store_test::ModelServer server;
    // The test's own name becomes the folder name, which keeps two tests of this suite out of the
    // same database. current_test_info() is null outside a running test, but the fixture is built
    // while one is current.
    std::filesystem::path file =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) / "p.db";
    ProjectComm::SyncClient project = fea_store_test::open_project(file.string());
};

TEST_F(SideRecords, ANewFlowIsReadBackWithItsIdentifier) {
    const auto stored = project.put_flow({named_flow("first")});
    ASSERT_TRUE(stored.id.has_value());
    const bond::uuid id = *stored.id;
    // A random UUID carries its version, 4, in the upper half of byte 6 and the variant, binary
    // 10, in the top two bits of byte 8. A byte 8 of 0x9c, for example, is 10011100, and shifted
    // right by 6 it leaves 2.
    EXPECT_EQ(id.bytes[6] >> 4, 4);
    EXPECT_EQ(id.bytes[8] >> 6, 2);

    const Flow read = project.get_flow({id}).flow;
    ASSERT_TRUE(read.meta.id.has_value());
    EXPECT_EQ(*read.meta.id, id);
    EXPECT_EQ(read.meta.display_name, "first");
    ASSERT_EQ(read.graph.nodes.size(), 1u);
    EXPECT_EQ(read.graph.nodes[0]->type_id, "source");

    const auto listed = project.list_flows({}).flows;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(*listed[0].id, id);
    // 36 characters are 32 hex digits and four dashes, so the id is kept as text without braces.
    EXPECT_EQ(sqlite3_output(file, "select length(id), display_name from flow"), "36|first\n");

    ASSERT_TRUE(fea_store_test::server_logged("setting flow.meta.id"));
    // The third line belongs to reading back a flow that was sent without an identifier. The next
    // test stores such a flow without reading it, and its log has no such line.
    EXPECT_THAT(fea_store_test::server_log(" flow"),
                testing::ElementsAre("quorvex.model.fea.Project:0: insert flow",
                                     "quorvex.model.fea.Project:0: created/updated flow",
                                     "quorvex.model.fea.Project:0: applying fix - setting flow.meta.id"));
}

TEST_F(SideRecords, AFlowWithAnIdentifierReplacesOrAddsTheStoredOne) {
    // Sent without an id, so the server assigns one; sending that id again must then replace this
    // row instead of adding a second.
    const bond::uuid id = *project.put_flow({named_flow("first")}).id;
    Flow changed = named_flow("renamed");
    changed.meta.id = id;
    EXPECT_EQ(*project.put_flow({changed}).id, id);

    // An identifier that was never stored keeps the flow under that identifier.
    Flow brought = named_flow("brought");
    // The version digit of this id is a, so it also shows that put_flow takes a client's id as it
    // is and does not insist on a random UUID.
    brought.meta.id = some_uuid(0xab);
    EXPECT_EQ(*project.put_flow({brought}).id, some_uuid(0xab));
    EXPECT_EQ(sqlite3_output(file, "select display_name from flow order by display_name"), "brought\nrenamed\n");
    EXPECT_EQ(sqlite3_output(file, "select display_name from flow where id = 'abababab-abab-abab-abab-abababababab'"),
              "brought\n");
    EXPECT_EQ(project.get_flow({some_uuid(0xab)}).flow.meta.display_name, "brought");

    // get_flow is the last call made, so once its line is in the log the lines of the three
    // put_flow calls are there too.
    ASSERT_TRUE(fea_store_test::server_logged(": get_flow()"));
    // Three calls give seven lines. Without an id: insert, done. With a stored id: update, done.
    // With an unknown id: an update that finds no row, then the insert, then done. The space in
    // the filter " flow" leaves out the "get_flow()" line.
    EXPECT_THAT(fea_store_test::server_log(" flow"),
                testing::ElementsAre(testing::EndsWith(": insert flow"), testing::EndsWith(": created/updated flow"),
                                     testing::EndsWith(": update flow"), testing::EndsWith(": created/updated flow"),
                                     testing::EndsWith(": update flow"), testing::EndsWith(": insert flow"),
                                     testing::EndsWith(": created/updated flow")));
}

// An unknown identifier is no error: get_flow answers with an empty flow, and a caller recognises
// it by the missing meta.id.
TEST_F(SideRecords, AFlowThatIsNotStoredReadsEmpty) {
    const Flow read = project.get_flow({some_uuid(1)}).flow;
    EXPECT_FALSE(read.meta.id.has_value());
    EXPECT_TRUE(read.graph.nodes.empty());
}

// Another program may have stored an id in a spelling that names no flow for get_flow or put_flow, which look
// a flow up by the table's own spelling: such an id is not listed as one they could read.
TEST_F(SideRecords, AFlowIdStoredInAnotherSpellingIsNotListed) {
    // Each stored id as an SQL value: a blob or a text with a NUL in it may read as the table's own spelling.
    const char* const stored_ids[] = {
        "'ABABABAB-ABAB-ABAB-ABAB-ABABABABABAB'",
        "'{abababab-abab-abab-abab-abababababab}'",
        "'abababababababababababababababab'",
        "'abababab-abab-abab-abab-abababababab '",
        "'abababab-abab-abab-abab-ABABABABABAB'",
        "'abababab-abab-abab-abab-abababababab' || char(0)",
        "cast('abababab-abab-abab-abab-abababababab' as blob)",
    };
    for (const char* stored : stored_ids) {
        SCOPED_TRACE(stored);
        // The delete leaves one row in the table per pass, so a failure can be put down to the
        // spelling being tried and not to a row from the pass before.
        sqlite3_output(file, std::string("delete from flow; insert into flow (id, display_name, raw) values (") +
                                 stored + ", 'other', x'00')");
        // One such row makes the whole listing fail; it is not skipped in silence.
        EXPECT_THROW(project.list_flows({}), std::runtime_error);
    }
    // Rewrites the id of the row left by the last pass. Nothing else about the row changes, so the
    // listing that now succeeds shows that the id's form was what made it fail.
    sqlite3_output(file, "update flow set id = 'abababab-abab-abab-abab-abababababab'");
    const auto listed = project.list_flows({}).flows;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(*listed[0].id, some_uuid(0xab));
    // The stored raw value is a single byte, too short to carry a sixteen-byte id, so the id
    // returned here has to come from the id column.
    EXPECT_EQ(project.get_flow({some_uuid(0xab)}).flow.meta.id, some_uuid(0xab));
}

// A trigger that another program put on a table may keep an insert out without an error, or take the row out
// again once it is written: no call is answered as done then, and none of its rows stay.
TEST_F(SideRecords, NoInsertIsAnsweredDoneWhereATriggerKeptItOut) {
    // The run that the load cases below name as their src. It is written before db_log gets its
    // trigger, and it is the one db_log row still expected at the end of a pass.
    sqlite3_output(file, "insert into db_log (id, impact) values (1, 'System')");
    // Each trigger's timing and body, with T for its table.
    const std::pair<std::string, std::string> triggers[] = {
        {"before", "select raise(ignore)"},
        {"after", "delete from T where rowid = new.rowid"},
    };
    // The two timings fail differently. With raise(ignore) the row is never written and SQLite
    // counts no change; with the delete afterwards the insert does count as one changed row
    // although nothing remains, so the change count alone would not reveal it.
    for (const auto& [timing, body] : triggers) {
        SCOPED_TRACE(timing);
        for (const std::string table : {"access_title", "db_log", "loadcase_info", "node"}) {
            std::string action = body;
            // Puts the table's name in place of the capital T: for node the body becomes "delete
            // from node where rowid = new.rowid". The "before" body has no capital T and is used
            // unchanged.
            if (const auto at = action.find('T'); at != std::string::npos) {
                action.replace(at, 1, table);
            }
            // The trigger's name does not depend on the timing, so the second pass drops the first
            // pass's trigger and a table has one of them at a time.
            sqlite3_output(file, "drop trigger if exists " + table + "_kept; create trigger " + table + "_kept " +
                                     timing + " insert on " + table + " begin " + action + "; end");
        }
        AddAccessInfosRequest access;
        // access_info itself has no trigger and could take this row. Its count of 0 below shows
        // that the record goes when its title is kept out.
        access.access_infos = {{1, 2, 0, 3, "bridge", 25}};
        access.access_titles = {{1, "first run"}};
        EXPECT_THROW(project.add_access_infos(access), std::runtime_error);
        AddDBLog run;
        run.impact = "System";
        EXPECT_THROW(project.add_db_log(run), std::runtime_error);
        AddLoadcasesRequest loadcases;
        loadcases.src = 1;
        loadcases.loadcase_infos.emplace_back().lc = 3;
        EXPECT_THROW(project.add_loadcases(loadcases), std::runtime_error);
        AddFiniteElements elements;
        elements.nodes.emplace_back().number = 1;
        // The beam table has no trigger either: a beam whose node was kept out must not stay
        // behind alone.
        elements.beams.emplace_back() = {.number = 1, .node0 = 1, .node1 = 1};
        EXPECT_THROW(project.add_finite_elements(elements), std::runtime_error);
        // Counted after all four calls of the pass. The last figure is the db_log row inserted at
        // the start of the test; the other five tables must be empty.
        EXPECT_EQ(sqlite3_output(file,
                                 "select count(*) from access_info; select count(*) from access_title;"
                                 "select count(*) from loadcase_info; select count(*) from node;"
                                 "select count(*) from beam; select count(*) from db_log"),
                  "0\n0\n0\n0\n0\n1\n");
    }
}

TEST_F(SideRecords, AccessInformationIsStoredWholeOrNotAtAll) {
    AddAccessInfosRequest request;
    request.access_infos = {{1, 2, 0, 3, "bridge", 25}};
    // The first number of a title is the id of its access record. Two titles for record 1 are
    // allowed, and the view then shows the record once per title.
    request.access_titles = {{1, "first run"}, {1, "second run"}};
    project.add_access_infos(request);
    EXPECT_EQ(sqlite3_output(file, "select * from access_infos_demo"), "bridge|0|3|first run\nbridge|0|3|second run\n");

    // A title without its access record fails the call, and the record sent with it is not kept.
    AddAccessInfosRequest broken;
    broken.access_infos = {{2, 2, 0, 0, "pier", 25}};
    // No record has the id 7: record 1 is stored and record 2 comes with this call.
    broken.access_titles = {{7, "orphan"}};
    EXPECT_THROW(project.add_access_infos(broken), std::runtime_error);
    // Still the one record and two titles of the first call, so "pier" was taken back together
    // with its title.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from access_info; select count(*) from access_title"), "1\n2\n");
    // The same record is sent again, now with a title that names it. This works because the failed
    // call did not leave record 2 behind.
    broken.access_titles = {{2, "pier run"}};
    EXPECT_NO_THROW(project.add_access_infos(broken));

    // The failed call stored nothing, and says so: only the two calls that were stored count their rows.
    ASSERT_TRUE(fea_store_test::server_logged(": imported 1 access_title"));
    // Two successful calls with two lines each. A line for the "pier" record of the failed call
    // would make a fifth entry and fail the match, so the counts must not be logged before the
    // outcome is known.
    EXPECT_THAT(fea_store_test::server_log(": imported "),
                testing::ElementsAre("quorvex.model.fea.Project:0: imported 1 access_info",
                                     "quorvex.model.fea.Project:0: imported 2 access_title",
                                     "quorvex.model.fea.Project:0: imported 1 access_info",
                                     "quorvex.model.fea.Project:0: imported 1 access_title"));
}

TEST_F(SideRecords, EmptyAccessListsStillMakeTheView) {
    project.add_access_infos({});
    // Counts the view's definition in SQLite's own catalogue, not its rows. A program reading the
    // file can therefore query the view even when nothing was imported.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from sqlite_master where name = 'access_infos_demo'"), "1\n");
}

TEST_F(SideRecords, TheDatabaseLogKeepsTheTimeOfEachRun) {
    AddDBLog run;
    run.impact = "import";
    run.lc_0 = 1;
    run.node_0 = 10;
    run.beam_0 = 20;
    run.quad_0 = 30;
    run.source = "C:\\data\\bridge.dat";
    run.model_version = "7";
    run.remark = "first";
    project.add_db_log(run);
    // An identical run is added as a second row, not merged with the first; the two entries
    // expected from get_db_log rest on this.
    project.add_db_log(run);
    // The request carries no time, so year and second are filled in when the run is stored. The
    // second counts within a day, hence 0 to 86399. The _0 fields of the request end up in the
    // _min columns. The year is compared with that of SQLite's 'now', which is UTC.
    EXPECT_EQ(sqlite3_output(file,
                             "select yyyy = cast(strftime('%Y', 'now') as integer), sec between 0 and 86399, impact, "
                             "lc_min, node_min, beam_min, quad_min, source, remark from db_log where id = 1"),
              "1|1|import|1|10|20|30|C:\\data\\bridge.dat|first\n");
    const std::vector<DBLog> entries = project.get_db_log({}).log_entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].node_0, 10);
    EXPECT_EQ(entries[1].remark, "first");
    // The date depends on when the test runs, so just a lower bound for the month and an upper
    // bound for the day are checked.
    EXPECT_GE(entries[1].mm, 1);
    EXPECT_LE(entries[1].dd, 31);
    EXPECT_TRUE(fea_store_test::server_logged("quorvex.model.fea.Project:0: get_db_log"));
}

TEST_F(SideRecords, AClientsLineGoesIntoTheServiceLogWithItsLevel) {
    project.log({L_ERROR, "from the client"});
    // The level is written as its number in front of the client's text: L_ERROR appears as "2: ".
    EXPECT_TRUE(fea_store_test::server_logged("quorvex.model.fea.Project:0: 2: from the client"));
}

TEST_F(SideRecords, AnAreaIsMeshedFromItsStoredElements) {
    sqlite3_output(file,
                   "insert into node (number, x, y, z) values (1, 0, 0, 0), (2, 1, 0, 0), (3, 1, 1, 0), (4, 0, 1, 0);"
                   "insert into quad (number, node0, node1, node2, node3, area) values (1, 1, 2, 3, 4, 5)");
    const auto vertex_buffer = project.get_mesh({"5", kTriMeshVB}).mesh;
    // This form does not share vertices: the square is split into two triangles of three vertices,
    // which makes 6. The shell below lists the four nodes once.
    EXPECT_EQ(vertex_buffer.vertices.size(), 6u);
    // One outline, given as node numbers and running once round the square from node 2; the
    // starting node is part of what is compared.
    EXPECT_THAT(vertex_buffer.outlines, testing::ElementsAre(testing::ElementsAre(2, 3, 4, 1)));
    // The query is read by its leading number, so "5 and more" means area 5.
    const auto shell = project.get_mesh({"5 and more", kShell}).mesh;
    EXPECT_EQ(shell.vertices.size(), 4u);
    EXPECT_EQ(shell.indices.size(), 5u);
    // A query without a leading number is taken as area 0, as the log line checked below shows. No
    // element is stored there, so the mesh is empty and the call still succeeds.
    EXPECT_TRUE(project.get_mesh({"no number", kShell}).mesh.vertices.empty());
    EXPECT_THROW(project.get_mesh({"5", kTriMesh}), std::runtime_error);

    // This line comes from the "no number" call, which follows the two calls whose lines are
    // compared, so their lines are already in the log.
    ASSERT_TRUE(fea_store_test::server_logged("select nodes for area 0"));
    const std::string prefix = "quorvex.model.fea.Project:0: ";
    const auto lines = fea_store_test::server_log(prefix);
    // Eleven lines for the vertex buffer and eight for the shell, in order. Lines of the later
    // calls may follow and are not compared.
    const std::vector<std::string> vertex_buffer_lines = {"get_mesh()",
                                                          "select nodes for area 5",
                                                          "copying",
                                                          "copy done",
                                                          "select quads for area 5",
                                                          "copying",
                                                          "done",
                                                          "create mesh (node_no_to_pos.size() = 4)",
                                                          "create outlines",
                                                          "finished loop",
                                                          "created mesh with 6 vertices, from 4 nodes.",
                                                          "get_mesh()",
                                                          "select nodes for area 5",
                                                          "copying",
                                                          "copy done",
                                                          "select quads for area 5",
                                                          "copying",
                                                          "done",
                                                          "created shell with 4 vertices."};
    // Has to stop the test when lines are missing, since the loop would otherwise index past the
    // end of the list.
    ASSERT_GE(lines.size(), vertex_buffer_lines.size());
    for (std::size_t index = 0; index < vertex_buffer_lines.size(); ++index) {
        EXPECT_EQ(lines[index], prefix + vertex_buffer_lines[index]);
    }
}

// A node sent at no finite point is stored (SQLite keeps its NaN as an empty cell) and transferred on purpose;
// the area's mesh still reads, with that node where it was sent and every other node where it lies.
TEST_F(SideRecords, AnAreaWithANodeAtNoFinitePointIsMeshed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    AddFiniteElements elements;
    // Mixes NaN and both infinities over different coordinates, with node 1 as an ordinary point,
    // so that a value put into the wrong coordinate or node shows up.
    const quorvex::model::geometry::Point3d corners[] = {{0, 0, 0}, {nan, 0, 0}, {1, -inf, nan}, {0, 1, inf}};
    for (int index = 0; index < 4; ++index) {
        FENode& node = elements.nodes.emplace_back();
        node.number = index + 1;
        node.position = corners[index];
    }
    FEQuad& quad = elements.quads.emplace_back();
    quad = {.number = 1, .node0 = 1, .node1 = 2, .node2 = 3, .node3 = 4, .structural_area = 5};
    project.add_finite_elements(elements);
    // Makes sure the file really holds the odd values before the meshes are judged: NaN has become
    // NULL, while the infinities are kept as numbers and quote() prints them as Inf and -Inf.
    ASSERT_EQ(sqlite3_output(file, "select number, quote(x), quote(y), quote(z) from node order by number"),
              "1|0.0|0.0|0.0\n2|NULL|0.0|0.0\n3|1.0|-Inf|NULL\n4|0.0|1.0|Inf\n");

    // The shell lists the nodes in ascending number.
    const auto shell = project.get_mesh({"5", kShell}).mesh;
    ASSERT_EQ(shell.vertices.size(), 4u);
    for (std::size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        for (const auto& [got, sent] : {std::pair{shell.vertices[index].x, corners[index].x},
                                        std::pair{shell.vertices[index].y, corners[index].y},
                                        std::pair{shell.vertices[index].z, corners[index].z}}) {
            // NaN is unequal even to itself, so it needs its own test; a plain == is enough for
            // the infinities and the finite values.
            EXPECT_TRUE(std::isnan(sent) ? std::isnan(got) : got == sent) << got << " for " << sent;
        }
    }
    const auto vertex_buffer = project.get_mesh({"5", kTriMeshVB}).mesh;
    EXPECT_EQ(vertex_buffer.vertices.size(), 6u);
    // The same loop as for the ordinary square in the test above: positions that are not finite do
    // not change the outline.
    EXPECT_THAT(vertex_buffer.outlines, testing::ElementsAre(testing::ElementsAre(2, 3, 4, 1)));
    // Node 2 is the one node whose x was sent as NaN, so the second vertex is that node, not one
    // left out or moved to 0.
    EXPECT_TRUE(std::isnan(vertex_buffer.vertices[1].x));
}

// The stored nodes that the corners of the area's elements name, by a join that SQLite itself resolves, one
// "x|y|2z" line each in ascending number: what the shell mesh must list as its vertices.
std::string named_nodes(const std::filesystem::path& file, int area) {
    // union drops duplicates, so a node shared by several elements or repeated within one is
    // listed once.
    const std::string corners = "select node0 from quad where area = " + std::to_string(area) +
                                " union select node1 from quad where area = " + std::to_string(area) +
                                " union select node2 from quad where area = " + std::to_string(area) +
                                " union select node3 from quad where area = " + std::to_string(area);
    // Doubling z turns the height 0.5 into 1, so that whole numbers are enough. Node 18 of the
    // test below, at (18, 4, 0.5), gives "18|4|1".
    return sqlite3_output(
        file, "select printf('%d|%d|%d', x, y, 2 * z) from node where number in (" + corners + ") order by number");
}

// Writes the mesh's vertices in the format of named_nodes and in the mesh's own order. Comparing
// the two texts therefore checks the order as well as the positions. The casts cut off fractions,
// so this suits whole x and y and heights in halves.
std::string vertex_lines(const quorvex::model::geometry::Mesh& mesh) {
    std::string lines;
    for (const auto& vertex : mesh.vertices) {
        lines += std::to_string(static_cast<int>(vertex.x)) + '|' + std::to_string(static_cast<int>(vertex.y)) + '|' +
                 std::to_string(static_cast<int>(2 * vertex.z)) + '\n';
    }
    return lines;
}

// A number beyond the areas an integer can name meshes no area, rather than the area it wraps round to.
TEST_F(SideRecords, AQueryBeyondTheLargestAreaNumberMeshesNoArea) {
    // Puts one element on the areas that a careless conversion would reach: 4294967297 and
    // -4294967295 both wrap round to 1, 2147483648 wraps to -2147483648, and a number clamped to
    // the upper limit would find 2147483647. A wrong answer then shows as vertices, not as an
    // empty mesh.
    sqlite3_output(file,
                   "insert into node (number, x, y, z) values (1, 0, 0, 0), (2, 1, 0, 0), (3, 1, 1, 0), (4, 0, 1, 0);"
                   "insert into quad (number, node0, node1, node2, node3, area) values (1, 1, 2, 3, 4, 1),"
                   "(2, 1, 2, 3, 4, -1), (3, 1, 2, 3, 4, 2147483647), (4, 1, 2, 3, 4, -2147483648)");
    for (const char* query : {"4294967297", "-4294967295", "  +4294967297 more", "99999999999999999999", "2147483648",
                              "-2147483649", "-99999999999999999999"}) {
        SCOPED_TRACE(query);
        EXPECT_TRUE(project.get_mesh({query, kShell}).mesh.vertices.empty());
    }
    // The counterpart: both limits themselves are valid areas, and leading blanks, a tab, a plus
    // sign and trailing text are accepted.
    for (const char* query : {" 2147483647", "-2147483648", "+1", "\t-1x"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(project.get_mesh({query, kShell}).mesh.vertices.size(), 4u);
    }
}

TEST_F(SideRecords, AnAreaReadsExactlyTheNodesItsCornersName) {
    // Nodes 1 to 3000 with gaps; corners close together, a few rows apart and far apart; corners shared by
    // several elements; and elements of other areas whose nodes must stay out, one with a corner stored as a
    // fraction beside one that names the same whole number, which fails its own area only.
    sqlite3_output(file,
                   "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                   "insert into node (number, x, y, z) select i, i, i % 7, 0.5 from n where i % 5 <> 0;"
                   "delete from node where number between 1200 and 1260;"
                   "insert into quad (number, node0, node1, node2, node3, area) values "
                   "(1, 1, 2, 3, 4, 5), (2, 3, 4, 18, 19, 5), (3, 19, 36, 37, 38, 5), (4, 1199, 1261, 1262, 1263, 5),"
                   "(5, 2999, 2998, 1, 2, 5), (6, 7, 8, 9, 9, 6), (7, 2.5, 2, 3, 4, 9), (8, 11, 12, 13, 14, 7)");
    const std::string expected = named_nodes(file, 5);
    // Guards the expectation itself. Area 5 has 5 elements with 20 corners; nodes 1, 2, 3, 4 and
    // 19 are each named twice, which leaves 15 distinct nodes. Had the setup gone wrong, two empty
    // texts could otherwise compare equal.
    ASSERT_EQ(std::ranges::count(expected, '\n'), 15);
    EXPECT_EQ(vertex_lines(project.get_mesh({"5", kShell}).mesh), expected);
    // The element of area 6 names node 9 twice, so its mesh has three vertices and not four.
    EXPECT_EQ(vertex_lines(project.get_mesh({"6", kShell}).mesh), named_nodes(file, 6));
    // Element 7 has 2.5 as a corner. The reads of areas 5 and 6 above succeed with that row
    // already in the table.
    EXPECT_THROW(project.get_mesh({"9", kShell}), std::runtime_error);
}

// A corner stored beyond every node number (by another program: no client can send one) fails the mesh, where
// cut to 32 bits it would have drawn the element to node 1; so does the node row stored under such a number.
TEST_F(SideRecords, ACornerBeyondEveryNodeNumberFailsTheMesh) {
    // 4294967297 is 2^32 + 1 and -4294967295 is 1 - 2^32, so the low 32 bits of both are 1, the
    // number of a real node. The large number also has a node row of its own: an exact match with
    // a stored row does not make it acceptable.
    sqlite3_output(file,
                   "insert into node (number, x, y, z) values (1, 0, 0, 0), (2, 1, 0, 0), (4294967297, 0, 1, 0);"
                   "insert into quad (number, node0, node1, node2, node3, area) values "
                   "(1, 1, 2, 4294967297, 0, 5), (2, 2, 1, -4294967295, 0, 6)");
    for (const char* area : {"5", "6"}) {
        // Both forms are tried because both are built from the stored nodes and corners.
        for (const MeshType form : {kShell, kTriMeshVB}) {
            SCOPED_TRACE(std::string(area) + " " + std::to_string(form));
            EXPECT_THROW(project.get_mesh({area, form}), std::runtime_error);
        }
    }
    // Two different messages are needed: the first names the node row, the second the corner of
    // area 6, for which no node row exists.
    EXPECT_TRUE(fea_store_test::server_logged("The stored node number 4294967297 is beyond"));
    EXPECT_TRUE(fea_store_test::server_logged("The stored quad corner node -4294967295 is beyond"));
}

// A number that another program stored beyond 32 bits in a field that holds them, or a text or a fraction there,
// fails its reader with a reason naming the field, where cut to 32 bits or converted it would name another entity,
// load case, section or node. The largest and smallest 32-bit numbers read as they are.
TEST_F(SideRecords, ANumberStoredBeyond32BitsOrNoWholeNumberFailsItsReaderNamingTheField) {
    // Turns a runtime_error into true and a normal return into false. An exception of another type
    // passes through and fails the test.
    const auto fails = [](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error&) {
            return true;
        }
        return false;
    };
    // A case is a set of rows to plant, a reader that must refuse them and the reason it must log.
    // The rows are SQL of their own because some cases need a second, valid row for the bad one to
    // refer to.
    const struct {
        const char* rows;
        // True means the reader reported the failure: through an exception caught by fails or, for
        // get_objects_results, through the error field of its answer.
        std::function<bool()> read;
        const char* reason;
    } cases[] = {
        {"insert into entity (id, number, guid, type) values (4294967297, 1, 'a', 1)",
         [&] { return fails([&] { project.get_objects_id({}); }); },
         "entity id 4294967297 is beyond every 32-bit number"},
        {"insert into entity (id, number, guid, type) values (1, 2147483648, 'a', 1)",
         [&] { return fails([&] { project.get_objects_id({}); }); },
         "entity number 2147483648 is beyond every 32-bit number"},
        {"insert into entity (id, number, guid, type) values (1, 1, 'a', -2147483649)",
         [&] { return fails([&] { project.get_objects_id({}); }); },
         "entity type -2147483649 is beyond every 32-bit number"},
        {"insert into loadcase_info (id, title, lcnum, src) values (4294967296, 'G', 1, 1)",
         [&] { return fails([&] { project.get_loadcases({}); }); },
         "load case id 4294967296 is beyond every 32-bit number"},
        {"insert into loadcase_info (id, title, lcnum, src) values (1, 'G', '8589934593', 1)",
         [&] { return fails([&] { project.get_loadcases({}); }); },
         "load case number 8589934593 is beyond every 32-bit number"},
        {"insert into db_log (id, source) values (1, 'a.dat');"
         "insert into loadcase_info (id, title, lcnum, src) values (1, 'G', 4294967297.5, 1)",
         [&] { return fails([&] { project.get_loadcases_ext({0}); }); },
         "load case number '4294967297.5' is no whole number"},
        {"insert into db_log (yyyy, mm, dd, sec, impact, lc_min, node_min, beam_min, quad_min, remark) "
         "values (2026, 1, 2, 3, 'i', 4294967296, 1, 1, 1, 'r')",
         [&] { return fails([&] { project.get_db_log({}); }); },
         "run log lc_min 4294967296 is beyond every 32-bit number"},
        {"insert into db_log (yyyy, mm, dd, sec, impact, lc_min, node_min, beam_min, quad_min, remark) "
         "values (2026, 1, 2, 3, 'i', 1, 1, 1, -4294967295, 'r')",
         [&] { return fails([&] { project.get_db_log({}); }); },
         "run log quad_min -4294967295 is beyond every 32-bit number"},
        {"insert into cross_section (number, name) values (4294967298, 'IPE')",
         [&] { return fails([&] { project.get_cross_section({}); }); },
         "section number 4294967298 is beyond every 32-bit number"},
        {"insert into cross_section (number, name) values (4294967299, 'IPE')",
         [&] { return fails([&] { project.export_dralix({}); }); },
         "section number 4294967299 is beyond every 32-bit number"},
        {"insert into entity (id, number, guid, type) values (1, 1, 'a', 1);"
         "insert into beam_result (lc, entity_id, s, n, vy, vz, mt, my, mz) values (4294967297, 1, 0, 0, 0, 0, 0, 0, "
         "0)",
         [&] { return project.get_objects_results({}).error.has_value(); },
         "result load case 4294967297 is beyond every 32-bit number"},
        {"insert into entity (id, number, guid, type) values (1, 'E7', 'a', 1)",
         [&] { return fails([&] { project.get_objects_id({}); }); }, "entity number 'E7' is no whole number"},
        {"insert into db_log (yyyy, mm, dd, sec, impact, lc_min, node_min, beam_min, quad_min, remark) "
         "values (2026, 1, 2, 3, 'i', 1, 2.5, 1, 1, 'r')",
         [&] { return fails([&] { project.get_db_log({}); }); }, "run log node_min '2.5' is no whole number"},
        {"insert into node (number, x, y, z) values (1, 0, 0, 0), (2, 1, 0, 0), (3, 0, 1, 0);"
         "insert into quad (number, node0, node1, node2, node3, area) values (1, 1, 3, 2.5, 0, 5)",
         [&] { return fails([&] {
                   // Cut to a whole number, 2.5 would name node 2, which exists, and the mesh
                   // would look plausible.
                   project.get_mesh({"5", kShell});
               }); }, "quad corner node '2.5' is no whole number"},
        {"insert into node (number, x, y, z) values (1, 0, 0, 0), (2, 1, 0, 0), (3, 0, 1, 0);"
         "insert into quad (number, node0, node1, node2, node3, area) values (1, 1, 2, 3, 'none', 5)",
         [&] { return fails([&] {
                   // SQLite converts a text without digits to 0, the very value that neighbouring
                   // cases store as the fourth corner, so a conversion would go unnoticed.
                   project.get_mesh({"5", kShell});
               }); }, "quad corner node 'none' is no whole number"},
        // Where a real number is held, a text or bytes would have read 0.
        {"insert into node (number, x, y, z) values (1, 0, 0, 0), (2, 'east', 0, 0), (3, 0, 1, 0);"
         "insert into quad (number, node0, node1, node2, node3, area) values (1, 1, 2, 3, 0, 5)",
         [&] { return fails([&] {
                   // Read as 0, this x would move node 2 onto node 1 at the origin.
                   project.get_mesh({"5", kShell});
               }); }, "node x 'east' is no number"},
        {"insert into cross_section (number, guid, name, area) values (1, 'g', 'IPE', 'wide')",
         [&] { return fails([&] { project.get_cross_section({}); }); }, "section area 'wide' is no number"},
        {"insert into cross_section (number, name, it) values (1, 'IPE', x'41')",
         [&] { return fails([&] { project.get_cross_section({}); }); }, "section it 'A' is no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        sqlite3_output(file, c.rows);
        EXPECT_TRUE(c.read());
        // Failing is not enough, since another error would also make read() true. The logged text
        // ties the failure to the field and the value of this case.
        EXPECT_TRUE(fea_store_test::server_logged(std::string("The stored ") + c.reason));
        // A bad row left behind would make the next case fail for the wrong reason, as several
        // cases share a reader. Rows that refer to others go first: beam_result before entity,
        // loadcase_info before db_log and quad before node.
        sqlite3_output(file,
                       "delete from beam_result; delete from entity; delete from loadcase_info; "
                       "delete from db_log; delete from cross_section; delete from quad; delete from node");
    }
    // Both limits of the 32-bit range in one row, the upper as the id and the lower as the number;
    // the id is what the answer calls lc.
    sqlite3_output(file, "insert into loadcase_info (id, title, lcnum, src) values (2147483647, 'G', -2147483648, 1)");
    const auto infos = project.get_loadcases({}).infos;
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].lc, 2147483647);
    EXPECT_EQ(infos[0].lcnum, -2147483648);
}

TEST_F(SideRecords, ALineIsSweptWithTheOutlineStoredForItsSection) {
    CreateCrossSection plain;
    plain.cross_section.number = 1;
    plain.cross_section.extprops.values["h"] = 0.2;
    project.create_cross_section(plain);
    PutObject<CrossSectionGeometry> outline;
    // The number 1 is what holds the test together: the section, this outline and the line's start
    // profile must all carry it for the outline to be found.
    outline.id = 1;
    outline.obj.number = 1;
    // A square with sides of 0.2 in the plane x = 0. The first point is repeated at the end to
    // close it, so five points describe four sides.
    outline.obj.boundary.points = {{0, -0.1, -0.1}, {0, 0.1, -0.1}, {0, 0.1, 0.1}, {0, -0.1, 0.1}, {0, -0.1, -0.1}};
    project.upsert_cross_section_geometry(outline);

    CREATE lines;
    Entity& line = lines.entities.emplace_back();
    line.type = 1;
    line.no = 4;
    StructuralLine& geometry = line.sln.emplace();
    geometry.member.emplace().start.profile = 1;
    geometry.geometry.emplace_back().line.emplace().to = {3, 0, 4};
    // An entity without line geometry. It must not disturb the mesh, and the log line "entities #
    // 1" below shows that it is not counted.
    Entity& point = lines.entities.emplace_back();
    point.type = 0;
    project.add_object(lines);

    const auto mesh = project.get_mesh_for_beams({"", kTriMeshVB}).mesh;
    // A rectangle takes six vertices in this form, as in the area test, so 24 are the four sides
    // swept along the line, with none left for end faces.
    EXPECT_EQ(mesh.vertices.size(), 24u);
    // The shell form works for areas but is refused for beams.
    EXPECT_THROW(project.get_mesh_for_beams({"", kShell}), std::runtime_error);

    ASSERT_TRUE(fea_store_test::server_logged("created mesh with 24 vertices."));
    ASSERT_TRUE(fea_store_test::server_logged("get_mesh_for_beams failed: mesh_type not supported"));
    const std::string prefix = "quorvex.model.fea.Project:0: ";
    // The second call logs its start and then the failure, without "load sections" in between: the
    // mesh type is refused before the sections are read. The failure line alone has "Service " in
    // front of the prefix.
    EXPECT_THAT(fea_store_test::server_log("get_mesh_for_beams"),
                testing::ElementsAre(prefix + "get_mesh_for_beams()", prefix + "get_mesh_for_beams: load sections",
                                     prefix + "get_mesh_for_beams()",
                                     "Service " + prefix + "get_mesh_for_beams failed: mesh_type not supported"));
    // One line each although two calls were made, which again shows that the refused call loaded
    // nothing.
    EXPECT_THAT(fea_store_test::server_log(" # "),
                testing::ElementsAre(prefix + "sections # 1", prefix + "entities # 1"));
}

}  // namespace
