// A server killed while it stores batches keeps every answered batch and never half a batch, be they short or long;
// one killed while it makes a new project leaves nothing that the next server serves as a project without tables;
// the clients of a project whose server ended after it answered the open are told so rather than left waiting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model_server.h"
#include "watchdog.h"

namespace {

using namespace quorvex::model::cad;
using cad_store_test::sqlite3_output;

// Short batches, stored as they are read whole, and long ones, encoded in pieces and stored while they are decoded.
struct Batches {
    int size;
    int kills;
};
constexpr Batches batches_killed[] = {{100, 20}, {9000, 3}};

// Marks the batch in every rebar, so that a batch's rows can be counted in the file.
quorvex::Batch<Rebar> numbered_batch(const cad_store_test::Revision& revision, int number, int size) {
    quorvex::Batch<Rebar> batch;
    for (int index = 0; index < size; ++index) {
        batch.data.push_back(cad_store_test::sample_rebar(revision, std::to_string(index)));
        batch.data.back().member = "batch " + std::to_string(number);
    }
    return batch;
}

TEST(KilledServer, KeepsEveryAnsweredBatchAndNoHalfBatch) {
    for (const Batches& killed : batches_killed) {
        const int batch_size = killed.size;
        SCOPED_TRACE(batch_size);
        const auto folder = cad_store_test::fresh_folder("killed" + std::to_string(batch_size));
        const std::string file = (folder / "p.db").string();
        cad_store_test::Revision revision{};
        std::vector<int> answered;
        int next_number = 0;
        for (int round = 0; round < killed.kills; ++round) {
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
                        project.add_rebar(numbered_batch(revision, number, batch_size));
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
        EXPECT_EQ(sqlite3_output(folder / "p.db", "PRAGMA quick_check"), "ok\n");
        if (batch_size == batches_killed[0].size) {
            EXPECT_GT(answered.size(), static_cast<std::size_t>(killed.kills));
        }
    }
}

// The server is killed as soon as the new file is there, a little later each round, while it makes the tables. A
// busy machine may let the server finish first in any one round, so more rounds are made until one was cut short.
TEST(KilledServer, LeavesNoProjectWithoutTablesWhereItWasMakingOne) {
    constexpr int least_rounds = 12;
    constexpr int most_rounds = 60;
    const auto folder = cad_store_test::fresh_folder("killed_while_made");
    const auto file = [&](int round) { return folder / ("p" + std::to_string(round) + ".db"); };
    int cut_short = 0;
    int rounds = 0;
    for (; rounds < most_rounds && (rounds < least_rounds || cut_short == 0); ++rounds) {
        cad_store_test::ModelServer server;
        qvx::testing::kill_while_made(
            file(rounds), std::chrono::microseconds(100 * (rounds % 4)),
            [&] { cad_store_test::open_identifier(file(rounds).string()); }, [&] { server.kill(); });
        if (sqlite3_output(file(rounds), "select count(*) from sqlite_master where type = 'table'") != "10\n") {
            ++cut_short;
        }
    }
    EXPECT_GT(cut_short, 0);
    cad_store_test::ModelServer server;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        auto project = cad_store_test::open_project(file(round).string());
        EXPECT_EQ(project.create_sheet(Sheet{}).id.value(), 1);
        EXPECT_EQ(sqlite3_output(file(round), "select count(*) from sqlite_master where type = 'table'"), "10\n");
    }
}

// Connects to the project `identifier` as a client that got it from the open does, on a thread of its own: the
// message it was refused with, or "" where it connected.
std::thread connect_in_background(const std::string& identifier, std::string& refusal) {
    return std::thread([identifier, &refusal] {
        try {
            ProjectComm::SyncClient project(identifier);
        } catch (const std::exception& error) {
            refusal = error.what();
        }
    });
}

// Ways for the server to end after it answered the open, before or while two clients of the project connect.
struct Ending {
    const char* name;
    void (*before_clients)(std::optional<cad_store_test::ModelServer>& server);
    void (*while_clients_wait)(std::optional<cad_store_test::ModelServer>& server);
};
void nothing(std::optional<cad_store_test::ModelServer>&) {}
void kill(std::optional<cad_store_test::ModelServer>& server) {
    server->kill();
}
void halt(std::optional<cad_store_test::ModelServer>& server) {
    server->halt();
}
void stop(std::optional<cad_store_test::ModelServer>& server) {
    server.reset();
}
constexpr Ending endings[] = {
    {"killed", kill, nothing},
    {"stopped in order", stop, nothing},
    {"halted, then killed while the clients connect", halt, kill},
};

TEST(KilledServer, TellsTheClientsOfAProjectThatItsServerEndedAfterTheOpen) {
    const auto folder = cad_store_test::fresh_folder("ended_after_open");
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        std::optional<cad_store_test::ModelServer> server(std::in_place);
        const std::string identifier = cad_store_test::open_identifier((folder / "p.db").string());
        ending.before_clients(server);
        std::vector<std::string> refusals(2);
        std::vector<std::thread> clients;
        {
            const qvx::testing::Watchdog watchdog("the clients of an ended server's project",
                                                  2 * qvx::testing::patience);
            for (std::string& refusal : refusals)
                clients.push_back(connect_in_background(identifier, refusal));
            // A halted server has taken the clients' connections into its queue; they wait for its greeting.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ending.while_clients_wait(server);
            for (std::thread& client : clients)
                client.join();
        }
        for (const std::string& refusal : refusals)
            EXPECT_EQ(refusal, "No service is announced as \"" + identifier + "\".");
    }
}

