// Two model servers of one user (two sessions, each with a runtime folder of its own) asked at the same moment to
// open one new or empty project file, each by a client in a process of its own that then stores a record there:
// every record answered as stored must be in the file afterwards, as the sqlite3 program reads it.

#include <bond/bond.h>
#include <gtest/gtest.h>
#include <qvx/os/process.h>
#include <test_child.h>
#include <test_files.h>
#include <unistd.h>
#include <watchdog.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cad_services_services.h"
#include "database_services.h"
#include "fea_services_services.h"
#include "model_server_services.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvex::model;

// The client's side: one request a line, "<store> <file> <mark>" or "stop", one answer a line, "stored" or
// "failed <reason>".

// Opens `file` through the store's project manager and creates `material` in the project.
template <typename Manager, typename Project, typename Material>
std::string stored_in_project(const std::string& file, const Material& material) {
    Manager manager;
    OpenProjectRequest request;
    request.filename = file;
    Project project(manager.open(request).id);
    project.create_material(material);
    return "stored";
}

std::string stored_in_cad_project(const std::string& file, const std::string& mark) {
    cad::Material material;
    material.uid = mark;
    return stored_in_project<cad::ProjectManagerComm::SyncClient, cad::ProjectComm::SyncClient>(file, material);
}

std::string stored_in_fea_project(const std::string& file, const std::string& mark) {
    fea::Material material;
    material.name = mark;
    return stored_in_project<fea::ProjectManagerComm::SyncClient, fea::ProjectComm::SyncClient>(file, material);
}

// A table of its own named `mark`, of a record with one text, holding one record whose text is `mark`.
std::string stored_in_table_store(const std::string& file, const std::string& mark) {
    db::DatabaseComm::SyncClient store;
    db::Open opened;
    opened.uri = file;
    db::CreateTable table;
    table.db_id = store.open(opened).db_id;
    table.schema = bond::schema_of<db::Open>();
    table.schema.structs[table.schema.root.struct_def].metadata.name = mark;
    db::Insert insert;
    insert.table_ref = store.create_table(table);
    db::Open record;
    record.uri = mark;
    insert.records = {bond::marshal<bond::CompactBinary>(record)};
    store.insert(insert);
    return "stored";
}

std::string answer(const std::string& line) {
    std::istringstream words(line);
    std::string store, file, mark;
    words >> store >> file >> mark;
    try {
        if (store == "stop") {
            ModelServerComm::SyncClient().stop(StopModelServer{});
            return "stopped";
        }
        if (store == "cad") {
            return stored_in_cad_project(file, mark);
        }
        if (store == "fea") {
            return stored_in_fea_project(file, mark);
        }
        return stored_in_table_store(file, mark);
    } catch (const std::exception& error) {
        return std::string("failed ") + error.what();
    }
}

// Serves the parent's requests from descriptor `requests`, answering on `answers`, with the registry of the server
// whose runtime folder is `runtime`.
int serve_requests(const std::vector<std::string>& arguments) {
    ::setenv("XDG_RUNTIME_DIR", arguments.at(0).c_str(), 1);
    FILE* requests = ::fdopen(std::stoi(arguments.at(1)), "r");
    FILE* answers = ::fdopen(std::stoi(arguments.at(2)), "w");
    char line[4096];
    while (std::fgets(line, sizeof line, requests) != nullptr) {
        const std::string reply = answer(line);
        std::fprintf(answers, "%s\n", reply.substr(0, reply.find('\n')).c_str());
        std::fflush(answers);
        if (reply == "stopped") {
            break;
        }
    }
    return 0;
}

// The parent's side: a server with a runtime folder of its own, and its client.
class Session {
  public:
    explicit Session(const fs::path& runtime)
        : server_(qvx::os::Process::start({std::string(QVX_RUN_DIR) + "/quorvex.model.server_26_x64"},
                                          {.environment = {{"XDG_RUNTIME_DIR", runtime.string()}}})) {
        int to_client[2];
        int from_client[2];
        if (::pipe(to_client) != 0 || ::pipe(from_client) != 0) {
            throw std::runtime_error("no pipe");
        }
        client_ =
            qvx::testing::start_child({runtime.string(), std::to_string(to_client[0]), std::to_string(from_client[1])});
        ::close(to_client[0]);
        ::close(from_client[1]);
        requests_ = ::fdopen(to_client[1], "w");
        answers_ = ::fdopen(from_client[0], "r");
    }

