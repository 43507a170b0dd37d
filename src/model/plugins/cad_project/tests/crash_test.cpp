// A server killed while it stores batches keeps every answered batch and never half a batch.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "model_server.h"

namespace {

using namespace quorvex::model::cad;
using cad_store_test::sqlite3_output;

constexpr int batch_size = 100;
constexpr int kills = 20;

// Marks the batch in every rebar, so that a batch's rows can be counted in the file.
quorvex::Batch<Rebar> numbered_batch(const cad_store_test::Revision& revision, int number) {
    quorvex::Batch<Rebar> batch;
    for (int index = 0; index < batch_size; ++index) {
        batch.data.push_back(cad_store_test::sample_rebar(revision, std::to_string(index)));
        batch.data.back().member = "batch " + std::to_string(number);
    }
    return batch;
}

TEST(KilledServer, KeepsEveryAnsweredBatchAndNoHalfBatch) {
    const auto folder = cad_store_test::fresh_folder("killed");
    const std::string file = (folder / "p.db").string();
    cad_store_test::Revision revision{};
    std::vector<int> answered;
    int next_number = 0;
    for (int round = 0; round < kills; ++round) {
        cad_store_test::ModelServer server;
        auto project = cad_store_test::open_project(file);
        if (round == 0) {
            revision = cad_store_test::make_revision(project);
        }
        std::atomic<bool> stop{false};
        std::thread client([&] {
            try {
                while (!stop) {
                    const int number = next_number++;
                    project.add_rebar(numbered_batch(revision, number));
                    answered.push_back(number);
                }
            } catch (const std::runtime_error&) {
                // the connection went with the server
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * round));
        server.kill();
        stop = true;
        client.join();
    }
    std::map<std::string, int> rows;
    std::istringstream lines(sqlite3_output(folder / "p.db", "select member, count(*) from rebar group by member"));
    for (std::string line; std::getline(lines, line);) {
        const auto bar = line.find('|');
        rows[line.substr(0, bar)] = std::stoi(line.substr(bar + 1));
    }
    for (const auto& [member, count] : rows) {
        EXPECT_EQ(count, batch_size) << member;
    }
    for (const int number : answered) {
        EXPECT_EQ(rows["batch " + std::to_string(number)], batch_size) << number;
    }
    EXPECT_GT(answered.size(), static_cast<std::size_t>(kills));
    EXPECT_EQ(sqlite3_output(folder / "p.db", "PRAGMA quick_check"), "ok\n");
}

}  // namespace
