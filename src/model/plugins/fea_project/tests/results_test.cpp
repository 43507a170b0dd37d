// Results: every value sent is stored, and the beam section forces read back per entity and load case.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::Bytes;
using fea_store_test::fields_of;
using fea_store_test::request_of;
using fea_store_test::sqlite3_output;

// With these two values the figures expected in the tests can be worked out by hand: the shear is
// 2 * 5 = 10 at one end and -10 at the other, and the moment at midspan is 2 * 5 * 5 / 2 = 25.
// Changing either constant breaks the literal numbers below.
constexpr double span = 10;
constexpr double load = 2;

// Station `i` of 11 along a simply supported beam under a uniform load, scaled by `factor`.
BeamResult station(int i, std::int32_t lc, std::int32_t entity_id, double factor) {
    BeamResult result;
    result.element = 100 + i;
    result.lc = lc;
    result.entity_id = entity_id;
    result.x = span * i / 10;
    result.s = result.x;
    result.shear_force_z = factor * load * (span / 2 - result.x);
    result.bending_moment_y = factor * load * result.x * (span - result.x) / 2;
    result.warping_moment = 0.25 * i;
    return result;
}

// The members depend on their order: the server is constructed before the client that opens a
// project on it, and the file path before the call that uses it. Destruction runs the other way
// round, so the client goes before its server. The test's name goes into the folder, which keeps
// the tests' files apart.
class Results : public testing::Test {
  protected:
    fea_store_test::ModelServer server;
    std::filesystem::path file =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) / "p.db";
    ProjectComm::SyncClient project = fea_store_test::open_project(file.string());

    // Import run 1 with load cases 1 and 2, and the beam as entity 1 with the guid "beam-1".
    void SetUp() override {
        // The run is written directly into the database, and it has to come first because the load
        // cases below refer to it through src = 1.
        sqlite3_output(file, "insert into db_log (id, source) values (1, 'C:\\run\\beam.dat')");
        AddLoadcasesRequest loadcases;
        loadcases.src = 1;
        loadcases.loadcase_infos = {{1, "G", 1}, {2, "Q", 2}};
        project.add_loadcases(loadcases);
        CREATE beam;
        // The tests address the beams by the ids 1 and 2, which follow the order of this list.
        // Swapping the two entries would attach the results to the other guid.
        beam.entities.emplace_back().guid = "beam-1";
        beam.entities.back().type = 1;
        beam.entities.emplace_back().guid = "beam-2";
        beam.entities.back().type = 1;
        project.add_object(beam);
    }

    // Sends the 11 stations in one request, so a call adds 11 rows for the pair of load case and
    // entity. Both have to exist already, as they do after SetUp for load cases 1 and 2 and
    // entities 1 and 2.
    void add_beam(std::int32_t lc, std::int32_t entity_id, double factor) {
        AddResultRequest request;
        for (int i = 0; i <= 10; ++i) {
            request.beam_results.push_back(station(i, lc, entity_id, factor));
        }
        project.add_result(request);
    }
};

TEST_F(Results, ReadsTheSectionForcesOfABeamInOneLoadcase) {
    add_beam(1, 1, 1);
    add_beam(2, 1, 1.5);
    // The marker in front and the blanks behind are removed before the lookup, and the reply
    // carries the bare guid rather than the one that was asked for.
    const ForcesResultReply reply = project.get_object_result({"guid:128:beam-1  ", 1});
    EXPECT_EQ(reply.guid, "beam-1");
    EXPECT_EQ(reply.loadcase, 1);
    ASSERT_EQ(reply.forces.size(), 11u);
    EXPECT_DOUBLE_EQ(reply.forces[5].bending_moment_y, 25);
    EXPECT_DOUBLE_EQ(reply.forces[0].shear_force_z, 10);
    EXPECT_DOUBLE_EQ(reply.forces[10].shear_force_z, -10);
    EXPECT_DOUBLE_EQ(reply.forces[10].s, 10);
    EXPECT_DOUBLE_EQ(reply.forces[4].warping_moment, 1);
    // The second load case was stored with factor 1.5, so its midspan moment is 1.5 * 25 = 37.5.
    // Reading 25 here would mean that the load cases were mixed up.
    EXPECT_DOUBLE_EQ(project.get_object_result({"beam-1", 2}).forces.at(5).bending_moment_y, 37.5);
    // An entity that exists but has no results gives an empty list, not an exception.
    EXPECT_TRUE(project.get_object_result({"beam-2", 1}).forces.empty());
    EXPECT_EQ(project.get_object_result({"guid:128: ", 1}).guid, "");
}

