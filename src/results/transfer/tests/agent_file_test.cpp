// The agent on a QDB file read through the file engine, as the converter loads it: the cantilever's
// material and section, copied once and recognised again when the project is joined.

#include <gtest/gtest.h>
#include <qvx/qdb/engine_plugin.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include "fea_agent.h"
#include "model_server.h"

namespace {

using fea_store_test::sqlite3_output;

TEST(AgentOnAQdbFile, CopiesTheMaterialAndSectionOfTheCantileverAndKnowsTheMaterialAgain) {
    std::string reason;
    // The file engine has to be loaded before attach_qdb can read a real file, so the test stops
    // here with the loader's reason if that fails.
    ASSERT_TRUE(
        qvx::qdb::load_engine_plugin(std::filesystem::path(QVX_RUN_DIR) / qvx::qdb::file_engine_file_name(), &reason))
        << reason;
    fea_store_test::ModelServer server;
    const std::filesystem::path folder = fea_store_test::fresh_folder("cantilever");
    const std::filesystem::path qdb = folder / "cantilever.qdb";
    const std::filesystem::path project = folder / "cantilever.quorvex_db";
    qvx::results::testkit::cantilever().write(qdb);

    quorvex::model::FeaAgent agent;
    ASSERT_TRUE(agent.open_project(project.string()));
    ASSERT_TRUE(agent.attach_qdb(qdb.string()));
    ASSERT_TRUE(agent.clear());
    ASSERT_TRUE(agent.copy_materials({}));
    ASSERT_TRUE(agent.copy_cross_sections());
    EXPECT_EQ(sqlite3_output(project, "select number, name, family, class, emod, gamma from material"),
              "1|C30/37|1|30|33000.0|25.0\n");
    // The area is 0.2 times 0.2; rounding to six places keeps a floating-point remainder out of
    // the compared text.
    EXPECT_EQ(sqlite3_output(project, "select number, name, round(area, 6) from cross_section"), "1|SQ 200|0.04\n");

    // A second agent joins the same project with the same QDB and without clear(), so the rows of
    // the first copy are still there when it copies again.
    quorvex::model::FeaAgent joining;
    ASSERT_TRUE(joining.open_project(project.string()));
    ASSERT_TRUE(joining.attach_qdb(qdb.string()));
    ASSERT_TRUE(joining.copy_materials({}));
    ASSERT_TRUE(joining.copy_cross_sections());
    // The material is recognised and stays one row, while copy_cross_sections creates its section
    // without a look-up and so makes a second row.
    EXPECT_EQ(sqlite3_output(project, "select count(*) from material; select count(*) from cross_section"), "1\n2\n");
}

}  // namespace
