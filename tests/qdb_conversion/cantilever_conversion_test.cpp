// The converter program on a cantilever QDB, through the real model server, with the project read back by
// sqlite3: a first conversion into an empty project, and a second one joined to it.

#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <filesystem>
#include <string>

#include "model_server.h"

namespace {

using fea_store_test::fresh_folder;
using fea_store_test::sqlite3_output;
using qvx::results::testkit::CantileverOptions;

// The tests start the built program from the run directory as a process of its own, so they see
// its exit code and the files it leaves.
const std::string converter = std::string(QVX_RUN_DIR) + "/quorvex.qdb_to_model_26_x64";

// A 4 m cantilever of 4 beams on one line, N = 5 and my = -10 (4 - x) in load case 1, written as a QDB
// into a new folder; answers the QDB's path.
std::filesystem::path cantilever_qdb(const std::string& name, const CantileverOptions& options = {}) {
    // Each test passes a name of its own, so that no project of another test lies beside the QDB.
    // The tests find the project by replacing this file's extension.
    const std::filesystem::path qdb = fresh_folder(name) / "cantilever.qdb";
    qvx::results::testkit::cantilever(options).write(qdb);
    return qdb;
}

// Answers what the process run gives, which the tests expect to be 0. With `join`, "-j" makes the
// converter add to the project already there.
int convert(const std::filesystem::path& qdb, bool join = false) {
    std::vector<std::string> arguments{converter, "-i", qdb.string()};
    if (join) {
        arguments.push_back("-j");
    }
    return qvx::os::run(arguments);
}

class CantileverConversion : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the server is constructed before the test
    // body and destroyed after it.
    fea_store_test::ModelServer server;
};

TEST_F(CantileverConversion, GivesPositionsAlongTheLineAndTheSectionForces) {
    const auto qdb = cantilever_qdb("cantilever");
    ASSERT_EQ(convert(qdb), 0);
    const auto project = std::filesystem::path(qdb).replace_extension(".quorvex_db");
    // Positions are rounded to 6 decimals, so that noise in the last binary digits does not change
    // the compared text.
    EXPECT_EQ(sqlite3_output(project, "SELECT round(min(s), 6), round(max(s), 6), min(n), max(n) FROM beam_result"),
              "0.0|4.0|5.0|5.0\n");
    // The first position must be the clamped end: my = -10 (4 - 0) = -40. Positions counted from
    // the free end would give 0 here.
    EXPECT_EQ(sqlite3_output(project, "SELECT round(s, 6), my FROM beam_result ORDER BY s LIMIT 1"), "0.0|-40.0\n");
    EXPECT_EQ(sqlite3_output(project, "SELECT count(DISTINCT entity_id) FROM beam_result"), "1\n");
    // The inner join drops rows whose entity is NULL, absent or of another type, so the two counts
    // agree only if every result row belongs to an entity of type 1.
    EXPECT_EQ(sqlite3_output(project,
                             "SELECT count(*) FROM beam_result JOIN entity ON entity.id = entity_id "
                             "WHERE entity.type = 1"),
              sqlite3_output(project, "SELECT count(*) FROM beam_result"));
    // SQLite's check prints one row for each broken reference; no output means there is none.
    EXPECT_EQ(sqlite3_output(project, "PRAGMA foreign_key_check"), "");
}

TEST_F(CantileverConversion, KeepsForeignKeysWithABeamOnNoLine) {
    const auto qdb = cantilever_qdb("no-line", {.beam_on_no_line = true});
    ASSERT_EQ(convert(qdb), 0);
    const auto project = std::filesystem::path(qdb).replace_extension(".quorvex_db");
    // Element 5 is the extra beam after the four on the line. A NULL satisfies a foreign key,
    // whereas a number without an entity row would be listed by the check below.
    EXPECT_EQ(sqlite3_output(project, "SELECT count(*) FROM beam_result WHERE element = 5 AND entity_id IS NULL"),
              "1\n");
    EXPECT_EQ(sqlite3_output(project, "SELECT count(*) FROM beam_reinf_result WHERE element = 5 AND entity_id IS NULL"),
              "1\n");
    EXPECT_EQ(sqlite3_output(project, "PRAGMA foreign_key_check"), "");
}

TEST_F(CantileverConversion, JoinedAgainNumbersClearOfTheFirstAndAddsNoEntityOrMaterial) {
    const auto qdb = cantilever_qdb("joined");
    ASSERT_EQ(convert(qdb), 0);
    const auto project = std::filesystem::path(qdb).replace_extension(".quorvex_db");
    // Counted before the second run and compared as text after it.
    const std::string entities = sqlite3_output(project, "SELECT count(*) FROM entity");
    const std::string materials = sqlite3_output(project, "SELECT count(*) FROM material");
    ASSERT_EQ(convert(qdb, true), 0);
    // Four beams have five nodes, 1 to 5, and the joined run shifts its own by 10, to 11 to 15.
    EXPECT_EQ(sqlite3_output(project, "SELECT number FROM node WHERE number > 5"), "11\n12\n13\n14\n15\n");
    // The id is shifted in the same way, from 1 to 11, while lcnum keeps the load case's own
    // number. The results below refer to the shifted id.
    EXPECT_EQ(sqlite3_output(project, "SELECT id, lcnum FROM loadcase_info"), "1|1\n11|1\n");
    EXPECT_EQ(sqlite3_output(project, "SELECT DISTINCT lc FROM beam_result ORDER BY lc"), "1\n11\n");
    EXPECT_EQ(sqlite3_output(project, "SELECT DISTINCT lc FROM node_result ORDER BY lc"), "1\n11\n");
    EXPECT_EQ(sqlite3_output(project, "SELECT round(min(s), 6), round(max(s), 6) FROM beam_result WHERE lc = 11"),
              "0.0|4.0\n");
    // Design cases keep their numbers; both runs' reinforcement is of design case 1.
    EXPECT_EQ(sqlite3_output(project, "SELECT dc, count(*) FROM beam_reinf_result GROUP BY dc"), "1|16\n");
    EXPECT_EQ(sqlite3_output(project, "SELECT count(*) FROM entity"), entities);
    EXPECT_EQ(sqlite3_output(project, "SELECT count(*) FROM material"), materials);
    EXPECT_EQ(sqlite3_output(project, "PRAGMA foreign_key_check"), "");
}

}  // namespace