// Another program may have stored an entity's guid as a blob: it is listed as its text, and its results are
// found under that text.
TEST_F(Results, AnEntityWhoseGuidIsStoredAsABlobIsFoundUnderTheGuidItIsListedBy) {
    add_beam(1, 1, 1);
    // The cast leaves the bytes of the guid alone and changes only the storage class. SQLite never
    // treats a blob as equal to a text, so a plain comparison with the text would miss this row.
    sqlite3_output(file, "update entity set guid = cast(guid as blob) where id = 1");
    const auto listed = project.get_objects_id({}).entities;
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0].guid, "beam-1");
    const ForcesResultReply reply = project.get_object_result({listed[0].guid, 1});
    ASSERT_EQ(reply.forces.size(), 11u);
    EXPECT_DOUBLE_EQ(reply.forces[5].bending_moment_y, 25);
    EXPECT_EQ(project.get_objects_results({""}).entities_forces_result.at(0).guid, "beam-1");
}

// Another program may have stored a guid that this store would have normalised, with trailing blanks or the
// marker: the entity is found under the guid it is listed by, while the normalised guid still finds the others.
TEST_F(Results, AnEntityWhoseGuidIsStoredUnnormalisedIsFoundUnderTheGuidItIsListedBy) {
    add_beam(1, 1, 1);
    // The second beam carries factor 2, so its midspan moment is 50 and cannot be taken for the 25
    // of the first.
    add_beam(1, 2, 2);
    // Each pass overwrites the guid of entity 1, so the second form replaces the first and the
    // results need not be stored again.
    for (const std::string stored : {"beam-1  ", "guid:128:beam-1"}) {
        SCOPED_TRACE(stored);
        sqlite3_output(file, "update entity set guid = '" + stored + "' where id = 1");
        const auto listed = project.get_objects_id({}).entities;
        ASSERT_EQ(listed.at(0).guid, stored);
        const ForcesResultReply reply = project.get_object_result({listed[0].guid, 1});
        EXPECT_EQ(reply.guid, stored);
        ASSERT_EQ(reply.forces.size(), 11u);
        EXPECT_DOUBLE_EQ(reply.forces[5].bending_moment_y, 25);
        // The guid of the other beam is stored in its normalised form, so this request matches
        // only after its own marker and blanks are removed. Looking up nothing but the literal
        // text would break it.
        EXPECT_DOUBLE_EQ(project.get_object_result({"guid:128:beam-2  ", 1}).forces.at(5).bending_moment_y, 50);
    }
}

TEST_F(Results, GroupsTheForcesByEntityAndLoadcase) {
    // The rows are stored in neither entity nor load case order, yet the reply has to come as
    // beam-1 with load case 1, beam-1 with load case 2, then beam-2 with load case 2.
    add_beam(2, 2, 1);
    add_beam(1, 1, 1);
    add_beam(2, 1, 1);
    const auto all = project.get_objects_results({""});
    EXPECT_FALSE(all.error.has_value());
    ASSERT_EQ(all.entities_forces_result.size(), 3u);
    EXPECT_EQ(all.entities_forces_result[0].guid, "beam-1");
    EXPECT_EQ(all.entities_forces_result[0].loadcase, 1);
    EXPECT_EQ(all.entities_forces_result[1].loadcase, 2);
    EXPECT_EQ(all.entities_forces_result[2].guid, "beam-2");
    EXPECT_EQ(all.entities_forces_result[2].forces.size(), 11u);
    EXPECT_DOUBLE_EQ(all.entities_forces_result[2].forces[2].warping_moment, 0.5);

    // The stations lie 1 apart, so s > 8 leaves those at 9 and 10, two for each beam. Load case 2
    // was stored for both beams, hence two groups.
    const auto second = project.get_objects_results({"WHERE beam_result.lc = 2 AND beam_result.s > 8"});
    ASSERT_EQ(second.entities_forces_result.size(), 2u);
    EXPECT_EQ(second.entities_forces_result[0].forces.size(), 2u);
}