    ~Session() {
        ask("stop");
        std::fclose(requests_);
        std::fclose(answers_);
        qvx::testing::exit_code_of(client_, "the client");
        qvx::testing::within("the model server to stop", [this] { return server_.wait(); });
    }

    void ask(const std::string& request) {
        std::fprintf(requests_, "%s\n", request.c_str());
        std::fflush(requests_);
    }

    std::string answer() {
        char line[4096] = {};
        qvx::testing::within("the client's answer", [&] { return std::fgets(line, sizeof line, answers_); });
        std::string text(line);
        return text.substr(0, text.find('\n'));
    }

  private:
    qvx::os::Process server_;
    pid_t client_ = -1;
    FILE* requests_ = nullptr;
    FILE* answers_ = nullptr;
};

struct Store {
    const char* name;
    std::string (*query)(const std::string& mark);  // answers the mark where the file holds its record
};

const Store stores[] = {
    {"cad", [](const std::string& mark) { return "select uid from material where uid = '" + mark + "'"; }},
    {"fea", [](const std::string& mark) { return "select name from material where name = '" + mark + "'"; }},
    {"table", [](const std::string& mark) { return "select uri from " + mark; }},
};

// Whether `file` holds the record that `mark` names, as the sqlite3 program reads it.
bool holds(const fs::path& file, const Store& store, const std::string& mark) {
    try {
        return fs::exists(file) && qvx::testing::sqlite3_output(file, store.query(mark)) == mark + "\n";
    } catch (const std::exception&) {
        return false;  // the table is not there
    }
}

// The two servers' sessions, each with a runtime folder of its own below `folder`.
std::vector<std::unique_ptr<Session>> two_sessions(const fs::path& folder) {
    std::vector<std::unique_ptr<Session>> sessions;
    for (const char* name : {"a", "b"}) {
        const fs::path runtime = folder / (std::string("runtime-") + name);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        sessions.push_back(std::make_unique<Session>(runtime));
    }
    return sessions;
}

struct Tally {
    int lost = 0;    // answered as stored, and not in the file
    int failed = 0;  // not answered as stored
};

// Asks both sessions to store a record in `file` at about the same moment, and checks the file for what they
// answered as stored. The second is asked up to `delay` later: it then finds the file while the first makes its
// tables, or just after.
void store_from_both(std::vector<std::unique_ptr<Session>>& sessions, const Store& store, const fs::path& file,
                     std::chrono::microseconds delay, Tally& tally) {
    const std::string marks[] = {"ma_" + file.stem().string(), "mb_" + file.stem().string()};
    for (std::size_t side = 0; side < sessions.size(); ++side) {
        std::this_thread::sleep_for(side * delay);
        sessions[side]->ask(std::string(store.name) + " " + file.string() + " " + marks[side]);
    }
    std::string answers[2];
    for (std::size_t side = 0; side < sessions.size(); ++side) {
        answers[side] = sessions[side]->answer();
    }
    for (std::size_t side = 0; side < sessions.size(); ++side) {
        if (answers[side] != "stored") {
            ++tally.failed;
            ADD_FAILURE() << file << " " << marks[side] << ": " << answers[side];
        } else if (!holds(file, store, marks[side])) {
            ++tally.lost;
            ADD_FAILURE() << file << " lost " << marks[side] << ", answered as stored";
        }
    }
}

}  // namespace

// Two servers each open the file, which is missing or of no bytes, and store a record in it at the same moment.
TEST(TwoServers, LoseNoRecordStoredInAProjectFileTheyOpenAtOnce) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        _exit(serve_requests(*arguments));
    }
    // Each open project keeps a port, and the servers of parallel tests count theirs from the same first port:
    // the servers are started anew after a few rounds, so that they hold only a few.
    constexpr int pairs = 4;
    constexpr int rounds_per_pair = 12;
    constexpr std::chrono::microseconds stagger{1500};
    const fs::path folder = qvx::testing::fresh_folder("TwoServers");
    for (const Store& store : stores) {
        SCOPED_TRACE(store.name);
        Tally tally;
        for (int pair = 0; pair < pairs; ++pair) {
            auto sessions = two_sessions(folder);
            for (int round = 0; round < rounds_per_pair; ++round) {
                const fs::path file = folder / (store.name + std::to_string(pair * rounds_per_pair + round) + ".db");
                if (round % 2 == 1) {
                    std::ofstream(file).close();
                }
                store_from_both(sessions, store, file, stagger * (round % 8), tally);
            }
        }
        EXPECT_EQ(tally.lost, 0);
        EXPECT_EQ(tally.failed, 0);
    }
}