// Opens `file` through the project manager as another program does: by a bare call, which leaves this process
// unaware of the identifier given out.
std::string opened_by_another_program(const std::string& file) {
    quorvex::model::OpenProjectRequest request;
    request.filename = file;
    const auto manager = qvx::rpc3::connect_to_service(ProjectManagerComm::Metadata::GlobalInstanceID);
    return qvx::rpc3::call<quorvex::model::OpenProjectResponse>(*manager, ProjectManager::service_name, "open", request)
        .id;
}

// A later server numbers its projects from 0 again. A client still holding the identifier an ended server gave it,
// whether it connected under it or not, is refused rather than served the later server's project, which keeps every
// row; a client given the identifier by the later server connects as before.
TEST(KilledServer, RefusesTheClientsOfAnEndedServersProjectTheNumberOfAnotherServersProject) {
    const auto folder = cad_store_test::fresh_folder("number_given_again");
    const auto first_file = folder / "first.db";
    const auto later_file = folder / "later.db";
    std::string connected_before;
    std::string only_given;
    {
        cad_store_test::ModelServer first;
        connected_before = cad_store_test::open_identifier(first_file.string());
        ProjectComm::SyncClient project(connected_before);
        cad_store_test::make_revision(project);
        only_given = cad_store_test::open_identifier((folder / "second.db").string());
    }
    cad_store_test::ModelServer later;
    ASSERT_EQ(opened_by_another_program(later_file.string()), connected_before);
    ASSERT_EQ(opened_by_another_program((folder / "later_second.db").string()), only_given);
    const auto rows = [&] { return sqlite3_output(later_file, "select count(*) from sheet"); };
    const std::string rows_before = rows();
    for (const std::string& identifier : {connected_before, only_given}) {
        SCOPED_TRACE(identifier);
        EXPECT_THAT(
            [&] {
                ProjectComm::SyncClient project(identifier);
                cad_store_test::make_revision(project);
            },
            testing::ThrowsMessage<std::runtime_error>(
                testing::StrEq("No service is announced as \"" + identifier + "\".")));
    }
    EXPECT_EQ(rows(), rows_before);
    ProjectComm::SyncClient given_again(cad_store_test::open_identifier(later_file.string()));
    cad_store_test::make_revision(given_again);
    EXPECT_NE(rows(), rows_before);
}

// A process still holding the number an ended server gave it out by is refused the later server's project under it
// also once that server has listed the project: the list cannot tell whether the process means the ended server's
// project or the one listed. It opens the listed file to be given the number anew. A number the process meets first
// in a list is kept as that server's, and refused once another server gives it out again.
TEST(KilledServer, KeepsRefusingTheNumberOfAnEndedServersProjectAfterALaterServerListedItAndKeepsListedNumbers) {
    const auto folder = cad_store_test::fresh_folder("number_listed_again");
    const auto later_file = folder / "later.db";
    std::string connected_before;
    {
        cad_store_test::ModelServer first;
        connected_before = cad_store_test::open_identifier((folder / "first.db").string());
        ProjectComm::SyncClient project(connected_before);
        cad_store_test::make_revision(project);
    }
    const auto rows = [&] { return sqlite3_output(later_file, "select count(*) from sheet"); };
    std::string only_listed;
    {
        cad_store_test::ModelServer later;
        ASSERT_EQ(opened_by_another_program(later_file.string()), connected_before);
        only_listed = opened_by_another_program((folder / "later_second.db").string());
        const auto listed = ProjectManagerComm::SyncClient().list_(quorvex::model::ListProjectRequest{}).projects;
        ASSERT_EQ(listed.size(), 2u);
        ASSERT_EQ(listed[0].id, connected_before);
        ASSERT_EQ(listed[1].id, only_listed);
        EXPECT_THROW(
            {
                ProjectComm::SyncClient project(connected_before);
                cad_store_test::make_revision(project);
            },
            std::runtime_error);
        EXPECT_EQ(rows(), "0\n");
        ProjectComm::SyncClient given_again(cad_store_test::open_identifier(later_file.string()));
        cad_store_test::make_revision(given_again);
        EXPECT_EQ(rows(), "1\n");
    }
    cad_store_test::ModelServer third;
    opened_by_another_program((folder / "third.db").string());
    ASSERT_EQ(opened_by_another_program((folder / "third_second.db").string()), only_listed);
    EXPECT_THROW(ProjectComm::SyncClient{only_listed}, std::runtime_error);
}

}  // namespace