TEST_F(Results, AConditionThatIsNotOneReadingStatementFails) {
    add_beam(1, 1, 1);
    for (const char* condition : {"WHERE", "WHERE lc = 1; drop table node", "WHERE nothing = 1"}) {
        const auto reply = project.get_objects_results({condition});
        EXPECT_EQ(fea_store_test::text_of(reply.error), "Query failed") << condition;
        EXPECT_TRUE(reply.entities_forces_result.empty());
    }
    // The count can only be printed while the table exists, so this shows that the second
    // statement of the condition was not run.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from node"), "0\n");
}

// A comment at the end of the condition took the order away: the rows of one entity and load case, stored in two
// requests with another load case between them, came back as two groups.
TEST_F(Results, AConditionEndingInACommentKeepsOneGroupForEachEntityAndLoadcase) {
    add_beam(1, 1, 1);
    add_beam(2, 1, 1);
    AddResultRequest later;
    // This repeats element 105 in load case 1 with another factor. It is stored beside the first
    // row rather than replacing it, which makes 11 + 1 = 12 forces. In stored order the load cases
    // now run 1, 2, 1, so grouping neighbouring rows without sorting them would give three groups.
    later.beam_results = {station(5, 1, 1, 2)};
    project.add_result(later);
    const struct {
        const char* condition;
        std::size_t groups;
    } cases[] = {{"WHERE 1 -- every result", 2}, {"-- all", 2}, {"WHERE beam_result.lc = 1 --dead load", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const auto reply = project.get_objects_results({c.condition});
        EXPECT_FALSE(reply.error.has_value());
        ASSERT_EQ(reply.entities_forces_result.size(), c.groups);
        EXPECT_EQ(reply.entities_forces_result[0].loadcase, 1);
        EXPECT_EQ(reply.entities_forces_result[0].forces.size(), 12u);
    }
    // A comment left open would take the order with it: the query fails instead.
    const auto open = project.get_objects_results({"WHERE 1 /* every result"});
    EXPECT_EQ(fea_store_test::text_of(open.error), "Query failed");
    EXPECT_TRUE(open.entities_forces_result.empty());
}

TEST_F(Results, AFailureKeepsTheGroupsReadBeforeIt) {
    add_beam(1, 1, 1);
    add_beam(2, 1, 1);
    add_beam(1, 2, 1);
    // A row of the second entity without its normal force cannot be read.
    sqlite3_output(file, "update beam_result set n = null where entity_id = 2 and element = 103");
    // Reading goes through beam-1 with load cases 1 and 2 before it reaches beam-2, whose row 103
    // fails. The two finished groups stay in the reply beside the error, while beam-2 is left out
    // entirely, without a partial group.
    const auto reply = project.get_objects_results({""});
    EXPECT_EQ(fea_store_test::text_of(reply.error), "Query failed");
    ASSERT_EQ(reply.entities_forces_result.size(), 2u);
    EXPECT_EQ(reply.entities_forces_result[1].guid, "beam-1");
    EXPECT_EQ(reply.entities_forces_result[1].loadcase, 2);
    EXPECT_EQ(reply.entities_forces_result[1].forces.size(), 11u);
    // The request for a single entity has no partial answer to give: it throws instead of filling
    // an error field.
    EXPECT_THROW(project.get_object_result({"beam-2", 1}), std::runtime_error);
}

// A load case or a force that another program stored as no number fails the reading. Converted, a load case
// 1.5 or 'x' joined the group of load case 1 read before it, and a force 'abc' read as 0.
TEST_F(Results, ALoadcaseOrForceStoredAsNoNumberFailsTheReading) {
    // The edits of the load case hit element 110 alone, so the other ten rows still hold load case
    // 1. SQLite sorts 1.5, a text and a blob after the integer 1, so the damaged row is read after
    // those ten. For the blobs only the start of the message is compared.
    const struct {
        const char* edit;
        const char* reason;
    } cases[] = {
        {"update beam_result set lc = 1.5 where element = 110", "result load case '1.5' is no whole number"},
        {"update beam_result set lc = 'x' where element = 110", "result load case 'x' is no whole number"},
        {"update beam_result set lc = x'01' where element = 110", "result load case"},
        {"update beam_result set my = 'abc' where element = 105", "result my 'abc' is no number"},
        {"update beam_result set s = x'00' where element = 105", "result s"},
        {"update beam_result set mb = '' where element = 105", "result mb '' is no number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // Without this the damaged row of the pass before would still be there and could fail the
        // reading in place of the new edit.
        sqlite3_output(file, "delete from beam_result");
        add_beam(1, 1, 1);
        sqlite3_output(file, c.edit);
        const auto reply = project.get_objects_results({""});
        EXPECT_EQ(fea_store_test::text_of(reply.error), "Query failed");
        // Even the ten good rows read before a wrong load case are not returned, because a group
        // counts only once it has been read to its end.
        EXPECT_TRUE(reply.entities_forces_result.empty());
        // The client is told just that the query failed; which value was wrong, and why, is found
        // in the server's log.
        EXPECT_TRUE(fea_store_test::server_logged(std::string("The stored ") + c.reason));
    }
    // The one entity's forces of one load case fail alike.
    EXPECT_THROW(project.get_object_result({"beam-1", 1}), std::runtime_error);
}

TEST_F(Results, StoresEveryValueSentAndNullForTheAbsent) {
    AddResultRequest request;
    NodeResult node;
    node.element = 7;
    node.lc = 1;
    node.uz = -0.5;
    node.px = 3;
    request.node_results = {node};
    // Entity id 0 stands for no entity and is stored as NULL, as the select below shows. Station 5
    // gives my = 25 and mb = 0.25 * 5 = 1.25, and the fields that are not set, such as mt2, become
    // NULL rather than 0.
    BeamResult beam = station(5, 1, 0, 1);
    beam.displacement_local_y = 0.125;
    beam.transverse_bedding_local_z = 4;
    request.beam_results = {beam};
    BeamReinforcementResult reinforcement;
    reinforcement.element = 5;
    reinforcement.lc = 1;
    reinforcement.total_reinf_longitudinal = 6.5;
    // The values per layer are not among the columns selected below; for the raw column the test
    // only requires that it is not empty.
    reinforcement.layer_reinf_longitudinal = {1, 2};
    reinforcement.shift_rule_offset = 0.75;
    request.beam_reinf_results = {reinforcement};
    project.add_result(request);

    EXPECT_EQ(
        sqlite3_output(file, "select element, lc, uz, px, ifnull(py, 'null'), ifnull(mb, 'null') from node_result"),
        "7|1|-0.5|3.0|null|null\n");
    EXPECT_EQ(sqlite3_output(file,
                             "select ifnull(entity_id, 'null'), my, mb, ifnull(mt2, 'null'), uy, ptz from "
                             "beam_result"),
              "null|25.0|1.25|null|0.125|4.0\n");
    EXPECT_EQ(sqlite3_output(file,
                             "select ifnull(entity_id, 'null'), dc, total_longitudinal, shift_rule_offset, "
                             "length(raw) > 0 from beam_reinf_result"),
              "null|1|6.5|0.75|1\n");

    // The request still holds its first records, so it now has 2 node results, 3 beam results and
    // 1 reinforcement result, which is the 6 in the log. Equal records are counted again, not
    // merged.
    request.node_results.push_back(node);
    request.beam_results.push_back(beam);
    request.beam_results.push_back(beam);
    project.add_result(request);
    project.add_result(AddResultRequest{});
    // The message of the last request is looked for before the whole list is compared, so that the
    // comparison does not run on a log that still lacks it.
    ASSERT_TRUE(fea_store_test::server_logged(": imported 0 result records"));
    EXPECT_THAT(fea_store_test::server_log(" result records"),
                testing::ElementsAre("quorvex.model.fea.Project:0: imported 3 result records",
                                     "quorvex.model.fea.Project:0: imported 6 result records",
                                     "quorvex.model.fea.Project:0: imported 0 result records"));
}

TEST_F(Results, AFailingResultStoresNothingOfTheRequest) {
    AddResultRequest request;
    // The first record is valid and the second names entity 9, which does not exist; the next
    // request does the same with load case 7. If the records before the failing one were kept, the
    // count below would not be 0.
    request.beam_results = {station(0, 1, 1, 1), station(1, 1, 9, 1)};
    EXPECT_THROW(project.add_result(request), std::runtime_error);
    request.beam_results = {station(0, 1, 1, 1), station(1, 7, 1, 1)};
    EXPECT_THROW(project.add_result(request), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from beam_result"), "0\n");
    // A request after the two failures still goes through, so they leave nothing behind that
    // blocks the project.
    project.add_result(AddResultRequest{});
}

// SQLite would keep a NaN as NULL, after which neither reader could read the entity's forces: a request holding a
// value that is not a number stores nothing, and what was stored before still reads.
TEST_F(Results, AResultThatIsNotANumberStoresNothingOfTheRequest) {
    // The rows that must survive are in load case 1, while the requests under test send load case
    // 2, so the counts below can tell them apart.
    add_beam(1, 1, 1);
    const std::function<void(AddResultRequest&, double)> cases[] = {
        [](AddResultRequest& r, double v) { r.beam_results[3].bending_moment_y = v; },
        [](AddResultRequest& r, double v) { r.beam_results[0].s = v; },
        [](AddResultRequest& r, double v) { r.beam_results[5].torsional_moment_2 = v; },
        [](AddResultRequest& r, double v) { r.node_results.emplace_back().ux = v; },
        [](AddResultRequest& r, double v) { r.node_results.emplace_back().mb = v; },
        [](AddResultRequest& r, double v) { r.beam_reinf_results.emplace_back().total_reinf_longitudinal = v; },
        [](AddResultRequest& r, double v) { r.beam_reinf_results.emplace_back().shift_rule_offset = v; },
    };
    const auto request_with = [](const std::function<void(AddResultRequest&, double)>& change, double value) {
        AddResultRequest request;
        for (int i = 0; i <= 10; ++i) {
            request.beam_results.push_back(station(i, 2, 1, 1));
        }
        // The change comes before the two loops because it may append a node or reinforcement
        // record, and the loops then give that record the references it needs. With those valid,
        // the NaN is the only reason left for the request to fail.
        change(request, value);
        for (auto& node : request.node_results) {
            node.lc = 1;
        }
        for (auto& reinforcement : request.beam_reinf_results) {
            reinforcement.entity_id = 1;
        }
        return request;
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        EXPECT_THROW(project.add_result(request_with(cases[index], std::numeric_limits<double>::quiet_NaN())),
                     std::runtime_error);
        // With union all the three counts stay three lines; a plain union would merge equal zeros
        // into one.
        EXPECT_EQ(sqlite3_output(file,
                                 "select count(*) from beam_result where lc = 2 union all select count(*) from "
                                 "node_result union all select count(*) from beam_reinf_result"),
                  "0\n0\n0\n");
        // The same request with a number is stored.
        project.add_result(request_with(cases[index], 1.5));
        EXPECT_EQ(sqlite3_output(file, "select count(*) from beam_result where lc = 2"), "11\n");
        // The rows stored with 1.5 are removed again, so that the next case starts from empty
        // counts.
        sqlite3_output(file,
                       "delete from beam_result where lc = 2; delete from node_result; delete from beam_reinf_result");
    }
    // Neither the refused requests nor the deletions touched load case 1: its 11 stations are left
    // as the one remaining group.
    EXPECT_EQ(project.get_object_result({"beam-1", 1}).forces.size(), 11u);
    EXPECT_EQ(project.get_objects_results({""}).entities_forces_result.size(), 1u);
    // Infinities are kept as they are.
    AddResultRequest infinite;
    infinite.beam_results = {station(0, 2, 1, 1)};
    infinite.beam_results[0].n = -std::numeric_limits<double>::infinity();
    project.add_result(infinite);
    EXPECT_EQ(project.get_object_result({"beam-1", 2}).forces.at(0).normal_force,
              -std::numeric_limits<double>::infinity());
}

TEST_F(Results, StoresWhatTheRequestHoldsInAnyOrderOfItsLists) {
    // These requests are put together from encoded fields and sent as bytes, because the typed
    // client gives no control over the order or repetition of the lists.
    AddResultRequest nodes;
    nodes.node_results.emplace_back().lc = 2;
    nodes.node_results.back().uz = -0.25;
    AddResultRequest first;
    first.beam_results = {station(1, 1, 1, 1), station(2, 1, 1, 1)};
    AddResultRequest second;
    second.beam_results = {station(3, 2, 2, 1)};
    Bytes cut_short = request_of({fields_of(nodes), fields_of(first)});
    // The beams are encoded last, so the cut falls into them while the node list in front is still
    // whole. That the node is not stored either shows that nothing is written before the request
    // has been read completely.
    cut_short.resize(cut_short.size() - 20);
    struct Case {
        const char* name;
        Bytes request;
        const char* stored;  // element and load case of every node and beam result
    };
    // In the second case the beams 101 and 102 of the first list vanish and only 103 remains: a
    // repeated list replaces the earlier one and is not appended to it. The node has no element
    // set and is stored with 0.
    const Case cases[] = {
        {"beams before nodes", request_of({fields_of(first), fields_of(nodes)}), "0|2\n101|1\n102|1\n"},
        {"the beams twice, of which the second holds",
         request_of({fields_of(first), fields_of(nodes), fields_of(second)}), "0|2\n103|2\n"},
        {"cut short", cut_short, ""},
    };
    const std::string identifier = fea_store_test::open_identifier(file.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool failed = fea_store_test::call_fails(identifier, "add_result", c.request);
        // A case that expects no rows must also be refused; a call that succeeded and stored
        // nothing would not pass.
        EXPECT_EQ(failed, std::string(c.stored).empty());
        // The rows are printed before the same call deletes them, so each case starts with empty
        // tables.
        EXPECT_EQ(sqlite3_output(file,
                                 "select element, lc from node_result; select element, lc from beam_result; "
                                 "delete from node_result; delete from beam_result"),
                  c.stored);
    }
}

TEST_F(Results, DeletingTheImportRunDeletesItsResults) {
    add_beam(1, 1, 1);
    AddResultRequest nodes;
    nodes.node_results.emplace_back().lc = 2;
    project.add_result(nodes);
    // SQLite keeps the foreign key setting per connection and leaves it off by default, so it is
    // switched on in the same call as the delete; otherwise the dependent rows could stay. Neither
    // request names the run: the load cases from SetUp do, with src = 1, and the results refer to
    // those.
    sqlite3_output(file, "PRAGMA foreign_keys = true; delete from db_log where id = 1");
    EXPECT_EQ(sqlite3_output(file, "select count(*) from beam_result; select count(*) from node_result"), "0\n0\n");
}

}  // namespace
