#pragma once
// An agent connected to a fresh project of a real model server, and an in-memory QDB to attach.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fea_agent.h"
#include "model_server.h"
#include "served_qdb.h"

namespace agent_test {

using fea_store_test::sqlite3_output;

class AgentTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(agent.open_project(file.string())); }

    /// Serves `database` under a new name and attaches it.
    bool attach(std::shared_ptr<MapQdb> database) {
        const std::string path = (folder / ("q" + std::to_string(++attached) + ".qdb")).string();
        serve(path, std::move(database));
        return agent.attach_qdb(path);
    }

    fea_store_test::ModelServer server;
    std::filesystem::path folder =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = folder / "p.quorvex_db";
    quorvex::model::FeaAgent agent;
    std::shared_ptr<MapQdb> qdb = std::make_shared<MapQdb>();
    int attached = 0;
};

}  // namespace agent_test
